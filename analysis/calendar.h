#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace analysis {

// 23:00–23:59 (the late 子 hour): which day's pillar it takes.
enum class ZiConvention {
    SameDay,   // 晚子时: the day pillar stays that of the calendar day; the hour is the next day's 子 hour
    NextDay,   // 子初换日: the day changes at 23:00
};

// A date and clock time, in whatever time the caller means.
struct Moment {
    int year = 0, month = 0, day = 0;
    int hour = 12, minute = 0, second = 0;
};

// The Chinese calendar of the library lunar-javascript (MIT licence), run
// unchanged in a JavaScript engine of its own: solar terms to the second,
// the four pillars and lunar dates. The library is built into the program.
// One object loads the library once (a fraction of a second); keep it for
// all later questions. Not for use from two threads.
class Calendar {
public:
    // Loads the library; CalendarError when it cannot.
    Calendar();
    ~Calendar();
    Q_DISABLE_COPY(Calendar)

    // The four pillars of a moment in Beijing time, each as stem and
    // branch ("甲辰"): year from 立春, month from the 节, to the second.
    struct Pillars {
        QString year, month, day, hour;
    };
    Pillars pillars(const Moment& m, ZiConvention zi);

    // The lunar date of a Gregorian day.
    struct LunarDate {
        int year = 0;
        int month = 0;   // 1..12
        bool leap = false;
        int day = 0;
        QString text;     // "二〇二四年正月初一", "二〇二三年闰二月初一"
        QString zodiac;   // 生肖 of the lunar year (from 正月初一)
    };
    LunarDate lunarDate(int year, int month, int day);

    // The 节 (立春, 惊蛰, ...) that falls on a Gregorian day, with its time.
    struct Term {
        QString name;
        Moment at;
    };
    std::optional<Term> jieOn(int year, int month, int day);

    // Lunar months: 0 when the lunar year has no leap month.
    int leapMonth(int lunarYear);
    // Days of a lunar month (29 or 30); 0 when the year has no such month.
    int daysInLunarMonth(int lunarYear, int month, bool leap);
    // The Gregorian day of a lunar date that exists.
    Moment solarOfLunar(int lunarYear, int month, bool leap, int day);

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace analysis

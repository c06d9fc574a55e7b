#pragma once

#include "calendar.h"
#include "elements.h"
#include "solartime.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>

namespace analysis {

// The birth time as a parent enters it.
struct BirthInput {
    bool lunar = false;              // the date is a Chinese lunar date
    int year = 0, month = 0, day = 0;  // month 1..12 in either calendar
    bool leapMonth = false;          // lunar only: the leap month of that number
    std::optional<QTime> time;       // Beijing time; nothing: 时辰不详
    std::optional<double> longitude; // degrees east, for true solar time; nothing: Beijing time as it is
    ZiConvention zi = ZiConvention::SameDay;
};

constexpr int firstYear = 1900;   // the years the calendar is checked for
constexpr int lastYear = 2100;

// One pillar: a heavenly stem and an earthly branch.
struct Pillar {
    QChar stem, branch;
    QString text() const { return QString(stem) + branch; }
};

// A 节 close to the birth: the year pillar (at 立春) and the month pillar
// change at its instant, so a birth time a few minutes off gives other
// pillars.
constexpr int nearTermSeconds = 30 * 60;
struct NearTerm {
    QString name;           // 立春, 惊蛰 …
    QDateTime at;           // Beijing time to the second (a plain clock time; its time spec is not used)
    qint64 secondsAfterBirth = 0;   // negative when the term came before the birth
    Pillar year, month;     // the pillars on the other side of the term
    QString note;           // what the user is told, also among the chart's notes
};

// The 八字 of a birth time.
struct Chart {
    QDate date;                              // Gregorian day of birth
    std::optional<QTime> time;               // Beijing time, when known
    std::optional<SolarTimeCorrection> correction;
    std::optional<QDateTime> trueSolarTime;  // date and time by the sun at the birth place
    Pillar year, month, day;
    std::optional<Pillar> hour;              // nothing when the hour is unknown
    Calendar::LunarDate lunar;
    QString zodiac;                          // 生肖 by the lunar year (from 正月初一)
    QString zodiacOfYearPillar;              // 生肖 by the year pillar (from 立春)
    std::optional<NearTerm> nearTerm;        // a 节 within 30 minutes of the birth (a time given)
    QStringList notes;                       // what the user should know about this chart
};

// The chart of a birth time. The year and month pillars follow the 节 to the
// second in Beijing time (a term is one instant everywhere); the day and hour
// pillars follow true solar time when a longitude is given. Without a time
// the pillars are those of noon, and a note tells when the day is a 节;
// with a time within 30 minutes of a 节 (Beijing time), `nearTerm` and a
// note give the term's minute and the pillars on its other side.
// InputError for a day that does not exist, a year outside 1900–2100 or a
// leap month the lunar year has not; CalendarError when the library fails.
Chart makeChart(Calendar& calendar, const BirthInput& input);

// The five elements of a chart, counted simply: one for each character.
struct Balance {
    std::array<int, elementCount> counts{};      // stems and the branches' main element
    std::array<int, elementCount> withHidden{};  // stems and every stem hidden in the branches
    QChar dayMaster;                             // 日主: the day's stem
    Element dayMasterElement = Element::Wood;
    ElementSet missing;                          // count 0
    ElementSet proposal;                         // what a name should bring
    QString reason;                              // why, in words
};
// The missing elements are proposed; when none is missing, those of the
// lowest count, and among them those with the lowest count with hidden stems.
Balance balanceOf(const Chart& chart);

// Names of the lunar calendar: 正月 … 腊月, 初一 … 三十.
QString lunarMonthName(int month);
QString lunarDayName(int day);

} // namespace analysis

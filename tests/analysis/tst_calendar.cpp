// Birth instants and their pillars, lunar dates and bad dates. The expected
// pillars are almanac facts, not the library's output: the terms' times are
// those the observatories publish (立春 2024-02-04 16:27, 2025-02-03 22:10,
// 2022-02-04 04:51, 2020-02-04 17:03; 惊蛰 2024-03-05 10:23; 清明
// 2023-04-05 09:13; 大雪 2024-12-06 23:17, 2020-12-07 00:09; 立春
// 2013-02-04 00:13, Beijing time), the day pillars
// count from 1949-10-01, a 甲子 day (checked below on days spread over
// the two centuries), and the month and hour stems follow the rules 五虎遁 and
// 五鼠遁. Each instant lies minutes before or after the term.
#include "analysis/bazi.h"
#include "analysis/error.h"
#include "support/testmain.h"

#include <QTest>

using namespace analysis;

namespace {

QString pillarsOf(const Chart& c)
{
    QString s = c.year.text() + QLatin1Char(' ') + c.month.text() + QLatin1Char(' ') + c.day.text();
    if (c.hour)
        s += QLatin1Char(' ') + c.hour->text();
    return s;
}

// "2024-02-04 16:20" (Gregorian) or "农历2023-闰2-11 12:00"; no time: hour unknown.
BirthInput inputOf(const QString& text, ZiConvention zi = ZiConvention::SameDay)
{
    BirthInput in;
    QString t = text;
    if (t.startsWith(QStringLiteral("农历"))) {
        in.lunar = true;
        t = t.mid(2);
    }
    const QStringList dateTime = t.split(QLatin1Char(' '));
    const QStringList ymd = dateTime[0].split(QLatin1Char('-'));
    in.year = ymd[0].toInt();
    QString month = ymd[1];
    if (month.startsWith(QStringLiteral("闰"))) {
        in.leapMonth = true;
        month = month.mid(1);
    }
    in.month = month.toInt();
    in.day = ymd[2].toInt();
    if (dateTime.size() > 1)
        in.time = QTime::fromString(dateTime[1], QStringLiteral("HH:mm"));
    in.zi = zi;
    return in;
}

} // namespace

class CalendarTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Calendar> calendar;

private slots:
    void initTestCase() { calendar = std::make_unique<Calendar>(); }
    void cleanupTestCase() { calendar.reset(); }

    void pillars_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<bool>("ziNextDay");
        QTest::addColumn<QString>("pillars");
        QTest::addColumn<QString>("date");   // the Gregorian day, for lunar input

        auto row = [](const char* name, const char* birth, const char* pillars, bool nextDay = false,
                      const char* date = "") {
            QTest::newRow(name) << QString::fromUtf8(birth) << nextDay << QString::fromUtf8(pillars)
                                << QString::fromLatin1(date);
        };
        // Year and month change at 立春, to the minute.
        row("立春2024 before", "2024-02-04 16:20", "癸卯 乙丑 戊戌 庚申");
        row("立春2024 after", "2024-02-04 16:35", "甲辰 丙寅 戊戌 庚申");
        row("立春2025 before", "2025-02-03 22:05", "甲辰 丁丑 癸卯 癸亥");
        row("立春2025 after", "2025-02-03 22:15", "乙巳 戊寅 癸卯 癸亥");
        row("立春2022 before", "2022-02-04 04:45", "辛丑 辛丑 戊子 甲寅");
        row("立春2022 after", "2022-02-04 04:55", "壬寅 壬寅 戊子 甲寅");
        row("立春2020 before", "2020-02-04 17:00", "己亥 丁丑 丁丑 己酉");
        row("立春2020 after", "2020-02-04 17:10", "庚子 戊寅 丁丑 己酉");
        // The month changes at the other 节; the year does not.
        row("惊蛰2024 before", "2024-03-05 10:15", "甲辰 丙寅 戊辰 丁巳");
        row("惊蛰2024 after", "2024-03-05 10:30", "甲辰 丁卯 戊辰 丁巳");
        row("清明2023 before, in a leap month", "2023-04-05 09:05", "癸卯 乙卯 癸巳 丁巳");
        row("清明2023 after", "2023-04-05 09:20", "癸卯 丙辰 癸巳 丁巳");
        // 大雪 late at night: the term and the 子 hour in both conventions.
        row("大雪2024 before, same day", "2024-12-06 23:10", "甲辰 乙亥 甲辰 丙子");
        row("大雪2024 after, same day", "2024-12-06 23:25", "甲辰 丙子 甲辰 丙子");
        row("大雪2024 before, next day", "2024-12-06 23:10", "甲辰 乙亥 乙巳 丙子", true);
        row("大雪2024 after, next day", "2024-12-06 23:25", "甲辰 丙子 乙巳 丙子", true);
        // Terms just after midnight: the evening before is still the old month.
        row("立春2013 the evening before", "2013-02-03 23:50", "壬辰 癸丑 庚子 戊子");
        row("立春2013 after midnight", "2013-02-04 00:20", "癸巳 甲寅 辛丑 戊子");
        row("大雪2020 the evening before", "2020-12-06 23:45", "庚子 丁亥 癸未 甲子");
        row("大雪2020 after midnight", "2020-12-07 00:30", "庚子 戊子 甲申 甲子");
        // The 23:00 hour around lunar new year (正月初一 = 2024-02-10).
        row("22:59 is 亥", "2024-02-10 22:59", "甲辰 丙寅 甲辰 乙亥");
        row("23:30 same day", "2024-02-10 23:30", "甲辰 丙寅 甲辰 丙子");
        row("23:30 next day", "2024-02-10 23:30", "甲辰 丙寅 乙巳 丙子", true);
        row("00:30 same day", "2024-02-11 00:30", "甲辰 丙寅 乙巳 丙子");
        row("00:30 next day", "2024-02-11 00:30", "甲辰 丙寅 乙巳 丙子", true);
        row("除夕 before 立春 year change", "2024-02-09 12:00", "甲辰 丙寅 癸卯 戊午");
        row("1949-10-01 15:00", "1949-10-01 15:00", "己丑 癸酉 甲子 壬申");
        // The ends of the range, hour unknown: three pillars.
        row("first day", "1900-01-01", "己亥 丙子 甲戌");
        row("last day", "2100-12-31", "庚申 戊子 丁未");
        // Lunar dates, a leap month among them.
        row("lunar leap month", "农历2023-闰2-11 12:00", "癸卯 乙卯 己丑 庚午", false, "2023-04-01");
        row("lunar new year", "农历2024-1-1 00:30", "甲辰 丙寅 甲辰 甲子", false, "2024-02-10");
        row("lunar last month of the range", "农历2100-12-1", "庚申 戊子 丁未", false, "2100-12-31");
    }
    void pillars()
    {
        QFETCH(QString, birth);
        QFETCH(bool, ziNextDay);
        QFETCH(QString, date);
        const Chart c = makeChart(*calendar, inputOf(birth, ziNextDay ? ZiConvention::NextDay : ZiConvention::SameDay));
        QTEST(pillarsOf(c), "pillars");
        if (!date.isEmpty())
            QCOMPARE(c.date, QDate::fromString(date, Qt::ISODate));
    }

    // The day pillar is the count of days, 60 to a cycle: days spread over
    // the two centuries (every remainder of 60 among them) against
    // 1949-10-01 甲子.
    void dayPillarIsTheDayCount()
    {
        const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
        const QString branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
        const qint64 jiaZi = QDate(1949, 10, 1).toJulianDay();
        for (QDate d(1900, 1, 1); d.year() <= 2100; d = d.addDays(211)) {
            const auto p = calendar->pillars({d.year(), d.month(), d.day(), 12, 0, 0}, ZiConvention::SameDay);
            const int i = int(((d.toJulianDay() - jiaZi) % 60 + 60) % 60);
            QCOMPARE(p.day, QString(stems[i % 10]) + branches[i % 12]);
        }
    }

    void lunarDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("lunar");
        QTest::addColumn<QString>("zodiac");
        QTest::newRow("除夕 2024") << QDate(2024, 2, 9) << "二〇二三年腊月三十" << "兔";
        QTest::newRow("春节 2024") << QDate(2024, 2, 10) << "二〇二四年正月初一" << "龙";
        QTest::newRow("before the leap month") << QDate(2023, 3, 21) << "二〇二三年二月三十" << "兔";
        QTest::newRow("leap month's first day") << QDate(2023, 3, 22) << "二〇二三年闰二月初一" << "兔";
        QTest::newRow("leap month's last day") << QDate(2023, 4, 19) << "二〇二三年闰二月廿九" << "兔";
        QTest::newRow("after the leap month") << QDate(2023, 4, 20) << "二〇二三年三月初一" << "兔";
        QTest::newRow("first day of the range") << QDate(1900, 1, 1) << "一八九九年腊月初一" << "猪";
    }
    void lunarDates()
    {
        QFETCH(QDate, date);
        const Calendar::LunarDate l = calendar->lunarDate(date.year(), date.month(), date.day());
        QTEST(l.text, "lunar");
        QTEST(l.zodiac, "zodiac");
        QCOMPARE(l.leap, l.text.contains(QStringLiteral("闰")));
    }

    void leapMonths()
    {
        // 2020 闰四月, 2023 闰二月, 2025 闰六月; none in 2024.
        QCOMPARE(calendar->leapMonth(2020), 4);
        QCOMPARE(calendar->leapMonth(2023), 2);
        QCOMPARE(calendar->leapMonth(2024), 0);
        QCOMPARE(calendar->leapMonth(2025), 6);
        const Moment m = calendar->solarOfLunar(2025, 6, true, 1);
        QCOMPARE(QDate(m.year, m.month, m.day), QDate(2025, 7, 25));
        QCOMPARE(calendar->daysInLunarMonth(2023, 2, true), 29);
        QCOMPARE(calendar->daysInLunarMonth(2024, 2, true), 0);
    }

    // What the user is told besides the pillars.
    void notes_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("pillars");
        QTest::addColumn<QStringList>("noteParts");
        QTest::newRow("zodiac by 春节, year by 立春")
            << "2024-02-09 12:00" << "" << "甲辰 丙寅 癸卯 戊午" << QStringList{"属兔", "年柱是甲辰，属龙"};
        QTest::newRow("term day, hour unknown")
            << "2024-02-04" << "" << "癸卯 乙丑 戊戌" << QStringList{"16:27 交立春", "之后", "年柱是甲辰、月柱是丙寅"};
        QTest::newRow("morning term day, hour unknown")
            << "2023-04-05" << "" << "癸卯 丙辰 癸巳" << QStringList{"09:13 交清明", "之前", "月柱是乙卯"};
        // Urumqi: 00:30 Beijing time is about 22:06 of the day before by the sun.
        QTest::newRow("true solar time of another day")
            << "2024-02-10 00:30" << "87.6" << "甲辰 丙寅 癸卯 癸亥" << QStringList{"2月9日 22:0", "日柱、时柱"};
        QTest::newRow("longitude without a time") << "2024-02-10" << "87.6" << "甲辰 丙寅 甲辰"
                                                  << QStringList{"时辰不详，没有用经度"};
    }
    void notes()
    {
        QFETCH(QString, birth);
        QFETCH(QString, longitude);
        QFETCH(QStringList, noteParts);
        BirthInput in = inputOf(birth);
        in.longitude = parseLongitude(longitude);
        const Chart c = makeChart(*calendar, in);
        QTEST(pillarsOf(c), "pillars");
        const QString notes = c.notes.join(QLatin1Char('\n'));
        for (const QString& part : noteParts)
            QVERIFY2(notes.contains(part), qPrintable(notes));
    }

    // A birth within 30 minutes of a 节: the term's minute and the year and
    // month pillars on its other side; the day and hour stay.
    void nearTerm_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("term");        // empty: no term near
        QTest::addColumn<QString>("otherSide");   // year and month pillars across the term
        QTest::addColumn<QStringList>("noteParts");
        QTest::newRow("7 minutes before 立春")
            << "2024-02-04 16:20" << "" << "立春 2024-02-04 16:27" << "甲辰 丙寅"
            << QStringList{"离立春（2月4日 16:27 交节", "只差 7 分钟，生在交节之前", "若生在交节之后，年柱是甲辰、月柱是丙寅"};
        QTest::newRow("8 minutes after 立春")
            << "2024-02-04 16:35" << "" << "立春 2024-02-04 16:27" << "癸卯 乙丑"
            << QStringList{"只差 8 分钟，生在交节之后", "若生在交节之前，年柱是癸卯、月柱是乙丑"};
        QTest::newRow("the term's own minute")
            << "2024-02-04 16:27" << "" << "立春 2024-02-04 16:27" << "甲辰 丙寅"
            << QStringList{"16:27:", "不到 1 分钟"};
        QTest::newRow("惊蛰: the month alone changes")
            << "2024-03-05 09:55" << "" << "惊蛰 2024-03-05 10:2" << "甲辰 丁卯" << QStringList{"若生在交节之后，月柱是丁卯（"};
        QTest::newRow("the evening before a term after midnight")
            << "2013-02-03 23:50" << "" << "立春 2013-02-04 00:13" << "癸巳 甲寅"
            << QStringList{"2月4日 00:13 交节", "23 分钟", "年柱是癸巳、月柱是甲寅"};
        QTest::newRow("after midnight, the term in it")
            << "2020-12-07 00:30" << "" << "大雪 2020-12-07 00:09" << "庚子 丁亥" << QStringList{"21 分钟"};
        // Beijing time decides, also where the sun is two hours behind.
        QTest::newRow("with a longitude")
            << "2024-02-04 16:20" << "87.6" << "立春 2024-02-04 16:27" << "甲辰 丙寅" << QStringList{"只差 7 分钟"};
        QTest::newRow("40 minutes is not near") << "2024-02-04 15:47" << "" << "" << "" << QStringList{};
        QTest::newRow("a day without a term") << "2024-02-05 16:27" << "" << "" << "" << QStringList{};
        QTest::newRow("hour unknown") << "2024-02-04" << "" << "" << "" << QStringList{"16:27 交立春"};
    }
    void nearTerm()
    {
        QFETCH(QString, birth);
        QFETCH(QString, longitude);
        QFETCH(QString, term);
        QFETCH(QString, otherSide);
        QFETCH(QStringList, noteParts);
        BirthInput in = inputOf(birth);
        in.longitude = parseLongitude(longitude);
        const Chart c = makeChart(*calendar, in);
        const QString notes = c.notes.join(QLatin1Char('\n'));
        QCOMPARE(c.nearTerm.has_value(), !term.isEmpty());
        if (c.nearTerm) {
            const QString got = c.nearTerm->name + QLatin1Char(' ') + c.nearTerm->at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            QVERIFY2(got.startsWith(term), qPrintable(got));
            QCOMPARE(c.nearTerm->year.text() + QLatin1Char(' ') + c.nearTerm->month.text(), otherSide);
            QVERIFY(std::abs(c.nearTerm->secondsAfterBirth) <= nearTermSeconds);
            QVERIFY(c.notes.contains(c.nearTerm->note));
        } else {
            QVERIFY2(!notes.contains(QStringLiteral("只差")), qPrintable(notes));
        }
        for (const QString& part : noteParts)
            QVERIFY2(notes.contains(part), qPrintable(notes));
    }

    // A longitude moves the hour (and the day) by the sun, never the year
    // and month, which follow the terms' instants.
    void trueSolarTime()
    {
        BirthInput in = inputOf(QStringLiteral("2024-02-10 23:10"));
        QCOMPARE(pillarsOf(makeChart(*calendar, in)), QStringLiteral("甲辰 丙寅 甲辰 丙子"));
        in.longitude = 116.4;   // Beijing: 14.4 minutes for the longitude, 14 more in February
        const Chart c = makeChart(*calendar, in);
        QCOMPARE(pillarsOf(c), QStringLiteral("甲辰 丙寅 甲辰 乙亥"));
        QVERIFY(c.trueSolarTime);
        QCOMPARE(c.trueSolarTime->time().hour(), 22);
        QVERIFY(qAbs(c.trueSolarTime->time().minute() - 41) <= 1);
        QVERIFY(c.notes.isEmpty());
        // Minutes after 立春 in Beijing time but before it by the sun in Urumqi: still 甲辰.
        BirthInput after = inputOf(QStringLiteral("2024-02-04 16:35"));
        after.longitude = 87.6;
        QCOMPARE(pillarsOf(makeChart(*calendar, after)).left(5), QStringLiteral("甲辰 丙寅"));
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("message");
        QTest::newRow("29 February of a common year") << "2023-02-29 08:00" << "公历2023年2月没有29日：这个月只有 28 天";
        QTest::newRow("31 April") << "2024-04-31" << "公历2024年4月没有31日：这个月只有 30 天";
        QTest::newRow("day 0") << "2024-04-00" << "没有0日";
        QTest::newRow("month 13") << "2024-13-01" << "月份 13 不对";
        QTest::newRow("before 1900") << "1899-12-31" << "年份 1899 超出了范围：这里只排 1900 到 2100 年";
        QTest::newRow("after 2100") << "2101-01-01 10:00" << "年份 2101 超出了范围";
        QTest::newRow("lunar year before 1900") << "农历1899-12-1" << "农历年份 1899 超出了范围";
        QTest::newRow("leap month in a year without one") << "农历2024-闰2-1" << "农历2024年没有闰二月（这一年没有闰月）";
        QTest::newRow("leap month of another number") << "农历2023-闰3-1" << "农历2023年没有闰三月（这一年闰的是二月）";
        QTest::newRow("30th of a short leap month") << "农历2023-闰2-30" << "农历2023年闰二月是小月，只有 29 天，没有三十";
        QTest::newRow("lunar date past 2100") << "农历2100-12-2" << "农历2100年腊月初二 是公历 2101-01-01";
    }
    void badInput()
    {
        QFETCH(QString, birth);
        QFETCH(QString, message);
        try {
            makeChart(*calendar, inputOf(birth));
            QFAIL("no error");
        } catch (const InputError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }
};

JIAMING_TEST_GUILESS_MAIN(CalendarTest)
#include "tst_calendar.moc"

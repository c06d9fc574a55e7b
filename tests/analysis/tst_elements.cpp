// The element tables, the simple balance count and its proposal, whether a
// name brings the chosen elements, and true solar time. No calendar here:
// the charts are written out by hand.
#include "analysis/bazi.h"
#include "analysis/clocktime.h"
#include "analysis/error.h"
#include "charts.h"
#include "support/testmain.h"

#include <QTest>

using namespace analysis;
using testcharts::chartOf;

namespace {
// "金2 木2 水0 火1 土3"
QString countsText(const std::array<int, elementCount>& n)
{
    // The expected strings list 金 木 水 火 土, so the rows depend on allElements yielding that order,
    // while each count is read from the array slot at the element's int value.
    QStringList parts;
    for (Element e : allElements)
        parts << QString(elementChar(e)) + QString::number(n[int(e)]);
    return parts.join(QLatin1Char(' '));
}
}

// None of these slots uses a calendar or keeps state between them, and each x_data slot feeds the
// rows of the slot x.
class ElementsTest : public QObject {
    Q_OBJECT
private slots:
    void stemsAndBranches()
    {
        const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
        // These run parallel to the stems: stems[i] has the element stemElements[i], so 甲 and 乙
        // are 木, and 壬 and 癸 are 水.
        const QString stemElements = QStringLiteral("木木火火土土金金水水");
        for (int i = 0; i < 10; ++i)
            QCOMPARE(elementChar(*stemElement(stems[i])), stemElements[i]);
        const QString branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
        // These run parallel to the branches in the same way: 子 is 水, 丑 is 土 and 寅 is 木.
        const QString branchElements = QStringLiteral("水土木木土火火土金金土水");
        for (int i = 0; i < 12; ++i) {
            // The hidden-stem check reads at(0), so hiddenStems must return at least one stem for
            // each of the twelve branches.
            QCOMPARE(elementChar(*branchElement(branches[i])), branchElements[i]);
            // The main hidden stem is of the branch's own element.
            QCOMPARE(*stemElement(hiddenStems(branches[i]).at(0)), *branchElement(branches[i]));
        }
        // Branches hide different numbers of stems: 寅 hides three and 亥 hides two, so a caller may
        // not assume a fixed length.
        QCOMPARE(hiddenStems(QChar(u'寅')), QStringLiteral("甲丙戊"));
        QCOMPARE(hiddenStems(QChar(u'亥')), QStringLiteral("壬甲"));
        // The stem and branch tables do not overlap: a branch passed as a stem, or a stem passed
        // as a branch, gives no element.
        QVERIFY(!stemElement(QChar(u'子')));
        QVERIFY(!branchElement(QChar(u'甲')));
    }

    void elementSet()
    {
        // Characters that are not elements (" and ") are skipped, and the repeated 水 counts once,
        // which makes the size 2.
        const ElementSet s = ElementSet::fromText(QStringLiteral("水、金 and 水"));
        QCOMPARE(s.text(), QStringLiteral("金、水"));   // in box order
        QCOMPARE(s.size(), 2);
        // The complement is taken within the five elements.
        QCOMPARE(s.complement().text(), QStringLiteral("木、火、土"));
        QCOMPARE(ElementSet::all().size(), 5);
        QVERIFY(ElementSet().isEmpty());
        // An empty set prints as an empty string, not as a placeholder word.
        QCOMPARE(ElementSet().text(), QString());
    }

    // Counts of 2024-02-04 16:35 and others, worked out by hand from the
    // tables above.
    void balance_data()
    {
        QTest::addColumn<QString>("pillars");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("withHidden");
        QTest::addColumn<QString>("dayMaster");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("proposal");
        // Traced by hand: the stems give 甲木 丙火 戊土 庚金 and the branches give 辰土 寅木 戌土 申金, which adds
        // up to 金2 木2 水0 火1 土3. 水 is the only zero, so it is both missing and proposed.
        QTest::newRow("one missing") << "甲辰 丙寅 戊戌 庚申" << "金2 木2 水0 火1 土3" << "金3 木3 水2 火3 土5"
                                     << "戊土" << "水" << "水";
        // 水, 火 and 土 all count 0 without hidden stems, so all three are missing and all three are
        // proposed.
        QTest::newRow("two missing") << "庚申 甲申 庚申 甲申" << "金6 木2 水0 火0 土0" << "金6 木2 水4 火0 土4"
                                     << "庚金" << "水、火、土" << "水、火、土";
        // 水 and 土 tie at 1, the lowest count. Counting hidden stems gives 水2 and 土4, so 水 alone is
        // proposed.
        QTest::newRow("none missing, tie broken by hidden stems")
            << "甲子 丙寅 戊午 庚申" << "金2 木2 水1 火2 土1" << "金2 木2 水2 火3 土4" << "戊土" << "" << "水";
        // 水 and 火 tie at 1 and still tie at 2 with hidden stems, so both are proposed.
        QTest::newRow("none missing, tie stays") << "壬辰 辛巳 庚戌 乙卯" << "金2 木2 水1 火1 土2"
                                                 << "金4 木3 水2 火2 土3" << "庚金" << "" << "水、火";
        // With the hour unknown only six characters are counted: 0+1+2+1+2 = 6.
        QTest::newRow("three pillars") << "己亥 丙子 甲戌" << "金0 木1 水2 火1 土2" << "金1 木2 水2 火2 土2"
                                       << "甲木" << "金" << "金";
    }
    void balance()
    {
        QFETCH(QString, pillars);
        const Balance b = balanceOf(chartOf(pillars));
        QTEST(countsText(b.counts), "counts");
        QTEST(countsText(b.withHidden), "withHidden");
        QTEST(QString(b.dayMaster) + elementChar(b.dayMasterElement), "dayMaster");
        QTEST(b.missing.text(), "missing");
        QTEST(b.proposal.text(), "proposal");
        // The reason text must repeat the proposal in the same 、-joined form.
        QVERIFY(b.reason.contains(b.proposal.text()));
    }

    void tieReasonNamesBoth()
    {
        const Balance b = balanceOf(chartOf(QStringLiteral("甲子 丙寅 戊午 庚申")));
        // When a tie has to be broken, the reason names both tied elements and the hidden stems
        // (藏干) that decided it.
        QVERIFY2(b.reason.contains(QStringLiteral("水、土")), qPrintable(b.reason));
        QVERIFY2(b.reason.contains(QStringLiteral("藏干")), qPrintable(b.reason));
    }

    // What the dialog hands the window, in the window's words.
    void preferenceText()
    {
        // The fields are the liked set, the avoided set and the strict flag. text() prints each
        // set in box order, so 火金 is shown as 金、火.
        ElementPreference p{ElementSet::fromText(QStringLiteral("木水")), ElementSet::fromText(QStringLiteral("火金")), false};
        QCOMPARE(p.text(), QStringLiteral("喜 木、水；忌 金、火"));
        // With nothing avoided, the ；忌 part disappears completely.
        p.avoided = {};
        QCOMPARE(p.text(), QStringLiteral("喜 木、水"));
        // Strict replaces 喜 with 只留, which keeps only names that bring the liked elements.
        p.strict = true;
        QCOMPARE(p.text(), QStringLiteral("只留 木、水"));
        QVERIFY(!p.isEmpty());
        QVERIFY(ElementPreference().isEmpty());
    }

    void nameFit_data()
    {
        QTest::addColumn<QString>("nameElements");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("brought");
        QTest::addColumn<QString>("lacking");
        QTest::addColumn<QString>("words");
        // brought is the chosen elements that the name's elements contain, and lacking is the rest
        // of the chosen set. For 水木 against 水火, 水 is brought and 火 is lacking.
        QTest::newRow("brings one of two") << "水木" << "水火" << "水" << "火" << "名字带水；还缺火。";
        QTest::newRow("brings all") << "水火" << "火水" << "水、火" << "" << "名字带水、火，所选的五行都有了。";
        QTest::newRow("brings none") << "金金" << "水" << "" << "水" << "名字不带所选的五行（水）。";
        // A name with no element marks lacks every chosen element.
        QTest::newRow("no element marks") << "" << "木" << "" << "木" << "名字不带所选的五行（木）。";
        // When nothing is chosen, both sets are empty and the words ask for a choice instead of
        // judging the name.
        QTest::newRow("nothing chosen") << "水" << "" << "" << "" << "还没有按生辰选五行。";
    }
    void nameFit()
    {
        QFETCH(QString, nameElements);
        QFETCH(QString, chosen);
        const NameFit fit = analysis::nameFit(nameElements, ElementSet::fromText(chosen));
        QTEST(fit.brought.text(), "brought");
        QTEST(fit.lacking.text(), "lacking");
        QTEST(describeNameFit(nameElements, ElementSet::fromText(chosen)), "words");
    }

    void longitude_data()
    {
        QTest::addColumn<QString>("typed");
        // NaN stands for "no value" because the row carries a plain double.
        QTest::addColumn<double>("degrees");   // NaN: no longitude
        QTest::addColumn<bool>("ok");
        const double none = qQNaN();
        QTest::newRow("decimal") << "116.4" << 116.4 << true;
        // Blank input is no longer being given at all, which is not an error.
        QTest::newRow("blank") << "  " << none << true;
        QTest::newRow("degree sign") << "116.4°" << 116.4 << true;
        QTest::newRow("degrees minutes") << "116°24′" << 116.4 << true;
        // 116 + 24/60 + 36/3600 = 116 + 0.4 + 0.01 = 116.41.
        QTest::newRow("chinese units") << "116度24分36秒" << 116.41 << true;
        QTest::newRow("east prefix") << "东经 87.6" << 87.6 << true;
        QTest::newRow("E suffix") << "121.5E" << 121.5 << true;
        // West, whether written as 西经 or as a minus sign, gives a negative number.
        QTest::newRow("west") << "西经73.9" << -73.9 << true;
        QTest::newRow("minus") << "-73.9" << -73.9 << true;
        QTest::newRow("words") << "北京" << none << false;
        QTest::newRow("beyond 180") << "181" << none << false;
        // A field of 60 minutes is refused rather than carried into the degrees, and so is a
        // decimal degree that is followed by minutes.
        QTest::newRow("60 minutes") << "116°60′" << none << false;
        QTest::newRow("decimal degrees with minutes") << "116.5°30′" << none << false;
    }
    void longitude()
    {
        QFETCH(QString, typed);
        QFETCH(double, degrees);
        QFETCH(bool, ok);
        // parseLongitude either returns an optional or throws InputError, so an ok row must not
        // reach the catch and a bad row must.
        try {
            const auto v = parseLongitude(typed);
            QVERIFY(ok);
            QCOMPARE(v.has_value(), !qIsNaN(degrees));
            if (v)
                QVERIFY2(qAbs(*v - degrees) < 1e-9, qPrintable(QString::number(*v)));
        } catch (const InputError& e) {
            QVERIFY2(!ok, qPrintable(e.message()));
            // The message quotes the trimmed input and tells the user the field may be left empty.
            QVERIFY(e.message().contains(typed.trimmed()));
            QVERIFY(e.message().contains(QStringLiteral("不知道可以不填")));
        }
    }

    // A birth time typed as a whole. `read` is "HH:mm", with "+" when only
    // the hour was typed; otherwise part of the message.
    void clockTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("message");
        // Success rows carry an empty message, and failing rows carry an empty reading.
        auto ok = [](const char* name, const char* typed, const char* read) {
            QTest::newRow(name) << QString::fromUtf8(typed) << QString::fromUtf8(read) << QString();
        };
        auto bad = [](const char* name, const char* typed, const char* message) {
            QTest::newRow(name) << QString::fromUtf8(typed) << QString() << QString::fromUtf8(message);
        };
        // Digits without a separator are read as HHmm, and three digits as Hmm, so 830 is 08:30.
        ok("four digits", "0830", "08:30");
        ok("four digits, evening", "2015", "20:15");
        ok("four digits, late", "2346", "23:46");
        ok("three digits", "830", "08:30");
        ok("colon", "8:30", "08:30");
        ok("colon, two-digit hour", "20:15", "20:15");
        ok("colon, late", " 23:46 ", "23:46");
        // Full-width digits and the full-width colon are read like ASCII.
        ok("full-width", "０８：３０", "08:30");
        ok("dot", "8.30", "08:30");
        ok("blank", "8 30", "08:30");
        ok("点 and 分", "8点30分", "08:30");
        ok("点 and one-digit minutes", "8点5分", "08:05");
        ok("时 and 分", "20时15分", "20:15");
        // 半 means 30 minutes and 整 means 00.
        ok("半", "8点半", "08:30");
        ok("整 is a whole time", "8点整", "08:00");
        ok("midnight", "0:00", "00:00");
        // An hour alone sets hourOnly, which the expected text shows with "+".
        ok("an hour alone", "15", "15:00+");
        ok("an hour alone, one digit", "8", "08:00+");
        ok("an hour in words", "15点", "15:00+");
        bad("empty", "  ", "没有填出生时间");
        // 24:00 is refused, and the message points to 0:00 of the next day.
        bad("24:00", "24:00", "第二天的 0:00");
        bad("2400", "2400", "第二天的 0:00");
        bad("hour 25", "25:10", "小时 25 不对");
        bad("hour 24 with minutes", "2410", "小时 24 不对");
        bad("minute 60", "8:60", "分钟 60 不对");
        // Four digits split as 08 and 75, so the minute 75 is refused.
        bad("minute 75 without separator", "0875", "分钟 75 不对");
        bad("five digits", "08300", "看不懂");
        bad("seconds", "08:30:15", "带了秒");
        // Words of the 12-hour clock are refused with a hint to use the 24-hour clock, instead of
        // being converted.
        bad("afternoon", "下午3点", "24 小时制");
        bad("pm", "3pm", "24 小时制");
        bad("no minutes after the colon", "8:", "没有分钟");
        bad("words", "早", "看不懂");
        bad("two colons", "8::30", "看不懂");
    }
    void clockTime()
    {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        QFETCH(QString, message);
        try {
            // parseClockTime returns a TypedTime or throws InputError. The expected text is built
            // from the HH:mm time plus the hourOnly mark.
            const TypedTime t = parseClockTime(typed);
            QVERIFY2(message.isEmpty(), "no error");
            QCOMPARE(t.time.toString(QStringLiteral("HH:mm")) + (t.hourOnly ? QStringLiteral("+") : QString()), read);
        } catch (const InputError& e) {
            QVERIFY2(!message.isEmpty(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            // Every message says what to type.
            QVERIFY2(e.message().contains(QStringLiteral("填")), qPrintable(e.message()));
        }
    }

    // The equation of time at its yearly extremes and near a zero, as the
    // almanacs give it: about -14.2 min around 11 February, +16.4 min
    // around 3 November, about 0 around 15 April.
    void equationOfTime_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<double>("minutes");
        // 04:00 UTC is noon in Beijing time (UTC+8).
        QTest::newRow("February") << QDateTime(QDate(2024, 2, 11), QTime(4, 0), Qt::UTC) << -14.2;
        QTest::newRow("November") << QDateTime(QDate(2024, 11, 3), QTime(4, 0), Qt::UTC) << 16.4;
        QTest::newRow("April") << QDateTime(QDate(2024, 4, 15), QTime(4, 0), Qt::UTC) << 0.0;
    }
    void equationOfTime()
    {
        QFETCH(QDateTime, utc);
        QFETCH(double, minutes);
        const double got = equationOfTimeSeconds(utc) / 60;
        // The tolerance is 0.6 minutes, or 36 seconds.
        QVERIFY2(qAbs(got - minutes) < 0.6, qPrintable(QString::number(got)));
    }

    void solarTimeCorrectionOfAPlace()
    {
        // Urumqi, 87.6° east: 32.4° west of Beijing's meridian, 4 minutes a degree.
        const SolarTimeCorrection c =
            solarTimeCorrection(QDateTime(QDate(2024, 2, 10), QTime(0, 30)), 87.6);
        // Each degree is 240 seconds, so 32.4 × 240 = 7776 seconds, negative because the place
        // lies west of the meridian.
        QCOMPARE(c.longitudeSeconds, -7776);
        // On 10 February the equation is about -14 min 15 s (-855 s), and the result must fall
        // within 40 seconds of that.
        QVERIFY(qAbs(c.equationSeconds + 14 * 60 + 15) < 40);
        QCOMPARE(c.totalSeconds(), c.longitudeSeconds + c.equationSeconds);
        // At 120° east the place lies on the reference meridian, so the longitude part is 0.
        QCOMPARE(solarTimeCorrection(QDateTime(QDate(2024, 6, 1), QTime(12, 0)), 120).longitudeSeconds, 0);
    }

    void lunarNames()
    {
        // The last two months have their own names, 冬月 and 腊月, rather than numbers.
        QCOMPARE(lunarMonthName(1), QStringLiteral("正月"));
        QCOMPARE(lunarMonthName(11), QStringLiteral("冬月"));
        QCOMPARE(lunarMonthName(12), QStringLiteral("腊月"));
        const QStringList days{QStringLiteral("初一"), QStringLiteral("初十"), QStringLiteral("十一"),
                               QStringLiteral("二十"), QStringLiteral("廿一"), QStringLiteral("廿九"),
                               QStringLiteral("三十")};
        // These run parallel to days: 10 is 初十, 20 is 二十, 21 is 廿一 and 30 is 三十, the days where
        // the naming changes.
        const QList<int> numbers{1, 10, 11, 20, 21, 29, 30};
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(lunarDayName(numbers[i]), days[i]);
    }
};

JIAMING_TEST_GUILESS_MAIN(ElementsTest)
#include "tst_elements.moc"

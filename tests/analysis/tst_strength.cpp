// The day master's strength and the elements that help it, by the one
// method of analysis/strength.h: charts written out by hand, their points
// worked out by hand from the weights (stems 10; branches 10 split 6/3/1,
// 7/3 or 10 among the hidden stems; the month branch three times).
#include "analysis/strength.h"
#include "charts.h"
#include "support/testmain.h"

#include <QTest>

using namespace analysis;
using testcharts::chartOf;

class StrengthTest : public QObject {
    Q_OBJECT
private slots:
    // 比劫 印 食伤 财 官杀 of every element, seen from 木 and from 金.
    void relations()
    {
        const QString order = QStringLiteral("金木水火土");
        const QStringList fromWood{QStringLiteral("官杀"), QStringLiteral("比劫"), QStringLiteral("印"),
                                   QStringLiteral("食伤"), QStringLiteral("财")};
        const QStringList fromMetal{QStringLiteral("比劫"), QStringLiteral("财"), QStringLiteral("食伤"),
                                    QStringLiteral("官杀"), QStringLiteral("印")};
        for (Element e : allElements) {
            QCOMPARE(relationName(relationOf(Element::Wood, e)), fromWood[int(e)]);
            QCOMPARE(relationName(relationOf(Element::Metal, e)), fromMetal[int(e)]);
            QCOMPARE(relationElement(Element::Metal, relationOf(Element::Metal, e)), e);
        }
        QCOMPARE(order.at(int(producedBy(Element::Earth))), QChar(u'金'));
        QCOMPARE(order.at(int(controlledBy(Element::Water))), QChar(u'火'));
    }

    // 当令者旺，令生者相，生令者休，克令者囚，令克者死; 辰戌丑未 are 土.
    void season_data()
    {
        QTest::addColumn<QString>("dayStem");
        QTest::addColumn<QString>("monthBranch");
        QTest::addColumn<QString>("state");
        QTest::newRow("wood in spring") << "甲" << "卯" << "旺";
        QTest::newRow("fire in spring") << "丙" << "寅" << "相";
        QTest::newRow("water in spring") << "壬" << "卯" << "休";
        QTest::newRow("metal in spring") << "庚" << "寅" << "囚";
        QTest::newRow("earth in spring") << "戊" << "卯" << "死";
        QTest::newRow("earth in its own month") << "己" << "辰" << "旺";
        QTest::newRow("metal in an earth month") << "辛" << "未" << "相";
        QTest::newRow("water in an earth month") << "癸" << "戌" << "死";
        QTest::newRow("fire in winter") << "丁" << "子" << "死";
    }
    void season()
    {
        QFETCH(QString, dayStem);
        QFETCH(QString, monthBranch);
        QTEST(seasonName(seasonOf(*stemElement(dayStem[0]), monthBranch[0])), "state");
    }

    void reading_data()
    {
        QTest::addColumn<QString>("pillars");
        QTest::addColumn<int>("helping");
        QTest::addColumn<int>("opposing");
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("favourable");
        QTest::addColumn<QString>("unfavourable");
        QTest::addColumn<QStringList>("said");
        // 戊 in 寅 (死): 丙 10; roots 辰 戊 6, 戌 戊 6, 申 戊 1; 寅 丙 9 and 戊 3,
        // 戌 丁 1. 36 of 90 = 40%.
        QTest::newRow("weak, out of season") << "甲辰 丙寅 戊戌 庚申" << 36 << 54 << "身弱" << "火、土" << "金、木、水"
                                             << QStringList{"土在此为“死”，不得令", "通根于年支辰藏戊（本气 6 分）",
                                                            "时支申藏戊（余气 1 分）", "得势：月干丙（印 10 分）帮身",
                                                            "帮身占 40%，身弱", "喜用印（火）、比劫（土）"};
        // 庚 and 申 all round, no 木 hidden anywhere: 甲 10 and 壬 3 + 9 + 3.
        QTest::newRow("weak without a root") << "庚申 甲申 甲申 庚午" << 25 << 65 << "身弱" << "木、水" << "金、火、土"
                                             << QStringList{"日主无根", "帮身占 28%"};
        // 甲 in 寅 (旺): 甲 10 + 10, 寅 甲 6 + 18 + 6, 子 癸 10. 60 of 90.
        QTest::newRow("strong, in season") << "甲寅 丙寅 甲寅 甲子" << 60 << 30 << "身强" << "金、火、土" << "木、水"
                                           << QStringList{"木在此为“旺”，得令", "帮身占 67%，身强",
                                                          "喜用食伤（火）、财（土）、官杀（金）"};
        // 丙 in 寅 (相): 甲 10, 丙 10, 寅 甲 18 and 丙 9. 47 of 90 = 52%.
        // Points by element: 金 6, 木 28, 水 23, 火 29 (with the day master's
        // 10), 土 14.
        QTest::newRow("balanced") << "甲子 丙寅 丙申 戊子" << 47 << 43 << "中和" << "金" << "火"
                                  << QStringList{"帮身占 52%，中和", "金 6、木 28、水 23、火 29、土 14"};
        // Hour unknown: 70 points. 甲 in 子 (相): 亥 壬 7, 甲 3; 子 癸 30.
        QTest::newRow("three pillars") << "己亥 丙子 甲戌" << 40 << 30 << "身强" << "金、火、土" << "木、水"
                                       << QStringList{"帮身占 57%", "时辰不详"};
    }
    void reading()
    {
        QFETCH(QString, pillars);
        const StrengthReading r = readStrength(chartOf(pillars));
        QTEST(r.helping, "helping");
        QTEST(r.opposing, "opposing");
        QTEST(strengthName(r.strength), "strength");
        QTEST(r.favourable.text(), "favourable");
        QTEST(r.unfavourable.text(), "unfavourable");
        QVERIFY((r.favourable & r.unfavourable).isEmpty());
        int sum = 0;
        for (int p : r.points)
            sum += p;
        QCOMPARE(sum, r.helping + r.opposing + strengthWeights::stem);
        const QString text = r.explanation().join(QLatin1Char('\n'));
        QFETCH(QStringList, said);
        for (const QString& part : said)
            QVERIFY2(text.contains(part), qPrintable(text));
    }

    // The method as the dialog states it carries the numbers the code uses.
    void methodText()
    {
        const QString t = strengthMethodText();
        for (const char* part : {"本气 6、中气 3、余气 1", "本气 7、中气 3", "按 3 倍计", "55% 及以上为身强",
                                 "45% 及以下为身弱", "各家取法不一"})
            QVERIFY2(t.contains(QString::fromUtf8(part)), qPrintable(t));
    }
};

JIAMING_TEST_GUILESS_MAIN(StrengthTest)
#include "tst_strength.moc"

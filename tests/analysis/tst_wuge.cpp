// The arithmetic of the five grids: the formulas for single and compound
// surnames and one- and two-character names, folding above 81, the element
// of a number and the tally of the summary.
#include "analysis/wuge.h"
#include "analysis/wugeanalysis.h"
#include "support/testmain.h"

#include <QtTest>

using analysis::Grid;
using analysis::Luck;

class TestWuGe : public QObject {
    Q_OBJECT
private slots:
    // surname and given: naming strokes; grids: 天 人 地 外 总.
    void fiveGrids_data()
    {
        QTest::addColumn<QList<int>>("surname");
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<QList<int>>("grids");
        // 张 張 11, 明 8, 华 華 14: 天 = 11+1, 人 = 11+8, 地 = 8+14, 外 = 14+1.
        QTest::newRow("张明华: single surname, two characters") << QList<int>{11} << QList<int>{8, 14}
                                                              << QList<int>{12, 19, 22, 15, 33};
        // 王 4, 芳 10: 地 = 10+1, 外 = 2.
        QTest::newRow("王芳: single surname, one character") << QList<int>{4} << QList<int>{10}
                                                           << QList<int>{5, 14, 11, 2, 14};
        // 欧 歐 15, 阳 陽 17, 明 8, 华 14: 天 = 15+17, 人 = 17+8, 外 = 15+14.
        QTest::newRow("欧阳明华: compound surname, two characters") << QList<int>{15, 17} << QList<int>{8, 14}
                                                                  << QList<int>{32, 25, 22, 29, 54};
        // 诸 諸 16, 葛 15, 亮 9: 人 = 15+9, 地 = 9+1, 外 = 16+1.
        QTest::newRow("诸葛亮: compound surname, one character") << QList<int>{16, 15} << QList<int>{9}
                                                               << QList<int>{31, 24, 10, 17, 40};
        // 陈 陳 16, 期 12.
        QTest::newRow("陈期") << QList<int>{16} << QList<int>{12} << QList<int>{17, 28, 13, 2, 28};
        // 钟 鍾 17, 离 離 19, 鑫 24, 灏 灝 25: 总 85, above 81.
        QTest::newRow("钟离鑫灏: a total above 81") << QList<int>{17, 19} << QList<int>{24, 25}
                                                  << QList<int>{36, 43, 49, 42, 85};
    }
    void fiveGrids()
    {
        QFETCH(QList<int>, surname);
        QFETCH(QList<int>, given);
        QFETCH(QList<int>, grids);
        const auto g = analysis::fiveGrids(surname, given);
        QVERIFY(g);
        QCOMPARE(QList<int>(g->begin(), g->end()), grids);
    }

    void lengthsOutsideTheFormulas_data()
    {
        QTest::addColumn<int>("surname");
        QTest::addColumn<int>("given");
        QTest::newRow("no surname") << 0 << 2;
        QTest::newRow("three-character surname") << 3 << 1;
        QTest::newRow("no given name") << 1 << 0;
        QTest::newRow("three-character given name") << 2 << 3;
    }
    void lengthsOutsideTheFormulas()
    {
        QFETCH(int, surname);
        QFETCH(int, given);
        QVERIFY(!analysis::gridSums(surname, given));
        QVERIFY(!analysis::fiveGrids(QList<int>(surname, 5), QList<int>(given, 5)));
    }

    void foldTo81_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("folded");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("80") << 80 << 80;
        QTest::newRow("81 stays") << 81 << 81;
        QTest::newRow("82 is 2") << 82 << 2;
        QTest::newRow("85 is 5") << 85 << 5;
        QTest::newRow("160 is 80") << 160 << 80;
        QTest::newRow("161 is 1") << 161 << 1;
        QTest::newRow("162 is 2") << 162 << 2;
    }
    void foldTo81()
    {
        QFETCH(int, n);
        QTEST(analysis::foldTo81(n), "folded");
    }

    void elementOfNumber_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("element");
        const QStringList byDigit{"水", "木", "木", "火", "火", "土", "土", "金", "金", "水"};
        for (int d = 0; d <= 9; ++d)
            QTest::addRow("%d", d + 10) << d + 10 << byDigit[d];
        QTest::newRow("1") << 1 << "木";
        QTest::newRow("81") << 81 << "木";
        QTest::newRow("85") << 85 << "土";
    }
    void elementOfNumber()
    {
        QFETCH(int, n);
        QTEST(analysis::elementOfNumber(n), "element");
    }

    void luckText()
    {
        for (const Luck l : {Luck::DaJi, Luck::Ji, Luck::BanJi, Luck::Xiong})
            QCOMPARE(analysis::luckFromText(analysis::luckText(l)), l);
        QCOMPARE(analysis::luckFromText(QStringLiteral("中吉")), std::nullopt);
        QVERIFY(analysis::isGood(Luck::DaJi) && analysis::isGood(Luck::Ji));
        QVERIFY(!analysis::isGood(Luck::BanJi) && !analysis::isGood(Luck::Xiong));
    }

    // 大吉 counts as 吉; a class with no grid is left out.
    void summary_data()
    {
        QTest::addColumn<QList<int>>("lucks");   // the five grids', then 三才's, as Luck values
        QTest::addColumn<QString>("summary");
        QTest::newRow("4 good, 1 bad") << QList<int>{0, 1, 0, 3, 1, 1} << "五格：4 吉 1 凶；三才：木火土 吉";
        QTest::newRow("every class") << QList<int>{3, 2, 1, 0, 3, 0} << "五格：2 吉 1 半吉 2 凶；三才：木火土 大吉";
        QTest::newRow("all bad") << QList<int>{3, 3, 3, 3, 3, 2} << "五格：5 凶；三才：木火土 半吉";
    }
    void summary()
    {
        QFETCH(QList<int>, lucks);
        analysis::WuGeAnalysis a;
        for (size_t g = 0; g < a.grids.size(); ++g)
            a.grids[g].reading.luck = Luck(lucks[int(g)]);
        a.sanCai = QStringLiteral("木火土");
        a.sanCaiReading.luck = Luck(lucks[5]);
        QTEST(a.summary(), "summary");
    }
};

JIAMING_TEST_GUILESS_MAIN(TestWuGe)
#include "tst_wuge.moc"

// Naming strokes and whole five-grid analyses on the dictionary the build
// made: every radical convention, numerals, traditional forms and the
// curated exceptions; worked examples for single and compound surnames and
// one- and two-character names; the classes of the two tables; and what
// the user reads when a name cannot be analysed.
#include "analysis/error.h"
#include "analysis/strokes.h"
#include "analysis/wugeanalysis.h"
#include "analysis/wugetables.h"
#include "db/database.h"
#include "support/testmain.h"
#include "support/testpaths.h"

#include <QTemporaryDir>
#include <QtTest>

using analysis::Grid;
using analysis::Luck;

// Every slot reads the dictionary the build produced at DICT_DATA_FILE through one database,
// stroke table and pair of tables, all set up once in initTestCase and shared, so no slot may
// change them.
class TestWuGeAnalysis : public QObject {
    Q_OBJECT

    db::Database db_;
    // Held in an optional because the stroke table is built from an open database, which exists
    // only after initTestCase has opened db_.
    std::optional<analysis::StrokeTable> strokes_;
    // Filled by WuGeTables::load, which throws analysis::Error on a file without the naming
    // tables; a throw here fails the whole test case before any slot runs.
    std::optional<analysis::WuGeTables> tables_;

private slots:
    // The order is required: the path must be set before open, and the stroke table and the tables
    // read from db_ only once it is open.
    void initTestCase()
    {
        db_.setPath(QStringLiteral(DICT_DATA_FILE));
        db_.open();
        strokes_.emplace(db_);
        tables_ = analysis::WuGeTables::load(db_);
    }
    void cleanupTestCase() { db_.close(); }

    // The counts naming references give, each with the convention it shows.
    void namingStrokes_data()
    {
        // The simplified character as typed; "form" is the character whose strokes are counted,
        // its traditional form where the dictionary gives one.
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("strokes");
        // clang-format off
        QTest::newRow("张 on 張") << "张" << "張" << 11;
        // 陳 is 東 8 plus the left 阝 counted as the full 阜 8, giving 16 instead of the written 11.
        QTest::newRow("陈 on 陳, left 阝 as 阜 8") << "陈" << "陳" << 16;
        // 鄭 is 奠 12 plus the right 阝 counted as 邑 7, giving 19.
        QTest::newRow("郑 on 鄭, right 阝 as 邑 7") << "郑" << "鄭" << 19;
        QTest::newRow("邱, right 阝") << "邱" << "邱" << 12;
        // 胡 is 古 5 plus 月 counted as 肉 6, giving 11; 期 and 朋 below keep 月 at 4, so the two kinds
        // of 月 must be told apart.
        QTest::newRow("胡, 月 as 肉 6") << "胡" << "胡" << 11;
        QTest::newRow("育, 月 as 肉 6") << "育" << "育" << 10;
        QTest::newRow("期, a true 月 4") << "期" << "期" << 12;
        QTest::newRow("朋, a true 月 4") << "朋" << "朋" << 8;
        QTest::newRow("江, 氵 as 水 4") << "江" << "江" << 7;
        QTest::newRow("振, 扌 as 手 4") << "振" << "振" << 11;
        QTest::newRow("芳, 艹 as 艸 6") << "芳" << "芳" << 10;
        QTest::newRow("华 on 華, 艹 as 艸 6") << "华" << "華" << 14;
        QTest::newRow("怡, 忄 as 心 4") << "怡" << "怡" << 9;
        QTest::newRow("达 on 達, 辶 as 辵 7") << "达" << "達" << 16;
        QTest::newRow("狄, 犭 as 犬 4") << "狄" << "狄" << 8;
        QTest::newRow("琳, 王 as 玉 5") << "琳" << "琳" << 13;
        QTest::newRow("王 itself 4") << "王" << "王" << 4;
        QTest::newRow("祥, 礻 as 示 5") << "祥" << "祥" << 11;
        QTest::newRow("裕, 衤 as 衣 6") << "裕" << "裕" << 13;
        QTest::newRow("一") << "一" << "一" << 1;
        // The numerals one to ten count as their value, so 四 is 4 although it is written in 5
        // strokes; 百 below is not among them and keeps its written 6.
        QTest::newRow("四, not 5") << "四" << "四" << 4;
        QTest::newRow("五, not 4") << "五" << "五" << 5;
        QTest::newRow("七, not 2") << "七" << "七" << 7;
        QTest::newRow("九, not 2") << "九" << "九" << 9;
        QTest::newRow("十, not 2") << "十" << "十" << 10;
        QTest::newRow("百 is no numeral") << "百" << "百" << 6;
        QTest::newRow("刘 on 劉, not itself") << "刘" << "劉" << 15;
        QTest::newRow("叶 on 葉") << "叶" << "葉" << 15;
        QTest::newRow("万 on 萬") << "万" << "萬" << 15;
        // 发 has two traditional forms, and the first one the dictionary lists is the one used.
        QTest::newRow("发 on 發, the first of two") << "发" << "發" << 12;
        QTest::newRow("钟 on 鍾, the first of two") << "钟" << "鍾" << 17;
        QTest::newRow("范 itself, not 範") << "范" << "范" << 11;
        QTest::newRow("于 itself, not 於") << "于" << "于" << 3;
        QTest::newRow("千 itself, not 韆") << "千" << "千" << 3;
        // These three go against the general rule and are fixed in the curated list, so 当 takes 當
        // and not 噹, and 涂 keeps its own form.
        QTest::newRow("exception: 云 on 雲") << "云" << "雲" << 12;
        QTest::newRow("exception: 当 on 當, not 噹") << "当" << "當" << 13;
        QTest::newRow("exception: 涂 itself, not 塗") << "涂" << "涂" << 11;
        // clang-format on
    }
    // find returns an optional record; character echoes the input, and form and strokes come from
    // the dictionary row.
    void namingStrokes()
    {
        QFETCH(QString, character);
        const auto s = strokes_->find(character);
        QVERIFY(s);
        QCOMPARE(s->character, character);
        QTEST(s->form, "form");
        QTEST(s->strokes, "strokes");
    }

    // A Latin letter, a code point the table lacks and an empty string all yield nullopt, never a
    // zero count.
    void charactersWithoutStrokes()
    {
        QCOMPARE(strokes_->find(QStringLiteral("A")), std::nullopt);
        QCOMPARE(strokes_->find(QString::fromUcs4(U"\U00020000")), std::nullopt);   // not in the 2013 table
        QCOMPARE(strokes_->find(QString()), std::nullopt);
    }

    // grids: 天 人 地 外 总; elements: 三才.
    void workedExamples_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QList<int>>("grids");
        QTest::addColumn<QStringList>("formulas");
        QTest::addColumn<QString>("sanCai");
        // clang-format off
        QTest::newRow("张明华") << "张" << "明华" << QList<int>{12, 19, 22, 15, 33}
            << QStringList{"張 11 + 1", "張 11 + 明 8", "明 8 + 華 14", "華 14 + 1", "張 11 + 明 8 + 華 14"} << "木水木";
        QTest::newRow("王芳") << "王" << "芳" << QList<int>{5, 14, 11, 2, 14}
            << QStringList{"王 4 + 1", "王 4 + 芳 10", "芳 10 + 1", "2", "王 4 + 芳 10"} << "土火木";
        QTest::newRow("欧阳明华") << "欧阳" << "明华" << QList<int>{32, 25, 22, 29, 54}
            << QStringList{"歐 15 + 陽 17", "陽 17 + 明 8", "明 8 + 華 14", "歐 15 + 華 14", "歐 15 + 陽 17 + 明 8 + 華 14"} << "木土木";
        QTest::newRow("诸葛亮") << "诸葛" << "亮" << QList<int>{31, 24, 10, 17, 40}
            << QStringList{"諸 16 + 葛 15", "葛 15 + 亮 9", "亮 9 + 1", "諸 16 + 1", "諸 16 + 葛 15 + 亮 9"} << "木火水";
        // analyseName trims the blanks around the surname, so the full name and the formulas show
        // 陈期 and 陳 16 without them.
        QTest::newRow("陈期, blanks around the surname") << " 陈 " << "期" << QList<int>{17, 28, 13, 2, 28}
            << QStringList{"陳 16 + 1", "陳 16 + 期 12", "期 12 + 1", "2", "陳 16 + 期 12"} << "金金火";
        // 总 is 17 + 19 + 24 + 25 = 85, above 81, so its folded number is 5 while number stays 85.
        QTest::newRow("钟离鑫灏") << "钟离" << "鑫灏" << QList<int>{36, 43, 49, 42, 85}
            << QStringList{"鍾 17 + 離 19", "離 19 + 鑫 24", "鑫 24 + 灝 25", "鍾 17 + 灝 25", "鍾 17 + 離 19 + 鑫 24 + 灝 25"} << "土火水";
        // clang-format on
    }
    // Ties analyseName to the plain arithmetic of wuge.h: each grid's folded value and element
    // must match foldTo81 and elementOfNumber, and its luck comes from the folded number, so
    // 钟离鑫灏's 总 of 85 takes the luck of 5.
    void workedExamples()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QList<int>, grids);
        QFETCH(QStringList, formulas);
        const analysis::WuGeOutcome out = analysis::analyseName(surname, given, *strokes_, *tables_);
        // On failure the test prints the user's message explaining why the name could not be
        // analysed.
        QVERIFY2(out.analysis, qPrintable(out.problem));
        const analysis::WuGeAnalysis& a = *out.analysis;
        QCOMPARE(a.fullName(), surname.trimmed() + given);
        for (const Grid g : analysis::allGrids) {
            const analysis::GridReading& r = a[g];
            QCOMPARE(r.grid, g);
            QCOMPARE(r.number, grids[int(g)]);
            QCOMPARE(r.folded, analysis::foldTo81(r.number));
            QCOMPARE(r.formula, formulas[int(g)]);
            QCOMPARE(r.element, analysis::elementOfNumber(r.number));
            QCOMPARE(r.reading.luck, tables_->number(r.folded).luck);
            QVERIFY(!r.reading.meaning.isEmpty());
        }
        QTEST(a.sanCai, "sanCai");
        QCOMPARE(a.sanCaiReading.luck, tables_->sanCai(a.sanCai).luck);
        // The summary ends with the 三才 elements, a blank and their luck, for example "木水木 吉".
        QVERIFY(a.summary().endsWith(a.sanCai + QLatin1Char(' ') + analysis::luckText(a.sanCaiReading.luck)));
    }

    // The 81 numbers in the three groups the list names as its source, the
    // numbers both groups and tables call 大吉 first.
    void numberClasses()
    {
        // Any number in none of the three lists, such as 2, 4 or 9, is expected as 凶; the loop
        // covers all of 1 to 81 with none skipped.
        const QList<int> daJi{1, 3, 5, 11, 13, 15, 16, 21, 23, 24, 31, 32, 33, 37, 41, 45, 47, 48, 52, 61, 63, 65, 67, 68, 81};
        const QList<int> ji{7, 8, 18, 25, 35, 57};
        const QList<int> banJi{6, 17, 26, 27, 29, 30, 38, 39, 49, 51, 55, 58, 71, 73, 75};
        for (int n = 1; n <= 81; ++n) {
            const Luck expected = daJi.contains(n) ? Luck::DaJi
                                  : ji.contains(n) ? Luck::Ji
                                  : banJi.contains(n) ? Luck::BanJi
                                                      : Luck::Xiong;
            QCOMPARE(tables_->number(n).luck, expected);
            QVERIFY(!tables_->number(n).meaning.isEmpty());
        }
    }

    // 三才 by the relations of 天 to 人 and 人 to 地, as the list's header
    // states the rule.
    void sanCaiClasses_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QString>("luck");
        QTest::newRow("天生人, 人生地") << "木火土" << "大吉";
        QTest::newRow("天生人, 地生人") << "木火木" << "大吉";
        QTest::newRow("人生天, 地生人") << "火木水" << "大吉";
        QTest::newRow("人 generates both") << "木水木" << "吉";
        QTest::newRow("比和 twice") << "金金金" << "吉";
        QTest::newRow("天生人, 比和") << "木火火" << "吉";
        QTest::newRow("人克地") << "木火金" << "半吉";
        QTest::newRow("人克天") << "木金土" << "半吉";
        QTest::newRow("天克人") << "木土火" << "凶";
        QTest::newRow("地克人") << "木火水" << "凶";
        QTest::newRow("人 overcomes both") << "木金木" << "凶";
    }
    void sanCaiClasses()
    {
        QFETCH(QString, elements);
        QTEST(analysis::luckText(tables_->sanCai(elements).luck), "luck");
        // The meaning must mention the element of 人, the middle character; for 木火土 it has to
        // contain 火.
        QVERIFY(tables_->sanCai(elements).meaning.contains(elements.at(1)));
    }

    void namesWithoutAnalysis_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("says");
        QTest::newRow("no surname") << "" << "明华" << "“输入你姓：”里还没有姓";
        QTest::newRow("only blanks") << "  " << "明华" << "“输入你姓：”里还没有姓";
        // A surname longer than two characters has no formula, and the message gives the count.
        QTest::newRow("three characters") << "欧阳修" << "明" << "“欧阳修”有 3 个字";
        // The message names the first character that is not Chinese, the L, and not the whole
        // text.
        QTest::newRow("a Latin letter") << "Li" << "明" << "“L”不是汉字";
        // Only the blanks around the surname are trimmed, so the inner blank counts as a third
        // character.
        QTest::newRow("a blank inside") << "欧 阳" << "明" << "有 3 个字";
        QTest::newRow("a character outside the dictionary") << "张" << QString::fromUcs4(U"\U00020000") << "字典里没有“\U00020000”";
        QTest::newRow("a given name of three") << "张" << "明华华" << "名字“明华华”不是一个或两个字";
        // An empty given name gets the same wording as a three-character one.
        QTest::newRow("no given name") << "张" << "" << "不是一个或两个字";
    }
    // Only part of each message is compared, so the wording around it may change without breaking
    // these rows.
    void namesWithoutAnalysis()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, says);
        const analysis::WuGeOutcome out = analysis::analyseName(surname, given, *strokes_, *tables_);
        QVERIFY(!out.analysis);
        QVERIFY2(out.problem.contains(says), qPrintable(out.problem));
    }

    // A data file written before the analysis existed: the message names
    // the file and says how to get a new one.
    void dataFileWithoutNamingData_data()
    {
        QTest::addColumn<QString>("schema");
        // The naming tables exist but tWord lacks kxStrokes, the stroke column of the naming
        // forms.
        QTest::newRow("no kxStrokes") << "create table tWord(Word text); create table tShuLi(Num integer);"
                                         " create table tSanCai(Tian text)";
        // tWord has the naming columns, but tShuLi and tSanCai are missing altogether.
        QTest::newRow("no tables") << "create table tWord(Word text, kxWord text, kxStrokes integer)";
    }
    // Both schemas must make load throw an Error naming the file, with native separators, and
    // containing 旧版; reaching QFAIL means nothing was thrown.
    void dataFileWithoutNamingData()
    {
        QFETCH(QString, schema);
        // d is declared after dir and so destroyed first, closing the file before the temporary
        // folder is removed.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.mdb"));
        db::Database d;
        d.create(path);
        d.execScript(schema);
        try {
            analysis::WuGeTables::load(d);
            QFAIL("no error");
        } catch (const analysis::Error& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("旧版")), qPrintable(e.message()));
        }
    }

    // Both tables exist with the right columns, but tShuLi holds only number 1 and tSanCai no
    // rows, so load must still refuse them.
    void damagedTables()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.mdb"));
        db::Database d;
        d.create(path);
        d.execScript(QStringLiteral("create table tWord(Word text, kxWord text, kxStrokes integer);"
                                    "create table tShuLi(Num integer, JiXiong text, Meaning text);"
                                    "create table tSanCai(Tian text, Ren text, Di text, JiXiong text, Meaning text);"
                                    "insert into tShuLi values(1, '大吉', 'x')"));
        try {
            analysis::WuGeTables::load(d);
            QFAIL("no error");
        } catch (const analysis::Error& e) {
            // Only the text 缺少 2 is required; with 1 the only row, 2 is the first number without
            // one.
            QVERIFY2(e.message().contains(QStringLiteral("缺少 2")), qPrintable(e.message()));
        }
    }
};

JIAMING_TEST_GUILESS_MAIN(TestWuGeAnalysis)
#include "tst_wugeanalysis.moc"

// Searching, sorting and the marked-only filter of the name list.
#include "db/query.h"
#include "list/search.h"
#include "names.h"
#include "support/fixtures.h"
#include "support/testmain.h"

#include <QTest>

using list::SortItem;
// Lets SortItem be a column type of the QTest data tables, so sort_data can add it and sort can
// fetch it with QFETCH.
Q_DECLARE_METATYPE(SortItem)

class SearchSortTest : public QObject {
    Q_OBJECT
    fixtures::ProgramFolder folder;
    // init reopens this database from the folder's data file and fills it again before each test
    // function and each data row; cleanup closes it.
    db::Database d;

    // Names, pinyin with and without tones, elements, strokes, unlucky,
    // marked, score. A null row (9) that no search finds, and a pinyin with
    // an apostrophe (7).
    void fillFixture()
    {
        // A null QVariant is written as SQL NULL. Row 8 has only a name, and row 9 has a null
        // name, pinyin, toneless pinyin and element, which are the four searched columns.
        const QVariant null;
        // Going by the expectations below, the fifth value is the element text found by "火", the
        // sixth the strokes, the eighth the unlucky value, the tenth the mark used by the
        // marked-only filter, and the last the score. Rows are written in this order, which gives
        // the tie order that the sort cases expect.
        names::fill(d, {
            {"明华", "mínghuá", "22", "minghua", "火水", 14, "男", 0, "00", true, 80},
            {"婷芳", "tíngfāng", "21", "tingfang", "火木", 19, "女女", 0, "00", false, 80},
            {"鑫山", "xīnshān", "11", "xinshan", "金土", 27, "男", 0, "00", true, 95},
            {"死鬼", "sǐguǐ", "33", "sigui", "水木", 15, "", 2, "00", false, 8},
            {"强", "qiáng", "2", "qiang", "木", 12, "男", 0, "0", false, 60},
            {"明", "míng", "2", "ming", "火", 8, "男", 1, "0", true, 80},
            {"西安", "xī'ān", "11", "xi'an", "金土", 12, "", 0, "00", false, 70},
            {"芳", null, null, null, null, null, null, null, null, false, null},
            {null, null, "1", null, null, 3, "", 0, "0", false, 60},
        });
    }

    // Reads each record's Name through valueAt by row index instead of stepping the cursor, so
    // search can still check bof afterwards. A null name shows as "<null>" so that it can be
    // compared in a string list.
    QStringList shownNames(db::Query& q)
    {
        QStringList out;
        for (int row = 0; row < q.recordCount(); ++row) {
            const QVariant v = q.valueAt(row, q.fieldIndex(QStringLiteral("Name")));
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        return out;
    }

private slots:
    // Runs before every test function and every data row, so each case starts with the nine
    // fixture rows.
    void init()
    {
        d.setPath(folder.dataFile());
        d.open();
        fillFixture();
    }
    // Closing here lets the next init open the data file again.
    void cleanup() { d.close(); }

    // Compares the exact SQL text, blanks included. The searched text never appears in the SQL: it
    // is bound once as ?1 and used by all four LIKE terms.
    void statementsKeepTheirBlanks()
    {
        const QString cond = QStringLiteral(
            "where  Name Like '%' || ?1 || '%' or  py Like '%' || ?1 || '%' or  wuxing Like '%' || ?1 || '%'  or  py1 "
            "Like '%' || ?1 || '%");
        QCOMPARE(list::searchStatement(QStringLiteral("明")).sql, QStringLiteral("select * from tName ") + cond + "'");
        QCOMPARE(list::searchStatement(QStringLiteral("明")).params, QVariantList{QStringLiteral("明")});
        // With an empty box there is no where clause, and three blanks stand between the table
        // name and "order by".
        QCOMPARE(list::sortStatement(SortItem::Name, QString()).sql, QStringLiteral("select * from tName   order by name "));
        QVERIFY(list::sortStatement(SortItem::Name, QString()).params.isEmpty());
        QCOMPARE(list::sortStatement(SortItem::Pinyin, QStringLiteral("a")).sql,
                 QStringLiteral("select * from tName ") + cond + "' " + "  order by py ");
        // The search hint in the box counts as no search: there is no condition and there are no
        // parameters.
        QCOMPARE(list::sortStatement(SortItem::Unlucky, list::searchHint).sql,
                 QStringLiteral("select * from tName   order by xiong "));
        QCOMPARE(list::sortStatement(SortItem::Score, QString()).sql,
                 QStringLiteral("select * from tName   order by score desc, Name, py "));
        QCOMPARE(list::sortStatement(SortItem::Score, QStringLiteral("a")).sql,
                 QStringLiteral("select * from tName ") + cond + "'" + "  order by score desc, Name, py ");
        // The box text is the only parameter, shared by every ?1.
        QCOMPARE(list::sortStatement(SortItem::Score, QStringLiteral("a")).params, QVariantList{QStringLiteral("a")});
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a character") << "明" << QStringList{"明华", "明"};
        QTest::newRow("toneless pinyin") << "ming" << QStringList{"明华", "明"};
        QTest::newRow("pinyin with tone") << "tíng" << QStringList{"婷芳"};
        // SQLite's LIKE ignores case for ASCII letters, so "MING" finds the toneless "ming"
        // values.
        QTest::newRow("letters in any case") << "MING" << QStringList{"明华", "明"};
        QTest::newRow("an element") << "火" << QStringList{"明华", "婷芳", "明"};
        // searchStatement searches the hint as ordinary text and finds nothing, unlike
        // sortStatement, which treats it as an empty box.
        QTest::newRow("the hint is searched for") << list::searchHint << QStringList{};
        // An empty text gives the pattern '%%', which matches any non-null value. Row 9 is the
        // only row with all four searched columns null, so it alone is missing.
        QTest::newRow("empty: rows with one of the four") << "" << QStringList{"明华", "婷芳", "鑫山", "死鬼", "强", "明", "西安", "芳"};
        // The quote is a bound value, so it simply matches the apostrophe in 西安's "xī'ān" and
        // "xi'an".
        QTest::newRow("a quote") << "'" << QStringList{"西安"};
        QTest::newRow("a quote inside") << "xi'an" << QStringList{"西安"};
        // Text that would alter the condition if it were spliced into the SQL is only matched as a
        // literal, so no row is found.
        QTest::newRow("two quotes and a bracket") << "'') or (1=1" << QStringList{};
        // % and _ in the text are not escaped and act as LIKE wildcards. For example "x%n" matches
        // xinshan and xi'an.
        QTest::newRow("percent matches a run") << "x%n" << QStringList{"鑫山", "西安"};
        QTest::newRow("underscore matches one") << "m_ng" << QStringList{"明华", "明"};
        QTest::newRow("nothing found") << "zzz" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, text);
        db::Query q(d);
        list::openList(q, list::searchStatement(text));
        QTEST(shownNames(q), "expected");
        // After opening, the cursor stands on the first row.
        QVERIFY(q.bof());
    }

    void sort_data()
    {
        QTest::addColumn<SortItem>("item");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("expected");
        const QString none;
        // Nulls first; equal values in the order written.
        QTest::newRow("name") << SortItem::Name << none
                              << QStringList{"<null>", "婷芳", "强", "明", "明华", "死鬼", "芳", "西安", "鑫山"};
        // This row's expectations are pinyin values, not names. 芳 comes before <null> because both
        // have a null pinyin and 芳 was written first.
        QTest::newRow("pinyin") << SortItem::Pinyin << none
                                << QStringList{"芳", "<null>", "míng", "mínghuá", "qiáng", "sǐguǐ", "tíngfāng", "xī'ān", "xīnshān"};
        QTest::newRow("toneless pinyin") << SortItem::PlainPinyin << none
                                         << QStringList{"芳", "<null>", "明", "明华", "强", "死鬼", "婷芳", "西安", "鑫山"};
        QTest::newRow("elements") << SortItem::Elements << none
                                  << QStringList{"芳", "<null>", "强", "死鬼", "明", "婷芳", "明华", "鑫山", "西安"};
        QTest::newRow("strokes") << SortItem::Strokes << none
                                 << QStringList{"芳", "<null>", "明", "强", "西安", "明华", "死鬼", "婷芳", "鑫山"};
        // 芳's null unlucky value comes first. Then come the six zeros in written order, including
        // the null-name row, then 明's 1, then 死鬼's 2.
        QTest::newRow("unlucky") << SortItem::Unlucky << none
                                 << QStringList{"芳", "明华", "婷芳", "鑫山", "强", "西安", "<null>", "明", "死鬼"};
        // The hint in the box sorts the whole table, giving the same order as no box.
        QTest::newRow("hint sorts the whole table") << SortItem::Strokes << list::searchHint
                                                    << QStringList{"芳", "<null>", "明", "强", "西安", "明华", "死鬼", "婷芳", "鑫山"};
        // The "火" search is kept and ordered by strokes: 明 has 8, 明华 14 and 婷芳 19.
        QTest::newRow("keeps the search") << SortItem::Strokes << "火" << QStringList{"明", "明华", "婷芳"};
        QTest::newRow("search with a quote") << SortItem::Name << "'" << QStringList{"西安"};
        // Best first, then by name and pinyin; a name without a score last.
        QTest::newRow("score") << SortItem::Score << none
                               << QStringList{"鑫山", "婷芳", "明", "明华", "西安", "<null>", "强", "死鬼", "芳"};
        // Worked order: 鑫山 (95), then the 80s by name (婷芳, 明, 明华), then 西安 (70), then the 60s with
        // the null name first (<null>, 强), then 死鬼 (8), then 芳 with no score.
        QTest::newRow("score, the hint sorts the whole table")
            << SortItem::Score << list::searchHint
            << QStringList{"鑫山", "婷芳", "明", "明华", "西安", "<null>", "强", "死鬼", "芳"};
        // All three "火" rows score 80, so they fall back to name order.
        QTest::newRow("score keeps the search") << SortItem::Score << "火" << QStringList{"婷芳", "明", "明华"};
        QTest::newRow("score keeps a search with a quote") << SortItem::Score << "'" << QStringList{"西安"};
    }
    void sort()
    {
        QFETCH(SortItem, item);
        QFETCH(QString, box);
        QFETCH(QStringList, expected);
        db::Query q(d);
        list::openList(q, list::sortStatement(item, box));
        // When a row's pinyin is null, its name is used instead, so 芳 and the null-name row can be
        // told apart in the comparison.
        if (item == SortItem::Pinyin) {   // the names would not show the order
            QStringList pinyin;
            for (int row = 0; row < q.recordCount(); ++row) {
                const QVariant v = q.valueAt(row, q.fieldIndex(QStringLiteral("PY")));
                pinyin << (v.isNull() ? shownNames(q)[row] : v.toString());
            }
            QCOMPARE(pinyin, expected);
        } else {
            QCOMPARE(shownNames(q), expected);
        }
    }

    // A sort given the same box as the search keeps the search: 明 (8 strokes) now comes before 明华
    // (14). An empty box then brings back all nine rows.
    void searchThenSortThenClear()
    {
        db::Query q(d);
        list::openList(q, list::searchStatement(QStringLiteral("明")));
        QCOMPARE(shownNames(q), (QStringList{"明华", "明"}));
        list::openList(q, list::sortStatement(SortItem::Strokes, QStringLiteral("明")));
        QCOMPARE(shownNames(q), (QStringList{"明", "明华"}));
        list::openList(q, list::sortStatement(SortItem::Strokes, QString()));
        QCOMPARE(q.recordCount(), 9);
    }

    // The list sorts a one-column order itself; whatever the values, the
    // order must be the engine's, equal values in the order written.
    void ownSortOrdersAsTheEngine_data()
    {
        QTest::addColumn<QVariantList>("values");
        // A value beyond 32 bits, negatives, duplicate 5s and -3s, and two nulls test whether ties
        // follow the written order.
        QTest::newRow("integers, negative, nulls") << QVariantList{5, -3, QVariant(), 0, 5, qint64(1) << 40, -3, QVariant(), 7};
        // These texts agree in their first eight bytes and differ only after them; one is a prefix
        // of the others, and there is an empty text as well.
        QTest::newRow("texts sharing 8 bytes")
            << QVariantList{"abcdefghZ", "abcdefgh", "abcdefghA", "abc", "abcdefghAB", "", QVariant(), "abcdefghA", "b"};
        QTest::newRow("Chinese and accents") << QVariantList{"míng", "ming", "明华", "明", "鑫", "xī'ān", "Ming", "明", "mi"};
        // Column v has no declared type, so "10" stays text. SQLite puts NULL first, then the
        // numbers 1 and 3, then the texts "10", "a" and "b".
        QTest::newRow("mixed numbers and texts") << QVariantList{"b", 3, "a", QVariant(), 1, "10"};
        QTest::newRow("reals") << QVariantList{2.5, 1, 2, QVariant(), 1.5};
        // These are the edge cases of an empty result and a result made only of nulls.
        QTest::newRow("no rows") << QVariantList{};
        QTest::newRow("only nulls") << QVariantList{QVariant(), QVariant()};
    }
    void ownSortOrdersAsTheEngine()
    {
        QFETCH(QVariantList, values);
        // Dropping the table first makes each data row start from an empty table.
        d.exec(QStringLiteral("drop table if exists tSort"));
        // The column written holds each value's insert index. Comparing these indexes, rather than
        // the values, shows the order of rows that share a value.
        d.exec(QStringLiteral("create table tSort (v, written integer)"));
        for (int i = 0; i < values.size(); ++i)
            d.exec(QStringLiteral("insert into tSort(v, written) values(?, ?)"), {values[i], i});
        db::Query q(d);
        // The query is a single-column order, which the comment says the list sorts itself instead
        // of handing it to the engine.
        q.setSql(QStringLiteral("select * from tSort  order by v "));
        q.open();
        QStringList own;
        for (int row = 0; row < q.recordCount(); ++row)
            own << db::displayText(q.valueAt(row, q.fieldIndex(QStringLiteral("written"))));
        // Adding rowid after v makes the engine's ties follow insert order, the rule the list must
        // match.
        QCOMPARE(own, fixtures::rows(d, QStringLiteral("select written from tSort order by v, rowid")));
    }

    // The list sorted by score walks an index of the other columns and sorts
    // by the score itself; the order must be the engine's, ties in the
    // order of the index. Other values are left to the engine.
    void ownScoreOrderAsTheEngine_data()
    {
        QTest::addColumn<QVariantList>("values");
        // Repeated scores together with the names that cycle below create ties that only the index
        // order can break.
        QTest::newRow("scores, ties and nulls") << QVariantList{80, 95, QVariant(), 80, 0, 100, 95, QVariant(), 80, 7};
        QTest::newRow("negative and large") << QVariantList{-5, 40000, QVariant(), 12, -5, 3, 40000};
        // The values span about 2^40, from -7 up to 1<<40.
        QTest::newRow("a range too wide for buckets") << QVariantList{1, qint64(1) << 40, -7, QVariant(), 3};
        QTest::newRow("texts") << QVariantList{"b", "a", QVariant(), "c"};
        QTest::newRow("reals") << QVariantList{2.5, 1, QVariant(), 1.5};
        QTest::newRow("no rows") << QVariantList{};
        QTest::newRow("only nulls") << QVariantList{QVariant(), QVariant()};
    }
    void ownScoreOrderAsTheEngine()
    {
        QFETCH(QVariantList, values);
        d.exec(QStringLiteral("drop table if exists tSort"));
        // The index on (n, v) is the one the comment above says the score order walks.
        d.exec(QStringLiteral("create table tSort (n text, v, written integer)"));
        d.exec(QStringLiteral("create index tSort_n on tSort(n, v)"));
        // Names repeat, so that ties of value and name are ordered by the index.
        const QStringList names{"乙", "甲", "乙", "丙"};
        // Names cycle through i % 4, so rows 0, 2, 4 and so on are 乙, and equal scores meet equal
        // names.
        for (int i = 0; i < values.size(); ++i)
            d.exec(QStringLiteral("insert into tSort(n, v, written) values(?, ?, ?)"),
                   {names.at(i % names.size()), values[i], i});
        // The order is checked twice: over the whole table, and with a where clause that drops the
        // row written second.
        for (const QString& where : {QString(), QStringLiteral("where written <> 1 ")}) {
            db::Query q(d);
            // "order by v desc, n" has the same shape as the score sort of the name list.
            q.setSql(QStringLiteral("select * from tSort ") + where + QStringLiteral(" order by v desc, n "));
            q.open();
            QStringList own;
            for (int row = 0; row < q.recordCount(); ++row)
                own << db::displayText(q.valueAt(row, q.fieldIndex(QStringLiteral("written"))));
            // rowid breaks the ties left after score and name, matching the order written.
            QCOMPARE(own, fixtures::rows(d, QStringLiteral("select written from tSort ") + where
                                                + QStringLiteral("order by v desc, n, rowid")));
        }
    }

    void markedOnlySurvivesEveryReopening()
    {
        db::Query q(d);
        list::openList(q, list::sortStatement(SortItem::Name, QString()));
        // The marked rows are 明华, 鑫山 and 明; in name order they are 明, 明华, 鑫山.
        list::setMarkedOnly(q, true);
        QCOMPARE(shownNames(q), (QStringList{"明", "明华", "鑫山"}));
        list::openList(q, list::searchStatement(QStringLiteral("明")));
        QCOMPARE(shownNames(q), (QStringList{"明华", "明"}));
        // 婷芳 matches "火" but is not marked, so only 明 and 明华 remain, in stroke order.
        list::openList(q, list::sortStatement(SortItem::Strokes, QStringLiteral("火")));
        QCOMPARE(shownNames(q), (QStringList{"明", "明华"}));
        // A statement not built by searchStatement or sortStatement still gets the filter once it
        // is opened through openList.
        list::openList(q, {QStringLiteral("select * from tName order by Name,py"), {}});   // the end of a run
        QCOMPARE(shownNames(q), (QStringList{"明", "明华", "鑫山"}));
        list::setMarkedOnly(q, false);
        // Unticking brings back all nine rows.
        QCOMPARE(q.recordCount(), 9);
    }

    // Any of the ten boxes runs the filter's handler; only "选中" counts.
    void switchingPutsTheListOnItsFirstRow_data()
    {
        // before is the filter state when the cursor is moved to row 2, ticked is the state the
        // handler is then run with, and row and count are the expected cursor and number of
        // records.
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::newRow("tick") << false << true << 0 << 3;
        QTest::newRow("untick") << true << false << 0 << 9;
        QTest::newRow("another box while ticked") << true << true << 0 << 3;
        // Only an unticked-to-unticked run leaves the cursor on row 2; the other three cases put
        // it on row 0.
        QTest::newRow("another box while unticked") << false << false << 2 << 9;
    }
    void switchingPutsTheListOnItsFirstRow()
    {
        QFETCH(bool, before);
        QFETCH(bool, ticked);
        db::Query q(d);
        list::openList(q, {QStringLiteral("select * from tName "), {}});
        list::setMarkedOnly(q, before);
        q.moveTo(2);
        list::setMarkedOnly(q, ticked);
        QTEST(q.recNo(), "row");
        QTEST(q.recordCount(), "count");
        // The filter text is the same in every case; only the count shows whether it is applied.
        QCOMPARE(q.filterText(), QStringLiteral("Flag=true"));
    }

    void failingStatementLeavesTheListClosed()
    {
        db::Query q(d);
        list::openList(q, list::searchStatement(QStringLiteral("明")));
        // Renaming the table makes the next statement fail once the list is already open on a
        // search.
        d.exec(QStringLiteral("alter table tName rename to tOld"));
        QVERIFY_THROWS_EXCEPTION(db::Error, list::openList(q, list::sortStatement(SortItem::Pinyin, QString())));
        // After the failure the query is closed and at eof, not left on the old search's rows.
        QVERIFY(!q.isOpen());
        QVERIFY(q.eof());
        // The name is restored before cleanup closes the database.
        d.exec(QStringLiteral("alter table tOld rename to tName"));
    }
};

JIAMING_TEST_MAIN(SearchSortTest)
#include "tst_searchsort.moc"

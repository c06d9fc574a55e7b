// The list cursor: its end and start flags, fields, edit-and-post, filter.
#include "db/query.h"
#include "db/schema.h"
#include "support/fixtures.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTest>
#include <sqlite3.h>

using db::Query;

namespace {
// flaky(x): fails with a given result code a given number of times, then
// passes its argument through. Stands for a lock or a disk error that
// clears between two reads of the same rows.
struct Flaky {
    // Result code given by each failing call; SQLITE_BUSY unless the data row sets another.
    int code = SQLITE_BUSY;
    // Calls still to fail; once it reaches 0 every call passes its argument through.
    int failuresLeft = 0;
};
// Registered as a one-argument SQL function with a Flaky as its user data; argv[0] is that one
// argument.
void flaky(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The Flaky passed to sqlite3_create_function as user data.
    auto* f = static_cast<Flaky*>(sqlite3_user_data(ctx));
    if (f->failuresLeft > 0) {
        --f->failuresLeft;
        // The statement's step fails with this code, as it would on a real lock or disk error.
        sqlite3_result_error_code(ctx, f->code);
        return;
    }
    // Returns the argument unchanged, so flaky(strokes) > 0 keeps the same rows as strokes > 0.
    sqlite3_result_value(ctx, argv[0]);
}
}

// Every test function works on the same data file: init points d at it and opens it, cleanup
// closes it, and folder lives as long as the test object.
class QueryTest : public QObject {
    Q_OBJECT
    fixtures::ProgramFolder folder;
    // Shared by all tests; every Query below is built on it.
    db::Database d;

    // Replaces every row of tName with n rows in one transaction. Names are 名00, 名01, ... with the
    // index padded to two digits, so ordering by Name follows the index up to 99, and strokes is
    // 10 + i. With n 10 and markedEvery 3, Flag is true for i 0, 3, 6 and 9; with markedEvery 0
    // every Flag is false.
    void fillNames(int n, int markedEvery = 0)
    {
        d.exec(QStringLiteral("delete from tName"));
        d.exec(QStringLiteral("begin"));
        for (int i = 0; i < n; ++i)
            d.exec(QStringLiteral("insert into tName(Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln,Flag) "
                                  "values(?,?,'21',?,'火木',?,'',0,'00',?)"),
                   {QStringLiteral("名%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("py%1").arg(i),
                    QStringLiteral("py%1").arg(i), 10 + i, markedEvery && i % markedEvery == 0});
        d.exec(QStringLiteral("commit"));
    }

private slots:
    void init()
    {
        d.setPath(folder.dataFile());
        d.open();
    }
    void cleanup() { d.close(); }

    // Each case: rows in the list, the operations in order, then the
    // expected current row, end flag, start flag and number of after-scroll
    // events raised by the operations.
    void flags_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("ops");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("eof");
        QTest::addColumn<bool>("bof");
        QTest::addColumn<int>("scrolls");

        // Opening on rows puts the cursor on row 0 with the start flag set, yet raises no
        // after-scroll.
        QTest::newRow("opened") << 3 << "" << 0 << false << true << 0;
        // An empty result gives recNo -1 with both flags set.
        QTest::newRow("opened empty") << 0 << "" << -1 << true << true << 0;
        QTest::newRow("empty: steps do nothing") << 0 << "next prior" << -1 << true << true << 0;
        QTest::newRow("next moves, clears start") << 3 << "next" << 1 << false << false << 1;
        QTest::newRow("next to last row: not yet past end") << 3 << "next next" << 2 << false << false << 2;
        // On the last row, next sets the end flag and counts as a scroll, but recNo stays 2.
        QTest::newRow("next from last: past end, last stays") << 3 << "next next next" << 2 << true << false << 3;
        QTest::newRow("next past end does nothing") << 3 << "next next next next" << 2 << true << false << 3;
        // last is one scroll; prior clears the end flag and moves to row 1, the second scroll.
        QTest::newRow("prior from past end moves back") << 3 << "last prior" << 1 << false << false << 2;
        QTest::newRow("prior at first when opened does nothing") << 3 << "prior" << 0 << false << true << 0;
        // The first prior moves from row 1 to 0; the second sets the start flag without moving;
        // both count, giving three scrolls with next.
        QTest::newRow("prior from first row: before start") << 3 << "next prior prior" << 0 << false << true << 3;
        QTest::newRow("last: past end") << 3 << "last" << 2 << true << false << 1;
        QTest::newRow("first after last: before start") << 3 << "last first" << 0 << false << true << 2;
        QTest::newRow("one row: next sets end") << 1 << "next" << 0 << true << false << 1;
        QTest::newRow("one row: next then prior") << 1 << "next prior" << 0 << false << true << 2;
        // moveBy stops at the ends: 10 from row 0 of 5 rows lands on row 4 with the end flag, as
        // one scroll.
        QTest::newRow("page down beyond end") << 5 << "down10" << 4 << true << false << 1;
        QTest::newRow("page down within") << 5 << "down3" << 3 << false << false << 1;
        // up10 from row 4 stops on row 0 with the start flag; last and the move are two scrolls.
        QTest::newRow("page up beyond start") << 5 << "last up10" << 0 << false << true << 2;
        QTest::newRow("click on another row") << 5 << "to3" << 3 << false << false << 1;
        QTest::newRow("click on last row is not past end") << 5 << "to4" << 4 << false << false << 1;
        // moveTo the current row raises nothing and keeps the end flag that last set.
        QTest::newRow("click on current row moves nothing") << 5 << "last to4" << 4 << true << false << 1;
        QTest::newRow("click elsewhere after last") << 5 << "last to1" << 1 << false << false << 2;
    }
    // Runs the row's space-separated ops in order: down and up take a count for moveBy, to takes a
    // row number for moveTo. The spy is attached after open, so only the ops' after-scroll events
    // count.
    void flags()
    {
        QFETCH(int, rows);
        QFETCH(QString, ops);
        fillNames(rows);
        Query q(d);
        q.setSql(QStringLiteral("select * from tName order by Name,py"));
        q.open();
        QSignalSpy scrolls(&q, &Query::afterScroll);
        // SkipEmptyParts makes an empty ops string run nothing.
        for (const QString& op : ops.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (op == QLatin1String("next"))
                q.next();
            else if (op == QLatin1String("prior"))
                q.prior();
            else if (op == QLatin1String("first"))
                q.first();
            else if (op == QLatin1String("last"))
                q.last();
            else if (op.startsWith(QLatin1String("down")))
                q.moveBy(op.mid(4).toInt());
            else if (op.startsWith(QLatin1String("up")))
                q.moveBy(-op.mid(2).toInt());
            else if (op.startsWith(QLatin1String("to")))
                q.moveTo(op.mid(2).toInt());
        }
        // QTEST compares with the column of that name in the current data row.
        QTEST(q.recNo(), "row");
        QTEST(q.eof(), "eof");
        QTEST(q.bof(), "bof");
        QTEST(int(scrolls.count()), "scrolls");
    }

    // Here the spy is attached before open: opening on an empty result raises no after-scroll,
    // reopening on two rows raises exactly one.
    void openingRaisesAfterScrollOnlyWithRows()
    {
        fillNames(0);
        Query q(d);
        QSignalSpy scrolls(&q, &Query::afterScroll);
        q.setSql(QStringLiteral("select * from tName "));
        q.open();
        QCOMPARE(scrolls.count(), 0);
        fillNames(2);
        q.open();
        QCOMPARE(scrolls.count(), 1);
    }

    // Field names match regardless of case, and a number field also reads as text; an unknown name
    // throws db::Error rather than giving an empty value.
    void fieldsWithoutRegardToCase()
    {
        fillNames(2);
        Query q(d);
        q.setSql(QStringLiteral("select * from tName order by Name"));
        q.open();
        QCOMPARE(q.text(QStringLiteral("name")), QStringLiteral("名00"));
        QCOMPARE(q.text(QStringLiteral("NAME")), QStringLiteral("名00"));
        QCOMPARE(q.text(QStringLiteral("Py1")), QStringLiteral("py0"));
        QCOMPARE(q.integer(QStringLiteral("STROKES")), 10);
        QCOMPARE(q.text(QStringLiteral("strokes")), QStringLiteral("10"));
        QVERIFY_THROWS_EXCEPTION(db::Error, q.value(QStringLiteral("nosuchfield")));
    }

    // A null reads as an empty string, 0 or false, while isNull still tells it apart from those
    // values.
    void nullsReadAsEmpty()
    {
        fillNames(0);
        d.exec(QStringLiteral("insert into tName(Name, Flag) values('甲', null)"));
        Query q(d);
        q.setSql(QStringLiteral("select * from tName"));
        q.open();
        QVERIFY(q.isNull(QStringLiteral("strokes")));
        QCOMPARE(q.text(QStringLiteral("strokes")), QString());
        QCOMPARE(q.integer(QStringLiteral("strokes")), 0);
        QVERIFY(q.isNull(QStringLiteral("Flag")));
        QCOMPARE(q.boolean(QStringLiteral("Flag")), false);
    }

    // With no current row, reading a field gives null instead of throwing.
    void emptyResultReadsNull()
    {
        fillNames(0);
        Query q(d);
        q.setSql(QStringLiteral("select * from tName"));
        q.open();
        QVERIFY(q.isNull(QStringLiteral("Name")));
    }

    // With three rows in descending order, next lands on 名01. post writes that row's Flag to the
    // table at once, raises rowChanged once, and the cursor reads the new value.
    void postReachesTableAtOnce()
    {
        fillNames(3);
        Query q(d);
        q.setSql(QStringLiteral("select * from tName order by Name desc"));
        q.open();
        q.next();
        QSignalSpy changed(&q, &Query::rowChanged);
        q.post(QStringLiteral("flag"), !q.boolean(QStringLiteral("Flag")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(q.boolean(QStringLiteral("Flag")), true);
        // Reads the table itself rather than the cursor: only 名01 is marked.
        QCOMPARE(fixtures::rows(d, QStringLiteral("select Name from tName where Flag")), QStringList{QStringLiteral("名01")});
        q.post(QStringLiteral("Flag"), false);
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tName where Flag")).toInt(), 0);
    }

    // post with no current row throws instead of writing anything.
    void postWithoutRowRaises()
    {
        fillNames(0);
        Query q(d);
        q.setSql(QStringLiteral("select * from tName"));
        q.open();
        QVERIFY_THROWS_EXCEPTION(db::Error, q.post(QStringLiteral("Flag"), true));
    }

    void filterShowsMarkedRowsAndSurvivesReopening()
    {
        fillNames(10, 3);   // rows 0, 3, 6, 9 are marked
        Query q(d);
        q.setFilterText(QStringLiteral("Flag=true"));
        q.setSql(QStringLiteral("select * from tName order by Name desc"));
        q.open();
        // Two steps put the cursor on row 2 first, to show that turning the filter on returns to
        // the start.
        q.next();
        q.next();
        QSignalSpy scrolls(&q, &Query::afterScroll);
        // Filtering keeps the marked rows 名09, 名06, 名03, 名00 in the statement's descending order,
        // moves to row 0 with the start flag and raises one after-scroll.
        q.setFiltered(true);
        QCOMPARE(q.recordCount(), 4);
        QCOMPARE(q.recNo(), 0);
        QVERIFY(q.bof());
        QCOMPARE(scrolls.count(), 1);
        QCOMPARE(q.text(QStringLiteral("Name")), QStringLiteral("名09"));
        // Turning on a filter that is already on moves nothing and raises nothing.
        q.setFiltered(true);   // already on: nothing happens
        QCOMPARE(scrolls.count(), 1);

        // The filter text and state survive a new statement and a reopen: the ascending order
        // gives 名00 first and 名09 last.
        q.setSql(QStringLiteral("select * from tName order by Name"));
        q.open();
        QCOMPARE(q.recordCount(), 4);
        QCOMPARE(q.text(QStringLiteral("Name")), QStringLiteral("名00"));
        q.last();
        QCOMPARE(q.text(QStringLiteral("Name")), QStringLiteral("名09"));

        // Turning the filter off shows all 10 rows again and returns to the start.
        q.setFiltered(false);
        QCOMPARE(q.recordCount(), 10);
        QCOMPARE(q.recNo(), 0);
        QVERIFY(q.bof());
    }

    void filterOnEmptyResult()
    {
        fillNames(4);
        Query q(d);
        q.setFilterText(QStringLiteral("Flag=true"));
        // The filter may be turned on before any statement is set; with nothing marked the result
        // is empty with both flags set.
        q.setFiltered(true);
        q.setSql(QStringLiteral("select * from tName"));
        q.open();
        QCOMPARE(q.recordCount(), 0);
        QVERIFY(q.eof());
        QVERIFY(q.bof());
    }

    // valueAt reads any row by index without moving the cursor; an index past the end (5 of 5
    // rows) gives an invalid QVariant.
    void valueAtReadsWithoutMoving()
    {
        fillNames(5);
        Query q(d);
        q.setSql(QStringLiteral("select * from tName order by Name desc"));
        q.open();
        const int name = q.fieldIndex(QStringLiteral("Name"));
        QCOMPARE(q.valueAt(4, name).toString(), QStringLiteral("名00"));
        QCOMPARE(q.recNo(), 0);
        QVERIFY(!q.valueAt(5, name).isValid());
    }

    // A computed column, a where clause and a bound parameter: strokes are 10, 11, 12, so > 10
    // keeps 名01 and 名02, and twice for 名01 is 22.
    void statementsOtherThanWholeTableKeepTheirValues()
    {
        fillNames(3);
        Query q(d);
        q.setSql(QStringLiteral("select Name, strokes*2 as twice from tName where strokes > ? order by Name"), {10});
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.text(QStringLiteral("TWICE")), QStringLiteral("22"));
        q.next();
        QCOMPARE(q.text(QStringLiteral("name")), QStringLiteral("名02"));
    }

    // Without order by, rows come back in insertion order 乙, 甲, 丙, sorted neither by Name nor by
    // py.
    void withoutAnOrderRowsComeAsWritten()
    {
        fillNames(0);
        d.exec(QStringLiteral("insert into tName(Name, py) values('乙','b'),('甲','a'),('丙','c')"));
        Query q(d);
        q.setSql(QStringLiteral("select * from tName "));
        q.open();
        QStringList names;
        for (int i = 0; i < q.recordCount(); ++i)
            names << q.valueAt(i, q.fieldIndex(QStringLiteral("Name"))).toString();
        QCOMPARE(names, (QStringList{"乙", "甲", "丙"}));
    }

    // The statement does not parse: open throws, and the query stays closed with no rows and the
    // end flag set.
    void badStatementRaisesAndLeavesClosed()
    {
        Query q(d);
        q.setSql(QStringLiteral("select * from tName where Name like '%''%'x"));
        QVERIFY_THROWS_EXCEPTION(db::Error, q.open());
        QVERIFY(!q.isOpen());
        QCOMPARE(q.recordCount(), 0);
        QVERIFY(q.eof());
    }

    // A failure while the row identities are read is reported as it is,
    // even when reading the rows themselves would have worked a moment
    // later: the result is never taken for one without row identities.
    void readErrorsAtOpeningAreReported_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<db::ErrorCode>("expected");
        QTest::newRow("locked by another program") << SQLITE_BUSY << db::ErrorCode::Busy;
        QTest::newRow("disk error") << SQLITE_IOERR << db::ErrorCode::Io;
    }
    // flaky fails exactly once with the row's code. The first open must throw the matching
    // db::ErrorCode with the data file's path in the message and leave the query closed; the
    // second open finds failuresLeft at 0 and succeeds.
    void readErrorsAtOpeningAreReported()
    {
        QFETCH(int, code);
        fillNames(3);
        // One failure, so only the first read of the rows fails.
        Flaky f{code, 1};
        // Registers flaky on the raw SQLite handle of d, with &f as user data.
        QCOMPARE(sqlite3_create_function(d.handle(), "flaky", 1, SQLITE_UTF8, &f, flaky, nullptr, nullptr), SQLITE_OK);
        Query q(d);
        q.setSql(QStringLiteral("select * from tName where flaky(strokes) > 0"));
        try {
            q.open();
            QFAIL("opened");
        } catch (const db::Error& e) {
            QTEST(e.code(), "expected");
            QVERIFY2(e.message().contains(folder.dataFile()), qPrintable(e.message()));
        }
        QVERIFY(!q.isOpen());
        // Once the failure has passed, the list opens on its row identities
        // and takes edits.
        q.open();
        QCOMPARE(q.recordCount(), 3);
        // post working after the failed open shows the list opened on row identities.
        q.post(QStringLiteral("Flag"), true);
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tName where Flag")).toInt(), 1);
    }

    // A view gives values but no row identities to post back to: reading works, post throws.
    // strokes > 10 keeps 名01 and 名02.
    void viewsKeepTheirValues()
    {
        fillNames(3);
        // A temp view exists only on this connection.
        d.exec(QStringLiteral("create temp view marked as select * from tName where strokes > 10"));
        Query q(d);
        q.setSql(QStringLiteral("select * from marked"));
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.text(QStringLiteral("Name")), QStringLiteral("名01"));
        QVERIFY_THROWS_EXCEPTION(db::Error, q.post(QStringLiteral("Flag"), true));
    }

    // Closing d closes its open queries; opening the query again opens d as well.
    void closingTheConnectionClosesItsQueries()
    {
        fillNames(2);
        Query q(d);
        q.setSql(QStringLiteral("select * from tName"));
        q.open();
        d.close();
        QVERIFY(!q.isOpen());
        q.open();   // opens the connection again
        QVERIFY(d.isOpen());
        QCOMPARE(q.recordCount(), 2);
    }

    // The window's queries may go after its connection: the connection
    // closes them as it goes, and nothing touches it afterwards.
    void queryOutlivingItsConnection()
    {
        fillNames(2);
        // A second connection on the same file, held apart so it can be destroyed before its
        // query.
        auto other = std::make_unique<db::Database>();
        other->setPath(folder.dataFile());
        auto q = std::make_unique<Query>(*other);
        q->setSql(QStringLiteral("select * from tName"));
        q->open();
        QCOMPARE(q->recordCount(), 2);
        // Destroying the connection closes q; opening q afterwards throws db::Error instead of
        // reaching the destroyed connection.
        other.reset();
        QVERIFY(!q->isOpen());
        QVERIFY_THROWS_EXCEPTION(db::Error, q->open());
        // Destroying q after its connection must not touch the connection.
        q.reset();
    }

    // RowIds stores identities narrowly: 1000 small ones take under 6 bytes each. Pushing 1 << 40
    // widens the storage, and every earlier value still reads back unchanged.
    void rowIdsStaySmall()
    {
        db::RowIds ids;
        for (qint64 i = 1; i <= 1000; ++i)
            ids.push(i);
        QCOMPARE(ids.size(), size_t(1000));
        QVERIFY(ids.bytes() < 1000 * 6);
        ids.push(qint64(1) << 40);   // an identity beyond four bytes widens them all
        QCOMPARE(ids[0], qint64(1));
        QCOMPARE(ids[999], qint64(1000));
        QCOMPARE(ids[1000], qint64(1) << 40);
    }
};

JIAMING_TEST_GUILESS_MAIN(QueryTest)
#include "tst_query.moc"

// Stepping through the list: next character, previous character, next
// sound, with the list's end and start rules.
#include "db/query.h"
#include "list/stepping.h"
#include "names.h"
#include "support/fixtures.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTimer>
#include <QTest>

// Each test fills tName with its own rows; the dictionary table tWord is what nextSound reads the
// sounds from.
class SteppingTest : public QObject {
    Q_OBJECT
    fixtures::ProgramFolder folder;
    db::Database d;

    // Groups by first character as a run leaves them, with the sounds of
    // the dictionary's characters (明 ming, 安 an, 婷 ting; 鸣 is not in
    // the dictionary).
    const QList<names::Row> groups{
        names::named("安宁", "anning"),    // 0
        names::named("安明", "anming"),    // 1
        names::named("明华", "minghua"),   // 2
        names::named("明婷", "mingting"),  // 3
        names::named("鸣山", "mingshan"),  // 4
        names::named("婷芳", "tingfang"),  // 5
        names::named("婷", "ting"),        // 6
    };

private slots:
    // Unlike the search tests, init fills nothing; each test writes its own rows.
    void init()
    {
        d.setPath(folder.dataFile());
        d.open();
    }
    void cleanup() { d.close(); }

    // Each case: the list, how the current row is reached ("open", "last",
    // or "to N" for a click, "next"/"prior" steps), the buttons pressed
    // (c next character, p previous character, s next sound), then the
    // current row and the two flags.
    void steps_data()
    {
        QTest::addColumn<QList<names::Row>>("rows");
        QTest::addColumn<QString>("reach");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("eof");
        QTest::addColumn<bool>("bof");

        const QList<names::Row> empty;
        // On an empty list, every button leaves recNo at -1 with both eof and bof set.
        QTest::newRow("empty list: c") << empty << "open" << "c" << -1 << true << true;
        QTest::newRow("empty list: p") << empty << "open" << "p" << -1 << true << true;
        QTest::newRow("empty list: s") << empty << "open" << "s" << -1 << true << true;

        // Rows 0 and 1 start with 安, so c from row 0 lands on row 2, the first row starting with
        // 明. Row 4's 鸣 is a different character, so it starts its own group.
        QTest::newRow("c from the first row") << groups << "open" << "c" << 2 << false << false;
        QTest::newRow("c from inside a group") << groups << "to 3" << "c" << 4 << false << false;
        QTest::newRow("c twice") << groups << "open" << "cc" << 4 << false << false;
        // Row 5 starts the last group, so c goes to its last row, 6, and sets eof.
        QTest::newRow("c in the last group: past the end") << groups << "to 5" << "c" << 6 << true << false;
        QTest::newRow("c on the last row") << groups << "to 6" << "c" << 6 << true << false;
        // Once past the end, each further button changes nothing.
        QTest::newRow("past the end c does nothing") << groups << "to 5" << "cc" << 6 << true << false;
        QTest::newRow("past the end p does nothing") << groups << "to 5" << "cp" << 6 << true << false;
        QTest::newRow("past the end s does nothing") << groups << "to 5" << "cs" << 6 << true << false;
        // After last(), the list is already at eof, so p does nothing.
        QTest::newRow("after Ctrl+End nothing") << groups << "last" << "p" << 6 << true << false;
        // A step back to row 5 clears eof, and p then goes to row 4, the last row of the group
        // before.
        QTest::newRow("a step back frees it") << groups << "last prior" << "p" << 4 << false << false;

        QTest::newRow("p from the first of a group: last of the one before") << groups << "to 2" << "p" << 1 << false << false;
        // p from inside the 婷 group goes to row 4, the last row of the previous group, not to the
        // first row of its own group.
        QTest::newRow("p from inside a group") << groups << "to 6" << "p" << 4 << false << false;
        // p in the first group stops on row 0 and sets bof.
        QTest::newRow("p in the first group: before the start") << groups << "to 1" << "p" << 0 << false << true;
        QTest::newRow("p again does nothing") << groups << "to 1" << "pp" << 0 << false << true;
        QTest::newRow("p on a list just opened") << groups << "open" << "p" << 0 << false << true;
        QTest::newRow("c then p") << groups << "open" << "cp" << 1 << false << false;

        const QList<names::Row> sortedOtherwise{names::named("明华"), names::named("婷芳"), names::named("明婷")};
        // c stops at the next row whose first character differs, even if that character appeared
        // earlier. From row 1 it goes to row 2, though both rows start with 明.
        QTest::newRow("c stops at the next other character") << sortedOtherwise << "open" << "c" << 1 << false << false;
        QTest::newRow("c does not look further") << sortedOtherwise << "to 1" << "c" << 2 << false << false;

        // From row 2 the sound is ming. minghua, mingting and mingshan all contain it somewhere,
        // so s stops on row 5.
        QTest::newRow("s: the sound anywhere, not only first") << groups << "to 2" << "s" << 5 << false << false;
        QTest::newRow("s from the first row: an") << groups << "open" << "s" << 2 << false << false;
        // 鸣 has no sound in the dictionary, so s does not move from row 4.
        QTest::newRow("s: first character not in the dictionary") << groups << "to 4" << "s" << 4 << false << false;
        QTest::newRow("s to the end") << groups << "to 5" << "s" << 6 << true << false;
        // When the current row's own pinyin lacks the sound, s does not move and bof stays set.
        QTest::newRow("s: own pinyin without the sound")
            << QList<names::Row>{names::named("明", "xyz"), names::named("明华", "minghua")} << "open" << "s" << 0 << false << true;
        // "MING" does not contain "ming", so s stops on row 1.
        QTest::newRow("s: case counts")
            << QList<names::Row>{names::named("明华", "minghua"), names::named("明", "MING")} << "open" << "s" << 1 << false << false;
        QTest::newRow("s: character without pinyin")
            << QList<names::Row>{names::named("畾", "lei"), names::named("畾山", "leishan")} << "open" << "s" << 0 << false << true;
        // A null toneless pinyin counts as not containing the sound, so s stops on row 1.
        QTest::newRow("s: null pinyin is no sound")
            << QList<names::Row>{names::named("明", "ming"), names::Row{"明", "míng", "2", QVariant(), "火", 8, "", 0, "0", false}} << "open" << "s" << 1 << false << false;
    }
    void steps()
    {
        QFETCH(QList<names::Row>, rows);
        QFETCH(QString, reach);
        QFETCH(QString, buttons);
        names::fill(d, rows);
        // Replaces 畾's dictionary entry with one whose PY1 is empty, for the "character without
        // pinyin" case.
        d.exec(QStringLiteral("delete from tWord where Word='畾'"));
        d.exec(QStringLiteral("insert into tWord(Word, PY1) values('畾', '')"));
        // nextSound takes a second query for its dictionary lookups.
        db::Query list(d), lookup(d);
        list.setSql(QStringLiteral("select * from tName "));
        list.open();
        // "to" takes the next word as the row to move to.
        const QStringList how = reach.split(QLatin1Char(' '));
        for (int i = 0; i < how.size(); ++i) {
            if (how[i] == QLatin1String("last"))
                list.last();
            else if (how[i] == QLatin1String("prior"))
                list.prior();
            else if (how[i] == QLatin1String("to"))
                list.moveTo(how[++i].toInt());
        }
        // Any letter other than c or p runs nextSound.
        for (QChar b : buttons) {
            if (b == QLatin1Char('c'))
                list::nextCharacter(list);
            else if (b == QLatin1Char('p'))
                list::previousCharacter(list);
            else
                list::nextSound(list, lookup);
        }
        QTEST(list.recNo(), "row");
        QTEST(list.eof(), "eof");
        QTEST(list.bof(), "bof");
    }

    // Every step is one move of the list with its after-scroll.
    void stepsOneRowAtATime()
    {
        names::fill(d, groups);
        db::Query list(d), lookup(d);
        list.setSql(QStringLiteral("select * from tName "));
        list.open();
        QSignalSpy scrolls(&list, &db::Query::afterScroll);
        list::nextCharacter(list);
        // Going from row 0 to row 2 passes two rows, so afterScroll fires twice.
        QCOMPARE(scrolls.count(), 2);
        list::nextSound(list, lookup);
        QCOMPARE(list.recNo(), 5);
        // Going from row 2 to row 5 adds three more signals, making five. This short jump is
        // finished when the call returns.
        QCOMPARE(scrolls.count(), 5);
        QVERIFY(!list::isJumping(list));
    }

    // A long jump runs no event loop of its own: nothing the window would
    // do (here: a timer, as a click would be) runs inside the call. It goes
    // on in slices from the window's own loop and ends where the rule says.
    void longJumpGoesOnFromTheEventLoop()
    {
        QList<names::Row> rows;
        // 3000 equal rows stand before the one 婷芳 row at index 3000, so s from row 0 must pass all
        // of them.
        for (int i = 0; i < 3000; ++i)
            rows << names::named(QStringLiteral("明华"), QStringLiteral("minghua"));
        rows << names::named(QStringLiteral("婷芳"), QStringLiteral("tingfang"));
        names::fill(d, rows);
        db::Query list(d), lookup(d);
        list.setSql(QStringLiteral("select * from tName "));
        list.open();
        bool inside = false;
        int ranInside = 0;
        // A zero-time timer runs only when an event loop turns. inside is true only during the
        // call, so a run inside it would be counted.
        QTimer::singleShot(0, this, [&] { ranInside += inside ? 1 : 0; });
        inside = true;
        // The call returns while the jump is still short of row 3000.
        list::nextSound(list, lookup, 0);
        inside = false;
        QCOMPARE(ranInside, 0);
        QVERIFY(list::isJumping(list));
        QVERIFY(list.recNo() < 3000);
        // QTRY_VERIFY turns the event loop until the jump reports that it has ended.
        QTRY_VERIFY(!list::isJumping(list));
        // The jump stops on the 婷芳 row, the first without the sound, and is not past the end.
        QCOMPARE(list.recNo(), 3000);
        QVERIFY(!list.eof());
    }

    // Whatever else moves or reopens the list ends the jump where it is;
    // the next 下一音 starts from the row then current.
    void otherActionsEndAJump_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("a click on another row") << "click";
        QTest::newRow("a search reopens the list") << "reopen";
        QTest::newRow("the list closes") << "close";
        QTest::newRow("下一音 again") << "again";
    }
    void otherActionsEndAJump()
    {
        QFETCH(QString, action);
        QList<names::Row> rows;
        for (int i = 0; i < 3000; ++i)
            rows << names::named(QStringLiteral("明华"), QStringLiteral("minghua"));
        rows << names::named(QStringLiteral("婷芳"), QStringLiteral("tingfang"));
        names::fill(d, rows);
        db::Query list(d), lookup(d);
        list.setSql(QStringLiteral("select * from tName "));
        list.open();
        list::nextSound(list, lookup, 0);
        QVERIFY(list::isJumping(list));
        // Each action happens while the jump is still going.
        if (action == QLatin1String("click")) {
            list.moveTo(10);
        } else if (action == QLatin1String("reopen")) {
            list.open();
        } else if (action == QLatin1String("close")) {
            list.close();
        } else {
            list.moveTo(2999);
            list::nextSound(list, lookup, 0);
            QCOMPARE(list.recNo(), 3000);   // from 2999, one row on
        }
        // This is the row after the action. 50 ms more of event loop after the jump has ended must
        // not move it.
        const int row = list.recNo();
        QTRY_VERIFY(!list::isJumping(list));
        QTest::qWait(50);
        QCOMPARE(list.recNo(), row);
    }
};

JIAMING_TEST_MAIN(SteppingTest)
#include "tst_stepping.moc"

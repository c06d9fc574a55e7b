// The name list's handlers in the real window: search, sort and filter,
// details, marking with the selected-names file, stepping.
#include "db/query.h"
#include "list/namegrid.h"
#include "list/namelistmodel.h"
#include "list/search.h"
#include "names.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using app::MessageBox;
using fixtures::WindowFixture;

namespace {


// A window with names in the list, in the order written, and 张 typed as
// the surname.
struct ListWindow : WindowFixture {
    ListWindow()
    {
        // The surname that every expected full name and memo line starts with.
        window->suiEdit1->setText(QStringLiteral("张"));
        // Four rows in the order the tests expect them shown. 婷芳 is the one stored as marked,
        // since the 选中 filter in searchSortAndFilter keeps only it.
        names::fill(window->adoConnData, {
            names::named("明华", "minghua"),
            names::named("明婷", "mingting"),
            names::named("婷芳", "tingfang", true),
            names::named("鑫山", "xinshan"),
        });
        // Closing the list, setting the plain SQL and opening it again makes the list read the
        // rows just written.
        window->ADOQuery2->close();
        window->ADOQuery2->setSql(QStringLiteral("select * from tName "));
        window->ADOQuery2->open();
        window->show();
        // Waiting until the window is exposed gives the grid real cell rectangles for the mouse
        // clicks below.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    QString listFile() const { return window->paths().selectedNamesFile(); }
    list::NameGrid* grid() const { return window->suiDBGrid1; }
    // The centre of the first column's cell for a row, in viewport coordinates.
    QPoint cell(int row) const { return grid()->cellRect(row, 0).center(); }
    void click(int row) const { QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell(row)); }
    void doubleClick(int row) const
    {
        // A click first makes the row current, as a real double click begins with a press on it;
        // the double-click event follows.
        click(row);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell(row));
    }
    bool marked(const QString& name) const
    {
        // Reads Flag straight from tName, so a mark is checked as stored, not as the grid shows
        // it.
        return window->adoConnData.scalar(QStringLiteral("select Flag from tName where Name=?"), {name}).toBool();
    }
    QStringList shown() const
    {
        // Lists the names of the query's records by row, which is what the grid displays.
        db::Query& q = *window->ADOQuery2;
        QStringList out;
        for (int row = 0; row < q.recordCount(); ++row)
            out << q.valueAt(row, q.fieldIndex(QStringLiteral("Name"))).toString();
        return out;
    }
};

} // namespace

class ListWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MessageBox::setTestMode(true); }
    void init() { MessageBox::takeShown(); }

    void searchSortAndFilter()
    {
        ListWindow f;
        f->Edit4->setText(QStringLiteral("ting"));
        // The search matches the pinyin: ting occurs only in mingting and tingfang.
        f->suiButton2->click();
        QCOMPARE(f.shown(), (QStringList{"明婷", "婷芳"}));
        QVERIFY(f->suiButton2->isEnabled());
        // N1 sorts again while keeping the search text, so the same two names come back in the
        // other order.
        f->N1->trigger();
        QCOMPARE(f.shown(), (QStringList{"婷芳", "明婷"}));
        // Ticking 选中 narrows the search result to the marked names.
        f->CheckBox1->click();
        QCOMPARE(f.shown(), QStringList{"婷芳"});
        f->Edit4->clear();
        // With the search box emptied, N3 still keeps the marked filter.
        f->N3->trigger();
        QCOMPARE(f.shown(), QStringList{"婷芳"});
        f->CheckBox1->click();
        QCOMPARE(f.shown(), (QStringList{"明华", "明婷", "婷芳", "鑫山"}));
        // While 选中 is unticked, a click on an exclusion box must not move the list, so row 2 stays
        // current.
        f->ADOQuery2->moveTo(2);
        f->CheckBox5->click();   // an exclusion box while "选中" is unticked
        QCOMPARE(f->ADOQuery2->recNo(), 2);
        // Three clicks leave the box ticked, so the filter is worked out again and holds only the
        // marked name.
        f->CheckBox1->click();
        f->CheckBox1->click();
        f->CheckBox1->click();
        QCOMPARE(f.shown(), QStringList{"婷芳"});
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // "按评分排序" after a separator: the best first, keeping the search box's
    // text as the other sort items do; the hint or an empty box sorts all.
    void sortByScoreKeepsTheSearch()
    {
        ListWindow f;
        // Refills the list, giving the four names scores of 70, 91, 85 and 99.
        names::fill(f->adoConnData, {
            {"明华", "mínghuá", "22", "minghua", "火水", 14, "", 0, "00", false, 70},
            {"明婷", "míngtíng", "22", "mingting", "火火", 20, "", 0, "00", false, 91},
            {"婷芳", "tíngfāng", "21", "tingfang", "火木", 19, "", 0, "00", false, 85},
            {"鑫山", "xīnshān", "11", "xinshan", "金土", 27, "", 0, "00", false, 99},
        });
        f->Edit4->setText(QStringLiteral("ting"));
        // The score sort keeps the search: 明婷 at 91 comes before 婷芳 at 85.
        f->N8->trigger();
        QCOMPARE(f.shown(), (QStringList{"明婷", "婷芳"}));
        // The hint text counts as no search, so all four are shown, best first: 99, 91, 85, 70.
        f->Edit4->setText(list::searchHint);
        f->N8->trigger();
        QCOMPARE(f.shown(), (QStringList{"鑫山", "明婷", "婷芳", "明华"}));
        f->Edit4->clear();
        f->N8->trigger();
        QCOMPARE(f.shown(), (QStringList{"鑫山", "明婷", "婷芳", "明华"}));
        // Column 10 of the model holds the top row's score as text.
        QCOMPARE(f->DataSource1->index(0, 10).data().toString(), QStringLiteral("99"));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void searchWithAQuoteIsNoError()
    {
        ListWindow f;
        // A single quote in the search text gives an open, empty list and no message box.
        f->Edit4->setText(QStringLiteral("明'"));
        f->suiButton2->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(f->ADOQuery2->isOpen());
        QCOMPARE(f->ADOQuery2->recordCount(), 0);
    }

    void failingSearchIsShownAndTheButtonComesBack()
    {
        ListWindow f;
        // With tName renamed, the search statement fails: one critical box appears, the list is
        // left closed, and the search button is usable again.
        f->adoConnData.exec(QStringLiteral("alter table tName rename to tAway"));
        f->suiButton2->click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Critical);
        QVERIFY(!f->ADOQuery2->isOpen());
        QVERIFY(f->suiButton2->isEnabled());
        f->adoConnData.exec(QStringLiteral("alter table tAway rename to tName"));
    }

    // The data file locked by a second copy of the program while the grid
    // paints: one error box, after the painting, and none for the paints
    // that follow; a sort once the file is free shows the names again.
    void lockedFileWhileTheGridPaints()
    {
        ListWindow f;
        // A short busy timeout makes reads against the locked file fail within 20 ms instead of
        // waiting.
        f->adoConnData.exec(QStringLiteral("pragma busy_timeout=20"));
        f->N1->trigger();   // opened again, nothing read yet
        db::Database other;
        other.setPath(f.folder.dataFile());
        // A second connection on the same data file holds an exclusive transaction, so the grid's
        // reads fail.
        other.exec(QStringLiteral("begin exclusive"));
        // Each of the three paints hits the lock, yet only one error box is expected.
        for (int i = 0; i < 3; ++i) {
            f.grid()->repaint();
            QCoreApplication::processEvents();
        }
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Critical);
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("名单读不出来")), qPrintable(shown[0].text));
        // Releasing the lock and sorting again lets the grid read. 婷芳 comes first in N1's order,
        // as in searchSortAndFilter.
        other.exec(QStringLiteral("rollback"));
        f->N1->trigger();
        f.grid()->repaint();
        QCOMPARE(f->DataSource1->index(0, 0).data().toString(), QStringLiteral("婷芳"));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void clickShowsDetails()
    {
        ListWindow f;
        // Row 1 is 明婷, and the details show the surname joined to it.
        f.click(1);
        QCOMPARE(f->Edit1->text(), QStringLiteral("张明婷"));
        QCOMPARE(f->Edit3->text(), QStringLiteral("21"));
        // The remark memo holds the remarks of dictionary rows 2 and 4, joined by a newline, with
        // none after the last.
        QCOMPARE(f->suiMemo1->toPlainText(), fixtures::smallDictionary()[2].remark + "\n" + fixtures::smallDictionary()[4].remark);
        // Moving by keyboard shows the next one (tst_windowkeys: every way).
        QTest::keyClick(f.grid(), Qt::Key_Down);
        QCOMPARE(f->Edit1->text(), QStringLiteral("张婷芳"));
    }

    void doubleClickMarksListsAndWrites()
    {
        ListWindow f;
        // The first double click marks 明华, appends the full name and a newline to the memo, writes
        // the file and shows the details.
        f.doubleClick(0);
        QVERIFY(f.marked(QStringLiteral("明华")));
        QCOMPARE(f->Memo2->toPlainText(), QStringLiteral("张明华\n"));
        // In the file each line ends in CR LF, where the memo uses a bare newline.
        QCOMPARE(fixtures::readAll(f.listFile()), QByteArray("\xD5\xC5\xC3\xF7\xBB\xAA\r\n"));
        QCOMPARE(f->Edit1->text(), QStringLiteral("张明华"));

        f.doubleClick(1);
        // The second mark appends its line to the file after the first.
        QCOMPARE(fixtures::readAll(f.listFile()), QByteArray("\xD5\xC5\xC3\xF7\xBB\xAA\r\n\xD5\xC5\xC3\xF7\xE6\xC3\r\n"));

        // Unmarking clears the mark only.
        QVERIFY(QFile::remove(f.listFile()));
        // Unmarking clears Flag only: the memo keeps its lines and the removed file is not written
        // again.
        f.doubleClick(0);
        QVERIFY(!f.marked(QStringLiteral("明华")));
        QCOMPARE(f->Memo2->toPlainText(), QStringLiteral("张明华\n张明婷\n"));
        QVERIFY(!QFile::exists(f.listFile()));
        // Marking it again lists it again.
        f.doubleClick(0);
        // Marking again adds a second 张明华 line to the memo, so the list keeps duplicates.
        QVERIFY(f.marked(QStringLiteral("明华")));
        QCOMPARE(f->Memo2->toPlainText(), QStringLiteral("张明华\n张明婷\n张明华\n"));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void userTextAndAnOpenLastLine()
    {
        ListWindow f;
        // User text whose last line has no newline.
        f->Memo2->setPlainText(QStringLiteral("李婷\n王芳"));
        // Row 3 is 鑫山. The memo gains it after the open line, with a newline between and nothing
        // after.
        f.doubleClick(3);
        QCOMPARE(f->Memo2->toPlainText(), QStringLiteral("李婷\n王芳\n张鑫山"));
        // The file mirrors the memo: lines ended by a newline get CR LF, and the open last line
        // stays open.
        QCOMPARE(fixtures::readAll(f.listFile()), QByteArray("\xC0\xEE\xE6\xC3\r\n\xCD\xF5\xB7\xBC\r\n\xD5\xC5\xF6\xCE\xC9\xBD"));
    }

    // A double click acts on the current row alone, whatever the details
    // showed before.
    void doubleClickOnTheTitleRowTakesTheCurrentRow()
    {
        ListWindow f;
        // Row 1 becomes current by keyboard, not by a click on it.
        f.click(0);
        QTest::keyClick(f.grid(), Qt::Key_Down);
        // A double click on the header, not on a cell, still acts on the current row: 明婷 is marked
        // and shown, and 明华 is not.
        QTest::mouseDClick(f.grid()->header()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QVERIFY(f.marked(QStringLiteral("明婷")));
        QVERIFY(!f.marked(QStringLiteral("明华")));
        QCOMPARE(f->Memo2->toPlainText(), QStringLiteral("张明婷\n"));
        QCOMPARE(f->Edit1->text(), QStringLiteral("张明婷"));
    }

    void pastTheEndNothingHappens()
    {
        ListWindow f;
        // last() leaves no current row, so calling the double-click handler directly must mark
        // nothing, write nothing and show no box.
        f->ADOQuery2->last();
        f->suiDBGrid1DblClick();
        QVERIFY(!f.marked(QStringLiteral("鑫山")));
        QVERIFY(f->Memo2->toPlainText().isEmpty());
        QVERIFY(!QFile::exists(f.listFile()));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void fileThatCannotBeWritten()
    {
        ListWindow f;
        // A directory created at the file's path makes the file unwritable.
        QVERIFY(QDir().mkpath(f.listFile() + QStringLiteral("/in the way")));
        // The mark and the memo line still happen, and a single box names the file with native
        // separators.
        f.doubleClick(0);
        QVERIFY(f.marked(QStringLiteral("明华")));
        QCOMPARE(f->Memo2->toPlainText(), QStringLiteral("张明华\n"));
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(f.listFile())), qPrintable(shown[0].text));
    }

    void restartLoadsTheList()
    {
        ListWindow f;
        // Lines ended by a bare CR and by a bare LF, written before a second window starts on the
        // same folder.
        QVERIFY(fixtures::writeAll(f.listFile(), "\xC0\xEE\xE6\xC3\r\xCD\xF5\xB7\xBC\n"));
        // Building the window loads the file into its memo with each line ended by a newline, and
        // shows no box.
        app::TFName again({f.folder.path(), f.folder.programFile()});
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(again.Memo2->toPlainText(), QStringLiteral("李婷\n王芳\n"));
        // The new window has no surname typed, and the appended line needs one.
        again.suiEdit1->setText(QStringLiteral("张"));
        again.ADOQuery2->moveTo(3);
        // Marking row 3 rewrites the whole file with CR LF after every line, the new line last.
        again.suiDBGrid1DblClick();
        QCOMPARE(fixtures::readAll(f.listFile()), QByteArray("\xC0\xEE\xE6\xC3\r\n\xCD\xF5\xB7\xBC\r\n\xD5\xC5\xF6\xCE\xC9\xBD\r\n"));
    }

    void closeWritesWhatWasTyped()
    {
        ListWindow f;
        // Text typed into the memo counts as an edit, so closing writes it.
        f->Memo2->setPlainText(QStringLiteral("李婷\n"));
        QVERIFY(f->close());
        QCOMPARE(fixtures::readAll(f.listFile()), QByteArray("\xC0\xEE\xE6\xC3\r\n"));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // The list cannot be written at close: the user may stay, with the list
    // and the names as they were, or close without the change.
    void closeThatCannotWriteTheListOffersToStay_data()
    {
        QTest::addColumn<bool>("stay");
        QTest::newRow("stay") << true;
        QTest::newRow("close all the same") << false;
    }
    void closeThatCannotWriteTheListOffersToStay()
    {
        QFETCH(bool, stay);
        ListWindow f;
        // The directory in the way makes the write at close fail, and the window asks the user
        // about it.
        QVERIFY(QDir().mkpath(f.listFile() + QStringLiteral("/in the way")));
        f->Memo2->setPlainText(QStringLiteral("李婷\n"));
        // Yes means stay: close returns false, and the window, database, memo and list stay as
        // they were. No closes without writing.
        MessageBox::setNextAnswer(stay ? MessageBox::Answer::Yes : MessageBox::Answer::No);
        QCOMPARE(f->close(), !stay);
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Question);
        QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(f.listFile())), qPrintable(shown[0].text));
        QCOMPARE(f->isVisible(), stay);
        QCOMPARE(f->adoConnData.isOpen(), stay);
        if (stay) {
            QCOMPARE(f->Memo2->toPlainText(), QStringLiteral("李婷\n"));
            QCOMPARE(f.shown().size(), 4);
            // With room again, the next close writes the list and closes.
            QVERIFY(QDir(f.listFile()).removeRecursively());
            QVERIFY(f->close());
            QCOMPARE(fixtures::readAll(f.listFile()), QByteArray("\xC0\xEE\xE6\xC3\r\n"));
            QVERIFY(MessageBox::takeShown().isEmpty());
        }
    }

    // A list nobody edited is not written at close, whatever characters it
    // holds: a no-break space and a line separator (U+2028) come back from
    // the memo as they went in.
    void uneditedListIsNotWrittenAtClose_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GBK names") << QByteArray("\xD5\xC5\xC3\xF7\r\n\xC0\xEE\r\n");
        QTest::newRow("no-break space, GB18030") << QByteArray("\xD5\xC5\x81\x30\x84\x32\xC3\xF7\r\n");
        QTest::newRow("line separator, GB18030") << QByteArray("\xD5\xC5\x81\x36\xA6\x35\xC3\xF7\r\n");
        QTest::newRow("last line open") << QByteArray("\xD5\xC5\xC3\xF7");
    }
    void uneditedListIsNotWrittenAtClose()
    {
        QFETCH(QByteArray, bytes);
        // A folder of its own, since the file must exist before the window is built.
        fixtures::ProgramFolder folder;
        // The list file sits next to the program file with .txt added, and the window reads it
        // while being built.
        const QString file = folder.programFile() + QStringLiteral(".txt");
        QVERIFY(fixtures::writeAll(file, bytes));
        // Setting the modification time to a past moment makes any rewrite visible, even one with
        // the same bytes.
        const QDateTime long_ago(QDate(2001, 1, 1), QTime(12, 0));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(long_ago, QFileDevice::FileModificationTime));
        }
        // The window is built here by hand, so test mode and the offline browser pane are set
        // before it.
        MessageBox::setTestMode(true);
        web::BrowserPane::setOffline(true);
        app::TFName w({folder.path(), folder.programFile()});
        w.show();
        // Closing with the memo unedited must leave both the bytes and the modification time
        // unchanged.
        QVERIFY(w.close());
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(fixtures::readAll(file), bytes);
        QCOMPARE(QFileInfo(file).lastModified(), long_ago);
    }

    void unreadableFileIsReportedAndStartUpGoesOn()
    {
        fixtures::ProgramFolder folder;
        const QString file = folder.programFile() + QStringLiteral(".txt");
        // Bytes the window cannot read as text: one critical box names the file, and start-up
        // still opens the database and the list.
        QVERIFY(fixtures::writeAll(file, "\xD5\xC5\x81\x20"));
        MessageBox::setTestMode(true);
        web::BrowserPane::setOffline(true);
        app::TFName w({folder.path(), folder.programFile()});
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Critical);
        QVERIFY(shown[0].text.contains(QDir::toNativeSeparators(file)));
        QVERIFY(w.adoConnData.isOpen());
        QVERIFY(w.ADOQuery2->isOpen());
        // The memo stays empty and holds no part of the unreadable file.
        QVERIFY(w.Memo2->toPlainText().isEmpty());

        // Closing without a change leaves the file alone; a change moves it
        // aside first.
        w.FormClose();
        // With no change, the unreadable bytes are left in place.
        QCOMPARE(fixtures::readAll(file), QByteArray("\xD5\xC5\x81\x20"));
        w.Memo2->setPlainText(QStringLiteral("李\n"));
        // After a change, the old bytes are first moved to .bak, then the memo is written with CR
        // LF line ends.
        w.FormClose();
        QCOMPARE(fixtures::readAll(file + QStringLiteral(".bak")), QByteArray("\xD5\xC5\x81\x20"));
        QCOMPARE(fixtures::readAll(file), QByteArray("\xC0\xEE\r\n"));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void steppingButtons()
    {
        ListWindow f;
        // Each stepping button moves the list's current row, checked through recNo after each
        // click.
        f->suiButton7->click();
        QCOMPARE(f->ADOQuery2->recNo(), 2);
        f->suiButton10->click();   // 婷: ting in "tingfang", not in "xinshan"
        QCOMPARE(f->ADOQuery2->recNo(), 3);
        f->suiButton9->click();
        QCOMPARE(f->ADOQuery2->recNo(), 2);
        // Two more steps pass the last row: the query reports eof, and the grid falls back to its
        // default drawing.
        f->suiButton7->click();
        f->suiButton7->click();
        QVERIFY(f->ADOQuery2->eof());
        QVERIFY(f.grid()->defaultDrawing());
        QVERIFY(MessageBox::takeShown().isEmpty());
    }
};

JIAMING_TEST_MAIN(ListWindowTest)
#include "tst_listwindow.moc"

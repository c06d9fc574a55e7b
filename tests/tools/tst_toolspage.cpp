// The page "测试" of the real window: each button fills its table from the
// memo and the two boxes, and the window reports and keeps what failed.
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTest>
#include <sqlite3.h>

using app::MessageBox;
using fixtures::WindowFixture;

namespace {
// The cursor the user sees at each row written, noted by an SQL function
// that a trigger of the test calls.
QList<Qt::CursorShape> cursorsSeen;
void noteCursor(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QCursor* c = QApplication::overrideCursor();
    cursorsSeen << (c ? c->shape() : Qt::ArrowCursor);
    sqlite3_result_null(ctx);
}
}

Q_DECLARE_METATYPE(MessageBox::Kind)

class ToolsPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MessageBox::setTestMode(true); }
    void init() { MessageBox::takeShown(); }

    // Each case: the button, the memo and boxes (null: left as the window
    // starts), the rows of the button's table, the memo afterwards and the
    // kinds of the boxes shown.
    void buttons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("edit8");
        QTest::addColumn<QString>("edit9");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("memoAfter");
        QTest::addColumn<QList<MessageBox::Kind>>("boxes");
        using L = QStringList;
        using B = QList<MessageBox::Kind>;
        const QString asStarted;
        const auto info = MessageBox::Kind::Information;
        const auto critical = MessageBox::Kind::Critical;

        QTest::newRow("Button2, initial texts") << "Button2" << asStarted << asStarted << asStarted << "TnewWord"
                                                << L{"|M|1"} << "" << B{};
        QTest::newRow("Button3, initial texts") << "Button3" << asStarted << asStarted << asStarted << "TWordDesc"
                                                << L{"|Edit9|1|Memo1"} << "" << B{};
        QTest::newRow("Button4, initial texts") << "Button4" << asStarted << asStarted << asStarted << "TWordDesc2"
                                                << L{} << "Memo1" << B{info};
        QTest::newRow("Button5, initial texts") << "Button5" << asStarted << asStarted << asStarted << "TWordDesc3"
                                                << L{"|Memo1|1"} << "" << B{};
        QTest::newRow("Button6, initial texts") << "Button6" << asStarted << asStarted << asStarted << "TwordDiao"
                                                << L{"M|emo1"} << "" << B{};

        QTest::newRow("pasted CR LF text with blank lines")
            << "Button2" << "张(火)\r\n\r\n  \r\n李(木)\r\n" << "7" << asStarted << "TnewWord"
            << L{"张|火|7", "李|木|7"} << "" << B{};
        QTest::newRow("both boxes read") << "Button3" << "张：弓部" << "5" << "火" << "TWordDesc"
                                         << L{"张|火|5|张：弓部"} << "" << B{};
        QTest::newRow("non-breaking space kept") << "Button6" << "张\u00a0zhāng" << asStarted << asStarted
                                                 << "TwordDiao" << L{"张|\u00a0zhāng"} << "" << B{};
        QTest::newRow("bad BF box stops, memo kept") << "Button5" << "张：x\n李：y" << "abc" << asStarted
                                                     << "TWordDesc3" << L{} << "张：x\n李：y" << B{critical};
        QTest::newRow("Button4 skips bad lines, keeps them")
            << "Button4" << "王（七划）\n张（7划）\n划李（7" << asStarted << asStarted << "TWordDesc2"
            << L{"张|7|张（7划）"} << "王（七划）\n划李（7" << B{info};
    }
    void buttons()
    {
        QFETCH(QString, button);
        QFETCH(QString, memo);
        QFETCH(QString, edit8);
        QFETCH(QString, edit9);
        QFETCH(QString, table);
        WindowFixture f;
        f->suiPageControl1->setCurrentIndex(5);
        if (!memo.isNull())
            f->Memo1->setPlainText(memo);
        if (!edit8.isNull())
            f->Edit8->setText(edit8);
        if (!edit9.isNull())
            f->Edit9->setText(edit9);
        MessageBox::takeShown();

        auto* b = f->suiTabSheet6->findChild<QPushButton*>(button);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);

        QTEST(fixtures::rows(f->adoConnData, QStringLiteral("select * from %1 order by rowid").arg(table)), "rows");
        QTEST(f->Memo1->toPlainText(), "memoAfter");
        QList<MessageBox::Kind> kinds;
        for (const MessageBox::Shown& s : MessageBox::takeShown()) {
            kinds << s.kind;
            QCOMPARE(s.caption, app::applicationTitle());
        }
        QTEST(kinds, "boxes");
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A paste of many lines that all fail gives one box, not a box per line.
    void manyFailingLinesOneBox()
    {
        WindowFixture f;
        QStringList lines;
        for (int i = 0; i < 100'000; ++i)
            lines << QStringLiteral("无笔画%1").arg(i);
        f->Memo1->setPlainText(lines.join(QLatin1Char('\n')));
        MessageBox::takeShown();
        f->Button4Click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("100000")), qPrintable(shown[0].text));
        QCOMPARE(f->Memo1->document()->blockCount(), 100'000);
    }

    // The wait cursor while rows are written, also after a box about a
    // skipped line, and the ordinary one after the import.
    void busyWhileImporting()
    {
        WindowFixture f;
        sqlite3_create_function(f->adoConnData.handle(), "note_cursor", 0, SQLITE_UTF8, nullptr, noteCursor, nullptr,
                                nullptr);
        f->adoConnData.execScript(QStringLiteral(
            "create temp trigger note before insert on TWordDesc2 begin select note_cursor(); end;"));
        cursorsSeen.clear();
        f->Memo1->setPlainText(QStringLiteral("张（7划）\n王（七划）\n李（8划）"));
        MessageBox::takeShown();
        f->Button4Click();
        QCOMPARE(cursorsSeen, (QList<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Without its data file the window still opens; an import then names the
    // missing file once and keeps the memo.
    void withoutDataFile()
    {
        WindowFixture f(false);
        MessageBox::takeShown();
        f->Memo1->setPlainText(QStringLiteral("张（7划）\n李（8划）"));
        f->Button4Click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Critical);
        QVERIFY2(shown[0].text.contains(QStringLiteral("data.mdb")), qPrintable(shown[0].text));
        QCOMPARE(f->Memo1->toPlainText(), QStringLiteral("张（7划）\n李（8划）"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

JIAMING_TEST_MAIN(ToolsPageTest)
#include "tst_toolspage.moc"

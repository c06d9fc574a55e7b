// Runs in the real window: the marked-only box before, during and after a
// run, surnames with characters outside the basic plane, and what waits
// while a run holds the list and the connection.
#include "db/query.h"
#include "list/namelistmodel.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using app::MessageBox;
using fixtures::WindowFixture;

namespace {
// Marks 华安 as the run writes it, so that a marked name exists afterwards.
void markOneNameOnInsert(db::Database& d)
{
    d.exec(QStringLiteral("create trigger markone after insert on tName when new.Name='华安' "
                          "begin update tName set Flag=1 where rowid=new.rowid; end"));
}

void run(WindowFixture& f, bool anyCombination)
{
    if (anyCombination)
        f->suiButton4Click();
    else
        f->suiButton1Click();
}
}

class RunsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MessageBox::setTestMode(true); }
    void init() { MessageBox::takeShown(); }

    // "选中" ticked or not before the run, clicked or not while it runs:
    // the run works, and the list afterwards shows the marked names alone
    // exactly when the box is ticked.
    void markedOnlyBox_data()
    {
        QTest::addColumn<bool>("anyCombination");
        QTest::addColumn<bool>("tickedBefore");
        QTest::addColumn<bool>("clickedDuring");
        QTest::addColumn<int>("names");
        for (bool any : {false, true}) {
            const int names = any ? 121 : 20;   // "去凶" ticked as at start
            const char* kind = any ? "任意组合" : "生成名子";
            QTest::addRow("%s, unticked", kind) << any << false << false << names;
            QTest::addRow("%s, ticked before", kind) << any << true << false << names;
            QTest::addRow("%s, ticked during", kind) << any << false << true << names;
            QTest::addRow("%s, unticked during", kind) << any << true << true << names;
        }
    }
    void markedOnlyBox()
    {
        QFETCH(bool, anyCombination);
        QFETCH(bool, tickedBefore);
        QFETCH(bool, clickedDuring);
        QFETCH(int, names);
        WindowFixture f;
        markOneNameOnInsert(f->adoConnData);
        f->suiEdit1->setText(QStringLiteral("张"));
        if (tickedBefore)
            f->CheckBox1->click();
        if (clickedDuring)
            QTimer::singleShot(0, f.window.get(), [&] { f->CheckBox1->click(); });
        // Twice: a run made with the box ticked must not spoil the next.
        for (int round = 0; round < 2; ++round) {
            run(f, anyCombination);
            QCOMPARE(MessageBox::takeShown().size(), 1);   // the question, no error
            QCOMPARE(f->adoConnData.scalar(QStringLiteral("select count(*) from tName")).toInt(), names);
            const bool ticked = f->CheckBox1->isChecked();
            QCOMPARE(ticked, tickedBefore != clickedDuring);
            QCOMPARE(f->ADOQuery2->isFiltered(), ticked);
            QCOMPARE(f->DataSource1->rowCount(), ticked ? 1 : names);
            if (ticked)
                QCOMPARE(f->ADOQuery2->text(QStringLiteral("Name")), QStringLiteral("华安"));
        }
        // Afterwards the box works as before.
        f->CheckBox1->click();
        QCOMPARE(f->DataSource1->rowCount(), f->CheckBox1->isChecked() ? 1 : names);
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // 𫖮 (U+2B5AE) is one character of two UTF-16 units: it is looked up
    // and stored whole, never as two halves.
    void surnameOutsideTheBasicPlane_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // TXing: word|xing|Dao|strokes
        QTest::newRow("alone") << "𫖮" << "𫖮|yǐ|3|15";
        QTest::newRow("first of two") << "𫖮张" << "𫖮张|yǐzhāng|31|22";
        QTest::newRow("second of two") << "张𫖮" << "张𫖮|zhāngyǐ|13|22";
    }
    void surnameOutsideTheBasicPlane()
    {
        QFETCH(QString, typed);
        QList<fixtures::Char> chars = fixtures::smallDictionary();
        chars << fixtures::Char{"𫖮", "yǐ", 3, "yi", 15, "1", "", "0", "土", "𫖮 yǐ 頁部 15画"};
        WindowFixture f(true, chars);
        f->suiEdit1->setText(typed);
        f->suiButton1Click();
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QFETCH(QString, stored);
        QCOMPARE(fixtures::rows(f->adoConnData, QStringLiteral("select word,xing,Dao,strokes from TXing")),
                 QStringList{stored});
        // The boxes show the first name after the run, after the surname.
        QCOMPARE(f->Edit1->text(), typed + f->ADOQuery2->text(QStringLiteral("Name")));
        QVERIFY(f->Edit2->text().startsWith(stored.section(QLatin1Char('|'), 1, 1)));
        QVERIFY(f->Edit3->text().startsWith(stored.section(QLatin1Char('|'), 2, 2)));
    }

    // While a run holds the list and the connection, the search, the sort
    // items and the import buttons are disabled and their handlers do
    // nothing; afterwards they work again.
    void waitsDuringARun_data()
    {
        QTest::addColumn<QString>("control");
        for (const char* c : {"suiButton2", "N1", "N2", "N3", "N4", "N5", "N6", "N8", "Button2", "Button3", "Button4",
                              "Button5", "Button6"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void waitsDuringARun()
    {
        QFETCH(QString, control);
        WindowFixture f;
        f->suiEdit1->setText(QStringLiteral("张"));
        f->Edit4->setText(QStringLiteral("ming"));
        const QString lines = QStringLiteral("张(火)\n张：弓部\n张（7划）\n张zhāng");
        f->Memo1->setPlainText(lines);
        auto* action = f->PopupMenu1->findChild<QAction*>(control);
        auto* button = f->findChild<QPushButton*>(control);
        QVERIFY(action || button);
        // The import buttons sit on a page that is disabled while not shown.
        const auto enabled = [&] { return action ? action->isEnabled() : button->isEnabledTo(button->parentWidget()); };
        bool ran = false;
        QTimer::singleShot(0, f.window.get(), [&] {
            QVERIFY(f->isRunning());
            QVERIFY(!enabled());
            const QString sql = f->ADOQuery2->sql();
            // Straight to the handler, as a shortcut or a queued click would.
            QVERIFY(QMetaObject::invokeMethod(f.window.get(), qPrintable(control + QStringLiteral("Click"))));
            QCOMPARE(f->ADOQuery2->sql(), sql);
            QCOMPARE(f->Memo1->toPlainText(), lines);
            ran = true;
        });
        f->suiButton1Click();
        QVERIFY(ran);
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QCOMPARE(f->Memo1->toPlainText(), lines);
        for (const char* table : {"TnewWord", "TWordDesc", "TWordDesc2", "TWordDesc3", "TwordDiao"})
            QCOMPARE(f->adoConnData.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0);
        QVERIFY(enabled());
    }
};

JIAMING_TEST_MAIN(RunsTest)
#include "tst_runs.moc"

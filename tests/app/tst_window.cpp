// The main window: its controls and pages, the window's own handlers, and
// the create and close sequences.
#include "app/skin.h"
#include "app/spinedit.h"
#include "db/query.h"
#include "db/schema.h"
#include "list/namegrid.h"
#include "list/namelistmodel.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using fixtures::WindowFixture;
using app::MessageBox;

namespace {
// The skin applied for one test; the application's style, font and palette
// as they were again afterwards, also when a check fails.
struct SkinApplied {
    // The members are initialized before the constructor body runs applySkin, so they hold the
    // application's style, font and palette from before the skin.
    const QString style = QApplication::style()->name();
    const QFont font = QApplication::font();
    const QPalette palette = QApplication::palette();
    SkinApplied() { app::applySkin(); }
    // The destructor restores them even when a check returns early from the test, because the
    // object is a local in that test.
    ~SkinApplied()
    {
        // An empty style sheet drops any sheet the skin installed before the saved style, font and
        // palette are put back.
        qApp->setStyleSheet(QString());
        QApplication::setStyle(style);
        QApplication::setFont(font);
        QApplication::setPalette(palette);
    }
    // A copy would restore the same state a second time when it is destroyed.
    SkinApplied(const SkinApplied&) = delete;
    SkinApplied& operator=(const SkinApplied&) = delete;
};
} // namespace

class WindowTest : public QObject {
    Q_OBJECT

    static QString captionOf(QWidget* w)
    {
        // The checks go from the most specific kind of text holder to the least. Check boxes and
        // push buttons both fall under QAbstractButton. Any other kind yields an empty string.
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->currentText();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            return m->toPlainText();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            return s->text();
        return QString();
    }

private slots:
    // Test mode lets each test read the message boxes with takeShown instead of showing them.
    void initTestCase() { MessageBox::setTestMode(true); }
    // Draining at the start of each test makes every count of messages cover only that test.
    void init() { MessageBox::takeShown(); }

    void windowAndFrame()
    {
        WindowFixture f;
        QCOMPARE(f->objectName(), QStringLiteral("FName"));
        QCOMPARE(f->size(), QSize(744, 513));
        // The window's first position and size are fixed values, checked exactly.
        QCOMPARE(f->pos(), QPoint(209, 114));
        QCOMPARE(f->minimumSize(), QSize(130, 50));
        QVERIFY(f->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(f->windowTitle().contains(app::applicationTitle()));
        for (const char* name : {"suiForm1", "titleBar", "systemMenuButton", "closeButton", "maximizeButton", "minimizeButton"})
            QVERIFY2(f->findChild<QWidget*>(QString::fromLatin1(name)), name);
        // Panel1's height is checked apart from the frame.
        QCOMPARE(f->Panel1->height(), 165);
    }

    // Every control of the top panel and of the page "测试": kind, caption
    // or initial text, position and size (-1: sized by its text).
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("readOnly");
        // clang-format off
        auto row = [](const char* n, const char* k, const char* c, int x, int y, int w = -1, int h = -1, bool ro = false) {
            QTest::newRow(n) << QString::fromLatin1(n) << QString::fromLatin1(k) << QString::fromUtf8(c) << QRect(x, y, w, h) << ro;
        };
        row("Label1", "QLabel", "输入你姓：", 16, 14);
        row("suiEdit1", "QLineEdit", "", 90, 9, 47, 19);
        row("Label2", "QLabel", "选择字数：", 144, 12);
        // className carries the namespace for the program's own class, so the row names
        // "app::SpinEdit" in full.
        row("suiSpinEdit1", "app::SpinEdit", "2", 209, 8, 32, 19);
        row("Label3", "QLabel", "第一字音调：", 244, 12);
        row("suiComboBox1", "QComboBox", "2", 320, 6, 35, 21);
        row("Label4", "QLabel", "第二字音调：", 364, 12);
        row("suiComboBox2", "QComboBox", "1", 440, 6, 35, 21);
        row("suiButton1", "QPushButton", "生成名子", 480, 2, 80, 27);
        row("suiButton4", "QPushButton", "任意组合", 568, 2, 73, 27);
        row("suiButton3", "QPushButton", "中断", 656, 2, 49, 27);
        row("lName", "QLabel", "姓名", 49, 40, 32, 13);
        row("Edit1", "QLineEdit", "", 88, 36, 78, 21, true);
        row("lPY", "QLabel", "拼音", 176, 40, 33, 13);
        row("Edit2", "QLineEdit", "", 208, 34, 78, 21, true);
        row("lYD", "QLabel", "音调", 288, 38, 33, 13);
        row("Edit3", "QLineEdit", "", 320, 32, 78, 21, true);
        row("Label5", "QLabel", "处理", 400, 36, 41, 13);
        row("Edit4", "QLineEdit", "字或者拼音", 456, 32, 97, 21);
        row("suiButton2", "QPushButton", "查询", 560, 29, 49, 27);
        row("CheckBox1", "QCheckBox", "选中", 648, 30, 97, 17);
        row("Label6", "QLabel", "五行", 51, 68, 38, 13);
        row("Edit5", "QLineEdit", "", 88, 66, 53, 21, true);
        row("Label7", "QLabel", "笔画", 176, 68, 24, 13);
        row("Edit6", "QLineEdit", "", 208, 63, 78, 21, true);
        row("Label8", "QLabel", "不雅", 288, 68, 33, 13);
        row("Edit7", "QLineEdit", "", 320, 62, 78, 21, true);
        row("suiMemo1", "QPlainTextEdit", "分析", 456, 54, 289, 99);
        row("CheckBox2", "QCheckBox", "去凶", 7, 94, 50, 17);
        row("CheckBox3", "QCheckBox", "去姓", 55, 94, 50, 17);
        row("CheckBox4", "QCheckBox", "去男", 103, 95, 66, 17);
        row("CheckBox5", "QCheckBox", "去女", 151, 96, 50, 17);
        row("CheckBox6", "QCheckBox", "去金", 203, 95, 54, 17);
        row("CheckBox7", "QCheckBox", "去木", 251, 95, 54, 17);
        row("CheckBox8", "QCheckBox", "去水", 303, 95, 54, 17);
        row("CheckBox9", "QCheckBox", "去火", 351, 95, 54, 17);
        row("CheckBox10", "QCheckBox", "去土", 399, 95, 54, 17);
        row("CheckBox11", "QCheckBox", "去生僻", 7, 112, 66, 17);
        row("suiButton5", "QPushButton", "网上叫这个名子的人多吗", 1, 129, 152, 27);
        row("suiButton6", "QPushButton", "五格分析", 153, 129, 80, 27);
        row("suiButton8", "QPushButton", "生辰分字", 233, 129, 80, 27);
        row("suiButton7", "QPushButton", "下一字", 320, 130, 49, 27);
        row("suiButton9", "QPushButton", "上一字", 368, 130, 49, 27);
        row("suiButton10", "QPushButton", "下一音", 416, 130, 49, 27);
        // Memo1 and the rows after it sit on the page "测试", so their positions are relative to
        // that page, not to the window.
        row("Memo1", "QPlainTextEdit", "Memo1", 8, 56, 1297, 177);
        row("Edit8", "QLineEdit", "1", 88, 8, 121, 21);
        row("Edit9", "QLineEdit", "Edit9", 248, 8, 121, 21);
        row("Button3", "QPushButton", "Button3", 400, 8, 75, 25);
        row("Button2", "QPushButton", "Button2", 56, 272, 75, 25);
        row("Button4", "QPushButton", "Button4", 192, 272, 75, 25);
        row("Button5", "QPushButton", "Button5", 304, 272, 75, 25);
        row("Button6", "QPushButton", "Button6", 400, 272, 75, 25);
        // clang-format on
    }
    void controls()
    {
        QFETCH(QString, name);
        WindowFixture f;
        auto* w = f->findChild<QWidget*>(name);
        QVERIFY(w);
        // className must match exactly, so a subclass of the expected kind fails the row.
        QTEST(QString::fromLatin1(w->metaObject()->className()), "kind");
        QTEST(captionOf(w), "caption");
        QFETCH(QRect, geometry);
        QCOMPARE(w->pos(), geometry.topLeft());
        if (geometry.width() >= 0)
            QCOMPARE(w->size(), geometry.size());
        // readOnly is checked only for line edits. Because ro defaults to false, every line edit
        // without the flag must be editable.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            QTEST(e->isReadOnly(), "readOnly");
    }

    void settingsOfTheInputs()
    {
        WindowFixture f;
        QCOMPARE(f->CheckBox2->isChecked(), true);
        // CheckBox2 alone is asserted to start checked. The listed boxes must start unchecked;
        // CheckBox5 to CheckBox9 are not checked here.
        for (QCheckBox* b : {f->CheckBox1, f->CheckBox3, f->CheckBox4, f->CheckBox10, f->CheckBox11})
            QVERIFY(!b->isChecked());
        for (QComboBox* c : {f->suiComboBox1, f->suiComboBox2}) {
            QVERIFY(c->isEditable());
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            // Both tone boxes are editable and offer exactly the five items "0" to "4", in that
            // order.
            QCOMPARE(items, (QStringList{"0", "1", "2", "3", "4"}));
        }
        QCOMPARE(f->suiSpinEdit1->value(), 2);
        QCOMPARE(f->Memo2->toPlainText(), QString());
    }

    void pagesAndMenu()
    {
        WindowFixture f;
        QTabWidget* pages = f->suiPageControl1;
        const QStringList names{"suiTabSheet2", "suiTabSheet4", "suiTabSheet1", "suiTabSheet3",
                                "suiTabSheet5", "suiTabSheet6", "suiTabSheet7", "suiTabSheet8"};
        // The captions follow tab order, which is why the object names are not in numeric order.
        const QStringList captions{"名子", "yahoo", "baidu", "google", "so", "测试", "已选择", "五格"};
        QCOMPARE(pages->count(), 8);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(pages->widget(i)->objectName(), names[i]);
            QCOMPARE(pages->tabText(i), captions[i]);
        }
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(f->suiTabSheet2->isEnabled());
        // Only the current page is enabled. Switching to index 5 enables that page and disables
        // index 0.
        QVERIFY(!f->suiTabSheet6->isEnabled());
        pages->setCurrentIndex(5);
        QVERIFY(f->suiTabSheet6->isEnabled());
        QVERIFY(!f->suiTabSheet2->isEnabled());

        QCOMPARE(f->suiDBGrid1->parentWidget(), f->suiTabSheet2);
        QCOMPARE(f->WebBrowser1->parentWidget(), f->suiTabSheet2);
        QCOMPARE(f->WebBrowser1->height(), 80);
        QCOMPARE(f->yahoo->parentWidget(), f->suiTabSheet4);
        QCOMPARE(f->baidu->parentWidget(), f->suiTabSheet1);
        QCOMPARE(f->google->parentWidget(), f->suiTabSheet3);
        QCOMPARE(f->WebBrowser3->parentWidget(), f->suiTabSheet5);
        // The list of selected names, and under it the table of its names.
        for (QWidget* w : std::initializer_list<QWidget*>{f->Memo2, f->selectedTable, f->exportButton, f->printButton})
            QVERIFY2(f->suiTabSheet7->isAncestorOf(w), qPrintable(w->objectName()));
        QCOMPARE(f->suiDBGrid1->toolTip(), QStringLiteral("双击选中"));

        QStringList items;
        for (QAction* a : f->PopupMenu1->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('=') + a->text());
        QCOMPARE(items, (QStringList{"N1=姓名排序", "N2=拼音排序", "N3=无调拼音排序", "N4=五行排序", "N5=笔画排序",
                                     "N6=凶吉排序", "N7=.com域名查询", "cn1=.cn域名查询", "-", "N8=按评分排序"}));
    }

    // The Tab round is in tst_windowkeys, with the other keys.

    void spinEditRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("value");
        // The box accepts 1 to 2. Typed values outside that range clamp to the nearer end when
        // focus leaves, and text that is not a number reads as the minimum 1.
        QTest::newRow("5 clamps to 2") << "5" << "2" << 2;
        QTest::newRow("1 stays") << "1" << "1" << 1;
        QTest::newRow("0 clamps to 1") << "0" << "1" << 1;
        QTest::newRow("-7 clamps to 1") << "-7" << "1" << 1;
        QTest::newRow("lone minus reads as 1") << "-" << "1" << 1;
        QTest::newRow("empty reads as 1") << "" << "1" << 1;
        QTest::newRow("letters are not typed") << "ab" << "1" << 1;
        // Only two characters can be typed, so "123" becomes "12", which clamps to 2.
        QTest::newRow("two characters at most") << "123" << "2" << 2;
    }
    void spinEditRules()
    {
        QFETCH(QString, typed);
        WindowFixture f;
        f->show();
        // The window must be active for the key clicks to reach the focused box.
        QApplication::setActiveWindow(f.window.get());
        f->suiSpinEdit1->setFocus();
        // Selecting all and pressing Delete clears the starting "2", so the typed text is the
        // whole content.
        f->suiSpinEdit1->selectAll();
        QTest::keyClick(f->suiSpinEdit1, Qt::Key_Delete);
        QTest::keyClicks(f->suiSpinEdit1, typed);
        // Moving focus away makes the box apply its rules to the text.
        f->suiEdit1->setFocus();   // leave the box
        QTEST(f->suiSpinEdit1->text(), "shown");
        QTEST(f->suiSpinEdit1->value(), "value");
    }

    void spinEditArrowKeysStepWithinRange()
    {
        WindowFixture f;
        f->show();
        f->suiSpinEdit1->setFocus();
        // The box starts at 2, its maximum, so Up leaves it at 2. Down goes to 1, and a second
        // Down stays at the minimum 1.
        QTest::keyClick(f->suiSpinEdit1, Qt::Key_Up);
        QCOMPARE(f->suiSpinEdit1->value(), 2);
        QTest::keyClick(f->suiSpinEdit1, Qt::Key_Down);
        QCOMPARE(f->suiSpinEdit1->value(), 1);
        QTest::keyClick(f->suiSpinEdit1, Qt::Key_Down);
        QCOMPARE(f->suiSpinEdit1->value(), 1);
    }

    void surnameBoxLosesOuterBlanks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("blanks around") << "  张 " << "张";
        QTest::newRow("inner blank stays") << " 欧 阳 " << "欧 阳";
        // Tab, \x01 and \x1f are stripped from the ends, while the full-width blank U+3000 in the
        // next row is kept. Only ASCII blanks and control characters count as outer blanks.
        QTest::newRow("tab and control characters") << "\t\x01李\x1f" << "李";
        QTest::newRow("full-width blank stays") << QString::fromUtf8("\u3000王\u3000") << QString::fromUtf8("\u3000王\u3000");
        QTest::newRow("only blanks") << "   " << "";
    }
    void surnameBoxLosesOuterBlanks()
    {
        QFETCH(QString, typed);
        WindowFixture f;
        f->show();
        QApplication::setActiveWindow(f.window.get());
        f->suiEdit1->setFocus();
        f->suiEdit1->setText(typed);
        // Moving focus to Edit4 makes the surname box run its exit handling.
        f->Edit4->setFocus();
        QTEST(f->suiEdit1->text(), "kept");
    }

    void memoDoubleClickSelectsAll()
    {
        WindowFixture f;
        f->show();
        f->Memo2->setPlainText(QStringLiteral("张明\r\n李华\r\n"));
        // Memo2 is on index 6, "已选择", and Memo1 is on index 5, "测试". Each page is made current
        // before its memo is clicked, because only the current page is enabled.
        f->suiPageControl1->setCurrentIndex(6);
        QTest::mouseDClick(f->Memo2->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f->Memo2->selectedText(), f->Memo2->toPlainText());
        f->suiPageControl1->setCurrentIndex(5);
        QTest::mouseDClick(f->Memo1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f->Memo1->textCursor().selectedText(), QStringLiteral("Memo1"));
    }

    void createOpensTheNameList()
    {
        WindowFixture f;
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(f->adoConnData.isOpen());
        QVERIFY(f->ADOQuery2->isOpen());
        // The SQL text is compared exactly, including its trailing blank. eof holds because tName
        // starts empty.
        QCOMPARE(f->ADOQuery2->sql(), QStringLiteral("select * from tName "));
        QVERIFY(f->ADOQuery2->eof());
    }

    // A missing data file is said once, at creation; showing the window
    // says nothing more.
    void createWithoutDataFileNamesItAndGoesOn()
    {
        // The absence checks that follow show that false gives a program folder without its data
        // file.
        WindowFixture f(false);
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Critical);
        QCOMPARE(shown[0].caption, app::applicationTitle());
        QVERIFY2(shown[0].text.contains(f.folder.dataFile()), qPrintable(shown[0].text));
        QVERIFY(!f->ADOQuery2->isOpen());
        // Neither creation nor show makes an empty data file in place of the missing one; the same
        // check runs again after show.
        QVERIFY(!QFile::exists(f.folder.dataFile()));
        f->show();
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(!QFile::exists(f.folder.dataFile()));
        // Everything that needs no database still works.
        f->Memo2->setPlainText(QStringLiteral("张明"));
        f->suiEdit1->setText(QStringLiteral(" 张 "));
        // The exit handler is called directly, so the trim is tested without any focus change.
        f->suiEdit1Exit();
        QCOMPARE(f->suiEdit1->text(), QStringLiteral("张"));
    }

    // Without a usable data file both generate buttons say why at once,
    // without asking "是否要生成吗?" first; a file put back is used.
    void generateWithoutDataFile_data()
    {
        QTest::addColumn<bool>("anyCombination");
        QTest::newRow("生成名子") << false;
        QTest::newRow("任意组合") << true;
    }
    void generateWithoutDataFile()
    {
        QFETCH(bool, anyCombination);
        WindowFixture f(false);
        f->show();
        MessageBox::takeShown();
        f->suiEdit1->setText(QStringLiteral("张"));
        // The same lambda runs both before and after the file is put back, using the button chosen
        // by the row.
        const auto press = [&] { anyCombination ? f->suiButton4Click() : f->suiButton1Click(); };
        press();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Critical);
        QVERIFY2(shown[0].text.contains(f.folder.dataFile()), qPrintable(shown[0].text));
        // After the refusal, both buttons are enabled again and no generation is running.
        QVERIFY(f->suiButton1->isEnabled() && f->suiButton4->isEnabled());
        QVERIFY(!f->isRunning());

        // Once the file is put back, the same press reaches the Question, without a new window
        // being made.
        fixtures::makeDataFile(f.folder.dataFile());
        press();
        const auto again = MessageBox::takeShown();
        QCOMPARE(again.size(), 1);
        QCOMPARE(again[0].kind, MessageBox::Kind::Question);
        QVERIFY(f->DataSource1->rowCount() > 0);
    }

    // After a data file refused at start, every action that needs it says
    // why, as the start did, rather than that no file is set.
    void actionsAfterARefusalAtStart()
    {
        // A program folder beside an installed dictionary that the check
        // before opening refuses (it has no version).
        QTemporaryDir top;
        const QString bin = top.filePath(QStringLiteral("bin"));
        const QString dataFile = bin + QStringLiteral("/data.mdb");
        QVERIFY(QDir().mkpath(bin));
        // The second path is the program file inside bin. The installed dictionary must land under
        // the temporary folder, which the next two lines ensure.
        const app::AppPaths paths{bin, bin + QStringLiteral("/jiaming")};
        QVERIFY(QDir().mkpath(QFileInfo(paths.installedDictionary()).path()));
        QVERIFY(paths.installedDictionary().startsWith(top.path()));
        fixtures::makeDataFile(paths.installedDictionary());
        fixtures::makeDataFile(dataFile);
        // The window is built directly from these paths, and creating it shows exactly one message
        // about the refused file.
        app::TFName w(paths);
        const auto atStart = MessageBox::takeShown();
        QCOMPARE(atStart.size(), 1);
        w.Edit4->setText(QStringLiteral("明"));
        w.suiButton2->click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // The query button must repeat the start's reason in full and must not say that no file is
        // set.
        QVERIFY2(!shown[0].text.contains(QStringLiteral("没有设定")), qPrintable(shown[0].text));
        QVERIFY2(shown[0].text.contains(atStart[0].text), qPrintable(shown[0].text));
    }

    // A settings file that cannot be read is told once, at show, naming it.
    void unreadableSettingsFileIsTold()
    {
        WindowFixture f;
        // A folder at the settings path makes the file unreadable. Messages from creation are
        // drained, so only the one raised by show is counted.
        QVERIFY(QDir().mkpath(f->paths().settingsFile()));   // a folder where the file belongs
        MessageBox::takeShown();
        f->show();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Information);
        // The message is informational, names the path in native form, and mentions "默认".
        QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(f->paths().settingsFile()))
                     && shown[0].text.contains(QStringLiteral("默认")),
                 qPrintable(shown[0].text));
    }

    // A message quoting a value of a million characters stays readable.
    void longMessagesAreCut()
    {
        // Each message is cut to at most 2100 characters. The check accepts any text holding
        // "1000", as a length of 1000000 written in plain digits does.
        MessageBox::critical(nullptr, QStringLiteral("设置有误：") + QString(1'000'000, QLatin1Char('x')));
        MessageBox::information(nullptr, QString(1'000'000, QChar(u'名')));
        for (const MessageBox::Shown& s : MessageBox::takeShown()) {
            QVERIFY(s.text.size() <= 2100);
            QVERIFY2(s.text.contains(QStringLiteral("1000")), "it says how long the text was");
        }
    }

    void createWithAFileOfAnotherEngine()
    {
        fixtures::ProgramFolder folder(false);
        // The header literal contains NUL bytes, so its length of 20 is given explicitly; a plain
        // C-string constructor would stop at the first NUL. 4000 filler bytes follow.
        const QByteArray jet = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4000, '\x05');
        QVERIFY(fixtures::writeAll(folder.dataFile(), jet));
        app::TFName w({folder.path(), folder.programFile()});
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains(folder.dataFile()));
        QFile file(folder.dataFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The refused file must stay byte for byte as written; the window neither overwrites nor
        // converts it.
        QCOMPARE(file.readAll(), jet);
    }

    // The queries detach from the connection when they go, so they must go
    // first, whatever they hold: the sanitizer build and valgrind report a
    // use after free here otherwise.
    void destroyedWithEveryQueryOpen()
    {
        // The fixture is held in a unique_ptr so that only the window can be destroyed, by reset,
        // while every query is still open.
        auto f = std::make_unique<WindowFixture>();
        (*f)->adoConnData.exec(QStringLiteral("insert into tName(Name) values('明华')"));
        // All four queries are opened on the one inserted row before the window is destroyed.
        for (db::Query* q : {(*f)->ADOQuery1.get(), (*f)->ADOQuery2.get(), (*f)->ADOQuery3.get(), (*f)->ADOQuery4.get()}) {
            q->setSql(QStringLiteral("select * from tName"));
            q->open();
            QCOMPARE(q->recordCount(), 1);
        }
        (*f)->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        // Destroying the window with every query open must raise no message, and in sanitizer or
        // valgrind runs it must report no use after free.
        f->window.reset();
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void closeEmptiesNamesAndLeavesOnlyTheDataFile()
    {
        WindowFixture f;
        f->adoConnData.exec(QStringLiteral("insert into tName(Name) values('明华'),('婷婷')"));
        // A leftover data.mdb1 beside the data file must be gone after close, leaving only
        // data.mdb.
        QVERIFY(fixtures::writeAll(f.folder.dataFile() + QStringLiteral("1"), "old copy"));
        f->show();
        QVERIFY(f->close());
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(!f->adoConnData.isOpen());
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.mdb")});
        db::Database d;
        d.setPath(f.folder.dataFile());
        // Close empties tName but keeps the dictionary: tWord still holds as many rows as
        // fixtures::smallDictionary.
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tName")).toInt(), 0);
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tWord")).toInt(), int(fixtures::smallDictionary().size()));
    }

    void failingCompactionIsShownOnceAndTheWindowCloses()
    {
        WindowFixture f;
        f->adoConnData.exec(QStringLiteral("insert into tName(Name) values('明华')"));
        // A non-empty folder under the name data.mdb1 makes the compaction fail.
        QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("data.mdb1")));
        QVERIFY(fixtures::writeAll(f.folder.path() + QStringLiteral("/data.mdb1/x"), "x"));
        f->show();
        // Even when compaction fails, close succeeds and hides the window, exactly one Critical
        // message is shown, the connection is closed, and tName has already been emptied.
        QVERIFY(f->close());
        QVERIFY(!f->isVisible());
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Critical);
        QVERIFY(!f->adoConnData.isOpen());
        db::Database d;
        d.setPath(f.folder.dataFile());
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tName")).toInt(), 0);
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tWord")).toInt(), int(fixtures::smallDictionary().size()));
    }

    // The missing file was said at creation; the close says nothing more.
    void closeWithoutDataFileStillCloses()
    {
        WindowFixture f(false);
        f->show();
        MessageBox::takeShown();
        // With no data file, close succeeds, shows nothing, and creates no file.
        QVERIFY(f->close());
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(!QFile::exists(f.folder.dataFile()));
    }

    // The skin's 7F7F7F border around the skinned edits, the spin edit and
    // both combo boxes.
    void skinBorders_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* n : {"suiEdit1", "suiSpinEdit1", "suiComboBox1", "suiComboBox2", "suiMemo1"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void skinBorders()
    {
        QFETCH(QString, name);
        // The inner block destroys the window before SkinApplied restores the style, so the window
        // is never restyled on the way out.
        const SkinApplied skin;
        {
            WindowFixture f;
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
            QApplication::setActiveWindow(f.window.get());
            // The window must be active before focus can move between its controls.
            QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
            auto* w = f->findChild<QWidget*>(name);
            // Focus goes to an unrelated control so the grab shows the unfocused border.
            f->CheckBox1->setFocus();
            QImage img = w->grab().toImage();
            // One pixel at the middle of each outer edge is sampled.
            const int x = img.width() / 2, y = img.height() / 2;
            const QColor border(0x7F, 0x7F, 0x7F);
            QCOMPARE(img.pixelColor(0, y), border);
            QCOMPARE(img.pixelColor(img.width() - 1, y), border);
            QCOMPARE(img.pixelColor(x, 0), border);
            QCOMPARE(img.pixelColor(x, img.height() - 1), border);
            // With the keyboard focus the border turns blue and doubles.
            w->setFocus();
            // For a combo box or spin box, focus can land on an inner child editor, so either
            // condition counts. QTRY waits until focus settles.
            QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
            img = w->grab().toImage();
            const QColor focused(0x1F, 0x4E, 0x9A);
            QCOMPARE(img.pixelColor(0, y), focused);
            // Two adjacent pixel columns must be blue for the border to count as doubled.
            QCOMPARE(img.pixelColor(1, y), focused);
        }
    }

    // At the window's first size, in the skin's font, every column of the
    // grid shows without scrolling, each title whole.
    void gridColumnsFitTheWindow()
    {
        const SkinApplied skin;
        {
            WindowFixture f;
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
            QHeaderView* titles = f->suiDBGrid1->header();
            // Also beside the scroll bar of a long list.
            QVERIFY(!f->suiDBGrid1->verticalScrollBar()->isVisible());
            // The scroll bar's width is subtracted even though it is hidden, so the columns still
            // fit once a long list shows the bar.
            const int room = f->suiDBGrid1->viewport()->width() - f->suiDBGrid1->verticalScrollBar()->sizeHint().width();
            QVERIFY2(titles->length() <= room, qPrintable(QStringLiteral("%1 > %2").arg(titles->length()).arg(room)));
            const QFontMetrics metrics(titles->font());
            for (int i = 0; i < titles->count(); ++i) {
                const QString title = titles->model()->headerData(i, Qt::Horizontal).toString();
                // Each title needs 2 pixels of slack beyond its text width in its section.
                QVERIFY2(metrics.horizontalAdvance(title) + 2 <= titles->sectionSize(i), qPrintable(title));
            }
            const QFontMetrics cells(f->suiDBGrid1->font());
            for (const char* value : {"False", "100", "木木", "男"})
                QVERIFY2(cells.horizontalAdvance(QString::fromUtf8(value)) + 4 <= 34, value);
        }
    }

    void titleBarButtons()
    {
        WindowFixture f;
        f->show();
        auto* max = f->findChild<QAbstractButton*>(QStringLiteral("maximizeButton"));
        max->click();
        // QTRY waits because a change of window state may be applied only after events are
        // processed.
        QTRY_VERIFY(f->isMaximized());
        max->click();
        QTRY_VERIFY(!f->isMaximized());
        f->findChild<QAbstractButton*>(QStringLiteral("closeButton"))->click();
        // The close button must hide the window.
        QTRY_VERIFY(!f->isVisible());
    }
};

JIAMING_TEST_MAIN(WindowTest)
#include "tst_window.moc"

// The window by keyboard and the traps around the list: keys on buttons and
// on the grid, the Tab round, the search box's hint, the count under the
// grid, and the details that follow the current row however it moved.
#include "../list/names.h"
#include "db/query.h"
#include "list/namegrid.h"
#include "list/search.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using app::MessageBox;
using fixtures::WindowFixture;

namespace {

// The window shown and active, 张 as the surname, four names in the list
// (婷芳 marked).
struct KeyWindow : WindowFixture {
    KeyWindow()
    {
        window->suiEdit1->setText(QStringLiteral("张"));
        names::fill(window->adoConnData, {
            names::named("明华", "minghua"),
            names::named("明婷", "mingting"),
            names::named("婷芳", "tingfang", true),
            names::named("鑫山", "xinshan"),
        });
        window->ADOQuery2->close();
        window->ADOQuery2->setSql(QStringLiteral("select * from tName "));
        window->ADOQuery2->open();
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    list::NameGrid* grid() const { return window->suiDBGrid1; }
    QString currentName() const { return window->ADOQuery2->text(QStringLiteral("Name")); }
    bool marked(const QString& name) const
    {
        return window->adoConnData.scalar(QStringLiteral("select Flag from tName where Name=?"), {name}).toBool();
    }
    // The control that has the focus, by its name (the line edit inside a
    // combo or spin box counts as its box).
    static QString focused()
    {
        QWidget* w = QApplication::focusWidget();
        if (qobject_cast<QTabBar*>(w))
            return QStringLiteral("tabs");
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        return w ? w->objectName() : QStringLiteral("?");
    }
};

// Closes the menu that pops up next, and says whether one did.
struct MenuCloser {
    bool seen = false;
    QString first;
    void arm()
    {
        QTimer::singleShot(0, [this] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                seen = true;
                first = menu->actions().value(0) ? menu->actions().value(0)->text() : QString();
                menu->close();
            }
        });
    }
};

} // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MessageBox::setTestMode(true); }
    void init() { MessageBox::takeShown(); }

    // Enter presses a focused button as Space does; a disabled button
    // stays unpressed.
    void keysOnButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Enter on 查询") << "suiButton2" << int(Qt::Key_Return) << true << 1;
        QTest::newRow("keypad Enter on 下一字") << "suiButton7" << int(Qt::Key_Enter) << true << 1;
        QTest::newRow("Space on 中断") << "suiButton3" << int(Qt::Key_Space) << true << 1;
        QTest::newRow("Enter on 诗词取名") << "poetryButton" << int(Qt::Key_Return) << true << 1;
        QTest::newRow("Enter on a disabled button") << "suiButton2" << int(Qt::Key_Return) << false << 0;
    }
    void keysOnButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, enabled);
        KeyWindow f;
        auto* b = f->findChild<QAbstractButton*>(button);
        QVERIFY(b);
        b->setEnabled(enabled);
        b->setFocus();
        QSignalSpy clicked(b, &QAbstractButton::clicked);
        QTest::keyClick(b, Qt::Key(key));
        QTEST(int(clicked.count()), "clicks");
    }

    // Enter or Space on the grid marks the current name, as a double click
    // does; again unmarks it; a held key does not flicker the mark.
    void keysOnTheGrid_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<bool>("marked");
        QTest::newRow("Enter marks") << int(Qt::Key_Return) << 1 << false << true;
        QTest::newRow("Space marks") << int(Qt::Key_Space) << 1 << false << true;
        QTest::newRow("twice unmarks") << int(Qt::Key_Space) << 2 << false << false;
        QTest::newRow("held key repeats nothing") << int(Qt::Key_Return) << 1 << true << false;
        QTest::newRow("another key marks nothing") << int(Qt::Key_A) << 1 << false << false;
    }
    void keysOnTheGrid()
    {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(bool, autoRepeat);
        KeyWindow f;
        f.grid()->setFocus();
        QTest::keyClick(f.grid(), Qt::Key_Down);
        QCOMPARE(f.currentName(), QStringLiteral("明婷"));
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(f.grid(), Qt::Key(key));
        if (autoRepeat) {
            // The first press marked it; the repeats of a held key leave it.
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(f.grid(), &repeat);
            QApplication::sendEvent(f.grid(), &repeat);
            QVERIFY(f.marked(QStringLiteral("明婷")));
            QTest::keyClick(f.grid(), Qt::Key(key));
        }
        QTEST(f.marked(QStringLiteral("明婷")), "marked");
        // Unmarking leaves the name in the list of selected names.
        QCOMPARE(f->Memo2->toPlainText().contains(QStringLiteral("明婷")), key != Qt::Key_A);
    }

    // The grid's menu (the sort items) and the books' menu by keyboard.
    void menusByKeyboard_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("menu key on the grid") << "suiDBGrid1" << int(Qt::Key_Menu) << 0 << true;
        QTest::newRow("Shift+F10 on the grid") << "suiDBGrid1" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
        QTest::newRow("F10 alone") << "suiDBGrid1" << int(Qt::Key_F10) << 0 << false;
        QTest::newRow("down on 诗词取名") << "poetryButton" << int(Qt::Key_Down) << 0 << true;
        QTest::newRow("Alt+Down on 诗词取名") << "poetryButton" << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
    }
    void menusByKeyboard()
    {
        QFETCH(QString, widget);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        KeyWindow f;
        auto* w = f->findChild<QWidget*>(widget);
        QVERIFY(w);
        w->setFocus();
        MenuCloser closer;
        closer.arm();
        QSignalSpy popups(f.grid(), &list::NameGrid::popupRequested);
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::processEvents();
        QFETCH(bool, opens);
        QCOMPARE(closer.seen, opens);
        if (w == f.grid())
            QCOMPARE(popups.count(), opens ? 1 : 0);
    }

    // One Tab round from the surname box follows the window from its top
    // left and comes back; the row of exclusion boxes is one stop, walked
    // with the arrow keys; Shift+Tab goes the same way back.
    void tabRound()
    {
        KeyWindow f;
        const QStringList round{"suiEdit1",   "suiSpinEdit1", "suiComboBox1", "suiComboBox2", "suiButton1",
                                "suiButton4", "suiButton3",   "Edit4",        "suiButton2",   "CheckBox1",
                                "suiMemo1",   "CheckBox2",    "fixedEdit",    "fixedPlaceBox", "suiButton5",   "suiButton6",   "suiButton8",
                                "suiButton7", "suiButton9",   "suiButton10",  "tabs",         "poetryButton",
                                "suiDBGrid1"};
        f->suiEdit1->setFocus();
        QStringList seen;
        for (int i = 0; i <= round.size(); ++i) {
            seen << f.focused();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(seen, round + QStringList{"suiEdit1"});

        QStringList back;
        f->suiButton5->setFocus();
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << f.focused();
        }
        QCOMPARE(back, (QStringList{"fixedPlaceBox", "fixedEdit", "CheckBox11", "suiMemo1", "CheckBox1"}));

        f->CheckBox2->setFocus();
        QStringList along;
        for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(QApplication::focusWidget(), k);
            along << f.focused();
        }
        QCOMPARE(along, (QStringList{"CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox4"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(f->CheckBox4->isChecked());

        // The tabs change the page by the arrow keys; Tab goes on into the
        // page shown.
        f->suiPageControl1->tabBar()->setFocus();
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(f->suiPageControl1->currentWidget(), f->suiTabSheet7);   // 已选择
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(f.focused(), QStringLiteral("Memo2"));
    }

    // Every control of the window has a name for screen readers.
    void accessibleNames()
    {
        KeyWindow f;
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(f.window.get()) || w->objectName().isEmpty()
                || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QString name = w->accessibleName();
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && name.isEmpty())
                name = b->text();
            QVERIFY2(!name.isEmpty(), qPrintable(w->objectName()));
        }
    }

    // The hint in the search box is selected whenever the box takes the
    // focus, so that typing replaces it; a text of the user's own stays.
    void searchHint_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("after");
        QTest::newRow("hint, by Tab") << list::searchHint << false << "m";
        QTest::newRow("hint, by a click") << list::searchHint << true << "m";
        QTest::newRow("own text, by Tab") << "婷" << false << "m";
        QTest::newRow("own text, by a click") << "婷" << true << "婷m";
    }
    void searchHint()
    {
        QFETCH(QString, before);
        QFETCH(bool, byClick);
        KeyWindow f;
        f->Edit4->setText(before);
        if (byClick) {
            QTest::mouseClick(f->Edit4, Qt::LeftButton, {}, QPoint(f->Edit4->width() - 3, f->Edit4->height() / 2));
        } else {
            f->suiButton3->setFocus();
            QTest::keyClick(f->suiButton3, Qt::Key_Tab);
        }
        QTRY_VERIFY(f->Edit4->hasFocus());
        QCoreApplication::processEvents();
        QTest::keyClicks(f->Edit4, QStringLiteral("m"));
        QTEST(f->Edit4->text(), "after");
    }

    // The line under the grid says how many names the list shows after
    // every search, sort and switch of "选中", and when the search box's
    // text limited a sort.
    void countUnderTheGrid_data()
    {
        QTest::addColumn<QString>("searchBox");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("status");
        QTest::newRow("search") << "明" << "search" << "找到 2 个含“明”的名字。";
        QTest::newRow("search finds nothing") << "无" << "search" << "没有找到含“无”的名字。";
        QTest::newRow("empty search") << "" << "search" << "名单里有 4 个名字。";
        QTest::newRow("sort, hint") << list::searchHint << "sort" << "名单里有 4 个名字。";
        QTest::newRow("sort keeps a text")
            << "婷" << "sort" << "排序只排了含“婷”的 2 个名字（查询框里的字）。清空查询框再排序，就排全部名字。";
        QTest::newRow("sort keeps a text that finds nothing")
            << "无" << "sort" << "排序只排含“无”的名字（查询框里的字），一个也没有。清空查询框再排序，就排全部名字。";
        QTest::newRow("选中") << list::searchHint << "marked" << "名单里有 1 个选中的名字。";
        QTest::newRow("选中, nothing marked") << list::searchHint << "marked none" << "没有选中的名字。";
    }
    void countUnderTheGrid()
    {
        QFETCH(QString, searchBox);
        QFETCH(QString, action);
        KeyWindow f;
        f->Edit4->setText(searchBox);
        if (action == QLatin1String("search"))
            f->suiButton2->click();
        else if (action == QLatin1String("sort"))
            f->N2->trigger();
        else {
            if (action == QLatin1String("marked none"))
                f->adoConnData.exec(QStringLiteral("update tName set Flag=0"));
            f->CheckBox1->click();
        }
        QTEST(f->listStatus->text(), "status");
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // The details boxes and the remarks show the current row, however it
    // became current; a list without rows empties them.
    void detailsFollowTheCurrentRow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("fullName");
        QTest::newRow("click") << "click" << "张明婷";
        QTest::newRow("arrow key") << "down" << "张明婷";
        QTest::newRow("Ctrl+End") << "end" << "张鑫山";
        QTest::newRow("search") << "search" << "张鑫山";
        QTest::newRow("search finds nothing") << "search none" << "";
        QTest::newRow("sort") << "sort" << "张明华";
        QTest::newRow("下一字") << "step" << "张鑫山";
        QTest::newRow("surname changed") << "surname" << "李明华";
        QTest::newRow("run") << "run" << "run";
    }
    void detailsFollowTheCurrentRow()
    {
        QFETCH(QString, way);
        KeyWindow f;
        // First a name other than the one each way leads to.
        QTest::mouseClick(f.grid()->viewport(), Qt::LeftButton, {}, f.grid()->cellRect(2, 0).center());
        QCOMPARE(f->Edit1->text(), QStringLiteral("张婷芳"));
        if (way == QLatin1String("click")) {
            QTest::mouseClick(f.grid()->viewport(), Qt::LeftButton, {}, f.grid()->cellRect(1, 0).center());
        } else if (way == QLatin1String("down")) {
            f->ADOQuery2->first();
            QCOMPARE(f->Edit1->text(), QStringLiteral("张明华"));
            QTest::keyClick(f.grid(), Qt::Key_Down);
        } else if (way == QLatin1String("end")) {
            QTest::keyClick(f.grid(), Qt::Key_End, Qt::ControlModifier);
        } else if (way.startsWith(QLatin1String("search"))) {
            f->Edit4->setText(way == QLatin1String("search") ? QStringLiteral("鑫") : QStringLiteral("无"));
            f->suiButton2->click();
        } else if (way == QLatin1String("sort")) {
            f->N5->trigger();   // by strokes: all alike, so the table's order
        } else if (way == QLatin1String("step")) {
            f->ADOQuery2->first();
            f->suiButton7->click();   // 明华, the next first character: 婷芳
            f->suiButton7->click();   // and the next: 鑫山
        } else if (way == QLatin1String("surname")) {
            f->ADOQuery2->first();
            f->suiEdit1->setText(QStringLiteral("李"));
        } else if (way == QLatin1String("run")) {
            f->suiButton1Click();
        }
        QFETCH(QString, fullName);
        if (fullName == QLatin1String("run")) {
            QVERIFY(f->ADOQuery2->recordCount() > 0);
            fullName = QStringLiteral("张") + f.currentName();
        }
        QCOMPARE(f->Edit1->text(), fullName);
        if (fullName.isEmpty())
            QCOMPARE(f->suiMemo1->toPlainText(), QString());
        else
            QVERIFY2(f->suiMemo1->toPlainText().contains(fullName.mid(1, 1)), qPrintable(f->suiMemo1->toPlainText()));
        for (const MessageBox::Shown& box : MessageBox::takeShown())
            QVERIFY2(box.kind == MessageBox::Kind::Question, qPrintable(box.text));   // 生成 asks first
    }
};

JIAMING_TEST_MAIN(WindowKeysTest)
#include "tst_windowkeys.moc"

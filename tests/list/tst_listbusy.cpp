// A search or a sort that reads a large list, in the real window: the
// window's event loop runs while the engine reads, what must wait is
// disabled, and "中断", Esc or closing the window stops it, leaving the list
// as it was. The statement is made slow by a LIKE of the test's own that
// waits at a gate: the gate opens from a timer of the window's event loop,
// so an action that blocked the loop would wait there (20 s) and fail.
#include "app/analysispage.h"
#include "db/query.h"
#include "list/namegrid.h"
#include "list/namelistmodel.h"
#include "names.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <cstring>
#include <sqlite3.h>
#include <thread>

using app::MessageBox;
using fixtures::WindowFixture;

namespace {

std::atomic<bool> gateOpen{true};
// After the gate: a millisecond a row, so that a stop given at the gate
// reaches the engine (at the window's next tick) long before the end.
std::atomic<bool> slowAfterGate{false};

// LIKE '%text%' as the search writes it, after the gate has opened.
void gatedLike(sqlite3_context* context, int, sqlite3_value** args)
{
    // A window that never handles its events meanwhile fails the test
    // rather than hang it.
    for (int waited = 0; !gateOpen.load() && waited < 20000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (slowAfterGate.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const auto* value = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    if (!pattern || !value) {
        sqlite3_result_null(context);
        return;
    }
    std::string inner(pattern);
    while (!inner.empty() && inner.front() == '%')
        inner.erase(0, 1);
    while (!inner.empty() && inner.back() == '%')
        inner.pop_back();
    sqlite3_result_int(context, std::strstr(value, inner.c_str()) != nullptr);
}

// Enough rows that the engine's progress handler comes round after the
// gate (every thousand steps of its program).
struct BusyWindow : WindowFixture {
    BusyWindow()
    {
        window->suiEdit1->setText(QStringLiteral("张"));
        names::fill(window->adoConnData, {});
        window->adoConnData.exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<3000) "
            "insert into tName(Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln,Flag,score) "
            "select '明'||char(19968+i), 'ming'||i, '21', 'ming'||i, '火木', 10, '', 0, '00', i%500=0, i%90 from n"));
        window->ADOQuery2->close();
        window->ADOQuery2->setSql(QStringLiteral("select * from tName "));
        window->ADOQuery2->open();
        QCOMPARE(sqlite3_create_function(window->adoConnData.handle(), "like", 2, SQLITE_UTF8, nullptr, gatedLike,
                                         nullptr, nullptr),
                 SQLITE_OK);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    ~BusyWindow()
    {
        gateOpen = true;
        slowAfterGate = false;
    }
    QStringList shown() const
    {
        db::Query& q = *window->ADOQuery2;
        QStringList out;
        for (int row = 0; row < q.recordCount(); ++row)
            out << q.valueAt(row, q.fieldIndex(QStringLiteral("PY"))).toString();
        return out;
    }
};

// Enabled by its own flag: the buttons of a page not in front are disabled
// with their page.
bool ownEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// What the window showed while the action was under way.
struct Meanwhile {
    bool seen = false;
    QString line;
    int gridRows = -1;
    QStringList enabled;   // of what must wait
    bool stopEnabled = false;
    QString page;   // 五格, brought to the front meanwhile
};

class ListBusyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MessageBox::setTestMode(true); }
    void init() { MessageBox::takeShown(); }

    // The action started with the search box's text; the window looked at
    // from a timer while the statement waits; then let go, stopped by
    // "中断" or Esc, or the window closed.
    void actionKeepsTheWindowGoing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("line");
        QTest::newRow("search") << "search" << "" << "正在查询";
        QTest::newRow("sort by pinyin") << "sort" << "" << "正在排序";
        QTest::newRow("sort by score") << "score" << "" << "正在排序";
        QTest::newRow("search stopped by 中断") << "search" << "button" << "正在查询";
        QTest::newRow("sort stopped by Esc") << "sort" << "esc" << "正在排序";
        QTest::newRow("search, window closed") << "search" << "close" << "正在查询";
    }
    void actionKeepsTheWindowGoing()
    {
        QFETCH(QString, action);
        QFETCH(QString, then);
        QFETCH(QString, line);
        BusyWindow f;
        const QStringList before = f.shown();
        QCOMPARE(before.size(), 3000);
        f->ADOQuery2->moveTo(5);
        f->Edit4->setText(QStringLiteral("ming12"));

        Meanwhile m;
        gateOpen = false;
        slowAfterGate = !then.isEmpty();
        QTimer::singleShot(0, f.window.get(), [&] {
            m.seen = true;
            m.line = f->listStatus->text();
            m.gridRows = f->suiDBGrid1->model()->rowCount();
            for (QWidget* w : std::initializer_list<QWidget*>{f->suiButton2, f->CheckBox1, f->suiButton1, f->suiButton4,
                                                              f->poetryButton, f->Button2, f->Button6})
                if (ownEnabled(w))
                    m.enabled << w->objectName();
            for (QAction* a : {f->N1, f->N2, f->N8})
                if (a->isEnabled())
                    m.enabled << a->text();
            m.stopEnabled = f->suiButton3->isEnabled();
            f->suiPageControl1->setCurrentWidget(f->suiTabSheet8);
            m.page = f->analysisPage->text();
            if (then == QLatin1String("button"))
                QTest::mouseClick(f->suiButton3, Qt::LeftButton);
            else if (then == QLatin1String("esc"))
                QTest::keyClick(f->Edit4, Qt::Key_Escape);
            else if (then == QLatin1String("close"))
                f->close();
            gateOpen = true;
        });
        if (action == QLatin1String("search"))
            f->suiButton2->click();
        else
            (action == QLatin1String("sort") ? f->N2 : f->N8)->trigger();

        QVERIFY2(m.seen, "the window's events waited for the statement");
        QVERIFY2(m.line.startsWith(line), qPrintable(m.line));
        QCOMPARE(m.gridRows, 0);   // detached while the engine reads
        QCOMPARE(m.enabled, QStringList());
        QVERIFY(m.stopEnabled);
        QVERIFY2(m.page.contains(QStringLiteral("正在查询或排序名单")), qPrintable(m.page));
        QVERIFY(MessageBox::takeShown().isEmpty());

        if (then == QLatin1String("close")) {
            QTRY_VERIFY(!f->isVisible());
            QVERIFY(!f->adoConnData.isOpen());   // the close went its whole way
            return;
        }
        // Everything works again, and the grid shows the list.
        for (QWidget* w : std::initializer_list<QWidget*>{f->suiButton2, f->CheckBox1, f->suiButton1, f->suiButton4,
                                                          f->Button2})
            QVERIFY2(ownEnabled(w), qPrintable(w->objectName()));
        QVERIFY(f->N1->isEnabled() && f->N8->isEnabled());
        QCOMPARE(f->suiDBGrid1->model()->rowCount(), f->ADOQuery2->recordCount());
        // The page "五格" is worked out again (this small dictionary has no
        // 五格 tables: it says so).
        QTRY_VERIFY2(!f->analysisPage->text().contains(QStringLiteral("正在查询或排序名单")),
                     qPrintable(f->analysisPage->text()));
        f->suiPageControl1->setCurrentWidget(f->suiTabSheet2);
        if (then.isEmpty()) {
            QVERIFY(f.shown().size() < 3000);
            QVERIFY(f.shown().contains(QStringLiteral("ming1200")));
            QVERIFY2(!f->listStatus->text().contains(QStringLiteral("停下")), qPrintable(f->listStatus->text()));
            return;
        }
        // Stopped: the list as it was, on the row it was on, and said so.
        QCOMPARE(f.shown(), before);
        QCOMPARE(f->ADOQuery2->recNo(), 5);
        const QString what = action == QLatin1String("search") ? QStringLiteral("查询") : QStringLiteral("排序");
        QCOMPARE(f->listStatus->text(), what + QStringLiteral("停下了，名单还是原来的样子。名单里有 3000 个名字。"));
        // ... and usable: a click shows its name, the next search runs.
        QTest::mouseClick(f->suiDBGrid1->viewport(), Qt::LeftButton, {}, f->suiDBGrid1->cellRect(1, 0).center());
        QCOMPARE(f->ADOQuery2->recNo(), 1);
        QCOMPARE(f->Edit1->text(), QStringLiteral("张") + f->ADOQuery2->text(QStringLiteral("Name")));
        slowAfterGate = false;
        f->suiButton2->click();
        QVERIFY(f.shown().contains(QStringLiteral("ming1200")));
        QVERIFY(!f->listStatus->text().contains(QStringLiteral("停下")));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // An exclusion box shares the handler of "选中" and reads only that
    // box: unticked, the list is not read again; ticked, the filter is
    // worked out anew and the list goes to its first row.
    void exclusionBoxReadsTheListOnlyWhileMarkedOnly()
    {
        BusyWindow f;
        QSignalSpy reopened(f->ADOQuery2.get(), &db::Query::reopened);
        f->ADOQuery2->moveTo(7);
        f->CheckBox5->click();
        QCOMPARE(reopened.count(), 0);
        QCOMPARE(f->ADOQuery2->recNo(), 7);
        f->CheckBox1->click();
        QCOMPARE(f->ADOQuery2->recordCount(), 6);
        f->ADOQuery2->moveTo(3);
        reopened.clear();
        f->CheckBox5->click();
        QCOMPARE(reopened.count(), 1);
        QCOMPARE(f->ADOQuery2->recNo(), 0);
        QCOMPARE(f->ADOQuery2->recordCount(), 6);
        QVERIFY(f->CheckBox1->isChecked() && f->CheckBox1->isEnabled());
        QVERIFY(MessageBox::takeShown().isEmpty());
    }
};
} // namespace

JIAMING_TEST_MAIN(ListBusyTest)
#include "tst_listbusy.moc"

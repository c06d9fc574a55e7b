// A search, the sorts and "选中" on a list of millions of names, through the
// real window: how long each takes, and the longest pause of the window's
// event loop meanwhile (a timer every 5 ms notes the gaps between its
// calls), which is what the user sees of the window's painting. Then a sort
// stopped with "中断" after a second: how long the stop takes to leave the
// window usable with the list as it was. Builds its own names: two
// characters of 2,300, as a default run makes them, with the index a run
// leaves.
//
//   bench_listwindow [ROWS]        (4,600,000 by default)
#include "app/messagebox.h"
#include "app/tfname.h"
#include "bench/benchmain.h"
#include "bench/common.h"
#include "db/query.h"
#include "db/schema.h"
#include "support/fixtures.h"
#include "web/browserpane.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// The longest time between two calls of a 5 ms timer while `action` runs.
struct Gaps {
    QTimer timer;
    QElapsedTimer since;
    qint64 longest = 0;
    Gaps()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, since.restart());
        });
    }
    void measure(const char* what, const std::function<void()>& action)
    {
        longest = 0;
        since.start();
        timer.start();
        QElapsedTimer took;
        took.start();
        action();
        const double seconds = took.elapsed() / 1000.0;
        longest = std::max(longest, since.elapsed());
        timer.stop();
        const auto shown = app::MessageBox::takeShown();
        if (!shown.isEmpty())
            qFatal("%s reported: %s", what, qPrintable(shown[0].text));
        bench::print((QByteArray(what) + ": time").constData(), seconds, "s");
        bench::print((QByteArray(what) + ": longest pause of the window").constData(), longest / 1000.0, "s");
    }
};

} // namespace

JIAMING_BENCH_MAIN(bench_listwindow)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 4'600'000;
    app::MessageBox::setTestMode(true);
    web::BrowserPane::setOffline(true);
    fixtures::ProgramFolder folder;

    QElapsedTimer t;
    t.start();
    {
        db::Database d;
        d.setPath(folder.dataFile());
        d.exec(QStringLiteral("drop index if exists ") + db::names::nameListIndex);
        d.exec(QStringLiteral(
                   "with recursive n(i) as (select 0 union all select i+1 from n where i+1<?1) "
                   "insert into tName(Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln,Flag,score) "
                   "select char(19968+3*((i/2300)%2300))||char(19968+3*(i%2300)), "
                   "'p'||((i/2300)%2300)||'q'||(i%2300), '21', 'p'||((i/2300)%2300)||'q'||(i%2300), '金木', "
                   "10+((i/2300)+i)%30, '', (i%7=0), '00', (i%100000=0), 40+i%60 from n"),
               {rows});
        d.exec(db::createNameListIndexSql());
    }
    bench::print("building the names (not part of the figures)", t.elapsed() / 1000.0, "s");
    bench::print("rows", rows, "");

    app::TFName w({folder.path(), folder.programFile()});
    w.show();
    QApplication::processEvents();
    w.suiEdit1->setText(QStringLiteral("张"));

    Gaps gaps;
    gaps.measure("search \"q12\"", [&] {
        w.Edit4->setText(QStringLiteral("q12"));
        w.suiButton2Click();
    });
    w.Edit4->clear();
    gaps.measure("sort by pinyin (拼音排序)", [&] { w.N2->trigger(); });
    gaps.measure("sort by name (姓名排序)", [&] { w.N1->trigger(); });
    gaps.measure("sort by score (按评分排序)", [&] { w.N8->trigger(); });
    gaps.measure("选中 ticked", [&] { w.CheckBox1->click(); });
    w.CheckBox1->click();
    bench::print("names shown", w.ADOQuery2->recordCount(), "");

    // A sort stopped after a second: from the click on "中断" to the
    // window's list as it was.
    QElapsedTimer fromStop;
    QTimer::singleShot(1000, &w, [&] {
        fromStop.start();
        w.suiButton3->click();
    });
    gaps.measure("sort by pinyin stopped after 1 s", [&] { w.N2->trigger(); });
    bench::print("from 中断 to the list as it was", fromStop.isValid() ? fromStop.elapsed() / 1000.0 : -1, "s");
    bench::print("names shown", w.ADOQuery2->recordCount(), "");
    // The old rows wait beside the new ones while a list is read.
    bench::print("peak memory of the process", bench::statusMb("VmHWM:"), "MB");
    return 0;
}

// A generation run through the real window, against what SQLite itself
// needs to make the same names with one INSERT ... SELECT cross join and to
// create the index that serves the sorted list.
//
//   bench_generate [--any] [--rounds=N] [DATA-FILE]
//
// Without --any: the tone-pattern run in the window's start state (two
// characters, tones 2 and 1, only "去凶" ticked). With --any: the
// any-combination run with the same boxes off. DATA-FILE is the dictionary
// to use (the build's own by default); it is copied, never changed.
#include "app/messagebox.h"
#include "app/tfname.h"
#include "bench/benchmain.h"
#include "bench/common.h"
#include "db/query.h"
#include "generate/generator.h"
#include "list/namegrid.h"
#include "web/browserpane.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// The largest time the window went without handling its events: a timer
// that should fire every millisecond records the longest pause between two
// of its firings.
struct GapMeter {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 largest = 0;
    qint64 largestInLoop = 0;
    qint64 largestInLoopAt = 0;
    bool inLoop = false;
    std::function<void(qint64)> onTick;
    GapMeter()
    {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            const qint64 gap = now - last;
            largest = qMax(largest, gap);
            if (inLoop && gap > largestInLoop) {
                largestInLoop = gap;
                largestInLoopAt = now;
            }
            last = now;
            if (onTick)
                onTick(now);
        });
    }
    void start()
    {
        clock.start();
        last = 0;
        timer.start();
    }
};

QString copyOf(const QString& source, const QTemporaryDir& dir, const QString& name)
{
    const QString folder = dir.path() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    QFile::remove(folder + QStringLiteral("/data.mdb"));
    if (!QFile::copy(source, folder + QStringLiteral("/data.mdb")))
        qFatal("cannot copy %s", qPrintable(source));
    return folder;
}

// SQLite alone: one statement for all the names, then the index. With
// `cacheKiB`, the engine's page cache as large as a run's (the baseline
// proper keeps the engine's default).
double baseline(const QString& folder, bool any, int cacheKiB = 0)
{
    db::Database d;
    d.setPath(folder + QStringLiteral("/data.mdb"));
    d.open();
    if (cacheKiB > 0)
        d.exec(QStringLiteral("pragma cache_size = %1").arg(-cacheKiB));
    QElapsedTimer t;
    t.start();
    d.exec(QStringLiteral("drop index if exists tName_Name_py"));
    d.exec(bench::sqliteAloneStatement(any));
    const double inserted = t.elapsed() / 1000.0;
    d.exec(QStringLiteral("create index tName_Name_py on tName(Name, py)"));
    const double total = t.elapsed() / 1000.0;
    bench::print("SQLite alone: INSERT ... SELECT", inserted, "s");
    bench::print("SQLite alone: CREATE INDEX", total - inserted, "s");
    bench::print("SQLite alone: names", d.scalar(QStringLiteral("select count(*) from tName")).toDouble(), "");
    return total;
}

struct Round {
    double total = 1e9;
    double sortByScore = 0, sortByScoreSearched = 0;
    int bestScore = -1;
    qint64 names = 0, loopStart = 0, loopEnd = 0, gapInLoop = 0, gap = 0;
    int rowsAfterStop = 0;
    double endAfterStop = 0;
    double namesKept = 0;
};

// One run through the window, from the confirmation to the first sorted
// rows on screen, then a second run that is stopped on the way.
Round runOnce(const QString& folder, bool any)
{
    Round r;
    app::TFName w({folder, folder + QStringLiteral("/jiaming")});
    w.show();
    QApplication::processEvents();
    w.suiEdit1->setText(QStringLiteral("张"));
    if (any)
        w.CheckBox2->setChecked(false);
    const auto start = [&] {
        if (any)
            w.suiButton4Click();
        else
            w.suiButton1Click();
    };

    GapMeter gaps;
    qint64 loopStart = -1, loopEnd = -1;
    gaps.onTick = [&](qint64 now) {
        const int v = w.runProgress->isVisible() ? w.runProgress->value() : 0;
        if (v > 0 && loopStart < 0) {
            loopStart = now;
            gaps.inLoop = true;
        }
        if (loopStart >= 0 && gaps.inLoop && (!w.runProgress->isVisible() || v == w.runProgress->maximum())) {
            loopEnd = now;   // the last row is done: the list is being opened
            gaps.inLoop = false;
        }
    };
    gaps.start();
    QElapsedTimer t;
    t.start();
    start();
    w.suiDBGrid1->repaint();
    r.total = t.elapsed() / 1000.0;
    gaps.timer.stop();
    r.names = w.adoConnData.scalar(QStringLiteral("select count(*) from tName")).toLongLong();
    if (!app::MessageBox::takeShown().isEmpty() && r.names == 0)
        qFatal("the run failed");
    r.loopStart = loopStart;
    r.loopEnd = loopEnd;
    r.gapInLoop = gaps.largestInLoop;
    r.gap = gaps.largest;

    // "按评分排序" on the names of the run, from the click to the first
    // screen: the whole list, then with a search text in the box.
    t.restart();
    w.N8->trigger();
    w.suiDBGrid1->repaint();
    r.sortByScore = t.elapsed() / 1000.0;
    r.bestScore = int(w.ADOQuery2->integer(QStringLiteral("score")));
    w.Edit4->setText(QStringLiteral("ming"));
    t.restart();
    w.N8->trigger();
    w.suiDBGrid1->repaint();
    r.sortByScoreSearched = t.elapsed() / 1000.0;
    w.Edit4->setText(QStringLiteral("字或者拼音"));

    // Stopping: the stop is handled where events are, so it ends the rows
    // before the next one starts.
    qint64 stopAt = -1;
    int valueAtStop = -1;
    QTimer stopper;
    stopper.setSingleShot(true);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        stopAt = gaps.clock.nsecsElapsed();
        valueAtStop = w.runProgress->value();
        w.suiButton3Click();
    });
    GapMeter after;
    after.onTick = [&](qint64) {
        if (valueAtStop >= 0 && w.runProgress->isVisible() && w.runProgress->value() > valueAtStop + 1)
            r.rowsAfterStop = w.runProgress->value() - valueAtStop - 1;
    };
    gaps.start();
    after.start();
    stopper.start(int(qMax(200.0, (loopEnd - loopStart) / 1e6 / 3)));
    t.restart();
    start();
    r.endAfterStop = t.elapsed() / 1000.0 - stopAt / 1e9;
    r.namesKept = w.adoConnData.scalar(QStringLiteral("select count(*) from tName")).toDouble();
    w.ADOQuery2->close();
    return r;
}
}

JIAMING_BENCH_MAIN(bench_generate)
{
    QApplication app(argc, argv);
    bool any = false;
    int rounds = 0;
    QString source = QStringLiteral(JIAMING_DICTIONARY);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--any"))
            any = true;
        else if (a.startsWith(QLatin1String("--rounds=")))
            rounds = a.mid(9).toInt();
        else
            source = a;
    }
    if (rounds <= 0)
        rounds = any ? 2 : 3;
    {
        db::Database d;
        d.setPath(source);
        d.open();
        const int chars = d.scalar(QStringLiteral("select count(*) from tWord")).toInt();
        bench::print("dictionary rows", chars, "");
        if (chars == 0)
            qFatal("the dictionary %s is empty", qPrintable(source));
    }
    QTemporaryDir dir;
    app::MessageBox::setTestMode(true);
    web::BrowserPane::setOffline(true);

    // The machine and its disk may be busy with other work: each side runs
    // several times, in turns, and its fastest time counts.
    double sqlite = 1e9, sqliteSameCache = 1e9;
    Round best;
    for (int i = 0; i < rounds; ++i) {
        sqlite = qMin(sqlite, baseline(copyOf(source, dir, QStringLiteral("baseline")), any));
        sqliteSameCache = qMin(sqliteSameCache, baseline(copyOf(source, dir, QStringLiteral("baseline")), any,
                                                         generate::runPageCacheKiB));
        const Round r = runOnce(copyOf(source, dir, QStringLiteral("run")), any);
        if (r.total < best.total)
            best = r;
    }
    bench::print("run: names", double(best.names), "");
    bench::print("run: before the first row (emptying tName)", best.loopStart / 1e9, "s");
    bench::print("run: the rows (one statement per first character)", (best.loopEnd - best.loopStart) / 1e9, "s");
    bench::print("run: sorted list opened, first rows shown", best.total - best.loopEnd / 1e9, "s");
    bench::print("run: confirmation to first sorted rows on screen", best.total, "s");
    bench::print("SQLite alone: total", sqlite, "s");
    bench::print("ratio run / SQLite alone", best.total / sqlite, "");
    bench::print("SQLite alone with the run's page cache: total", sqliteSameCache, "s");
    bench::print("ratio run / SQLite alone with the run's page cache", best.total / sqliteSameCache, "");
    bench::print("names per second", best.names / best.total, "");
    bench::print("按评分排序: click to first screen, whole list", best.sortByScore, "s");
    bench::print("按评分排序: the same, search text \"ming\" kept", best.sortByScoreSearched, "s");
    bench::print("按评分排序: score of the first name", best.bestScore, "");
    bench::print("largest gap without handling events, during the rows", best.gapInLoop / 1e6, "ms");
    bench::print("largest gap without handling events, whole run", best.gap / 1e6, "ms");
    bench::print("stop: rows finished after the stop was handled", best.rowsAfterStop, "");
    bench::print("stop: run ended (list sorted and shown) after the stop", best.endAfterStop, "s");
    bench::print("stop: names kept", double(best.namesKept), "");
    return 0;
}

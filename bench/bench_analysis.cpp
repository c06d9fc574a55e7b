// The page "五格" on a list of every combination of the dictionary's
// characters (about 77 million names), in the real window with the page in
// front: how long from the current row changing until the page shows the
// new name, for jumps to rows all over the list (the file's pages not yet
// in memory) and for single steps; what "下一字" costs with the page in
// front; and the parts of one update.
//
//   bench_analysis [--dict PATH] [--keep FOLDER] [ROWS]
//
// PATH: the dictionary (build/bin/data.mdb); ROWS: names in the list (every
// combination); FOLDER: where the data file with the names is made, and
// kept for the next run (a temporary folder, removed at the end). The file
// needs several GB of disk.
#include "analysis/wugeanalysis.h"
#include "app/analysispage.h"
#include "app/messagebox.h"
#include "app/tfname.h"
#include "bench/benchmain.h"
#include "bench/common.h"
#include "db/query.h"
#include "web/browserpane.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <algorithm>
#include <vector>

using bench::msSince;

namespace {

struct Figures {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    void print(const char* what)
    {
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
        std::printf("%-46s median %7.2f ms   95%% %7.2f ms   max %7.2f ms   (%zu)\n", what, at(0.5), at(0.95),
                    ms.back(), ms.size());
        std::fflush(stdout);
    }
};

// Makes the names of every combination, as the any-combination run would,
// in one statement; the list's index is left out, since the window opens
// the list in the table's own order.
qint64 makeNames(const QString& file, const QString& dict, qint64 rows)
{
    QFile::remove(file);
    if (!QFile::copy(dict, file))
        qFatal("cannot copy %s", qPrintable(dict));
    db::Database d;
    d.setPath(file);
    d.open();
    d.exec(QStringLiteral("pragma journal_mode = off"));
    d.exec(QStringLiteral("pragma synchronous = off"));
    d.exec(QStringLiteral("drop index tName_Name_py"));
    d.exec(QStringLiteral("begin"));
    d.exec(QStringLiteral("insert into tName(Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln) "
                          "select a.Word||b.Word, a.PY||b.PY, cast(a.YD as text)||cast(b.YD as text), a.PY1||b.PY1, "
                          "a.wuxing||b.wuxing, a.strokes+b.strokes, a.sex||b.sex, a.xiong+b.xiong, a.fnORln||b.fnORln "
                          "from tWord a, tWord b order by a.ID, b.ID limit ?"),
           {rows});
    d.exec(QStringLiteral("commit"));
    return d.scalar(QStringLiteral("select count(*) from tName")).toLongLong();
}

} // namespace

JIAMING_BENCH_MAIN(bench_analysis)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QString dict = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/data.mdb");
    QString keep;
    qint64 rows = -1;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dict") && i + 1 < args.size())
            dict = args[++i];
        else if (args[i] == QLatin1String("--keep") && i + 1 < args.size())
            keep = args[++i];
        else
            rows = args[i].toLongLong();
    }
    if (!QFile::exists(dict)) {
        std::fprintf(stderr, "no dictionary at %s: build first\n", qPrintable(dict));
        return 1;
    }
    if (rows < 0) {
        db::Database d;
        d.setPath(dict);
        rows = d.scalar(QStringLiteral("select count(*) from tWord")).toLongLong();
        rows *= rows;
    }

    QTemporaryDir temp;
    const QString folder = keep.isEmpty() ? temp.path() : keep;
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("data.mdb"));
    qint64 count = 0;
    if (QFile::exists(file)) {
        db::Database d;
        d.setPath(file);
        count = d.scalar(QStringLiteral("select max(rowid) from tName")).toLongLong();
    }
    QElapsedTimer t;
    t.start();
    if (count != rows) {
        count = makeNames(file, dict, rows);
        bench::print("making the names (not part of the figures)", t.elapsed() / 1000.0, "s");
    }
    bench::print("names in the list", double(count), "");

    app::MessageBox::setTestMode(true);
    web::BrowserPane::setOffline(true);
    t.restart();
    app::TFName w({folder, folder + QStringLiteral("/jiaming")});
    bench::print("opening the window on the list (not part of the figures)", t.elapsed() / 1000.0, "s");
    w.suiEdit1->setText(QStringLiteral("张"));
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::fprintf(stderr, "the window was not shown\n");
    w.suiPageControl1->setCurrentWidget(w.suiTabSheet8);
    QApplication::processEvents();
    db::Query& list = *w.ADOQuery2;
    const int n = list.recordCount();
    std::printf("page after opening: %s\n\n", qPrintable(w.analysisPage->text().section(QLatin1Char('\n'), 0, 1)));

    // From the move to the page painted with the new name: the update runs
    // on the next turn of the event loop, and the paint follows it.
    auto update = [&](const std::function<void()>& move) {
        QElapsedTimer u;
        u.start();
        move();
        QApplication::processEvents();
        const double ms = msSince(u);
        const QString want = QStringLiteral("张") + list.text(QStringLiteral("Name"));
        if (!w.analysisPage->text().startsWith(want))
            std::fprintf(stderr, "the page does not show %s\n", qPrintable(want));
        return ms;
    };

    QRandomGenerator random(12345);
    Figures jumps, steps, back;
    for (int i = 0; i < 300; ++i) {
        const int row = int(random.bounded(n));
        jumps.add(update([&] { list.moveTo(row); }));
    }
    jumps.print("a jump to a row anywhere in the list");
    for (int i = 0; i < 300; ++i)
        steps.add(update([&] { list.next(); }));
    steps.print("a step to the next row");
    for (int i = 0; i < 300; ++i)
        back.add(update([&] { list.prior(); }));
    back.print("a step back");

    Figures nextChar;
    list.first();
    QApplication::processEvents();
    for (int i = 0; i < 20; ++i)
        nextChar.add(update([&] { w.suiButton7->click(); }));
    nextChar.print("下一字 (a whole group of names stepped over)");
    // The same with the grid in front, where the page does nothing.
    w.suiPageControl1->setCurrentWidget(w.suiTabSheet2);
    list.first();
    QApplication::processEvents();
    Figures nextCharGrid;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer u;
        u.start();
        w.suiButton7->click();
        QApplication::processEvents();
        nextCharGrid.add(msSince(u));
    }
    nextCharGrid.print("下一字 with the grid in front instead");
    w.suiPageControl1->setCurrentWidget(w.suiTabSheet8);
    QApplication::processEvents();

    // The parts of one update, on rows all over the list.
    Figures readRow, analyse, render;
    analysis::StrokeTable strokes(w.adoConnData);
    const analysis::WuGeTables tables = analysis::WuGeTables::load(w.adoConnData);
    app::AnalysisPage page;
    for (int i = 0; i < 300; ++i) {
        list.moveTo(int(random.bounded(n)));
        QElapsedTimer u;
        u.start();
        const QString name = list.text(QStringLiteral("Name"));
        readRow.add(msSince(u));
        u.restart();
        const analysis::WuGeOutcome out = analysis::analyseName(QStringLiteral("张"), name, strokes, tables);
        analyse.add(msSince(u));
        u.restart();
        page.showAnalysis(*out.analysis);
        render.add(msSince(u));
    }
    QApplication::processEvents();
    Figures paint;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer u;
        u.start();
        w.analysisPage->view()->viewport()->repaint();
        paint.add(msSince(u));
    }
    std::printf("\n");
    paint.print("  painting the page");
    readRow.print("  reading the name of a row anywhere");
    analyse.print("  the analysis");
    render.print("  building the page's text");
    bench::print("resident memory", bench::rssMb(), "MB");
    return 0;
}

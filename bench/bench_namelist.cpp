// Opening and showing a name list of millions of rows: builds a data file
// with a large tName, then times the opening sorted by name and pinyin, the
// first screen of the grid, Ctrl+End and scrolling, and the memory they take.
//
//   bench_namelist [ROWS]        (5,000,000 by default)
#include "bench/benchmain.h"
#include "bench/common.h"
#include "bench/grid.h"
#include "db/query.h"
#include "db/schema.h"
#include "list/namegrid.h"
#include "list/namelistmodel.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

JIAMING_BENCH_MAIN(bench_namelist)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5'000'000;
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/data.mdb");

    QElapsedTimer t;
    t.start();
    {
        db::Database d;
        d.create(file);
        db::createSchema(d);
        // The index is dropped before the bulk insert and recreated once after it; one transaction
        // wraps all the inserts.
        d.exec(QStringLiteral("drop index tName_Name_py"));
        // Two-character names made from 2,300 characters, like a real run.
        d.exec(QStringLiteral("begin"));
        db::Statement ins = d.prepare(QStringLiteral(
            "insert into tName(Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln) values(?,?,?,?,?,?,?,?,?)"));
        const int chars = 2300;
        for (int i = 0; i < rows; ++i) {
            // a = (i / 2300) % 2300 and b = i % 2300. For i 2,301 both are 1, and names start
            // repeating after 2,300 × 2,300 = 5,290,000 rows.
            const int a = (i / chars) % chars, b = i % chars;
            const QString name = QString(QChar(0x4E00 + a * 3)) + QChar(0x4E00 + b * 3);
            const QString py = QStringLiteral("p%1q%2").arg(a).arg(b);
            // Strokes run 10 to 39. xiong is 1 when a + b is a multiple of 7, for example a 3 and
            // b 4.
            ins.bindAll({name, py, QStringLiteral("21"), py, QStringLiteral("金木"), 10 + (a + b) % 30,
                         QString(), (a + b) % 7 == 0 ? 1 : 0, QStringLiteral("00")});
            ins.run();
        }
        d.exec(QStringLiteral("commit"));
        d.exec(QStringLiteral("create index tName_Name_py on tName(Name, py)"));
    }
    bench::print("building the table (not part of the figures)", t.elapsed() / 1000.0, "s");
    bench::print("rows", rows, "");

    db::Database d;
    d.setPath(file);
    d.open();
    db::Query q(d);
    list::NameListModel model(q);
    list::NameGrid grid;
    bench::showGrid(grid, model);
    QApplication::processEvents();
    // Resident size with the grid shown but no query open; later figures subtract it to leave only
    // what the list costs.
    const double idle = bench::rssMb();

    t.restart();
    q.setSql(QStringLiteral("select * from tName order by Name,py"));
    q.open();
    const double opened = t.elapsed() / 1000.0;
    grid.repaint();
    // Read from the same timer, so this figure includes the open time.
    const double shown = t.elapsed() / 1000.0;
    bench::print("open 'select * from tName order by Name,py'", opened, "s");
    bench::print("... and the first screen painted", shown, "s");
    bench::print("memory beyond the idle program", bench::rssMb() - idle, "MB");
    // Divides the cursor's own reported bytes by the row count.
    bench::print("cursor's own memory per row", double(q.memoryBytes()) / rows, "bytes");

    t.restart();
    q.last();
    grid.repaint();
    bench::print("Ctrl+End (last row, painted)", t.nsecsElapsed() / 1e6, "ms");

    t.restart();
    const int jumps = 200;
    for (int i = 0; i < jumps; ++i) {
        // Random value in 0 to rows − 1; setValue clamps it to the scroll bar's range.
        grid.verticalScrollBar()->setValue(int(QRandomGenerator::global()->bounded(rows)));
        grid.repaint();
    }
    bench::print("scroll to a random row and paint (mean)", t.nsecsElapsed() / 1e6 / jumps, "ms");
    bench::print("memory beyond the idle program, at the end", bench::rssMb() - idle, "MB");
    return 0;
}

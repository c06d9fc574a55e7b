// Working with a name list of a default run's size: search, the six sort
// items, the marked-only filter and stepping, each timed as the window does
// it (the list shown in a grid). Builds its own data file: the candidate
// names of a default run (first character of tone 2, second of tone 1,
// unlucky characters left out) from a real dictionary when one with rows is
// at hand, else from made-up characters; with the (Name, py) index a run
// leaves.
//
//   bench_list [--dict PATH] [ROWS]      (build/bin/data.mdb, 4,600,000)
#include "bench/benchmain.h"
#include "bench/common.h"
#include "bench/grid.h"
#include "db/query.h"
#include "db/schema.h"
#include "list/details.h"
#include "text/characters.h"
#include "list/namegrid.h"
#include "list/namelistmodel.h"
#include "list/search.h"
#include "list/stepping.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

using bench::cpuSeconds;
using bench::timed;

namespace {

// Counts as a dictionary only when the path is a regular file whose tWord has at least one row;
// any db::Error (not a database, no tWord table) counts as no rows, so the bench falls back to
// made-up characters.
bool dictionaryHasRows(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        db::Database d;
        d.setPath(path);
        return d.scalar(QStringLiteral("select count(*) from tWord")).toLongLong() > 0;
    } catch (const db::Error&) {
        return false;
    }
}

// Fills tWord with 4,600 characters inside one transaction. The first 2,300 get YD 2 and the rest
// YD 1. Every eleventh gets xiong "1", which the join below leaves out. That leaves 2,090 tone-2
// and 2,091 tone-1 characters, which give 4,370,190 pairs, below the default 4,600,000.
void madeUpDictionary(db::Database& d)
{
    d.exec(QStringLiteral("begin"));
    db::Statement ins = d.prepare(QStringLiteral(
        "insert into tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark) values(?,?,?,?,?,'0','',?,?,?)"));
    const QStringList elements{"金", "木", "水", "火", "土"};
    for (int i = 0; i < 4600; ++i) {
        const QString py1 = QStringLiteral("s%1").arg(i % 400);
        // Bound in column order: PY is PY1 plus a tone digit (s7 becomes s72 for i 401), strokes
        // run 1 to 24, and the fifth column gives fnORln the literal '0'.
        ins.bindAll({QString(QChar(0x4E00 + i * 3)), py1 + QString::number(i % 4 + 1), i < 2300 ? 2 : 1, py1,
                     1 + i % 24, QString::number(i % 11 == 0 ? 1 : 0), elements[i % 5], QStringLiteral("remark")});
        ins.run();
    }
    d.exec(QStringLiteral("commit"));
}

} // namespace

JIAMING_BENCH_MAIN(bench_list)
{
    QApplication app(argc, argv);
    QString dict = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/data.mdb");
    int rows = 4'600'000;
    const QStringList args = app.arguments();
    // "--dict PATH" takes the next argument. Any other argument is read as the row count, so the
    // last number wins and a non-number gives 0.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dict") && i + 1 < args.size())
            dict = args[++i];
        else
            rows = args[i].toInt();
    }

    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/data.mdb");
    db::Database d;
    d.create(file);
    db::createSchema(d);
    const bool real = dictionaryHasRows(dict);
    QElapsedTimer t;
    t.start();
    if (real) {
        // Copies the dictionary's characters in its ID order, so the join's "order by a.ID, b.ID"
        // pairs them in the dictionary's own sequence.
        d.exec(QStringLiteral("attach ? as dict"), {dict});
        d.exec(QStringLiteral("insert into tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark) "
                              "select Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark from dict.tWord order by ID"));
        d.exec(QStringLiteral("detach dict"));
    } else {
        madeUpDictionary(d);
    }
    // The (Name, py) index is dropped before the bulk insert and built once after it, rather than
    // updated on every inserted row.
    d.exec(QStringLiteral("drop index tName_Name_py"));
    // Each name is a lucky tone-2 character followed by a lucky tone-1 one. Texts are joined and
    // numbers added, so strokes 5 and 7 give 12. The limit stops at the requested row count.
    d.exec(QStringLiteral(
               "insert into tName(Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln) "
               "select a.Word||b.Word, a.PY||b.PY, cast(a.YD as text)||cast(b.YD as text), a.PY1||b.PY1, "
               "a.wuxing||b.wuxing, a.strokes+b.strokes, a.sex||b.sex, a.xiong+b.xiong, a.fnORln||b.fnORln "
               "from tWord a, tWord b where a.YD=2 and b.YD=1 and a.xiong='0' and b.xiong='0' "
               "order by a.ID, b.ID limit ?"),
           {rows});
    d.exec(QStringLiteral("create index tName_Name_py on tName(Name, py)"));
    // A few dozen marked names, spread over the list.
    d.exec(QStringLiteral("update tName set Flag=1 where rowid % 100003 = 7"));
    const qint64 count = d.scalar(QStringLiteral("select count(*) from tName")).toLongLong();
    std::printf("dictionary: %s\n", real ? qPrintable(QFileInfo(dict).canonicalFilePath()) : "made up (no dictionary with rows)");
    bench::print("names in tName", double(count), "");
    bench::print("marked names", d.scalar(QStringLiteral("select count(*) from tName where Flag")).toDouble(), "");
    bench::print("building the data file (not part of the figures)", t.elapsed() / 1000.0, "s");

    // Two cursors share the connection: list feeds the model and grid, and lookup is handed only
    // to nextSound.
    db::Query list(d), lookup(d);
    list::NameListModel model(list);
    list::NameGrid grid;
    bench::showGrid(grid, model);
    // Forces the paint now and drains pending events, so every timed step includes the grid's
    // first screen.
    auto shown = [&] {
        grid.repaint();
        QApplication::processEvents();
    };

    timed(QStringLiteral("opened as a run leaves it (order by Name,py)"), [&] {
        list::openList(list, {QStringLiteral("select * from tName order by Name,py"), {}});
        shown();
    });
    // The first name's first character, and its sound.
    const QString c = text::firstCharacter(list.text(QStringLiteral("Name")));
    const QString syllable = d.scalar(QStringLiteral("select PY1 from tWord where Word=?"), {c}).toString();

    std::printf("\n");
    timed(QStringLiteral("search \"%1\"").arg(c), [&] {
        list::openList(list, list::searchStatement(c));
        shown();
    });
    bench::print("... names found", list.recordCount(), "");
    timed(QStringLiteral("search \"%1\"").arg(syllable), [&] {
        list::openList(list, list::searchStatement(syllable));
        shown();
    });
    bench::print("... names found", list.recordCount(), "");

    std::printf("\n");
    const struct {
        list::SortItem item;
        const char* caption;
    } items[] = {{list::SortItem::Name, "姓名排序"},          {list::SortItem::Pinyin, "拼音排序"},
                 {list::SortItem::PlainPinyin, "无调拼音排序"}, {list::SortItem::Elements, "五行排序"},
                 {list::SortItem::Strokes, "笔画排序"},        {list::SortItem::Unlucky, "凶吉排序"}};
    for (const auto& i : items)
        timed(QStringLiteral("sort %1, whole list").arg(QString::fromUtf8(i.caption)), [&] {
            // An empty search text sorts the whole list rather than a search result.
            list::openList(list, list::sortStatement(i.item, QString()));
            shown();
        });
    timed(QStringLiteral("sort 拼音排序 of the search \"%1\"").arg(c), [&] {
        list::openList(list, list::sortStatement(list::SortItem::Pinyin, c));
        shown();
    });

    std::printf("\n");
    // Reopened in run order so the filter timings start from the full list. The second
    // setMarkedOnly(true) is timed while the filter is already on.
    list::openList(list, {QStringLiteral("select * from tName order by Name,py"), {}});
    timed(QStringLiteral("选中 ticked (marked names only)"), [&] {
        list::setMarkedOnly(list, true);
        shown();
    });
    timed(QStringLiteral("an exclusion box clicked while 选中 is ticked"), [&] {
        list::setMarkedOnly(list, true);
        shown();
    });
    timed(QStringLiteral("选中 unticked"), [&] {
        list::setMarkedOnly(list, false);
        shown();
    });

    std::printf("\n");
    // The row number before each step is kept, so the difference printed afterwards is the count
    // of names passed over.
    int from = list.recNo();
    timed(QStringLiteral("下一字 over the first group"), [&] {
        list::nextCharacter(list);
        shown();
    });
    bench::print("... names stepped over", list.recNo() - from, "");
    // Moves 500 rows past the start of the second group, so 上一字 has to step back through them.
    list.moveTo(list.recNo() + 500);
    from = list.recNo();
    timed(QStringLiteral("上一字 from inside the second group"), [&] {
        list::previousCharacter(list);
        shown();
    });
    bench::print("... names stepped over", from - list.recNo(), "");
    list.first();
    from = list.recNo();
    // nextSound works in slices. Pumping events until isJumping turns false makes the timing cover
    // the whole jump.
    timed(QStringLiteral("下一音 from the first row, as the window runs it (slices from the event loop)"), [&] {
        list::nextSound(list, lookup);
        while (list::isJumping(list))
            QApplication::processEvents();
        shown();
    });
    bench::print("... names stepped over", list.recNo() - from, "");

    // What the engine would cost instead of the list's own sort, and what an
    // index per sort column would cost a run.
    std::printf("\nfor comparison (not what the program does):\n");
    for (const char* column : {"py", "strokes"})
        timed(QStringLiteral("engine sorts: select rowid from tName order by %1").arg(QString::fromLatin1(column)), [&] {
            db::Statement st = d.prepare(QStringLiteral("select rowid from tName order by %1").arg(QString::fromLatin1(column)));
            while (st.step()) {
            }
        });
    list.close();
    // Each index is built over the full tName, which is the cost a run would add per sort column.
    for (const char* column : {"py", "py1", "wuxing", "strokes", "xiong"})
        timed(QStringLiteral("create index on tName(%1)").arg(QString::fromLatin1(column)), [&] {
            d.exec(QStringLiteral("create index tName_%1 on tName(%1)").arg(QString::fromLatin1(column)));
        });
    return 0;
}

// A full name checked whole, as "测名" on the page "五格" and the shortlist's
// table check it: one name on its own (what a click costs, the tables read
// first), then many names with one checker (what a shortlist of N names
// costs), on the build's dictionary.
//
//   bench_namecheck [--names=N] [DATA-FILE]
//
// DATA-FILE is the dictionary (the build's own by default); it is copied,
// never changed. The names are two-character names of the dictionary's
// best name characters after 张 and 欧阳, in turn.
#include "app/namecheck.h"
#include "bench/benchmain.h"
#include "bench/common.h"
#include "db/database.h"

#include <QCoreApplication>
#include <QTemporaryDir>

JIAMING_BENCH_MAIN(bench_namecheck)
{
    QCoreApplication app(argc, argv);
    QString source = QStringLiteral(JIAMING_DICTIONARY);
    int count = 200;
    for (const QString& a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--names=")))
            count = a.mid(8).toInt();
        else
            source = a;
    }
    QTemporaryDir dir;
    const QString path = bench::copyDictionary(source, dir);
    db::Database db;
    db.setPath(path);
    db.open();

    QStringList chars;
    {
        db::Statement st = db.prepare(QStringLiteral(
            "select distinct Word from tWord where grade = 4 and namereading = 1 order by Word limit 60"));
        while (st.step())
            chars << st.value(0).toString();
    }
    QStringList names;
    for (int i = 0; names.size() < count; ++i) {
        const QString surname = i % 2 ? QStringLiteral("欧阳") : QStringLiteral("张");
        names << surname + chars.at(i % chars.size()) + chars.at((i / chars.size() + i * 7) % chars.size());
    }

    QElapsedTimer t;
    t.start();
    const app::NameCheck one = app::checkName(db, names.first(), {});
    bench::print("one name, on its own (ms)", t.nsecsElapsed() / 1e6, "ms");
    if (!one.isName())
        qFatal("%s", qPrintable(one.error));

    t.restart();
    app::NameChecker checker(db);
    int lines = 0;
    for (const QString& n : names)
        lines += checker.check(n, {}).poemLineCount;
    const double all = t.nsecsElapsed() / 1e6;
    bench::print("many names with one checker, in all (ms)", all, "ms");
    bench::print("many names with one checker, per name (ms)", all / names.size(), "ms");
    bench::print("poem lines found, in all", lines, "");
    bench::print("resident memory (MB)", bench::rssMb(), "MB");
    return 0;
}

// A poetry run on the built data file, from the start of the run until the
// names are in, scored, and the first screen of the sorted list is read:
// for every book, for the four preset books, and for one-character names.
//
//   bench_poetry [--rounds=N] [DATA-FILE]
//
// DATA-FILE is the data file to use (the build's own by default); it is
// copied, never changed. Each case runs several times and its fastest time
// counts: the machine may be busy with other work.
#include "bench/benchmain.h"
#include "bench/common.h"
#include "db/query.h"
#include "generate/filterclause.h"
#include "generate/poetry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/resource.h>

using bench::cpuSeconds;

namespace {

struct View : generate::PoetryView {
    QElapsedTimer clock;
    qint64 first = 0;               // the statements start
    qint64 last = 0, longest = 0;   // the longest statement: how late a stop is handled at most
    void showCharacter(const QString&) override {}
    void showProgress(int done, int, qint64) override
    {
        if (done == 0)
            first = last = clock.nsecsElapsed();
    }
    void reportRowError(const QString& text) override { qFatal("%s", qPrintable(text)); }
    void processEvents() override
    {
        const qint64 now = clock.nsecsElapsed();
        longest = qMax(longest, now - last);
        last = now;
    }
    void keepPainting() override {}
    bool stopRequested() override { return false; }
};

struct Timing {
    double before = 0, inStatements = 0, after = 0, run = 1e9, list = 0, total = 1e9, longest = 0, cpu = 0;
    qint64 names = 0;
    int statements = 0;
};

Timing once(const QString& path, const QStringList& books, int characters)
{
    db::Database d;
    d.setPath(path);
    d.open();
    View view;
    generate::PoetryRun run(d, view);
    generate::Exclusions boxes{};
    boxes[0] = true;   // "去凶", ticked at start
    // Each case starts from an empty list: emptying the list of the case
    // before would be counted otherwise (it costs what it costs any run).
    d.exec(QStringLiteral("delete from tName"));
    Timing t;
    const double cpu = cpuSeconds();
    view.clock.start();
    // With a surname, as the window runs it: every name is scored.
    generate::PoetryRequest request;
    request.books = books;
    request.characters = characters;
    request.filter = generate::filterClause(boxes);
    request.surname = QStringLiteral("张");
    request.surnamePy = QStringLiteral("zhāng");
    const generate::PoetryOutcome out = run.run(request);
    t.run = view.clock.nsecsElapsed() / 1e9;
    t.before = view.first / 1e9;
    t.inStatements = (view.last - view.first) / 1e9;
    t.after = t.run - view.last / 1e9;
    // The window then opens the list sorted and shows its first rows.
    db::Query list(d);
    list.setSql(QStringLiteral("select * from tName order by Name,py"));
    list.open();
    for (int row = 0; row < 30 && !list.eof(); ++row) {
        list.text(QStringLiteral("Name"));
        list.text(QStringLiteral("chuchu"));
        list.next();
    }
    t.total = view.clock.nsecsElapsed() / 1e9;
    t.cpu = cpuSeconds() - cpu;
    t.list = t.total - t.run;
    t.longest = view.longest / 1e9;
    t.names = out.names;
    t.statements = out.statements;
    list.close();
    return t;
}

void report(const char* what, const Timing& t)
{
    const QByteArray head(what);
    bench::print((head + ": names").constData(), double(t.names), "");
    bench::print((head + ": statements").constData(), t.statements, "");
    bench::print((head + ": before the statements (the run's own tables)").constData(), t.before, "s");
    bench::print((head + ": the statements").constData(), t.inStatements, "s");
    bench::print((head + ": the commit").constData(), t.after, "s");
    bench::print((head + ": the run").constData(), t.run, "s");
    bench::print((head + ": sorted list opened, first rows read").constData(), t.list, "s");
    bench::print((head + ": confirmation to first sorted screen").constData(), t.total, "s");
    bench::print((head + ": longest statement (stop handled within)").constData(), t.longest, "s");
    bench::print((head + ": processor time, confirmation to first screen").constData(), t.cpu, "s");
}

} // namespace

JIAMING_BENCH_MAIN(bench_poetry)
{
    QCoreApplication app(argc, argv);
    int rounds = 3;
    QString source = QStringLiteral(JIAMING_DICTIONARY);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--rounds=")))
            rounds = qMax(1, a.mid(9).toInt());
        else
            source = a;
    }
    QTemporaryDir dir;
    const QString path = bench::copyDictionary(source, dir);

    QStringList all, preset;
    {
        db::Database d;
        d.setPath(path);
        for (const generate::PoetryBook& b : generate::poetryBooks(d)) {
            all << b.code;
            if (b.preset)
                preset << b.code;
            bench::print(qPrintable(QStringLiteral("lines of %1").arg(b.name)), b.lines, "");
        }
    }
    if (all.isEmpty())
        qFatal("%s holds no poems", qPrintable(source));

    struct Case {
        const char* name;
        QStringList books;
        int characters;
        Timing best;
    };
    QList<Case> cases{{"every book, two characters", all, 2, {}},
                      {"the four preset books, two characters", preset, 2, {}},
                      {"every book, one character", all, 1, {}}};
    for (int r = 0; r < rounds; ++r) {
        for (Case& c : cases) {
            const Timing t = once(path, c.books, c.characters);
            if (t.total < c.best.total)
                c.best = t;
        }
    }
    for (const Case& c : cases)
        report(c.name, c.best);
    bench::print("data file size", QFileInfo(source).size() / 1048576.0, "MB");
    return 0;
}

// The score in a default run: the run's row statements (first character of
// tone 2, second of tone 1, only "去凶" ticked, the list's index kept up to
// date, one transaction) with and without the score, against what SQLite
// alone needs for the same rows without it (one INSERT ... SELECT, then the
// index); then what "按评分排序" costs on the scored names.
//
//   bench_score [--rounds=N] [--surname=张] [DATA-FILE]
//
// DATA-FILE is the dictionary (the build's own by default); it is copied,
// never changed. The score is the run's own (generate::RunScorer: the
// surname's readings and naming strokes, the tables of the 五格).
#include "bench/benchmain.h"
#include "bench/common.h"
#include "db/database.h"
#include "db/query.h"
#include "generate/filterclause.h"
#include "generate/generator.h"
#include "generate/scoresql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <sys/resource.h>

using bench::cpuSeconds;
using bench::timed;

namespace {

QString copyTo(const QString& source, const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    if (!QFile::copy(source, path))
        qFatal("cannot copy %s", qPrintable(source));
    return path;
}

double seconds(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

// Wall and processor time: on a busy machine the second tells more.
struct Took {
    double wall = 1e9, cpu = 1e9;
    void keepBest(const Took& o)
    {
        wall = qMin(wall, o.wall);
        cpu = qMin(cpu, o.cpu);
    }
};

// One row of the selection of first characters.
struct First {
    QVariantList values;   // the nine texts the run binds
    analysis::CharInfo info;
};

QList<First> firstCharacters(db::Database& d, const QString& filter)
{
    QList<First> out;
    db::Statement st = d.prepare(generate::firstCharacterSelection(generate::RunKind::TwoCharacters, filter));
    st.bindAll({2});
    QStringList names;
    for (int c = 0; c < st.columnCount(); ++c)
        names << st.columnName(c).toLower();
    const auto col = [&](const char* n) { return int(names.indexOf(QString::fromLatin1(n))); };
    while (st.step()) {
        First f;
        for (const char* n : {"word", "py", "yd", "py1", "wuxing", "strokes", "fnorln", "sex", "xiong"})
            f.values << db::displayText(st.value(col(n)));
        f.info.word = st.value(col("word")).toString();
        f.info.plain = st.value(col("py1")).toString();
        f.info.tone = int(st.int64(col("yd")));
        f.info.level = int(st.int64(col("level")));
        f.info.frequency = int(st.int64(col("freq")));
        f.info.unlucky = st.value(col("xiong")).toString() == QLatin1String("1");
        f.info.sex = st.value(col("sex")).toString();
        f.info.nameChar = st.int64(col("namechar")) != 0;
        f.info.grade = int(st.int64(col("grade")));
        f.info.nameReading = st.int64(col("namereading")) != 0;
        f.info.element = st.value(col("wuxing")).toString();
        f.info.lastOnly = st.int64(col("lastonly")) == analysis::placeLast;
        f.info.firstOnly = st.int64(col("lastonly")) == analysis::placeFirst;
        out << f;
    }
    return out;
}

// The run's statements: one per first character, in one transaction, with
// the index of the sorted list kept up to date.
Took runStatements(const QString& path, bool scored, const QString& surname, qint64* names)
{
    db::Database d;
    d.setPath(path);
    d.open();
    const QString surnamePy =
        d.scalar(QStringLiteral("select PY from tWord where Word = ? order by ID limit 1"), {surname}).toString();
    const QString filter = generate::filterClause({true, false, false, false, false, false, false, false, false});
    QElapsedTimer t;
    const double cpu = cpuSeconds();
    t.start();
    d.exec(QStringLiteral("begin"));
    d.exec(QStringLiteral("delete from tName"));
    generate::RunScorer scorer(d, surname, surnamePy, analysis::Sex::None, true);
    const QList<First> firsts = firstCharacters(d, filter);
    db::Statement plain = d.prepare(generate::rowStatement(generate::RunKind::TwoCharacters, filter));
    QString prepared;
    std::optional<db::Statement> withScore;
    for (const First& f : firsts) {
        QVariantList values = f.values;
        values << 1;
        if (!scored) {
            plain.bindAll(values);
            plain.run();
            continue;
        }
        const generate::StatementScore s = scorer.statementFor(f.info, generate::RunKind::TwoCharacters, 1);
        const QString sql = generate::scoredRowStatement(generate::RunKind::TwoCharacters, filter, s);
        if (!withScore || sql != prepared) {
            prepared = sql;
            withScore.emplace(d.prepare(sql));
        }
        withScore->bindAll(values + s.values);
        withScore->run();
    }
    withScore.reset();
    d.exec(QStringLiteral("commit"));
    const Took took{seconds(t), cpuSeconds() - cpu};
    *names = d.scalar(QStringLiteral("select count(*) from tName")).toLongLong();
    return took;
}

Took sqliteAlone(const QString& path)
{
    db::Database d;
    d.setPath(path);
    d.open();
    QElapsedTimer t;
    const double cpu = cpuSeconds();
    t.start();
    d.exec(QStringLiteral("drop index if exists tName_Name_py"));
    d.exec(bench::sqliteAloneStatement(false));
    d.exec(QStringLiteral("create index tName_Name_py on tName(Name, py)"));
    return {seconds(t), cpuSeconds() - cpu};
}

// "按评分排序" (best first, then by name and pinyin) on the scored names:
// the cursor walking the list's index (Name, py, score) and sorting by the
// score alone, the same with a search text kept, and the engine's sorter.
void sortByScore(const QString& path)
{
    db::Database d;
    d.setPath(path);
    d.open();
    const auto open = [&](const QString& sql, const QVariantList& params) {
        db::Query q(d);
        q.setSql(sql, params);
        q.open();
        return q.integer(QStringLiteral("score"));
    };
    qint64 own = 0, engine = 0;
    timed("sort: the cursor, walking the index and counting", [&] {
        own = open(QStringLiteral("select * from tName   order by score desc, Name, py "), {});
    });
    timed("sort: the cursor, the same with a search text (ming)", [&] {
        open(QStringLiteral("select * from tName where  Name Like '%' || ?1 || '%' or  py Like '%' || ?1 || '%' "
                            "or  wuxing Like '%' || ?1 || '%'  or  py1 Like '%' || ?1 || '%'  order by score desc, Name, py "),
             {QStringLiteral("ming")});
    });
    timed("sort: the engine's sorter, three columns", [&] {
        engine = open(QStringLiteral("select * from tName order by -score, Name, py"), {});
    });
    if (own != engine)
        qFatal("the orders disagree on the best score: %lld and %lld", own, engine);
}

} // namespace

JIAMING_BENCH_MAIN(bench_score)
{
    QCoreApplication app(argc, argv);
    int rounds = 3;
    QString surname = QStringLiteral("张");
    QString source = QStringLiteral(JIAMING_DICTIONARY);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--rounds=")))
            rounds = qMax(1, a.mid(9).toInt());
        else if (a.startsWith(QLatin1String("--surname=")))
            surname = a.mid(10);
        else
            source = a;
    }

    QTemporaryDir dir;
    {
        db::Database d;
        d.setPath(copyTo(source, dir, QStringLiteral("data.mdb")));
        d.open();
        if (analysis::lookUpMainReadings(d, surname).isEmpty())
            qFatal("the surname %s is not in the dictionary", qPrintable(surname));
        bench::print("words of bad meaning", double(analysis::BadSounds::load(d).size()), "");
    }

    // The machine may be busy with other work: the three sides take turns,
    // and each one's fastest time counts.
    Took alone, without, with;
    qint64 namesWithout = 0, namesWith = 0;
    for (int i = 0; i < rounds; ++i) {
        alone.keepBest(sqliteAlone(copyTo(source, dir, QStringLiteral("alone.mdb"))));
        without.keepBest(runStatements(copyTo(source, dir, QStringLiteral("plain.mdb")), false, surname, &namesWithout));
        with.keepBest(runStatements(copyTo(source, dir, QStringLiteral("scored.mdb")), true, surname, &namesWith));
    }
    bench::print("names", double(namesWith), "");
    const auto line = [](const char* what, const Took& t) {
        std::printf("%-58s %8.3f s  (cpu %.3f s)\n", what, t.wall, t.cpu);
    };
    line("SQLite alone: INSERT ... SELECT and CREATE INDEX", alone);
    line("run's statements without the score", without);
    line("run's statements with the score", with);
    std::printf("%-58s %8.3f    (cpu %.3f)\n", "ratio with / without the score", with.wall / without.wall, with.cpu / without.cpu);
    std::printf("%-58s %8.3f    (cpu %.3f)\n", "ratio with the score / SQLite alone", with.wall / alone.wall, with.cpu / alone.cpu);
    std::printf("%-58s %8.3f    (cpu %.3f)\n", "ratio without the score / SQLite alone", without.wall / alone.wall,
                without.cpu / alone.cpu);
    std::fflush(stdout);
    if (namesWith != namesWithout)
        qFatal("the runs made different numbers of names: %lld and %lld", namesWith, namesWithout);

    {
        db::Database d;
        d.setPath(dir.filePath(QStringLiteral("scored.mdb")));
        d.open();
        bench::print("score: lowest", d.scalar(QStringLiteral("select min(score) from tName")).toDouble(), "");
        bench::print("score: highest", d.scalar(QStringLiteral("select max(score) from tName")).toDouble(), "");
        bench::print("score: names held at 10 by a bad-sounding reading (or lower)",
                     d.scalar(QStringLiteral("select count(*) from tName where score <= 10")).toDouble(), "");
        bench::print("score: names of the highest score",
                     d.scalar(QStringLiteral("select count(*) from tName where score = (select max(score) from tName)")).toDouble(), "");
    }
    sortByScore(dir.filePath(QStringLiteral("scored.mdb")));
    return 0;
}

// The score in a default run: the run's row statements (first character of
// tone 2, second of tone 1, only "去凶" ticked, the list's index kept up to
// date, one transaction) with and without the score, against what SQLite
// alone needs for the same rows without it (one INSERT ... SELECT, then the
// index); then what "按评分排序" costs on the scored names.
//
//   bench_score [--rounds=N] [--surname=张] [DATA-FILE]
//
// DATA-FILE is the dictionary (the build's own by default); it is copied,
// never changed. The 五格 classes are made up here: they come in as bound
// values, so what they are changes nothing in the time.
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
#include <array>
#include <optional>
#include <sys/resource.h>

namespace {

QString copyOf(const QString& source, const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    if (!QFile::copy(source, path))
        qFatal("cannot copy %s", qPrintable(source));
    return path;
}

double seconds(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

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
        out << f;
    }
    return out;
}

analysis::WugeClasses madeUpClasses(int first, int second)
{
    using L = analysis::Luck;
    static const L cycle[] = {L::DaJi, L::Ji, L::BanJi, L::Xiong, L::Ji};
    return {cycle[first % 5], cycle[second % 5], cycle[(first + second) % 5], cycle[(first * 7 + second) % 5],
            cycle[(first + 2 * second) % 5]};
}

// The run's statements: one per first character, in one transaction, with
// the index of the sorted list kept up to date.
Took runStatements(const QString& path, bool scored, const generate::ScoreRun& run, qint64* names)
{
    db::Database d;
    d.setPath(path);
    d.open();
    const QString filter = generate::filterClause({true, false, false, false, false, false, false, false, false});
    QElapsedTimer t;
    const double cpu = cpuSeconds();
    t.start();
    d.exec(QStringLiteral("begin"));
    d.exec(QStringLiteral("delete from tName"));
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
        const int firstStrokes = f.values.at(5).toInt();
        const generate::StatementScore s = generate::statementScore(
            run, f.info, [&](int strokes) { return madeUpClasses(firstStrokes, strokes); },
            generate::RunKind::TwoCharacters, 1);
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
    d.exec(QStringLiteral("insert into tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong) select "
                          "a.Word||b.Word, a.PY||b.PY, cast(a.YD as text)||cast(b.YD as text), a.PY1||b.PY1, "
                          "a.wuxing||b.wuxing, a.strokes+b.strokes, a.fnORln||b.fnORln, a.sex||b.sex, a.xiong+b.xiong "
                          "from tWord a, tWord b where a.yd=2 and a.xiong='0' and b.yd=1 and b.xiong='0'"));
    d.exec(QStringLiteral("create index tName_Name_py on tName(Name, py)"));
    return {seconds(t), cpuSeconds() - cpu};
}

// Wall and processor time of one action: on a busy machine the second
// tells more.
template <class F>
void timed(const char* what, F&& action)
{
    QElapsedTimer t;
    const double cpu = cpuSeconds();
    t.start();
    action();
    std::printf("%-58s %8.3f s  (cpu %.3f s)\n", what, seconds(t), cpuSeconds() - cpu);
    std::fflush(stdout);
}

// Row ids in the order of `sql` (rowid, score in the order of name and
// pinyin), then stably by score, best first: scores run from 0 to 100, so
// one counting pass does it.
std::vector<qint64> countingSortByScore(db::Database& d, const QString& sql)
{
    db::Statement st = d.prepare(sql);
    std::vector<qint64> ids;
    std::vector<unsigned char> buckets;
    while (st.step()) {
        ids.push_back(st.int64(0));
        buckets.push_back((unsigned char)(100 - std::clamp<qint64>(st.int64(1), 0, 100)));
    }
    std::array<size_t, 102> start{};
    for (const unsigned char b : buckets)
        ++start[size_t(b) + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<qint64> sorted(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        sorted[start[buckets[i]]++] = ids[i];
    return sorted;
}

// "按评分排序" (best first, then by name and pinyin) on the scored names,
// in the ways the list could get that order.
void sortByScore(const QString& path)
{
    const QString order = QStringLiteral("select * from tName order by score desc, Name, py");
    db::Database d;
    d.setPath(path);
    d.open();
    qint64 first = 0;
    timed("sort: the cursor, the engine sorting three columns", [&] {
        db::Query q(d);
        q.setSql(order);
        q.open();
        first = q.integer(QStringLiteral("score"));
    });
    timed("sort: walk of the list's index, score from the table", [&] {
        countingSortByScore(d, QStringLiteral("select rowid, score from tName order by Name, py"));
    });
    timed("sort: index (Name, py, score) made", [&] {
        d.exec(QStringLiteral("create index tName_Name_py_score on tName(Name, py, score)"));
    });
    std::vector<qint64> ids;
    timed("sort: walk of (Name, py, score), counting sort", [&] {
        ids = countingSortByScore(d, QStringLiteral("select rowid, score from tName order by Name, py"));
    });
    const qint64 top = d.scalar(QStringLiteral("select score from tName where rowid = ?"), {ids.front()}).toLongLong();
    if (top != first)
        qFatal("the orders disagree on the best score: %lld and %lld", top, first);
    d.exec(QStringLiteral("drop index tName_Name_py_score"));
    timed("sort: index (score desc, Name, py) made", [&] {
        d.exec(QStringLiteral("create index tName_score on tName(score desc, Name, py)"));
    });
    timed("sort: the cursor on that index", [&] {
        db::Query q(d);
        q.setSql(order);
        q.open();
        q.value(QStringLiteral("Name"));
    });
    d.exec(QStringLiteral("drop index tName_score"));
}

} // namespace

int main(int argc, char* argv[])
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
    const QString work = copyOf(source, dir, QStringLiteral("data.mdb"));
    analysis::BadSounds bad;
    generate::ScoreRun run;
    {
        db::Database d;
        d.setPath(work);
        d.open();
        bad = analysis::BadSounds::load(d);
        const QString py = d.scalar(QStringLiteral("select PY from tWord where Word = ? order by ID limit 1"), {surname}).toString();
        run.surname << analysis::lookUpChar(d, surname, py);
        if (run.surname.first().word.isEmpty())
            qFatal("the surname %s is not in the dictionary", qPrintable(surname));
    }
    run.badSounds = &bad;
    run.unluckyLeftOut = true;   // "去凶" is ticked
    bench::print("words of bad meaning", double(bad.size()), "");

    // The machine may be busy with other work: the three sides take turns,
    // and each one's fastest time counts.
    Took alone, without, with;
    qint64 namesWithout = 0, namesWith = 0;
    for (int i = 0; i < rounds; ++i) {
        alone.keepBest(sqliteAlone(copyOf(source, dir, QStringLiteral("alone.mdb"))));
        without.keepBest(runStatements(copyOf(source, dir, QStringLiteral("plain.mdb")), false, run, &namesWithout));
        with.keepBest(runStatements(copyOf(source, dir, QStringLiteral("scored.mdb")), true, run, &namesWith));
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

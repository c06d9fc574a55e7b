// Reads the best names of a run as a parent would: runs the default run
// (tones 2 and 1), every combination, or names from the poems, headless on
// a copy of the built data file, sorts by score and prints the first N with
// their score parts. With --check it also places the real given names of
// bench/popular-names.txt in the runs of their tones (the percentile of
// each in its run) and the names a parent rejects, and counts the names
// among the best 1,000 read with a reading names do not use.
//
//   judge_names [--surname=张] [--boxes=start|boys|girls] [--run=default|any|poetry]
//               [--top=100] [--tones=21] [--check] [DATA-FILE]
#include "analysis/score.h"
#include "bench/benchmain.h"
#include "bench/common.h"
#include "db/database.h"
#include "db/query.h"
#include "generate/filterclause.h"
#include "generate/generator.h"
#include "generate/poetry.h"
#include "generate/scoresql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// A run view that shows nothing, never asks to stop and prints only row errors; runTones sets
// `tone` before the run, and the generator reads it back through secondTone().
struct QuietView : generate::RunView {
    QString tone = QStringLiteral("1");
    void showCharacter(const QString&) override {}
    void showProgress(int, int, qint64) override {}
    void reportRowError(const QString& text) override { std::fprintf(stderr, "row error: %s\n", qPrintable(text)); }
    void processEvents() override {}
    void keepPainting() override {}
    bool stopRequested() override { return false; }
    QString secondTone() override { return tone; }
};

// "boys" sets noGirls and "girls" sets noBoys; "start", or any other word, leaves both false. The
// clause always sets the first filter flag and takes the third and fourth from these two.
struct Boxes {
    bool noBoys = false, noGirls = false;
    analysis::Sex sex() const { return generate::sexOfExclusions(noBoys, noGirls); }
    QString clause() const { return generate::filterClause({true, false, noBoys, noGirls, false, false, false, false, false}); }
};

QString surnamePy(db::Database& d, const QString& surname)
{
    // Joins, per code point, the PY of the lowest-ID tWord row for that character, with no
    // separator, so a two-character surname gets both readings in a row. A character with no row
    // adds an empty string.
    QString py;
    for (const char32_t c : surname.toUcs4())
        py += d.scalar(QStringLiteral("select PY from tWord where Word = ? order by ID limit 1"), {QString::fromUcs4(&c, 1)})
                  .toString();
    return py;
}

// What both kinds of run take from the boxes and the surname.
void setBasis(generate::RunBasis& r, db::Database& d, const QString& surname, const Boxes& boxes)
{
    r.filter = boxes.clause();
    r.surname = surname;
    r.surnamePy = surnamePy(d, surname);
    r.sex = boxes.sex();
    // Both kinds of run leave the unlucky characters out, whatever the boxes say.
    r.unluckyLeftOut = true;
}

void runTones(db::Database& d, const QString& surname, const Boxes& boxes, generate::RunKind kind, int first, int second)
{
    db::Query q(d);
    QuietView view;
    // The second tone reaches the generator only through the view; the first travels in the
    // request.
    view.tone = QString::number(second);
    generate::Generator g(d, q, view);
    generate::RunRequest r;
    r.kind = kind;
    r.firstTone = first;
    setBasis(r, d, surname, boxes);
    g.run(r);
}

void runPoetry(db::Database& d, const QString& surname, const Boxes& boxes)
{
    QuietView view;
    generate::PoetryRun run(d, view);
    generate::PoetryRequest r;
    // Only the books marked preset are read.
    for (const generate::PoetryBook& b : generate::poetryBooks(d)) {
        if (b.preset)
            r.books << b.code;
    }
    setBasis(r, d, surname, boxes);
    run.run(r);
}

QString partsOf(generate::RunScorer& scorer, db::Database& d, const QString& name, const QString& py)
{
    // The score is worked out again from the name and its reading, so the parts match this scorer,
    // not a stored value. A part is shown only if its max is above zero, as the first two
    // characters of its title followed by the points: a title "ABCD" with 8 points gives "AB8".
    const analysis::Score s = scorer.score(analysis::lookUpName(d, name, py));
    QStringList out;
    for (const analysis::ScorePart& p : s.parts) {
        if (p.max > 0)
            out << QStringLiteral("%1%2").arg(p.title.left(2)).arg(p.points);
    }
    if (s.held)
        out << QStringLiteral("held:") + s.held->kind;
    if (!s.soundsLike.isEmpty())
        out << QStringLiteral("谐音");
    return out.join(QLatin1Char(' '));
}

} // namespace

JIAMING_BENCH_MAIN(judge_names)
{
    QCoreApplication app(argc, argv);
    QString surname = QStringLiteral("张"), boxesName = QStringLiteral("start"), runName = QStringLiteral("default");
    int top = 100, firstTone = 2, secondTone = 1;
    bool check = false;
    QString source = QStringLiteral(JIAMING_DICTIONARY);
    // Each mid() offset equals its prefix's length. An argument matching no option, or "--tones="
    // without exactly two characters after it, is taken as the data file, and the last one wins.
    // "--top=x" gives 0, so the list prints no rows.
    for (const QString& a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--surname=")))
            surname = a.mid(10);
        else if (a.startsWith(QLatin1String("--boxes=")))
            boxesName = a.mid(8);
        else if (a.startsWith(QLatin1String("--run=")))
            runName = a.mid(6);
        else if (a.startsWith(QLatin1String("--top=")))
            top = a.mid(6).toInt();
        else if (a.startsWith(QLatin1String("--tones=")) && a.size() == 10) {
            firstTone = a.mid(8, 1).toInt();
            secondTone = a.mid(9, 1).toInt();
        } else if (a == QLatin1String("--check"))
            check = true;
        else
            source = a;
    }
    Boxes boxes;
    boxes.noGirls = boxesName == QLatin1String("boys");
    boxes.noBoys = boxesName == QLatin1String("girls");

    QTemporaryDir dir;
    // The run writes into a copy in the temporary folder, so the data file given is left as it
    // was.
    const QString path = bench::copyDictionary(source, dir);
    db::Database d;
    d.setPath(path);
    d.open();
    QTextStream out(stdout);

    // Any run name other than "poetry" or "any" gives the two-character run of the given tones.
    if (runName == QLatin1String("poetry"))
        runPoetry(d, surname, boxes);
    else
        runTones(d, surname, boxes,
                 runName == QLatin1String("any") ? generate::RunKind::AnyCombination : generate::RunKind::TwoCharacters,
                 firstTone, secondTone);
    const qint64 total = d.scalar(QStringLiteral("select count(*) from tName")).toLongLong();
    out << "run " << runName << ", " << surname << ", boxes " << boxesName << ": " << total << " names\n";
    generate::RunScorer scorer(d, surname, surnamePy(d, surname), boxes.sex(), true);
    {
        // The same order as "按评分排序": best score first, ties by name and then pinyin.
        db::Statement st = d.prepare(QStringLiteral("select Name, PY, score, chuchu, PoemCount from tName "
                                                    "order by score desc, Name, py limit ?"));
        st.bindAll({top});
        int n = 0;
        while (st.step()) {
            const QString name = st.value(0).toString(), py = st.value(1).toString();
            // The rank is padded to width 3 and the reading left-aligned in 16 columns; chuchu is
            // appended only when it is not null.
            out << QStringLiteral("%1 %2%3 %4 %5  [%6]%7\n")
                       .arg(++n, 3)
                       .arg(surname, name)
                       .arg(py, -16)
                       .arg(st.int64(2))
                       .arg(partsOf(scorer, d, name, py))
                       .arg(st.value(3).isNull() ? QString() : QStringLiteral("  ") + st.value(3).toString());
        }
    }
    {
        // Counts names among the best 1,000 that contain some character whose reading marked
        // namereading = 0 appears in the name's pinyin, when no namereading = 1 reading of that
        // character appears there too. It matches substrings anywhere in Name and PY, not
        // character by character, hence approximate.
        const qint64 misread = d.scalar(QStringLiteral(
            "select count(*) from (select Name, PY from tName order by score desc, Name, py limit 1000) n "
            "where exists (select 1 from tWord w where w.namereading = 0 and instr(n.Name, w.Word) > 0 "
            "and instr(n.PY, w.PY) > 0 and not exists (select 1 from tWord v where v.Word = w.Word and v.namereading = 1 "
            "and instr(n.PY, v.PY) > 0))")).toLongLong();
        out << "best 1000 with a reading names do not use (approximate): " << misread << "\n";
    }
    out.flush();
    if (!check)
        return 0;

    // The popular names and the rejected ones, each in the run of its tones.
    QFile list(QStringLiteral(JIAMING_SOURCE_DIR "/bench/popular-names.txt"));
    if (!list.open(QIODevice::ReadOnly))
        qFatal("cannot read the list of names");
    QMap<QString, QStringList> byTones;   // "21" -> names, "!" marks a rejected one
    for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        // Text after '#' is dropped and entries are split on spaces. A name that does not look up
        // as exactly two characters is skipped. The '!' stays on the stored entry and is read
        // again below.
        const QString l = line.section(QLatin1Char('#'), 0, 0).trimmed();
        for (const QString& entry : l.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool rejected = entry.startsWith(QLatin1Char('!'));
            const QString name = rejected ? entry.mid(1) : entry;
            const QList<analysis::CharInfo> chars = analysis::lookUpNameReadings(d, name);
            if (chars.size() != 2)
                continue;
            byTones[QStringLiteral("%1%2").arg(chars.at(0).tone).arg(chars.at(1).tone)] << entry;
        }
    }
    QList<double> popular;
    for (auto it = byTones.cbegin(); it != byTones.cend(); ++it) {
        // QMap walks its keys in order, so the runs go "11", "12", and so on. Every run here uses
        // the default boxes, whatever --boxes said.
        runTones(d, surname, Boxes{}, generate::RunKind::TwoCharacters, it.key().at(0).digitValue(), it.key().at(1).digitValue());
        const double all = d.scalar(QStringLiteral("select count(*) from tName")).toDouble();
        // The median is the score at offset all/2 in ascending order: with 1,001 names, offset
        // 500, the 501st lowest.
        out << QStringLiteral("run of tones %1: %2 names, median score %3\n")
                   .arg(it.key())
                   .arg(qint64(all))
                   .arg(d.scalar(QStringLiteral("select score from tName order by score limit 1 offset ?"), {qint64(all) / 2})
                            .toInt());
        for (const QString& entry : it.value()) {
            const bool rejected = entry.startsWith(QLatin1Char('!'));
            const QString name = rejected ? entry.mid(1) : entry;
            // max() takes the best of the rows for that name, as one name can appear with more
            // than one reading; null means the run did not make it.
            const QVariant score = d.scalar(QStringLiteral("select max(score) from tName where Name = ?"), {name});
            if (score.isNull()) {
                out << "  " << name << ": not in the run\n";
                continue;
            }
            const double below = d.scalar(QStringLiteral("select count(*) from tName where score < ?"), {score}).toDouble();
            // Only scores strictly below count, so ties raise no one: 250 of 1,000 names below
            // gives 25.00.
            const double pct = 100.0 * below / all;
            if (!rejected)
                popular << pct;
            out << QStringLiteral("  %1%2 %3 score %4, above %5 % of its run\n")
                       .arg(rejected ? QStringLiteral("rejected ") : QString(), surname, name)
                       .arg(score.toInt())
                       .arg(pct, 0, 'f', 2);
        }
        out.flush();
    }
    // After sorting, index size/2 is the middle for an odd count and the upper of the two middle
    // values for an even one: of four, the third.
    std::sort(popular.begin(), popular.end());
    if (!popular.isEmpty())
        out << "popular names: " << popular.size() << ", median percentile " << popular.at(popular.size() / 2)
            << ", lowest " << popular.first() << "\n";
    return 0;
}

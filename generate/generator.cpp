#include "generator.h"

#include "db/query.h"
#include "db/schema.h"
#include "scoresql.h"

using db::names::nameListIndex;
using db::names::tName;
using db::names::tWord;

namespace generate {

std::optional<int> parseTone(const QString& text)
{
    bool ok = false;
    const int tone = text.trimmed().toInt(&ok);
    if (!ok || tone < 0 || tone > 4)
        return std::nullopt;
    return tone;
}

QString invalidToneMessage(const QString& which, const QString& text)
{
    return QStringLiteral("%1“%2”不是有效的音调，请输入 0 到 4 之间的整数（0 为轻声）。").arg(which, text);
}

QString firstCharacterSelection(RunKind kind, const QString& filter)
{
    if (kind == RunKind::AnyCombination)
        return QStringLiteral("select * from %1 where 1=1 ").arg(tWord) + filter + QStringLiteral("  order by word,py");
    return QStringLiteral("select * from %1 where yd=? ").arg(tWord) + filter + QStringLiteral(" order by py,word");
}

QString fixedFirstSelection()
{
    return QStringLiteral("select * from %1 where Word=? order by py,word").arg(tWord);
}

QString rowStatement(RunKind kind, const QString& filter)
{
    const QString insert = QStringLiteral("insert into %1(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong) ").arg(tName);
    if (kind == RunKind::OneCharacter)
        return insert + QStringLiteral("values(?,?,?,?,?,?,?,?,?)");
    // Texts join, stroke counts and unlucky marks add up. The order of the
    // second characters changes nothing in the names stored, and sorting
    // them for every first character costs more than it could save: the
    // dictionary's rows come in the order of their characters anyway.
    QString s = insert
        + QStringLiteral("select ?||Word,(?||PY),(?||cast(YD as text)),(?||PY1),(?||wuxing) ,(?+strokes) ,"
                         "(?||fnORln) ,(?||sex) ,(?+xiong) ");
    if (kind == RunKind::TwoCharacters)
        s += QStringLiteral("from %1 where yd=? ").arg(tWord) + filter;
    else
        s += QStringLiteral("from %1 where   1=1 ").arg(tWord) + filter;
    return s;
}

analysis::Sex sexOfExclusions(bool noBoysCharacters, bool noGirlsCharacters)
{
    if (noBoysCharacters == noGirlsCharacters)
        return analysis::Sex::None;
    return noBoysCharacters ? analysis::Sex::Girl : analysis::Sex::Boy;
}

// How many names the run will make, with the second tone as it is now.
qint64 Generator::expectedNames(const RunRequest& request, int firstCharacters)
{
    if (request.fixed.isSecond())
        return qint64(firstCharacters)
            * db_.scalar(QStringLiteral("select count(*) from %1 where Word=?").arg(tWord), {request.fixed.character})
                  .toLongLong();
    if (request.kind == RunKind::OneCharacter)
        return firstCharacters;
    if (request.kind == RunKind::AnyCombination)
        return qint64(firstCharacters) * firstCharacters;
    const std::optional<int> tone = parseTone(view_.secondTone());
    if (!tone)
        return 0;
    return qint64(firstCharacters)
        * db_.scalar(QStringLiteral("select count(*) from %1 where yd=? ").arg(tWord) + request.filter, {*tone})
              .toLongLong();
}

Generator::Generator(db::Database& db, db::Query& firstCharacters, RunView& view)
    : db_(db), first_(firstCharacters), view_(view)
{
}

void Generator::commitNow()
{
    // Flushing millions of names to disk takes a while.
    if (db_.inTransaction())
        db_.execAside(QStringLiteral("commit"), [this] { view_.keepPainting(); });
}

RunPageCache::RunPageCache(db::Database& db) : db_(db)
{
    before_ = db_.scalar(QStringLiteral("pragma cache_size")).toLongLong();
    db_.exec(QStringLiteral("pragma cache_size = %1").arg(-qint64(runPageCacheKiB)));
}

RunPageCache::~RunPageCache()
{
    try {
        db_.exec(QStringLiteral("pragma cache_size = %1").arg(before_));
    } catch (const std::exception&) {
        // A connection that fails here has reported its fault already; the
        // cache size is the least of it.
    }
}

RunOutcome Generator::run(const RunRequest& given)
{
    // A fixed character makes two-character names: the request's kind
    // then says how the free place is chosen.
    RunRequest request = given;
    if (request.fixed.isSet() && request.kind == RunKind::OneCharacter)
        request.kind = RunKind::TwoCharacters;
    const FixedCharacter& fixed = request.fixed;
    const RunPageCache cache(db_);
    RunOutcome out;
    const std::function<void()> keepPainting = [this] { view_.keepPainting(); };

    // Emptying a list of millions of names takes a while.
    db_.execAside(QStringLiteral("delete from ") + tName, keepPainting);

    first_.close();
    if (fixed.isFirst())
        first_.setSql(fixedFirstSelection(), {fixed.character});
    else
        first_.setSql(firstCharacterSelection(request.kind, request.filter),
                      request.kind == RunKind::AnyCombination ? QVariantList{} : QVariantList{request.firstTone});
    first_.open();
    out.firstCharacters = first_.recordCount();
    view_.showProgress(0, out.firstCharacters, 0);

    // Keeping the index up to date as the names go in costs little for a
    // few million names and spares the wait for it at the end; for tens of
    // millions it costs more than making the index once afterwards.
    const bool indexed = expectedNames(request, out.firstCharacters) <= request.indexedUpTo;
    if (!indexed)
        db_.execAside(QStringLiteral("drop index if exists ") + nameListIndex, keepPainting);

    RunScorer scorer(db_, request.surname, request.surnamePy, request.sex, request.unluckyLeftOut, request.birth);
    db_.exec(QStringLiteral("begin"));

    // The statement's text follows the first character (the shape of its
    // score): it is prepared again when the text changes.
    QString prepared;
    std::optional<db::Statement> row;
    static const char* const fields[] = {"Word", "PY", "YD", "PY1", "wuxing", "strokes", "fnORln", "sex", "xiong"};
    while (!first_.eof()) {
        const QString word = first_.text(db::names::col::Word);
        view_.showCharacter(word);

        QVariantList values;
        for (const char* f : fields)
            values << first_.text(QString::fromLatin1(f));
        const analysis::CharInfo first = analysis::charInfoOf(first_);
        StatementScore score;
        // The statement's shape: with the second character fixed, that one
        // character whatever its tone, as in a run of every combination.
        RunKind shape = request.kind;
        QString filter = request.filter;
        if (request.kind == RunKind::OneCharacter) {
            values << scorer.score({first}).total;
        } else if (fixed.isSecond()) {
            shape = RunKind::AnyCombination;
            score = scorer.statementFor(first, shape);
            // Bound after the score's values, as the one parameter more.
            filter = QStringLiteral(" and  Word=?%1").arg(values.size() + score.values.size() + 1);
            score.values << fixed.character;
        } else if (request.kind == RunKind::TwoCharacters) {
            const QString text = view_.secondTone();
            const std::optional<int> tone = parseTone(text);
            if (!tone) {
                out.toneError = invalidToneMessage(QStringLiteral("第二字音调"), text);
                break;
            }
            values << *tone;
            score = scorer.statementFor(first, request.kind, *tone);
        } else {
            score = scorer.statementFor(first, request.kind);
        }
        const QString sql = scoredRowStatement(shape, filter, score);
        try {
            if (!row || sql != prepared) {
                row.reset();
                row.emplace(db_.prepare(sql));
                prepared = sql;
            }
            row->bindAll(values + score.values);
            // Writing gigabytes, the system now and then holds a write back
            // for a while; the window paints meanwhile. A run of a few
            // million names writes little enough not to need it, and would
            // pay about a tenth more for handing every statement over.
            if (indexed)
                row->run();
            else
                row->runAside(keepPainting, 40);
            out.names += db_.changes();
        } catch (const db::Error& e) {
            // Every later statement would fail alike, each with its own
            // message: the run ends here, and recover() keeps what is left.
            if (e.isAboutTheFile())
                throw;
            view_.reportRowError(e.message() + QLatin1Char('\n') + (row ? row->expandedSql() : sql));
            if (!db_.inTransaction())
                db_.exec(QStringLiteral("begin"));
        }
        ++out.done;
        view_.showProgress(out.done, out.firstCharacters, out.names);
        first_.next();
        view_.processEvents();
        if (view_.stopRequested()) {
            out.stopped = true;
            break;
        }
    }
    commitNow();
    ensureIndex();
    return out;
}

// A large run, or a session that ended during one, leaves the list without
// its index; making it takes a while, which the window spends painting.
void Generator::ensureIndex()
{
    db_.execAside(db::createNameListIndexSql(), [this] { view_.keepPainting(); });
}

void Generator::recover()
{
    // The error that ended the run is reported; these add nothing to it.
    try {
        commitNow();
    } catch (const std::exception&) {
        // A transaction left open would hold the file and take in whatever
        // comes next: what cannot be kept is given up.
        try {
            if (db_.inTransaction())
                db_.exec(QStringLiteral("rollback"));
        } catch (const std::exception&) {
        }
    }
    try {
        ensureIndex();
    } catch (const std::exception&) {
    }
}

} // namespace generate

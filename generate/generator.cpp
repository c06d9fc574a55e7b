#include "generator.h"

#include "db/query.h"

#include <sqlite3.h>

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
        return QStringLiteral("select * from tword where 1=1 ") + filter + QStringLiteral("  order by word,py");
    return QStringLiteral("select * from tword where yd=? ") + filter + QStringLiteral(" order by py,word");
}

QString rowStatement(RunKind kind, const QString& filter)
{
    if (kind == RunKind::OneCharacter)
        return QStringLiteral("insert into TName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong) "
                              "values(?,?,?,?,?,?,?,?,?)");
    // Texts join, stroke counts and unlucky marks add up. The order of the
    // second characters changes nothing in the names stored, and sorting
    // them for every first character costs more than it could save: the
    // dictionary's rows come in the order of their characters anyway.
    QString s = QStringLiteral("insert into TName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong) select "
                               "?||Word,(?||PY),(?||cast(YD as text)),(?||PY1),(?||wuxing) ,(?+strokes) ,"
                               "(?||fnORln) ,(?||sex) ,(?+xiong) ");
    if (kind == RunKind::TwoCharacters)
        s += QStringLiteral("from tWord where yd=? ") + filter;
    else
        s += QStringLiteral("from tWord where   1=1 ") + filter;
    return s;
}

// How many names the run will make, with the second tone as it is now.
qint64 Generator::expectedNames(const RunRequest& request, int firstCharacters)
{
    if (request.kind == RunKind::OneCharacter)
        return firstCharacters;
    if (request.kind == RunKind::AnyCombination)
        return qint64(firstCharacters) * firstCharacters;
    const std::optional<int> tone = parseTone(view_.secondTone());
    if (!tone)
        return 0;
    return qint64(firstCharacters)
        * db_.scalar(QStringLiteral("select count(*) from tword where yd=? ") + request.filter, {*tone}).toLongLong();
}

Generator::Generator(db::Database& db, db::Query& firstCharacters, RunView& view)
    : db_(db), first_(firstCharacters), view_(view)
{
}

void Generator::commitNow()
{
    // Flushing millions of names to disk takes a while.
    if (!sqlite3_get_autocommit(db_.handle()))
        db_.execAside(QStringLiteral("commit"), [this] { view_.keepPainting(); });
}

RunOutcome Generator::run(const RunRequest& request)
{
    RunOutcome out;
    const std::function<void()> keepPainting = [this] { view_.keepPainting(); };

    db_.exec(QStringLiteral("begin"));
    // Emptying a list of millions of names takes a while.
    db_.execAside(QStringLiteral("delete from tName"), keepPainting);

    first_.close();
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

    db::Statement row = db_.prepare(rowStatement(request.kind, request.filter));
    static const char* const fields[] = {"Word", "PY", "YD", "PY1", "wuxing", "strokes", "fnORln", "sex", "xiong"};
    while (!first_.eof()) {
        const QString word = first_.text(QStringLiteral("Word"));
        view_.showCharacter(word);

        QVariantList values;
        for (const char* f : fields)
            values << first_.text(QString::fromLatin1(f));
        if (request.kind == RunKind::TwoCharacters) {
            const QString text = view_.secondTone();
            const std::optional<int> tone = parseTone(text);
            if (!tone) {
                out.toneError = invalidToneMessage(QStringLiteral("第二字音调"), text);
                break;
            }
            values << *tone;
        }
        try {
            row.bindAll(values);
            // Writing gigabytes, the system now and then holds a write back
            // for a while; the window paints meanwhile. A run of a few
            // million names writes little enough not to need it, and would
            // pay about a tenth more for handing every statement over.
            if (indexed)
                row.run();
            else
                row.runAside(keepPainting, 40);
            out.names += db_.changes();
        } catch (const db::Error& e) {
            view_.reportRowError(e.message() + row.expandedSql());
            // Some failures (a full disk, say) roll the whole transaction back.
            if (sqlite3_get_autocommit(db_.handle()))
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

// A data file of an older build may lack the index; making it once takes a
// while, which the window spends painting.
void Generator::ensureIndex()
{
    db_.execAside(QStringLiteral("create index if not exists %1 on tName(Name, py)").arg(nameListIndex),
                  [this] { view_.keepPainting(); });
}

void Generator::recover()
{
    try {
        commitNow();
        ensureIndex();
    } catch (const std::exception&) {
        // The error that ended the run is reported; this one adds nothing.
    }
}

} // namespace generate

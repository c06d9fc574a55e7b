#include "generator.h"

#include "db/query.h"

#include <QElapsedTimer>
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
    // Texts join, stroke counts and unlucky marks add up.
    QString s = QStringLiteral("insert into TName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong) select "
                               "?||Word,(?||PY),(?||cast(YD as text)),(?||PY1),(?||wuxing) ,(?+strokes) ,"
                               "(?||fnORln) ,(?||sex) ,(?+xiong) ");
    if (kind == RunKind::TwoCharacters)
        s += QStringLiteral("from tWord where yd=? ") + filter + QStringLiteral("  order by py,word");
    else
        s += QStringLiteral("from tWord where   1=1 ") + filter + QStringLiteral(" order by py,word");
    return s;
}

Generator::Generator(db::Database& db, db::Query& firstCharacters, RunView& view)
    : db_(db), first_(firstCharacters), view_(view)
{
}

void Generator::commitNow()
{
    if (!sqlite3_get_autocommit(db_.handle()))
        db_.exec(QStringLiteral("commit"));
}

RunOutcome Generator::run(const RunRequest& request)
{
    RunOutcome out;
    const auto keepPainting = [this] { view_.keepPainting(); };

    db_.exec(QStringLiteral("begin"));
    {
        // Emptying a list of millions of names takes a while.
        db::ProgressScope busy(db_, keepPainting);
        // Names go in faster without the index; it is made once at the end.
        db_.exec(QStringLiteral("drop index if exists ") + nameListIndex);
        db_.exec(QStringLiteral("delete from tName"));
    }

    first_.close();
    first_.setSql(firstCharacterSelection(request.kind, request.filter),
                  request.kind == RunKind::AnyCombination ? QVariantList{} : QVariantList{request.firstTone});
    first_.open();
    out.firstCharacters = first_.recordCount();
    view_.showProgress(0, out.firstCharacters, 0);

    db::Statement row = db_.prepare(rowStatement(request.kind, request.filter));
    static const char* const fields[] = {"Word", "PY", "YD", "PY1", "wuxing", "strokes", "fnORln", "sex", "xiong"};
    QElapsedTimer sinceCommit;
    sinceCommit.start();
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
            row.run();
            out.names += db_.changes();
        } catch (const db::Error& e) {
            view_.reportRowError(e.message() + row.expandedSql());
            // Some failures (a full disk, say) roll the whole transaction back.
            if (sqlite3_get_autocommit(db_.handle()))
                db_.exec(QStringLiteral("begin"));
        }
        ++out.done;
        view_.showProgress(out.done, out.firstCharacters, out.names);
        // Commit now and then: a crash loses little, and fsync stays rare.
        if (sinceCommit.elapsed() > 2000) {
            commitNow();
            db_.exec(QStringLiteral("begin"));
            sinceCommit.restart();
        }
        first_.next();
        view_.processEvents();
        if (view_.stopRequested()) {
            out.stopped = true;
            break;
        }
    }
    commitNow();
    db::ProgressScope busy(db_, keepPainting);
    db_.exec(QStringLiteral("create index if not exists %1 on tName(Name, py)").arg(nameListIndex));
    return out;
}

void Generator::recover()
{
    try {
        commitNow();
        db::ProgressScope busy(db_, [this] { view_.keepPainting(); });
        db_.exec(QStringLiteral("create index if not exists %1 on tName(Name, py)").arg(nameListIndex));
    } catch (const std::exception&) {
        // The error that ended the run is reported; this one adds nothing.
    }
}

} // namespace generate

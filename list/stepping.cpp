#include "stepping.h"

#include "db/query.h"
#include "db/schema.h"
#include "text/characters.h"

#include <QElapsedTimer>
#include <memory>

namespace list {

namespace {
QString firstCharacterOfName(const db::Query& list) { return text::firstCharacter(list.text(db::names::col::Name)); }

// Steps forward or back until the name begins with another character than
// the current one, or the list's end or start.
void stepPastCharacter(db::Query& list, bool forward)
{
    if (!list.isOpen() || list.eof())
        return;
    const QString c = firstCharacterOfName(list);
    while (forward ? !list.eof() : !list.bof()) {
        if (firstCharacterOfName(list) != c)
            return;
        if (forward)
            list.next();
        else
            list.prior();
    }
}
}

void nextCharacter(db::Query& list) { stepPastCharacter(list, true); }

void previousCharacter(db::Query& list) { stepPastCharacter(list, false); }

void nextSound(db::Query& list, db::Query& lookup, const std::function<void()>& processEvents)
{
    if (!list.isOpen() || list.eof())
        return;
    const QString c = firstCharacterOfName(list);
    lookup.close();
    lookup.setSql(QStringLiteral("select * from %1 where Word =?").arg(db::names::tWord), {c});
    lookup.open();
    const QString p = lookup.text(db::names::col::PY1);
    while (list.isOpen() && !list.eof()) {
        if (p.isEmpty() || !list.text(db::names::col::PY1).contains(p, Qt::CaseSensitive))
            return;
        processEvents();
        list.next();
    }
}

std::function<void()> throttled(std::function<void()> processEvents, int intervalMs)
{
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    return [since, intervalMs, processEvents = std::move(processEvents)] {
        if (since->elapsed() < intervalMs)
            return;
        processEvents();
        since->restart();
    };
}

} // namespace list

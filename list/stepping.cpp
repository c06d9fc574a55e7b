#include "stepping.h"

#include "db/query.h"
#include "db/schema.h"
#include "text/characters.h"

#include <QElapsedTimer>
#include <QTimer>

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

namespace {

// A jump of nextSound that goes on from the event loop. It lives as a
// child of the list it moves, and goes when it ends or with the list.
class SoundJump : public QObject {
public:
    SoundJump(db::Query& list, const QString& sound, int sliceMs)
        : QObject(&list), list_(list), sound_(sound), sliceMs_(sliceMs), at_(list.recNo())
    {
        timer_.setSingleShot(true);
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &SoundJump::step);
        // Anything that opens, filters or closes the list ends the jump.
        connect(&list_, &db::Query::reopened, this, &SoundJump::end);
    }

    bool isRunning() const { return running_; }

    // A slice now, and the next ones from the event loop. A list that
    // cannot be read ends the jump; the error goes on to whoever reports it.
    void step()
    {
        bool more = false;
        try {
            more = running_ && slice();
        } catch (...) {
            end();
            throw;
        }
        if (more)
            timer_.start();
        else
            end();
    }

    void end()
    {
        if (!running_)
            return;
        running_ = false;
        timer_.stop();
        disconnect(&list_, nullptr, this, nullptr);
        deleteLater();
    }

private:
    // Moves on for about sliceMs_: false when the jump has ended.
    bool slice()
    {
        QElapsedTimer spent;
        spent.start();
        for (int rows = 1;; ++rows) {
            // At its end, or someone else moved the list meanwhile.
            if (!list_.isOpen() || list_.eof() || list_.recNo() != at_)
                return false;
            if (!list_.text(db::names::col::PY1).contains(sound_, Qt::CaseSensitive))
                return false;
            // A row takes microseconds: the clock is read now and then.
            if (rows % 256 == 0 && spent.elapsed() >= sliceMs_)
                return true;
            list_.next();
            at_ = list_.recNo();
        }
    }

    db::Query& list_;
    const QString sound_;
    const int sliceMs_;
    int at_;
    bool running_ = true;
    QTimer timer_;
};

SoundJump* jumpOf(const db::Query& list)
{
    for (QObject* child : list.children())
        if (auto* j = dynamic_cast<SoundJump*>(child); j && j->isRunning())
            return j;
    return nullptr;
}

} // namespace

void nextSound(db::Query& list, db::Query& lookup, int sliceMs)
{
    // A jump under way ends here; this one starts from the row it reached.
    if (SoundJump* running = jumpOf(list))
        running->end();
    if (!list.isOpen() || list.eof())
        return;
    const QString c = firstCharacterOfName(list);
    lookup.close();
    lookup.setSql(QStringLiteral("select * from %1 where Word =?").arg(db::names::tWord), {c});
    lookup.open();
    const QString p = lookup.text(db::names::col::PY1);
    if (p.isEmpty())
        return;
    (new SoundJump(list, p, sliceMs))->step();
}

bool isJumping(const db::Query& list) { return jumpOf(list) != nullptr; }

void endJump(db::Query& list)
{
    if (SoundJump* running = jumpOf(list))
        running->end();
}

} // namespace list

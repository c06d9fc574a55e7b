#pragma once

#include "analysis/score.h"
#include "fixedcharacter.h"

#include <QString>
#include <optional>

namespace db {
class Database;
class Query;
}

namespace generate {

// What every kind of run needs from the window: its progress, and a way to
// stop it.
struct ProgressView {
    virtual ~ProgressView() = default;
    virtual void showCharacter(const QString& word) = 0;                   // the first character in hand
    virtual void showProgress(int done, int total, qint64 names) = 0;
    virtual void reportRowError(const QString& text) = 0;                  // an OK box; the run goes on
    virtual void processEvents() = 0;                                      // after every row statement
    virtual void keepPainting() = 0;                                       // inside long statements: no input
    virtual bool stopRequested() = 0;
};

// What a run of the dictionary's characters needs besides.
struct RunView : ProgressView {
    virtual QString secondTone() = 0;   // read anew for every row
};

enum class RunKind { OneCharacter, TwoCharacters, AnyCombination };

// Up to this many names a run keeps the index up to date as it goes.
constexpr qint64 namesKeptIndexed = 20'000'000;
// The engine's page cache during a run, in KiB (the engine's default is
// 2 MiB): the list's index takes every name in turn, and with its upper
// pages held in memory a default run of 4.5 million names takes about a
// quarter less time. Given back when the run ends.
constexpr int runPageCacheKiB = 64 * 1024;

// The larger page cache of a run, and the connection's own back when the
// run ends however it ends.
class RunPageCache {
public:
    explicit RunPageCache(db::Database& db);
    ~RunPageCache();
    RunPageCache(const RunPageCache&) = delete;
    RunPageCache& operator=(const RunPageCache&) = delete;

private:
    db::Database& db_;
    qint64 before_ = 0;
};

// What every kind of run takes from the exclusion boxes and the surname, so
// that the window and the benches set it in one place for all of them.
struct RunBasis {
    QString filter;           // the clause of the exclusion boxes
    // What every name's score depends on: the surname as the run looked it
    // up (the profile's Word and PY), the child's sex, and whether the
    // filter leaves out the unlucky characters ("去凶").
    QString surname = {};
    QString surnamePy = {};
    analysis::Sex sex = analysis::Sex::None;
    bool unluckyLeftOut = false;
    // The elements of the birth time the parent prefers and avoids (喜,
    // 忌): the score's part 生辰. None chosen: no such part.
    analysis::ElementPreference birth = {};
};

struct RunRequest : RunBasis {
    // The kind, the first tone and the clause, as a run of the tones is
    // told them ({RunKind::TwoCharacters, 2, clause}); the rest is set by name.
    RunRequest(RunKind runKind = RunKind::TwoCharacters, int tone = 0, const QString& clause = QString())
        : kind(runKind), firstTone(tone)
    {
        filter = clause;
    }

    RunKind kind = RunKind::TwoCharacters;
    int firstTone = 0;        // tone-pattern runs
    qint64 indexedUpTo = namesKeptIndexed;
    // 一字固定: every name holds this character in its place. The run then
    // makes two-character names whatever `kind` says of one character, the
    // free place from the dictionary as `kind` and `filter` select it, the
    // fixed place without a tone or a box.
    FixedCharacter fixed = {};
};

struct RunOutcome {
    int firstCharacters = 0;  // in the selection
    int done = 0;             // processed
    qint64 names = 0;         // inserted
    bool stopped = false;
    QString toneError;        // the second tone turned invalid during the run
};

// A tone as typed: a whole number from 0 to 4, blanks around it allowed.
std::optional<int> parseTone(const QString& text);
QString invalidToneMessage(const QString& which, const QString& text);

// The selections and statements of a run, for the kinds of run. The run
// itself writes the score too (generate::scoredRowStatement).
QString firstCharacterSelection(RunKind kind, const QString& filter);
QString rowStatement(RunKind kind, const QString& filter);
// The first characters of a run whose first character is fixed: the rows
// of that one character (each of its readings), bound as the one value.
QString fixedFirstSelection();

// The sex the score weighs, from the boxes "去男" and "去女": leaving out
// the boys' characters makes names for a girl, and the other way round;
// neither or both say nothing.
analysis::Sex sexOfExclusions(bool noBoysCharacters, bool noGirlsCharacters);

// Empties tName and fills it: one statement per first character, which for
// two-character names makes every name that begins with that character at
// once. The old names go in a step of their own, committed before the run:
// the pages they free are then reused by the new names without being
// journaled (a second large run needs no more disk than the first), and a
// run that the engine undoes leaves an empty list, never the old names.
// The names of one run are written in one transaction: committing every
// statement would cost two disk flushes each. A statement that the engine
// refuses undoes only itself and is reported, and the run goes on; a
// failure of the file or the disk (full, locked, damaged) ends the run at
// once with that error, keeping what was made before it.
// The index that serves the sorted list is kept up to date as the names go
// in, so the list shows at once when the run ends, however it ends; a run
// of tens of millions of names drops it and makes it again at the end.
// Every name gets its score (tName.score) in the same statement.
class Generator {
public:
    Generator(db::Database& db, db::Query& firstCharacters, RunView& view);
    RunOutcome run(const RunRequest& request);

    // After a run that failed outside its refused statements: keeps what
    // was made if it can be committed (else leaves no transaction open) and
    // makes sure the list can be sorted. Never raises.
    void recover();

private:
    void commitNow();
    void ensureIndex();
    qint64 expectedNames(const RunRequest& request, int firstCharacters);
    db::Database& db_;
    db::Query& first_;
    RunView& view_;
};

} // namespace generate

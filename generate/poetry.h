#pragma once

#include "analysis/score.h"
#include "generator.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace generate {

// Names from classical poetry: the third kind of run. Its names go into
// tName with the same columns and meanings as the other runs' names, plus
// their source: PoemLine (the line, tPoemLine.ID) and chuchu (book and
// title as the grid shows them, "诗经·关雎"). A name is made of one
// character of a line, or of two characters of one line in their reading
// order. A name has one row, however many lines give it: PoemCount says
// how many, PoemLines lists them (tPoemLine IDs, commas between), and
// PoemLine is the best of them, its two characters closest together, whose
// book and title chuchu shows ("诗经·关雎（共3句）"). A line where a
// character of the name stands beside a negation or a character of bad
// meaning (人而无仪) gives nothing. A character counts with its main reading
// (its first row of tWord): what it reads in the poem is not known.

// A book the data file holds, in the order they are offered.
struct PoetryBook {
    QString code;    // kept in the settings
    QString name;    // 诗经
    bool preset = false;   // chosen until the user chooses
    int lines = 0;
};

// The books of the data file; none when it holds no poems.
QList<PoetryBook> poetryBooks(db::Database& db);

// The stored choice: the books' codes joined by commas ("shijing,chuci").
// Reading it keeps the books `books` knows, in their order; unknown codes
// are dropped, and a text that names none of them (nothing stored yet)
// gives the preset books.
QStringList booksFromSetting(const QString& stored, const QList<PoetryBook>& books);
QString settingFromBooks(const QStringList& codes);

// What a poetry run needs from the window: its progress (one row statement
// per first character), and a way to stop it.
using PoetryView = ProgressView;

// The basis as in the other runs; without a surname the names get no score
// (tName.score stays null).
struct PoetryRequest : RunBasis {
    QStringList books;    // codes
    int characters = 2;   // 1 or 2
    // 一字固定: two-character names only, with this character in its place
    // (taken with its main reading, like every character of these runs);
    // the boxes choose the other character and leave this one alone.
    FixedCharacter fixed = {};
};

struct PoetryOutcome {
    int statements = 0;   // planned: one per first character
    int done = 0;
    qint64 names = 0;
    bool stopped = false;
};

// The message when no book is chosen (the run does not start).
QString noBookMessage();
// The message when the data file holds no poems (a file of an older build).
QString noPoemsMessage(const QString& dataFile);

// Empties tName and fills it with the names of the chosen books, like the
// other runs: one statement per first character, in the order of the
// list's index, so that the window shows progress and a stop ends the run
// between two statements; one transaction; a failing statement is reported
// and undoes only itself; a failure of the file or the disk ends the run.
// Each name gets the score of analysis::scoreName (the 五格 by naming
// strokes), computed inside its statement. The index of the sorted list is
// there at the end, however the run ends. Books not in the data file are
// skipped; with none left, tName stays as it is (no statements).
class PoetryRun {
public:
    PoetryRun(db::Database& db, PoetryView& view);
    PoetryOutcome run(const PoetryRequest& request);
    // After a run that failed outside its statements: keeps what was made
    // and makes sure the list can be sorted. Never raises.
    void recover();

private:
    void finish();
    void dropTemporaries();
    db::Database& db_;
    PoetryView& view_;
};

// The source of a name, for the details.
struct PoemSource {
    bool found = false;
    QString book;       // 诗经
    QString title;      // 关雎
    QString author;     // may be empty (诗经 names none)
    QString section;    // 国风·周南; may be empty
    QString line;       // the whole line, simplified
    QString original;   // the line before conversion where that was unsure; else empty
    int number = 0;     // the line's place in the poem, from 1
};
PoemSource poemSource(db::Database& db, qint64 poemLine);

// The best line of the name `name` (the given name) in the list of the
// last run, when a run from poetry made it: what the shortlist shows as
// its source. Nothing for a name of another run, typed by hand, or gone
// with the list.
std::optional<qint64> poemLineOfName(db::Database& db, const QString& name);

// The lines of a poetry name as tName.PoemLines stores them.
QList<qint64> poemLinesOf(const QString& stored);
// The sources of a poetry name whose best line is `best` and whose lines
// tName.PoemLines stores as `stored`: the best first, then the others in
// the stored order; lines the data file lacks are left out.
QList<PoemSource> poemSourcesOf(db::Database& db, qint64 best, const QString& stored);

// The lines of the data file's poems that hold the characters of a given
// name (one or two) in their reading order, as a poetry run would find it:
// lines where a character stands beside a negation or a character of bad
// meaning give nothing. The lines whose two characters stand closest come
// first; `count` is how many lines there are in all, `lines` the first
// `limit` of them. A data file without poems has none.
struct PoemLinesFound {
    int count = 0;
    QList<PoemSource> lines;
};
PoemLinesFound poemLinesWith(db::Database& db, const QString& given, int limit);

// The same for many names: the places of the poems' characters are read
// once (a tenth of a second) and kept, so that each look-up costs nothing
// next to a reading of the whole table. The data file must not change
// under it.
class PoemPlaces {
public:
    explicit PoemPlaces(db::Database& db);
    ~PoemPlaces();
    PoemLinesFound find(const QString& given, int limit);

    struct Place {
        qint64 line = 0;
        int pos = 0;
        bool first = false;   // the character's first place in its line
        bool last = false;    // and its last
    };

private:
    db::Database& db_;
    bool read_ = false;
    QHash<QString, QList<Place>> byWord_;
};

// Where the characters of `name` stand in `line`, in reading order (the
// earliest such places), to highlight them; empty when the line does not
// hold them in that order. Places are indexes into the QString: a character
// outside the BMP takes two of them (QChar::isHighSurrogate).
QList<int> namePlaces(const QString& line, const QString& name);

} // namespace generate

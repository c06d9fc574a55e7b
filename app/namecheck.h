#pragma once

#include "analysis/elements.h"
#include "analysis/score.h"
#include "analysis/strokes.h"
#include "analysis/wugeanalysis.h"
#include "analysis/wugetables.h"
#include "generate/poetry.h"
#include "report/report.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace app {

// One character of a checked name.
struct CheckedChar {
    QString character;
    QStringList readings;   // with tone marks: those names use (a surname: the one it reads as a surname)
    QString reading;        // the one the check used
    QString meaning;        // in Chinese, from the graded list; may be empty
    QString element;        // 金 木 水 火 土; may be empty
};

// A full name typed whole (or a line of the shortlist), analysed as the page
// "五格" analyses a row of the list: its readings, its score with the parts,
// each given character's meaning, the 五格 and 三才, how it sounds, the
// words of bad meaning it reads like, the elements of the birth time it
// brings, and the lines of the poems that hold its given name. When the
// text is not a name, `error` says why in one line and nothing else is
// filled.
struct NameCheck {
    QString input;      // as it was checked: without blanks
    QString error;      // one line for the user; empty for a name

    QString surname;    // one character, or two for a compound surname
    QString given;      // one or two characters
    QList<CheckedChar> surnameChars;
    QList<CheckedChar> givenChars;

    analysis::Score score;
    // The score's input: the characters with the readings used.
    QList<analysis::CharInfo> surnameInfo;
    QList<analysis::CharInfo> givenInfo;

    std::optional<analysis::WuGeAnalysis> wuge;
    QString wugeProblem;   // why there is no 五格 (a character without naming strokes); else empty

    QStringList soundRemarks;            // the tones and neighbours that read badly; empty when it reads well
    QList<analysis::BadWord> soundsLike; // the words of bad meaning it reads like

    analysis::ElementPreference preference;   // as asked
    QString elements;                         // the given characters' elements, one each: "水木"
    analysis::NameFit fit;                    // the preferred elements it brings and lacks
    analysis::ElementSet avoidedHeld;         // elements to avoid that it has
    QString fitText;                          // in words; empty when nothing was chosen

    int poemLineCount = 0;                    // lines of the poems that hold the given name in order
    QList<generate::PoemSource> poemLines;    // the first of them, closest first

    bool isName() const { return error.isEmpty(); }
    QString fullName() const { return surname + given; }
    QString pinyin() const;   // "zhāng sī ruì"
};

// How many poem lines a check lists (it counts them all).
constexpr int checkedPoemLines = 12;

// Checks a full name of 2 to 4 characters. The surname is the name's first
// two characters when they are a compound surname (欧阳, 诸葛 …) or the
// surname of the last run, else its first character. `chosenReadings`
// gives, for each character of the given name in order, the reading (with
// tone marks) to use; an empty or unknown one means the first reading
// names use. `sex` weighs the characters' marks as the boxes "去男"/"去女"
// do for a run. Raises db::Error when the data file cannot be read, and
// analysis::Error when it lacks the tables of the score.
NameCheck checkName(db::Database& db, const QString& fullName, const analysis::ElementPreference& preference,
                    const QStringList& chosenReadings = {}, analysis::Sex sex = analysis::Sex::None);

// The same for many names: the tables the check reads (the 81 numbers, the
// words of bad meaning, the naming strokes) are read once, at the first
// check, and kept, and from the second check on the places of the poems'
// characters too. The data file must not change under it.
class NameChecker {
public:
    explicit NameChecker(db::Database& db);
    ~NameChecker();
    NameCheck check(const QString& fullName, const analysis::ElementPreference& preference,
                    const QStringList& chosenReadings = {}, analysis::Sex sex = analysis::Sex::None);

private:
    db::Database& db_;
    analysis::StrokeTable strokes_;
    bool tablesRead_ = false;
    std::optional<analysis::WuGeTables> tables_;
    QString tablesProblem_;
    std::optional<analysis::ScoreLists> lists_;
    generate::PoemPlaces poems_;
    int checks_ = 0;
    QHash<QString, QString> surnameReadings_;   // character -> its reading as a surname
};

// The record of the shortlist's table and of the PDF/CSV report.
report::NameEntry reportEntry(const NameCheck& check);

} // namespace app

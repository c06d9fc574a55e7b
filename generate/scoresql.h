#pragma once

#include "analysis/score.h"
#include "analysis/strokes.h"
#include "analysis/wugetables.h"
#include "generator.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace generate {

// The score of every name, computed inside a run's row statements. A
// two-character statement fixes the surname and the first character, so
// everything that depends on them alone is worked out here once per
// statement and bound; the expression adds, for every second character,
// what its columns of tWord (precomputed when the dictionary is built:
// grade, commonness, sound, sex, wuxing) bring, and looks the second
// character up in the few short lists the first one makes (the words it
// starts, the pairs held down). The result equals analysis::scoreName for
// every name.

// What a run's scores depend on besides the characters.
struct ScoreRun {
    QList<analysis::CharInfo> surname;   // one or two characters, with their readings
    analysis::Sex sex = analysis::Sex::None;
    const analysis::ScoreLists* badSounds = nullptr;   // the score's lists; must outlive the run
    bool unluckyLeftOut = false;   // the run keeps only characters whose xiong is "0" ("去凶")
    QString strokeColumn = QStringLiteral("strokes");   // the counts the 五格 analysis uses
    // The elements chosen for the birth time (喜, 忌): none chosen leaves
    // the part 生辰 out. This is where a run takes them.
    analysis::ElementPreference birth = {};
};

// The 五格 and 三才 classes of the full name whose second given-name
// character has `strokes` strokes (surname and first character fixed).
using WugeBySecondStrokes = std::function<analysis::WugeClasses(int strokes)>;

// Those classes for a surname and a first character of these naming
// strokes, by the rules of the 五格 analysis (analysis::wugeClasses). Not
// known, and so worth no points, when a count is missing (empty, or 0) or
// there are no tables; `tables` must outlive the function.
WugeBySecondStrokes wugeFor(const QList<int>& surnameStrokes, int firstStrokes, const analysis::WuGeTables* tables);

// Stroke counts from 1 to this are looked up in the bound tables; a
// character with more strokes (the dictionary has none) gets no 五格 points.
constexpr int scoreMaxStrokes = 59;

// The score of the names of one row statement: the expression over the
// columns of tWord (the second character) and the values of its
// parameters, which are numbered after the statement's own. The shape of
// the expression follows the first character: a part that cannot apply is
// left out, so that every name pays only for what it needs. Prepare the
// statement anew when the text changes from one first character to the
// next (a few hundred prepares a run cost a few milliseconds).
struct StatementScore {
    QString expression;
    QVariantList values;
};

// For the row statement of `kind` (a two-character kind) and the first
// character `first`; `secondTone` is the tone of the second characters of
// the tone-pattern kind, whose tone penalty is then the same for all.
StatementScore statementScore(const ScoreRun& run, const analysis::CharInfo& first, const WugeBySecondStrokes& wuge,
                              RunKind kind, int secondTone = 0);

// A run's row statement with the score in the new column tName.score: the
// statement of generate::rowStatement with the expression added. Its
// values are the nine of the first character, for the two-character
// tone-pattern kind the second tone, then the expression's values. The
// one-character kind takes the score (analysis::scoreName) as a tenth
// value and no expression.
QString scoredRowStatement(RunKind kind, const QString& filter, const StatementScore& score = {});

// What a run needs to score its names, read from the data file when it
// starts: the words of bad meaning, the surname's characters with their
// readings and naming strokes, and the tables of the 五格. A data file
// without the 五格 data (a test's small dictionary) scores that part as not
// known. Holds the ScoreRun, whose word list points into it: it is neither
// copied nor moved.
class RunScorer {
public:
    // The surname as the run looked it up (the profile's Word and PY).
    RunScorer(db::Database& db, const QString& surname, const QString& surnamePy, analysis::Sex sex,
              bool unluckyLeftOut, analysis::ElementPreference birth = {});
    RunScorer(const RunScorer&) = delete;
    RunScorer& operator=(const RunScorer&) = delete;

    const ScoreRun& run() const { return run_; }
    const analysis::ScoreLists& badSounds() const { return bad_; }

    // The 五格 classes of the names that begin with `first`.
    WugeBySecondStrokes wugeFor(const analysis::CharInfo& first);
    // The score of a two-character row statement's names (statementScore).
    StatementScore statementFor(const analysis::CharInfo& first, RunKind kind, int secondTone = 0);
    // The score of one name of one or two characters, with the surname:
    // the one-character run's, and any run's that scores name by name.
    analysis::Score score(const QList<analysis::CharInfo>& given);

private:
    int namingStrokes(const QString& word);   // 0 when the dictionary has none
    analysis::WugeClasses classesOf(const QList<analysis::CharInfo>& given);

    analysis::ScoreLists bad_;
    ScoreRun run_;
    analysis::StrokeTable strokes_;
    std::optional<analysis::WuGeTables> tables_;
    QList<int> surnameStrokes_;   // 0 for a character without naming strokes
    // The classes by the second character's strokes (0 to scoreMaxStrokes),
    // one table a first character's naming strokes: a run's thousands of
    // first characters have a few dozen counts between them.
    std::map<int, std::shared_ptr<const std::vector<analysis::WugeClasses>>> wuge_;
};

} // namespace generate

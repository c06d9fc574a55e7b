#pragma once

#include "analysis/score.h"
#include "generator.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

namespace analysis {
class WuGeTables;
}

namespace generate {

// The score of every name, computed inside a run's row statements. A
// two-character statement fixes the surname and the first character, so
// everything that depends on them alone is worked out here once per
// statement and bound; the expression adds, for every second character,
// what its columns of tWord (precomputed when the dictionary is built:
// commonness, sound) bring. The result equals analysis::scoreName for
// every name.

// What a run's scores depend on besides the characters.
struct ScoreRun {
    QList<analysis::CharInfo> surname;   // one or two characters, with their readings
    analysis::Sex sex = analysis::Sex::None;
    const analysis::BadSounds* badSounds = nullptr;   // must outlive the run
    bool unluckyLeftOut = false;   // the run keeps only characters whose xiong is "0" ("去凶")
    QString strokeColumn = QStringLiteral("strokes");   // the counts the 五格 analysis uses
};

// The 五格 and 三才 classes of the full name whose second given-name
// character has `strokes` strokes (surname and first character fixed).
using WugeBySecondStrokes = std::function<analysis::WugeClasses(int strokes)>;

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

// The scores of a run whose surname is fixed, with the 五格 and 三才
// classes of the real analysis (naming strokes, tShuLi, tSanCai): the
// statement score of every first character, and the whole score of a
// one-character name. The classes are worked out once per stroke count and
// remembered, so that thousands of first characters cost little.
class RunScorer {
public:
    // `surnameStrokes` are the naming strokes of the surname's characters
    // (empty, or holding a 0, when the dictionary lacks one: the 五格 part
    // then earns nothing, as a name without 五格). `tables` must outlive
    // the scorer.
    RunScorer(const QList<analysis::CharInfo>& surname, const QList<int>& surnameStrokes, analysis::Sex sex,
              analysis::BadSounds badSounds, const analysis::WuGeTables& tables);
    RunScorer(const RunScorer&) = delete;
    RunScorer& operator=(const RunScorer&) = delete;

    // The classes of the full name with these given-name strokes.
    analysis::WugeClasses classes(const QList<int>& givenStrokes);

    // The score of the names of a statement over the second characters'
    // columns of tWord (Word, YD, commonness, sound, namechar, sex, xiong
    // and kxStrokes, the naming strokes) after `first`, with no tone
    // condition: the expression's parameters are numbered from ?10.
    StatementScore afterFirst(const analysis::CharInfo& first, int firstStrokes);

    // analysis::scoreName of a one-character name.
    int oneCharacter(const analysis::CharInfo& given, int strokes);

private:
    analysis::BadSounds badSounds_;
    ScoreRun run_;
    QList<int> surnameStrokes_;
    const analysis::WuGeTables& tables_;
    QHash<QList<int>, analysis::WugeClasses> classes_;
};

} // namespace generate

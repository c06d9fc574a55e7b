#pragma once

#include "analysis/score.h"
#include "generator.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace generate {

// The score of every name, computed inside a run's row statements. A
// two-character statement fixes the surname and the first character, so
// everything that depends on them alone is worked out here once per
// statement and bound; the expression adds, for every second character,
// what its columns of tWord (precomputed when the dictionary is built:
// commonness, shengmu, yunmu) bring. The result equals analysis::scoreName
// for every name.

// What a run's scores depend on besides the characters.
struct ScoreRun {
    QList<analysis::CharInfo> surname;   // one or two characters, with their readings
    analysis::Sex sex = analysis::Sex::None;
    const analysis::BadSounds* badSounds = nullptr;   // must outlive the run
};

// The 五格 and 三才 classes of the full name whose second given-name
// character has `strokes` strokes (surname and first character fixed).
using WugeBySecondStrokes = std::function<analysis::WugeClasses(int strokes)>;

// Stroke counts from 1 to this are looked up in the bound tables; a
// character with more strokes (the table has none) gets no 五格 points.
constexpr int scoreMaxStrokes = 59;

// The values of one statement: those of the expression, in order, and how
// many places for the second readings that sound bad it needs.
struct StatementScore {
    QVariantList values;
    int badSlots = 0;
};

// The score expression over the columns of tWord (the second character).
// Its parameters are numbered from `firstParameter`; `badSlots` places
// hold the second readings that make the name sound bad (a multiple of 8;
// see StatementScore). `strokeColumn` is the column whose counts the 五格
// analysis uses.
QString scoreExpression(int firstParameter, int badSlots, const QString& strokeColumn = QStringLiteral("strokes"));
int scoreParameterCount(int badSlots);

// The values for the statement of the first character `first`.
StatementScore statementScore(const ScoreRun& run, const analysis::CharInfo& first, const WugeBySecondStrokes& wuge);

// A run's row statement with the score in the new column tName.score: the
// statement of generate::rowStatement with the expression added. Its
// values are the nine of the first character, for the two-character
// tone-pattern kind the second tone, then the expression's values; the
// one-character kind takes the score, computed by analysis::scoreName, as
// a tenth value.
QString scoredRowStatement(RunKind kind, const QString& filter, int badSlots,
                           const QString& strokeColumn = QStringLiteral("strokes"));

} // namespace generate

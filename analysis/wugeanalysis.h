#pragma once

#include "strokes.h"
#include "wuge.h"
#include "wugetables.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace analysis {

// One grid of a name.
struct GridReading {
    Grid grid = Grid::Tian;
    int number = 0;      // as summed
    int folded = 0;      // the number of the 81 it counts as
    QString formula;     // how it was summed: "張 11 + 1"
    QString element;     // of its last digit
    Reading reading;     // of the folded number
};

// The five-grid analysis of a full name.
struct WuGeAnalysis {
    QList<CharStrokes> surname;   // one or two characters
    QList<CharStrokes> given;     // one or two characters
    std::array<GridReading, 5> grids;   // in the order of allGrids
    QString sanCai;               // elements of 天格, 人格, 地格: "木火土"
    Reading sanCaiReading;

    const GridReading& operator[](Grid g) const { return grids[size_t(g)]; }
    QString fullName() const;
    // "五格：4 吉 1 凶；三才：木火土 吉": 大吉 counts as 吉 in the tally.
    QString summary() const;
};

// The analysis, or in `problem` why there is none, in words for the user.
struct WuGeOutcome {
    std::optional<WuGeAnalysis> analysis;
    QString problem;
};

// Analyses surname + given name: the surname as typed (one character, or
// two for a compound surname), the given name of the list (one or two
// characters). Blanks around the surname do not count. A data file without
// the naming data raises analysis::Error, a failing statement db::Error.
WuGeOutcome analyseName(const QString& surname, const QString& given, StrokeTable& strokes,
                        const WuGeTables& tables);

} // namespace analysis

#pragma once

#include "analysis/elements.h"

#include <QString>
#include <QVariant>

namespace analysis {
struct Score;
struct WuGeAnalysis;
}

namespace app {

struct NameCheck;

// The sections of the page "五格" as rich text, from values alone: the
// window's page shows them for the current name, and any other name (one
// typed on the page, a report) gets the same text. The source of a name
// from poetry is in poemsection.h.

// The naming strokes, the five grids and 三才 of a name.
QString wugeHtml(const analysis::WuGeAnalysis& a);

// The score, one line per part, the faults that hold it down (a name that
// sounds bad, a pair held down) in red; `stored` is the score the list holds for the name (null: none), noted
// when it differs.
QString scoreHtml(const analysis::Score& score, const QVariant& stored);

// Whether a name whose element characters are `nameElements` brings the
// elements chosen from the birth time; empty while none are chosen.
QString chosenElementsHtml(analysis::ElementSet chosen, const QString& nameElements);

// A name typed in "测名", with the sections of a row in the same order:
// the five grids and 三才 (or why there are none), each character's
// reading and meaning, the score, the poem lines that hold the given name,
// and whether it brings `chosen`.
QString nameCheckHtml(const NameCheck& check, analysis::ElementSet chosen);

} // namespace app

#pragma once

#include "strokes.h"
#include "unihan.h"
#include "wugelists.h"

#include <QHash>
#include <QString>

namespace db {
class Database;
}

namespace dict {

// What the five-grid analysis needs from the dictionary: every character's
// naming strokes and the form they count, the 81 numbers and the 125 三才.
struct NamingData {
    QHash<QString, NamingStroke> strokes;   // by character
    WuGeLists wuge;
    StrokeCheck check;                      // how much of the stroke list this Unihan confirmed
};

NamingData buildNamingData(const QString& unihanFolder, const QString& listFolder, const UnihanData& unihan);

// Writes naming-strokes.txt afresh from the Unihan in `unihanFolder`
// (dictbuild --write-naming-strokes).
void writeNamingStrokeList(const QString& unihanFolder, const QString& path);

// Fills tWord's kxWord and kxStrokes, and the tables tShuLi and tSanCai, of
// a data file whose tWord is written; inside the caller's transaction.
void writeNamingData(db::Database& d, const NamingData& naming);

} // namespace dict

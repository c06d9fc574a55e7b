#pragma once

#include "analysis/score.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace dict {

inline const QString badSoundsFile = QStringLiteral("bad-sounds.txt");

// Reads the list of words of bad meaning from `folder`. `readings` gives
// each character of the dictionary its readings without tone, the main
// reading first. A word whose character is not in the dictionary, a
// reading in parentheses that its character lacks, a word of one
// character, a word listed twice or a word before the first category
// raises dict::Error naming file and line.
QList<analysis::BadWord> readBadSounds(const QString& folder, const QHash<QString, QStringList>& readings);

} // namespace dict

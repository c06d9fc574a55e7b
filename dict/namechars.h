#pragma once

#include "lists.h"

namespace dict {

inline const QString nameCharsFile = QStringLiteral("name-chars.txt");

// The characters of name-chars.txt in `folder`: characters that given
// names of both sexes often use. A missing file, or a line holding
// anything but Chinese characters, raises dict::Error naming file and line.
CharMentions readNameChars(const QString& folder);

} // namespace dict

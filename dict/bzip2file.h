#pragma once

#include <QByteArray>
#include <QString>

namespace dict {

// The whole content of a bzip2-compressed file. A missing, unreadable, empty,
// foreign, damaged or truncated file raises dict::Error naming the file.
// Concatenated streams (as parallel compressors write them) are read in turn.
QByteArray readBzip2File(const QString& path);

} // namespace dict

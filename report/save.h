#pragma once

#include <QByteArray>
#include <QString>

namespace report {

// Writes a report's bytes as the whole file at `path` (through a temporary
// file that replaces the old one only when every byte is on the disk). On
// failure nothing is left half written, an old file of that name stays as
// it was, false is returned and `message` says in Chinese what happened,
// in which folder and what to do.
bool saveWhole(const QString& path, const QByteArray& bytes, QString* message);

// Why `path` cannot be written, from its folder alone, before anything is
// made (the folder is missing, is not a folder, may not be written, or the
// path is a folder); empty when nothing stands in the way.
QString folderProblem(const QString& path);

} // namespace report

#pragma once

#include <QByteArray>
#include <QString>

namespace text {

// Writes `bytes` as the whole file at `path`, through a temporary file that
// replaces the old one in one step once every byte is on the disk. On any
// failure (a full disk, no permission, a folder in the way) the old file is
// left whole, the temporary file is removed, false is returned and
// `reason` says why in the system's words, led by a Chinese note for a full
// disk. Every file the program writes goes through here.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

} // namespace text

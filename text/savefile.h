#pragma once

#include <QByteArray>
#include <QString>

namespace text {

// The calls to the system that put a file's new bytes on the disk and in
// place; tests replace one at a time to see each of them fail.
struct FileCalls {
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};
const FileCalls& realFileCalls();

// How a write or a replacement ended.
enum class WriteOutcome {
    Written,       // the new bytes are the file, and the disk has them
    Failed,        // the old file is as it was, and nothing is left beside it
    Unconfirmed,   // the new bytes are the file, but the system could not say
                   // that the folder's change is on the disk: a power cut now
                   // could bring the old file back
};

// What a failed call of the system means, in Chinese, from its error
// number; a number without words of our own keeps the system's.
QString systemErrorText(int error);

// The file a path stands for: the file a symbolic link points to (a link
// that points nowhere: where it points), else the path itself. A file
// replaced there leaves the link as it was.
QString linkTarget(const QString& path);

// Writes `bytes` as the whole file at `path`, through a temporary file
// beside it that replaces the old one in one step once every byte is on the
// disk: write, fsync, close, rename and the folder's fsync, each checked.
// A file that is a symbolic link stays one: the file it points to is
// written. A file that exists keeps its permissions. `reason` says in
// Chinese why a write failed or was not confirmed. Every file the program
// writes goes through here.
WriteOutcome writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr,
                            const FileCalls& calls = realFileCalls());

// Puts the whole file `from`, written by someone else (the database engine),
// in the place of `to` in one step: fsync of `from`, the rename, the fsync
// of the folder, each checked. On failure `from` is left for the caller to
// remove and `to` is as it was.
WriteOutcome replaceFile(const QString& from, const QString& to, QString* reason = nullptr,
                         const FileCalls& calls = realFileCalls());

// Flushes the file or folder at `path` to the disk: 0, or the error number.
int syncPath(const QString& path, bool folder, const FileCalls& calls = realFileCalls());

} // namespace text

#pragma once

#include "text/savefile.h"

#include <QString>

namespace db {

// The calls to the system that a compaction makes once the copy is
// written (those of every file the program writes); tests replace one at a
// time to see each of them fail.
using SystemCalls = text::FileCalls;
inline const SystemCalls& realSystemCalls() { return text::realFileCalls(); }

// Compacts the data file into the copy beside it (its path followed by "1")
// and puts the copy in its place with one atomic rename. A copy left over by
// an earlier attempt is removed first. A file that another copy of this
// program has open (db::UseLock) is not compacted: it would go on writing
// into the file the rename takes away. The file is held with the engine's
// exclusive lock from the copy to the rename, so a compaction while another
// program writes the file fails rather than take its writes away. The copy reaches
// the disk (fsync, checked) before it replaces the file, and the folder is
// flushed after. A data file that is a symbolic link stays one: the file it
// points to is compacted.
// On failure the data file is left as it was, any partial copy is removed,
// and db::Error is raised, with the cause's code (Busy, Full, Io, ...).
void compactDataFile(const QString& dataFile, const SystemCalls& calls = realSystemCalls());

} // namespace db

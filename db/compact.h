#pragma once

#include <QString>

namespace db {

// Compacts the data file into the copy beside it (its path followed by "1")
// and puts the copy in its place with one atomic rename. A copy left over by
// an earlier attempt is removed first. On failure the data file is left as it
// was, any partial copy is removed, and db::Error is raised.
void compactDataFile(const QString& dataFile);

} // namespace db

#pragma once

#include <QString>

namespace db {

class Database;

// Tables and columns of data.mdb. The engine matches names without regard
// to case, so statements may spell them tWord, tword or Tword.
namespace names {
inline const QString dataFileName = QStringLiteral("data.mdb");
inline const QString compactSuffix = QStringLiteral("1");
}

constexpr int schemaVersion = 1;

// Creates every table and index of an empty data file: the dictionary
// builder and the test fixtures make their files with it.
void createSchema(Database& db);

// The program folder's data file, and the copy that compaction writes.
QString dataFilePath(const QString& programFolder);
QString compactCopyPath(const QString& dataFile);

} // namespace db

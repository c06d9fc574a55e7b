#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace db {

class Database;

// The one home of the names of data.mdb's tables and indexes. The engine
// matches names without regard to case, so statements written elsewhere may
// spell them tWord, tword or Tword.
namespace names {
inline const QString dataFileName = QStringLiteral("data.mdb");
inline const QString compactSuffix = QStringLiteral("1");

inline const QString tWord = QStringLiteral("tWord");   // the character dictionary
inline const QString tName = QStringLiteral("tName");   // the names of the last run
inline const QString TXing = QStringLiteral("TXing");   // the surname of the last run
inline const QString TnewWord = QStringLiteral("TnewWord");       // the import tools' tables
inline const QString TWordDesc = QStringLiteral("TWordDesc");
inline const QString TWordDesc2 = QStringLiteral("TWordDesc2");
inline const QString TWordDesc3 = QStringLiteral("TWordDesc3");
inline const QString TwordDiao = QStringLiteral("TwordDiao");

inline const QString tWordWordIndex = QStringLiteral("tWord_Word");
inline const QString tWordToneIndex = QStringLiteral("tWord_YD");
inline const QString tNamePair = QStringLiteral("tNamePair");   // given names held down by the score
inline const QString tNameWord = QStringLiteral("tNameWord");   // two-character words the score knows
inline const QString nameListIndex = QStringLiteral("tName_Name_py");   // serves the list sorted by name or score
}

// The statement that makes the list's index where it is missing; every run
// and the schema make it with this one. Name and pinyin give the list
// sorted by name; the score beside them lets the list sorted by score be
// read from the index alone (the cursor then sorts by the score only).
QString createNameListIndexSql();

// A table or column name as an SQL identifier, quoted.
QString quotedName(const QString& name);

// The version of the schema that this build makes and reads, kept in the
// file's user_version. A file without one (0) that holds the dictionary is
// of the first layout.
constexpr int schemaVersion = 3;

// One step of the upgrade of an older data file, from version `from` to
// from + 1: statements of our own (several, separated by semicolons), or a
// function for what statements alone cannot say, or both (statements first).
struct SchemaStep {
    int from = 0;
    QString sql = {};
    std::function<void(Database&)> apply = {};
};

// The steps from version 1 on, in order; the last one makes schemaVersion.
// A change of the schema appends a step here and raises schemaVersion by
// one; a new file is made of the first layout and every step, so new and
// upgraded files are alike.
const std::vector<SchemaStep>& schemaSteps();

// Creates every table and index of an empty data file at schemaVersion:
// the dictionary builder and the test fixtures make their files with it.
void createSchema(Database& db);

// Brings an open data file to `target`, as its opening does: an older file
// step by step inside one transaction (a failing step leaves the file as it
// was); a newer one raises ErrorCode::Newer and stays untouched.
void upgradeSchema(Database& db, const std::vector<SchemaStep>& steps = schemaSteps(), int target = schemaVersion);

// The program folder's data file, and the copy that compaction writes.
QString dataFilePath(const QString& programFolder);
QString compactCopyPath(const QString& dataFile);

} // namespace db

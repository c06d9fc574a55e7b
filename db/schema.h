#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace db {

class Database;

// The one home of the names of data.mdb's tables, indexes and of the
// columns the code reads by name. The engine matches names without regard
// to case, so a name may be spelled tWord, tword or Tword; statements take
// their tables from here and spell the columns they list in their own text.
namespace names {
inline const QString dataFileName = QStringLiteral("data.mdb");
inline const QString compactSuffix = QStringLiteral("1");

inline const QString tWord = QStringLiteral("tWord");   // the character dictionary
inline const QString tName = QStringLiteral("tName");   // the names of the last run
inline const QString tShuLi = QStringLiteral("tShuLi");     // the 81 numbers of the five grids
inline const QString tSanCai = QStringLiteral("tSanCai");   // the 125 三才
inline const QString tBadSound = QStringLiteral("tBadSound");   // the words of bad meaning, by their sound
inline const QString tPoemBook = QStringLiteral("tPoemBook");   // the books of poetry,
inline const QString tPoem = QStringLiteral("tPoem");           // their poems,
inline const QString tPoemLine = QStringLiteral("tPoemLine");   // the poems' lines,
inline const QString tPoemChar = QStringLiteral("tPoemChar");   // the places of the lines' characters

// Columns that a cursor reads by name (a name read wrongly fails only when
// it runs): of tWord, of the list tName, and of TXing (its word, xing and
// Dao are the surname's characters, pinyin and tones).
namespace col {
inline const QString Word = QStringLiteral("Word");
inline const QString Name = QStringLiteral("Name");
inline const QString PY = QStringLiteral("PY");
inline const QString YD = QStringLiteral("YD");
inline const QString PY1 = QStringLiteral("PY1");   // pinyin without tones; tName spells it py1
inline const QString wuxing = QStringLiteral("wuxing");
inline const QString strokes = QStringLiteral("strokes");
inline const QString xiong = QStringLiteral("xiong");
inline const QString remark = QStringLiteral("remark");
inline const QString Xing = QStringLiteral("Xing");   // tWord: the pinyin a surname reads; TXing: its pinyin
inline const QString Dao = QStringLiteral("Dao");
inline const QString Flag = QStringLiteral("Flag");
inline const QString score = QStringLiteral("score");
inline const QString PoemLine = QStringLiteral("PoemLine");     // a poetry name's best line
inline const QString PoemCount = QStringLiteral("PoemCount");   // how many lines give it
inline const QString PoemLines = QStringLiteral("PoemLines");   // their IDs, commas between
}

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

// Removes the names of the session (the rows of tName): the close does so
// before it compacts the file, which then shrinks back.
void emptyNameList(Database& db);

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

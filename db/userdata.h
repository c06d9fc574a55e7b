#pragma once

#include "error.h"

#include <QString>
#include <QStringList>

namespace db {

class Database;

// A user's data.mdb holds two kinds of rows: the dictionary, which comes
// with the program and is replaced whole when a newer one is installed, and
// the user's own rows, which must survive that. The user's own are the last
// surname (TXing) and the rows imported through the page "测试". Every other
// table belongs to the dictionary, whatever tables it gains later; tName
// holds only the names of one session and starts empty.
const QStringList& userTables();

// The dictionary's version as the builder writes it into tDictVersion.
// `number` orders releases: a program refuses a user file whose number is
// higher than its installed dictionary's. `fingerprint` tells two builds of
// the same number apart, so that a changed list reaches the user's file
// without anyone raising the number by hand. A file from before the table
// existed reads as number 0 with no fingerprint.
struct DictionaryVersion {
    qint64 number = 0;
    QString fingerprint;
    bool operator==(const DictionaryVersion& o) const { return number == o.number && fingerprint == o.fingerprint; }
    bool operator!=(const DictionaryVersion& o) const { return !(*this == o); }
};

DictionaryVersion dictionaryVersion(Database& db);

// Writes tDictVersion of a freshly built dictionary: `number` and a SHA-256
// over the schema and the rows of every dictionary table.
void writeDictionaryVersion(Database& db, qint64 number);

enum class DataFileChange {
    None,        // already holds the installed dictionary
    Created,     // was missing: now a copy of the installed dictionary
    Refreshed,   // holds the installed dictionary now, with the user's rows kept
};

struct UpdateOptions {
    // What the messages about a file that cannot be used advise.
    Replacement replacement = Replacement::BesideProgram;
    // How long to wait while another copy of the program replaces the file.
    int waitMs = 60000;
};

// Brings the user's data file to the dictionary installed with the program.
// A missing file is created as a copy of it. A file with another dictionary
// gets the installed one, with the rows of userTables() copied over: the
// new file is written beside it and renamed over it, so a failure at any
// step leaves the user's file as it was; what an earlier, interrupted
// attempt left beside it is removed first. A data file that is a symbolic
// link stays one: the file it points to is brought up to date. A file
// written by a newer program (a higher schema version or dictionary number)
// is refused untouched.
//
// Copies of the program know of each other by db::UseLock: the file is
// replaced only while no other copy uses it. A copy that finds another one
// replacing it waits (up to `options.waitMs`) and then checks again; one
// that finds another copy running with the file and a new dictionary due
// refuses, leaving the file as it was.
// Every failure raises db::Error with a message for the user.
DataFileChange updateDataFile(const QString& dataFile, const QString& installedDictionary,
                              const UpdateOptions& options = {});

// Where updateDataFile writes the new file before it replaces the old one.
QString pendingDataFilePath(const QString& dataFile);

} // namespace db

#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// What kind of failure an error is, so that the window can decide what to
// do (wait for another program, free disk space, replace the file) without
// reading the message.
enum class ErrorCode {
    Other,          // none of the kinds below
    Statement,      // the engine refused a statement (syntax, unknown column): our fault
    MissingFile,    // the data file is not there
    NotADatabase,   // the file is no SQLite database
    MissingTable,   // a table or column the program needs is missing: not our file, or damaged
    Busy,           // another program holds the file (busy or locked)
    ReadOnly,       // the file, or the folder where the engine writes its journal, is not writable
    Full,           // the disk (or the file's size limit) is full
    Damaged,        // the file is damaged; nothing more is written to it
    Io,             // the disk failed to read, write or flush
    Moved,          // the file was replaced or moved away while open
    Newer,          // written by a newer build of the program
    Interrupted,    // the statement was interrupted
};

// Every failure of the data layer. The message is meant for the user: what
// happened, to which file, what can be done, then the engine's own words.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : Error(ErrorCode::Other, message) {}
    Error(ErrorCode code, const QString& message, const QString& engineText = {});

    QString message() const { return QString::fromUtf8(what()); }
    ErrorCode code() const { return code_; }
    QString engineText() const { return engineText_; }
    // Whether the failure lies with the file or the disk, rather than with
    // one statement: the program cannot go on writing until it is mended.
    bool isAboutTheFile() const;

private:
    ErrorCode code_;
    QString engineText_;
};

// Where a good data file comes from when the user's cannot be used, which
// decides what the messages about a damaged, foreign, newer or missing file
// tell the user to do.
enum class Replacement {
    BesideProgram,   // portable: the data.mdb that comes with the program, in its folder
    MadeAtStart,     // per user: the next start makes one from the installed dictionary
};

enum class FileProblem {
    Unusable,   // damaged, or not a file of this program
    Newer,      // written by a newer version of the program
    Missing,    // gone while the program runs
};

// What the user can do about the problem, as the last sentence of a message.
QString adviceFor(FileProblem problem, Replacement replacement);

// The error for a failure of the engine (an extended result code and its
// message) while it worked on `file`.
Error engineError(int extendedCode, const QString& engineText, const QString& file,
                  Replacement replacement = Replacement::BesideProgram);

// The message's kind for an extended result code (and, for a plain error,
// the engine's text: "no such table" is a missing table).
ErrorCode errorCodeOf(int extendedCode, const QString& engineText = {});

} // namespace db

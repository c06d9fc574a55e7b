#pragma once

#include "db/userdata.h"

#include <QString>
#include <functional>

namespace app {

// Where the program's files live, decided once at start; everything else
// asks this for its paths.
//
// Portable: the program's own folder holds a writable data.mdb (a build
// tree, a folder copied to a USB stick), and every file stays beside the
// program. Per-user: a program installed under /usr cannot write its own
// folder, so each user's files live in the standard places of their home
// folder, and their database starts as a copy of the dictionary installed
// with the program.
struct AppPaths {
    enum class Mode { Portable, PerUser };

    Mode mode = Mode::Portable;
    QString programFolder;     // without a trailing separator
    QString programFile;       // the program's own full path
    QString dataFolder;        // data.mdb, its compacted copy, the selected names
    QString configFolder;      // jiaming.ini
    QString installedFolder;   // the licence notices installed with the program
    QString dictionaryFile;    // the dictionary installed with the program, read-only
    // A program folder that holds a data.mdb the program cannot write (a
    // write-protected stick, a folder without permission): its files are
    // not used, and the user is told which are (empty otherwise).
    QString unwritableProgramFolder;

    AppPaths() = default;
    // Portable paths: every file beside the program.
    AppPaths(const QString& programFolder, const QString& programFile);

    // Whether a path may be written; the real file system unless a test
    // says otherwise.
    using WritableCheck = std::function<bool(const QString& path)>;

    // The rule for the running program, with the user's folders of
    // QStandardPaths (~/.local/share, ~/.config).
    static AppPaths ofRunningProgram();
    // The rule itself. `dataHome` and `configHome` are the user's base
    // folders; the program's files go into their subfolder "jiaming".
    static AppPaths decide(const QString& programFile, const QString& dataHome, const QString& configHome,
                           const WritableCheck& writable = {});

    bool isPortable() const { return mode == Mode::Portable; }
    QString dataFile() const;
    QString selectedNamesFile() const;
    QString settingsFile() const;
    QString installedDictionary() const { return dictionaryFile; }
    QString noticeFolder() const;   // where the licence notices are
    // The list of selected names beside the program in an unwritable
    // program folder, which the user's own list starts from (empty when
    // there is none).
    QString selectedNamesBesideProgram() const;
    // Where a good data file comes from when the user's cannot be used:
    // beside a portable program, its own data.mdb; per user, a new copy of
    // the installed dictionary at the next start. The connection to the
    // data file takes it, so that its messages say what to do.
    db::Replacement replacement() const;
};

// The folder of the installed dictionary relative to the program's folder,
// as the build lays it out (../share/jiaming), and the dictionary's name
// there. The name differs from data.mdb, so that an installation into
// ~/.local keeps the dictionary apart from the user's file.
QString installedFolderFromProgram();
QString installedDictionaryName();

// Makes sure the data file exists and holds the installed dictionary:
// creates it on first start, brings a newer installed dictionary into it
// keeping the user's own rows, and refuses one written by a newer program
// (db::updateDataFile, which also waits for another copy of the program
// that is doing the same). A portable folder without an installed
// dictionary beside it is used as it is. Raises db::Error with a message
// for the user.
db::DataFileChange prepareDataFile(const AppPaths& paths, int waitMs = 60000);

} // namespace app

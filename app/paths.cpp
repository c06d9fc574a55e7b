#include "paths.h"

#include "db/database.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace app {

namespace {
const QString kFolderName = QStringLiteral("jiaming");
const QString kSettingsName = QStringLiteral("jiaming.ini");
const QString kSelectedNamesName = QStringLiteral("jiaming.txt");

bool reallyWritable(const QString& path) { return QFileInfo(path).isWritable(); }
}

QString installedFolderFromProgram() { return QStringLiteral(JIAMING_DATA_FROM_BIN); }

QString installedDictionaryName() { return QStringLiteral(JIAMING_DICTIONARY_NAME); }

AppPaths::AppPaths(const QString& folder, const QString& file)
    : mode(Mode::Portable),
      programFolder(folder),
      programFile(file),
      dataFolder(folder),
      configFolder(folder),
      installedFolder(QDir::cleanPath(folder + QLatin1Char('/') + installedFolderFromProgram())),
      dictionaryFile(QDir(installedFolder).filePath(installedDictionaryName()))
{
}

AppPaths AppPaths::ofRunningProgram()
{
    return decide(QCoreApplication::applicationFilePath(),
                  QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                  QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

AppPaths AppPaths::decide(const QString& programFile, const QString& dataHome, const QString& configHome,
                          const WritableCheck& writable)
{
    const WritableCheck canWrite = writable ? writable : WritableCheck(reallyWritable);
    const QString folder = QFileInfo(programFile).absolutePath();
    AppPaths p(folder, programFile);
    // The folder must be writable too: the engine writes its journal there
    // and the close writes the compacted copy beside the file.
    const QString beside = p.dataFile();
    const bool holdsDataFile = QFileInfo(beside).isFile();
    if (holdsDataFile && canWrite(beside) && canWrite(folder))
        return p;

    p.mode = Mode::PerUser;
    if (holdsDataFile)
        p.unwritableProgramFolder = folder;
    p.dataFolder = QDir(dataHome).filePath(kFolderName);
    p.configFolder = QDir(configHome).filePath(kFolderName);
    // A read-only folder that holds a data.mdb but no installed tree (a
    // write-protected stick): its file is what the user's copy starts from.
    if (holdsDataFile && !QFileInfo::exists(p.dictionaryFile)) {
        p.installedFolder = folder;
        p.dictionaryFile = beside;
    }
    return p;
}

QString AppPaths::dataFile() const { return db::dataFilePath(dataFolder); }

QString AppPaths::selectedNamesFile() const
{
    // Beside the program it keeps the name it always had there.
    return isPortable() ? programFile + QStringLiteral(".txt") : QDir(dataFolder).filePath(kSelectedNamesName);
}

QString AppPaths::selectedNamesBesideProgram() const
{
    if (unwritableProgramFolder.isEmpty())
        return QString();
    const QString beside = programFile + QStringLiteral(".txt");
    return QFileInfo(beside).isFile() ? beside : QString();
}

QString AppPaths::settingsFile() const { return QDir(configFolder).filePath(kSettingsName); }

QString AppPaths::noticeFolder() const { return isPortable() ? programFolder : installedFolder; }

db::Replacement AppPaths::replacement() const
{
    return isPortable() ? db::Replacement::BesideProgram : db::Replacement::MadeAtStart;
}

namespace {
// A program folder that was portable: the build places the licence notices
// and the program's own files beside the program, an installation puts
// nothing there but the program.
bool wasPortable(const AppPaths& paths)
{
    const QDir folder(paths.programFolder);
    for (const QString& name : {QStringLiteral("UNICODE-LICENSE.txt"), QFileInfo(paths.programFile).fileName() + QStringLiteral(".txt"),
                                kSettingsName})
        if (folder.exists(name))
            return true;
    return false;
}
}

db::DataFileChange prepareDataFile(const AppPaths& paths, int waitMs)
{
    const QString installed = paths.installedDictionary();
    if (!QFileInfo::exists(installed)) {
        // A portable folder on its own, or an installation that lost its
        // dictionary while the user's file is still whole: use the file.
        if (paths.isPortable() || QFileInfo::exists(paths.dataFile()))
            return db::DataFileChange::None;
        // A copied program folder whose data.mdb went missing is no
        // installation: what it lacks is its own file.
        if (wasPortable(paths))
            throw db::Error(db::ErrorCode::MissingFile,
                            QStringLiteral("程序所在的文件夹“%1”里没有数据库文件 data.mdb。这个文件夹里的程序是便携使用的"
                                           "（数据库放在程序旁边），没有它就没法用。请把程序附带的 data.mdb 放回“%1”"
                                           "（从原来的压缩包或拷贝处取），再打开本程序。")
                                .arg(QDir::toNativeSeparators(paths.programFolder)));
        throw db::Error(db::ErrorCode::MissingFile,
                        QStringLiteral("找不到随程序安装的字典“%1”，无法为你建立数据库“%2”。请重新安装嘉名起名。")
                            .arg(QDir::toNativeSeparators(installed), QDir::toNativeSeparators(paths.dataFile())));
    }
    if (!QDir().mkpath(paths.dataFolder))
        throw db::Error(QStringLiteral("无法建立文件夹“%1”，数据库没有地方存放。请检查这个文件夹的权限和磁盘空间。")
                            .arg(QDir::toNativeSeparators(paths.dataFolder)));
    db::UpdateOptions options;
    options.replacement = paths.replacement();
    options.waitMs = waitMs;
    return db::updateDataFile(paths.dataFile(), installed, options);
}

} // namespace app

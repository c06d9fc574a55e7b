#include "compact.h"

#include "database.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Flushes a file or a folder to the disk; the error number when it cannot.
int sync(const SystemCalls& calls, const QString& path, bool folder) { return text::syncPath(path, folder, calls); }

QString systemError(int error) { return text::systemErrorText(error); }

const QString kept = QStringLiteral("这次没有压缩，数据库文件“%1”保持原样，数据完好。");

Error usedElsewhere(const QString& file, const QString& engineText = {})
{
    return Error(ErrorCode::Busy,
                 QStringLiteral("数据库文件“%1”正被另一个程序使用（例如同时打开的另一个本程序），").arg(native(file))
                     + kept.arg(native(file)) + QStringLiteral("等那个程序关闭后，下次关闭本程序时会再压缩。"),
                 engineText);
}

// The compaction's own words for a failure of the engine while it copies.
Error copyFailed(const QString& file, const QString& copy, const Error& cause)
{
    switch (cause.code()) {
    case ErrorCode::Busy:
        return usedElsewhere(file, cause.engineText());
    case ErrorCode::Full:
        return Error(ErrorCode::Full,
                     QStringLiteral("磁盘空间不够，写不下压缩副本“%1”。").arg(native(copy)) + kept.arg(native(file))
                         + QStringLiteral("请腾出磁盘空间，下次关闭本程序时会再压缩。"),
                     cause.engineText());
    case ErrorCode::Io:
    case ErrorCode::ReadOnly:
        return Error(cause.code(),
                     QStringLiteral("写压缩副本“%1”时出错。").arg(native(copy)) + kept.arg(native(file))
                         + QStringLiteral("请检查磁盘和文件夹“%1”是否可写。").arg(native(QFileInfo(copy).absolutePath())),
                     cause.engineText());
    default:
        // The file itself (damaged, newer, missing): its own message says it.
        return cause;
    }
}
}

void compactDataFile(const QString& dataFile, const SystemCalls& calls)
{
    // A link stays a link: the file it points to is compacted, and its copy
    // is written beside it, so that the rename stays on one file system.
    const QFileInfo info(dataFile);
    const QString file = info.isSymLink() ? info.canonicalFilePath() : dataFile;
    if (file.isEmpty() || !QFileInfo::exists(file))
        throw Error(ErrorCode::MissingFile,
                    QStringLiteral("找不到数据库文件“%1”，没有压缩。").arg(native(info.isSymLink() ? info.symLinkTarget() : dataFile)));
    // Another copy of the program with the file open would go on writing
    // into the file the rename takes away, and lose what it writes: the
    // file is compacted only while no other copy uses it, and no copy can
    // open it until the new one is in place.
    UseLock alone(file);
    if (!alone.tryExclusive())
        throw usedElsewhere(file);

    const QString copy = compactCopyPath(file);
    for (const QString& leftover : {copy, copy + QStringLiteral("-journal")}) {
        if (QFileInfo::exists(leftover) && !QFile::remove(leftover))
            throw Error(ErrorCode::ReadOnly,
                        QStringLiteral("删不掉上次留下的压缩副本“%1”。").arg(native(leftover)) + kept.arg(native(file))
                            + QStringLiteral("请删除这个副本后再关闭本程序。"));
    }

    const auto removeCopy = [&] { QFile::remove(copy); };
    Database source;
    source.setMarksUse(false);   // the lock is held alone, above
    source.setPath(file);
    try {
        source.open();
        // The engine's exclusive lock, kept from here to the rename: another
        // program in the middle of writing makes this fail, and none can
        // start writing into the file that is about to be replaced.
        source.exec(QStringLiteral("pragma locking_mode = exclusive"));
        source.exec(QStringLiteral("begin exclusive"));
        source.exec(QStringLiteral("commit"));
        source.exec(QStringLiteral("vacuum into ?"), {copy});
    } catch (const Error& e) {
        removeCopy();
        throw copyFailed(file, copy, e);
    }

    if (const int error = sync(calls, copy, false)) {
        removeCopy();
        throw Error(ErrorCode::Io,
                    QStringLiteral("压缩副本“%1”没能写到磁盘上（%2）。").arg(native(copy), systemError(error))
                        + kept.arg(native(file)) + QStringLiteral("请检查磁盘是否正常。"));
    }
    if (calls.rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()) != 0) {
        const int error = errno;
        removeCopy();
        throw Error(ErrorCode::Io,
                    QStringLiteral("压缩副本“%1”没能换掉原文件（%2）。").arg(native(copy), systemError(error))
                        + kept.arg(native(file)) + QStringLiteral("请检查文件夹“%1”是否可写。").arg(native(QFileInfo(file).absolutePath())));
    }
    source.close();   // the lock goes with the replaced file

    if (const int error = sync(calls, QFileInfo(file).absolutePath(), true))
        throw Error(ErrorCode::Io,
                    QStringLiteral("数据库文件“%1”已经压缩，但没能确认这个改动已写到磁盘上（%2）。"
                                   "数据完好：万一这时断电，文件会是压缩前的样子，照样能用。")
                        .arg(native(file), systemError(error)));
}

} // namespace db

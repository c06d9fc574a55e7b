#include "compact.h"

#include "database.h"
#include "schema.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {
// Makes the copy's bytes durable before it replaces the original, so that a
// crash right after the rename cannot leave a data file cut short.
void syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void syncFolder(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
}

void compactDataFile(const QString& dataFile)
{
    const QString copy = compactCopyPath(dataFile);
    if (QFileInfo::exists(copy) && !QFile::remove(copy))
        throw Error(QStringLiteral("无法删除上次留下的压缩副本“%1”，数据库未压缩。").arg(QDir::toNativeSeparators(copy)));

    try {
        Database source;
        source.setPath(dataFile);
        source.open();
        source.exec(QStringLiteral("vacuum into ?"), {copy});
        source.close();
    } catch (const Error& e) {
        QFile::remove(copy);
        throw Error(QStringLiteral("压缩数据库“%1”失败：%2").arg(QDir::toNativeSeparators(dataFile), e.message()));
    }

    syncFile(copy);
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(dataFile).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(copy);
        throw Error(QStringLiteral("压缩后的数据库无法替换“%1”：%2").arg(QDir::toNativeSeparators(dataFile), why));
    }
    syncFolder(dataFile);
}

} // namespace db

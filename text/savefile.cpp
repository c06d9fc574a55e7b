/*
 * Writes files so that a reader sees either the old bytes or all the new ones, using POSIX calls
 * directly. writeWholeFile resolves a symbolic link, creates a uniquely named temporary beside the
 * target, copies the old permissions, writes and fsyncs it, then hands it to renameIntoPlace.
 * replaceFile fsyncs a file that already exists and shares the same rename and folder fsync step.
 * Only fsync and rename go through FileCalls; open, write, close, stat, fchmod and unlink are
 * called directly. Error numbers become Chinese text through systemErrorText.
 */
#include "savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace text {

namespace {

int renameFile(const char* from, const char* to) { return std::rename(from, to); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// A free name beside `target`, opened for writing; -1 and errno when none
// can be made.
int createTemporary(const QString& target, QString* name)
{
    // Up to 100 names are tried, each adding eight lowercase hex digits of a random number: target
    // "a.txt" with 0x4f1ac gives "a.txt.tmp-0004f1ac"; O_EXCL makes an existing name fail instead
    // of being opened.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + QStringLiteral(".tmp-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const int fd = ::open(encoded(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name collision tries again; success or any other error returns at once, with
        // errno as open left it.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // Every one of the 100 names was taken, so the result is reported as a collision.
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the pointer and the count move by what it
        // took; an interrupted call is retried.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write of zero bytes with bytes still left would loop forever, so it is reported as a
        // full disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// The rename and the folder's fsync; `from` is already on the disk.
WriteOutcome renameIntoPlace(const QString& from, const QString& to, QString* reason, const FileCalls& calls);

} // namespace

QString linkTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    // A dangling link has no canonical path, so the path it names is used, and the file is created
    // there.
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

const FileCalls& realFileCalls()
{
    static const FileCalls calls{::fsync, renameFile};
    return calls;
}

QString systemErrorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case EDQUOT:
        return QStringLiteral("磁盘空间不足：你的磁盘配额已用完");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径里有一段不是文件夹");
    case EISDIR:
        return QStringLiteral("那里是一个文件夹");
    case EEXIST:
        return QStringLiteral("那里已经有同名的文件");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case EFBIG:
        return QStringLiteral("文件超出了系统允许的大小");
    case ENAMETOOLONG:
        return QStringLiteral("路径太长");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("同时打开的文件太多");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被使用");
    default:
        // A number without a case of its own keeps the C library's message, decoded from the local
        // 8-bit encoding.
        return QStringLiteral("系统错误 %1：%2").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

int syncPath(const QString& path, bool folder, const FileCalls& calls)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno;
    // errno is read before close can change it; the descriptor is closed whatever fsync returned.
    const int error = calls.fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

WriteOutcome writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason, const FileCalls& calls)
{
    // A file that is a symbolic link is written where it points, so that
    // the link stays.
    const QString target = linkTarget(path);
    // errno is taken right after the call that failed, before anything else
    // can change it.
    const auto fail = [&](int error) {
        if (reason)
            *reason = systemErrorText(error);
        return WriteOutcome::Failed;
    };
    // A folder cannot be replaced by a file, so no temporary is made for one.
    if (QFileInfo(target).isDir())
        return fail(EISDIR);

    QString temporary;
    const int fd = createTemporary(target, &temporary);
    if (fd < 0)
        return fail(errno);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(encoded(temporary).constData());
        return fail(error);
    };
    // The file keeps the permissions it had; a new one gets the usual ones.
    struct stat old;
    // When stat fails, as for a new file, the mode stays 0666 less the umask; masking with 07777
    // keeps the permission and set-id bits and drops the file type.
    if (::stat(encoded(target).constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        return abandon(errno);
    if (!writeAll(fd, bytes))
        return abandon(errno);
    // The bytes reach the disk before the rename makes them the file.
    if (calls.fsync(fd) != 0)
        return abandon(errno);
    // close can report a delayed write error, so it is checked; fd is already closed here, so
    // abandon, which would close it again, is not used.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(encoded(temporary).constData());
        return fail(error);
    }
    const WriteOutcome outcome = renameIntoPlace(temporary, target, reason, calls);
    // Only Failed removes the temporary; after the other outcomes the rename has already moved it
    // to the target.
    if (outcome == WriteOutcome::Failed)
        ::unlink(encoded(temporary).constData());
    return outcome;
}

WriteOutcome replaceFile(const QString& from, const QString& to, QString* reason, const FileCalls& calls)
{
    // from must be on the disk before it takes the place of to; a failure here leaves both files
    // as they were.
    if (const int error = syncPath(from, false, calls)) {
        if (reason)
            *reason = systemErrorText(error);
        return WriteOutcome::Failed;
    }
    return renameIntoPlace(from, to, reason, calls);
}

namespace {
WriteOutcome renameIntoPlace(const QString& from, const QString& to, QString* reason, const FileCalls& calls)
{
    if (calls.rename(encoded(from).constData(), encoded(to).constData()) != 0) {
        const int error = errno;
        if (reason)
            *reason = systemErrorText(error);
        return WriteOutcome::Failed;
    }
    // The rename is on the disk once the folder is.
    if (const int error = syncPath(folderOf(to), true, calls)) {
        if (reason)
            *reason = systemErrorText(error);
        return WriteOutcome::Unconfirmed;
    }
    return WriteOutcome::Written;
}
} // namespace

} // namespace text

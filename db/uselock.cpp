#include "uselock.h"

#include "text/savefile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {

QString dataFileTarget(const QString& path) { return text::linkTarget(path); }

UseLock::UseLock(const QString& dataFile) : folder_(QFileInfo(dataFileTarget(dataFile)).absolutePath())
{
    fd_ = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened has no file to protect either: opening
    // the file will say what is wrong.
    usable_ = fd_ >= 0;
}

UseLock::~UseLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool UseLock::take(int operation)
{
    release();
    if (!usable_)
        return held_ = true;
    for (;;) {
        if (::flock(fd_, operation | LOCK_NB) == 0)
            return held_ = true;
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return false;
        // The file system has no such locks: nothing to know of others.
        usable_ = false;
        return held_ = true;
    }
}

bool UseLock::tryShared() { return take(LOCK_SH); }

bool UseLock::tryExclusive() { return take(LOCK_EX); }

bool UseLock::waitShared(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!tryShared()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

void UseLock::release()
{
    if (held_ && usable_)
        ::flock(fd_, LOCK_UN);
    held_ = false;
}

} // namespace db

#include "savefile.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace text {

namespace {
// Read at once after the call that failed, before anything else can change it.
QString why(const QString& systemText, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("磁盘空间不足：%1").arg(systemText);
    return systemText;
}
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile file(path);
    // errno is taken right after the call that failed, before anything else
    // can change it.
    const auto fail = [&](int error, QString systemText) {
        if (systemText.isEmpty())
            systemText = QString::fromLocal8Bit(std::strerror(error));
        if (reason)
            *reason = why(systemText, error);
        file.cancelWriting();
        return false;
    };
    errno = 0;
    // Unbuffered, so that a failed write fails here: Qt 6.4's commit()
    // flushes a buffered write, ignores its failure and puts the cut
    // temporary file in place of the old one.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    ok = ok && file.write(bytes) == bytes.size();
    ok = ok && file.flush() && file.error() == QFileDevice::NoError;
    if (!ok) {
        const int error = errno;
        return fail(error, file.errorString());
    }
#ifdef Q_OS_UNIX
    // The bytes reach the disk before the rename makes them the file; the
    // commit's own sync ignores a failure.
    if (::fsync(file.handle()) != 0) {
        const int error = errno;
        return fail(error, QString());
    }
#endif
    if (!file.commit()) {
        const int error = errno;
        return fail(error, file.errorString());
    }
    return true;
}

} // namespace text

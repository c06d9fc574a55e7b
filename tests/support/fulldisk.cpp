/*
 * Gives a test a tmpfs of its own, sized in kilobytes and mounted over a temporary folder by the
 * constructor, then detached by the destructor. fill() and release() create and remove one filler
 * file there, so a test can fill the disk, watch the program, and free the space again.
 */
#include "fulldisk.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fixtures {

namespace {
const char* const fillerName = "filler";
}

FullDisk::FullDisk(int kilobytes)
{
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray where = QFile::encodeName(dir_.path());
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    // Without the right to mount this fails; the errno text goes into why_ for the test to skip
    // with, and mounted_ stays false, so the destructor unmounts nothing.
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        why_ = QStringLiteral("cannot mount a small tmpfs to fill (%1); run the test as root to try a full disk")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

FullDisk::~FullDisk()
{
    // Lazily, so that a file a failed test left open does not keep it.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void FullDisk::fill()
{
    const int fd = ::open(QFile::encodeName(filePath(QString::fromLatin1(fillerName))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    // Whole 4096-byte blocks first for speed. Then single bytes until a one-byte write fails, so
    // no free byte is left for any later write.
    while (::write(fd, block.constData(), size_t(block.size())) == block.size()) {
    }
    while (::write(fd, "x", 1) == 1) {
    }
    ::close(fd);
}

void FullDisk::release() { QFile::remove(filePath(QString::fromLatin1(fillerName))); }

} // namespace fixtures

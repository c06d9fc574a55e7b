#pragma once

// A folder on a small file system of its own that can be filled to the last
// byte: for what the program does when the disk is full. It mounts a tmpfs
// of a few pages over a temporary folder, which needs root (or the right to
// mount); where that is refused, ok() is false and why() says so, for the
// test to skip with.
#include <QString>
#include <QTemporaryDir>

namespace fixtures {

class FullDisk {
public:
    explicit FullDisk(int kilobytes = 64);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool ok() const { return mounted_; }
    QString why() const { return why_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Fills what is left with a file of its own: afterwards no write of a
    // single byte succeeds. Files made before stay as they are.
    void fill();
    // Removes that file again.
    void release();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

} // namespace fixtures

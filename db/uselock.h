#pragma once

#include <QString>

namespace db {

// The data file a path stands for: the file a symbolic link points to (a
// link that points nowhere: where it points), else the path itself. The
// upgrade and the compaction replace that file, beside it, and the link
// stays.
QString dataFileTarget(const QString& path);

// How copies of the program that use one data file know of each other: a
// lock on the folder of the file (of its target, for a link). Every open
// connection holds it shared; replacing the file (a new dictionary at
// start, the compaction at close) needs it alone, so that no copy ever has
// its file replaced under it. The lock is the system's (flock) and belongs
// to the open folder: it goes when the program ends, also by kill -9, and
// nothing is left on the disk. A folder holds one data file.
//
// Where the system cannot lock the folder (some network file systems), the
// lock is not usable: every attempt then succeeds, as without copies.
class UseLock {
public:
    explicit UseLock(const QString& dataFile);
    ~UseLock();
    UseLock(const UseLock&) = delete;
    UseLock& operator=(const UseLock&) = delete;

    QString folder() const { return folder_; }

    // Each takes the lock or gives false at once. A lock held is given up
    // first: a shared lock is never turned into an exclusive one in place,
    // which the system does not do in one step.
    bool tryShared();
    bool tryExclusive();
    // Shared, waiting while another copy holds it alone (replacing the file)
    // up to `timeoutMs`.
    bool waitShared(int timeoutMs);
    void release();

    bool isHeld() const { return held_; }

private:
    bool take(int operation);
    QString folder_;
    int fd_ = -1;
    bool usable_ = false;
    bool held_ = false;
};

} // namespace db

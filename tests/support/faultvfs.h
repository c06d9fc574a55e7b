#pragma once

#include <QByteArray>

namespace fixtures {

// While it lives, the engine's files go through a layer that fails as a full
// or failing disk would, for the files whose names end with `suffix`
// ("data.mdb1" the compacted copy, "-journal" the rollback journal):
//  - a write that reaches past `room` bytes of the file fails as on a full
//    disk (SQLITE_FULL), and the file grows no further;
//  - a flush fails (SQLITE_IOERR_FSYNC) when `failSync` is set;
//  - opening fails (SQLITE_CANTOPEN) when `failOpen` is set, as in a folder
//    that cannot be written.
// Connections opened before it lives are not affected.
class FaultyDisk {
public:
    explicit FaultyDisk(const QByteArray& suffix);
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    FaultyDisk& room(qint64 bytes);
    FaultyDisk& failSync();
    FaultyDisk& failOpen();
    int failures() const;   // writes, flushes and openings refused so far
};

} // namespace fixtures

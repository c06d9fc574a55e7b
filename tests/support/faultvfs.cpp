/*
 * Puts a fault-injecting layer in front of the engine's default file system so tests can make
 * chosen files fail to open, write or flush. The constructor copies the default layer, substitutes
 * its own open function and a larger per-file size, and registers the copy as the new default.
 * Each opened file records whether its name ends with the suffix, and the forwarding table passes
 * every call to the real file behind it. Only writes and flushes check the shared rules first. The
 * rules are file-scope globals read on every call, so the setters also reach files already open
 * through the layer.
 */
#include "faultvfs.h"

#include <cstring>
#include <sqlite3.h>

namespace fixtures {

namespace {

// One set of rules at a time: the layer is registered as the engine's
// default while a FaultyDisk lives.
struct Rules {
    // The suffix is matched against the end of the file name the engine passes to open.
    QByteArray suffix;
    // A write fails when its offset plus its length exceeds this.
    qint64 room = -1;   // -1: no limit
    bool failSync = false;
    bool failOpen = false;
    // Counts refusals across every watched file since the constructor ran.
    int failures = 0;
};
Rules rules;
// The layer that was default at construction, which is restored on destruction.
sqlite3_vfs* real = nullptr;
sqlite3_vfs layer;
sqlite3_io_methods methods;

// The layer's file, with the real one right behind it.
struct File {
    sqlite3_file base;
    bool watched;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

int xClose(sqlite3_file* f) { return of(f)->inner()->pMethods->xClose(of(f)->inner()); }
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return of(f)->inner()->pMethods->xRead(of(f)->inner(), p, n, at); }
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at)
{
    // With room 4096, a 4096-byte write at offset 0 passes (0 + 4096 is not over 4096), but any
    // byte at offset 4096 fails. The refused write reaches nothing.
    if (of(f)->watched && rules.room >= 0 && at + n > rules.room) {
        ++rules.failures;
        return SQLITE_FULL;
    }
    return of(f)->inner()->pMethods->xWrite(of(f)->inner(), p, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return of(f)->inner()->pMethods->xTruncate(of(f)->inner(), size); }
int xSync(sqlite3_file* f, int flags)
{
    if (of(f)->watched && rules.failSync) {
        ++rules.failures;
        return SQLITE_IOERR_FSYNC;
    }
    return of(f)->inner()->pMethods->xSync(of(f)->inner(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return of(f)->inner()->pMethods->xFileSize(of(f)->inner(), size); }
int xLock(sqlite3_file* f, int lock) { return of(f)->inner()->pMethods->xLock(of(f)->inner(), lock); }
int xUnlock(sqlite3_file* f, int lock) { return of(f)->inner()->pMethods->xUnlock(of(f)->inner(), lock); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return of(f)->inner()->pMethods->xCheckReservedLock(of(f)->inner(), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return of(f)->inner()->pMethods->xFileControl(of(f)->inner(), op, arg); }
int xSectorSize(sqlite3_file* f) { return of(f)->inner()->pMethods->xSectorSize(of(f)->inner()); }
int xDeviceCharacteristics(sqlite3_file* f) { return of(f)->inner()->pMethods->xDeviceCharacteristics(of(f)->inner()); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    return of(f)->inner()->pMethods->xShmMap(of(f)->inner(), region, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return of(f)->inner()->pMethods->xShmLock(of(f)->inner(), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { of(f)->inner()->pMethods->xShmBarrier(of(f)->inner()); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return of(f)->inner()->pMethods->xShmUnmap(of(f)->inner(), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return of(f)->inner()->pMethods->xFetch(of(f)->inner(), at, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return of(f)->inner()->pMethods->xUnfetch(of(f)->inner(), at, p); }

// The engine calls xClose whenever pMethods is non-null after open, even if the open failed. The
// outer file gets methods only when the inner one has them, so the inner file is closed through
// the forwarding table.
int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = of(f);
    file->base.pMethods = nullptr;
    // The engine can pass a null name for its temporary files; those are never watched.
    file->watched = name && QByteArray(name).endsWith(rules.suffix);
    // Refused before the real open, so no file is created.
    if (file->watched && rules.failOpen) {
        ++rules.failures;
        return SQLITE_CANTOPEN;
    }
    const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    if (file->inner()->pMethods)
        file->base.pMethods = &methods;
    return rc;
}

} // namespace

FaultyDisk::FaultyDisk(const QByteArray& suffix)
{
    // Rules{suffix} resets every other rule and the failure count to its default.
    rules = Rules{suffix};
    real = sqlite3_vfs_find(nullptr);
    // Copying keeps the real layer's other entry points, so only opening goes through this layer.
    layer = *real;
    layer.zName = "faulty-disk";
    // Makes room for the real file struct after File, where inner() looks for it.
    layer.szOsFile = int(sizeof(File)) + real->szOsFile;
    layer.xOpen = xOpen;
    layer.pNext = nullptr;
    // Version 3 includes the shared-memory and fetch entries, listed in the struct's order.
    methods = sqlite3_io_methods{3,        xClose,     xRead,      xWrite,      xTruncate,    xSync,
                                 xFileSize, xLock,      xUnlock,    xCheckReservedLock, xFileControl, xSectorSize,
                                 xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch,
                                 xUnfetch};
    // The 1 makes this layer the default for connections opened from now on.
    sqlite3_vfs_register(&layer, 1);
}

FaultyDisk::~FaultyDisk()
{
    sqlite3_vfs_unregister(&layer);
    // Registering the real layer again with 1 restores it as the default.
    sqlite3_vfs_register(real, 1);
}

FaultyDisk& FaultyDisk::room(qint64 bytes)
{
    rules.room = bytes;
    return *this;
}

FaultyDisk& FaultyDisk::failSync()
{
    rules.failSync = true;
    return *this;
}

FaultyDisk& FaultyDisk::failOpen()
{
    rules.failOpen = true;
    return *this;
}

int FaultyDisk::failures() const { return rules.failures; }

} // namespace fixtures

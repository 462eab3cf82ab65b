/*
 * Puts a forwarding file system layer in front of SQLite's default one and checks a byte budget on
 * writes. The constructor takes the present default layer, sizes its own from it and registers a
 * table of forwarding functions; limitOpen then wraps each file SQLite opens, and the file methods
 * hand their calls to the wrapped file. The budget is spent in limitWrite alone, from the atomics
 * that arm sets. All of this hangs on the one gLimit, so a second DiskLimit alive at the same time
 * would overwrite the first one's state.
 */
#include "KovaTestDiskLimit.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace kovatest {

namespace {

// The layer's state: one layer at a time (the object is its only user).
struct LimitState
{
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    std::atomic<qint64> budget{-1};
    std::atomic<int> refused{0};
    std::atomic<bool> databaseOnly{false};
};
LimitState gLimit;

// A file of the layer: the engine's own file follows it in the same block.
struct LimitFile
{
    // Must stay the first member: SQLite only knows a sqlite3_file pointer, and the casts to
    // LimitFile need both to share one address.
    sqlite3_file base;
    sqlite3_file* real;
    bool database; // a main database file (not a journal)
};

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<LimitFile*>(file)->real;
}

int limitClose(sqlite3_file* f)
{
    sqlite3_file* real = realOf(f);
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int limitRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
{
    return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}
// Growth is what the write adds past the present end. With an 8192-byte file and a budget of 6000,
// 4096 bytes at offset 8192 pass and leave 1904; the next 4096 at offset 12288 are refused and the
// 1904 stay; 4096 at offset 0 have growth 0 and pass at any budget.
int limitWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    sqlite3_file* real = realOf(f);
    sqlite3_int64 size = 0;
    // Without a known size the file counts as empty, so offset plus amount is charged as growth.
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK)
        size = 0;
    const qint64 growth = qMax<qint64>(0, offset + amount - size);
    const bool counted = reinterpret_cast<LimitFile*>(f)->database || !gLimit.databaseOnly.load();
    if (growth > 0 && counted) {
        qint64 budget = gLimit.budget.load();
        // A failed exchange reloads budget, so the check runs again on the value another thread
        // left; a negative budget ends the loop uncharged.
        while (budget >= 0) {
            if (growth > budget) {
                ++gLimit.refused;
                return SQLITE_FULL;
            }
            if (gLimit.budget.compare_exchange_weak(budget, budget - growth))
                break;
        }
    }
    return real->pMethods->xWrite(real, data, amount, offset);
}
int limitTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int limitSync(sqlite3_file* f, int flags)
{
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int limitFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int limitLock(sqlite3_file* f, int lock)
{
    return realOf(f)->pMethods->xLock(realOf(f), lock);
}
int limitUnlock(sqlite3_file* f, int lock)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), lock);
}
int limitCheckReservedLock(sqlite3_file* f, int* out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int limitFileControl(sqlite3_file* f, int op, void* arg)
{
    // A size hint would let the engine grow a file past the check.
    if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE)
        return SQLITE_NOTFOUND;
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int limitSectorSize(sqlite3_file* f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int limitDeviceCharacteristics(sqlite3_file* f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

// Version 1 of the methods: rollback journals only (the network files do not use a
// write-ahead log) and no memory-mapped pages, so every write passes the check.
const sqlite3_io_methods kLimitMethods = {1,
                                          limitClose,
                                          limitRead,
                                          limitWrite,
                                          limitTruncate,
                                          limitSync,
                                          limitFileSize,
                                          limitLock,
                                          limitUnlock,
                                          limitCheckReservedLock,
                                          limitFileControl,
                                          limitSectorSize,
                                          limitDeviceCharacteristics,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr};

// SQLite hands over one block of szOsFile bytes: LimitFile at its start, the real layer's file
// object right after it.
int limitOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* wrapped = reinterpret_cast<LimitFile*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    std::memset(wrapped->real, 0, gLimit.real->szOsFile);
    // Methods stay null until the real open succeeds, since SQLite calls xClose on a file whose
    // methods are set, even after a failed open.
    file->pMethods = nullptr;
    const int rc = gLimit.real->xOpen(gLimit.real, name, wrapped->real, flags, outFlags);
    if (rc == SQLITE_OK && wrapped->real->pMethods)
        file->pMethods = &kLimitMethods;
    return rc;
}
// Like the functions below it, passes the real layer's own sqlite3_vfs instead of the one
// received, as that layer may read its private data through the pointer.
int limitDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return gLimit.real->xDelete(gLimit.real, name, syncDir);
}
int limitAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return gLimit.real->xAccess(gLimit.real, name, flags, out);
}
int limitFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return gLimit.real->xFullPathname(gLimit.real, name, size, out);
}
void* limitDlOpen(sqlite3_vfs*, const char* name)
{
    return gLimit.real->xDlOpen(gLimit.real, name);
}
void limitDlError(sqlite3_vfs*, int size, char* out)
{
    gLimit.real->xDlError(gLimit.real, size, out);
}
void (*limitDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return gLimit.real->xDlSym(gLimit.real, handle, symbol);
}
void limitDlClose(sqlite3_vfs*, void* handle)
{
    gLimit.real->xDlClose(gLimit.real, handle);
}
int limitRandomness(sqlite3_vfs*, int size, char* out)
{
    return gLimit.real->xRandomness(gLimit.real, size, out);
}
int limitSleep(sqlite3_vfs*, int micro)
{
    return gLimit.real->xSleep(gLimit.real, micro);
}
int limitCurrentTime(sqlite3_vfs*, double* out)
{
    return gLimit.real->xCurrentTime(gLimit.real, out);
}
int limitGetLastError(sqlite3_vfs*, int size, char* out)
{
    return gLimit.real->xGetLastError ? gLimit.real->xGetLastError(gLimit.real, size, out) : 0;
}

} // namespace

DiskLimit::DiskLimit()
{
    sqlite3_initialize();
    // Looked up before registering: afterwards the default would be this layer, and each forwarded
    // call would call itself without end.
    gLimit.real = sqlite3_vfs_find(nullptr);
    gLimit.budget = -1;
    gLimit.refused = 0;
    sqlite3_vfs& vfs = gLimit.vfs;
    vfs = sqlite3_vfs{};
    vfs.iVersion = 1;
    vfs.szOsFile = int(sizeof(LimitFile)) + gLimit.real->szOsFile;
    vfs.mxPathname = gLimit.real->mxPathname;
    vfs.zName = "kova_disk_limit";
    vfs.xOpen = limitOpen;
    vfs.xDelete = limitDelete;
    vfs.xAccess = limitAccess;
    vfs.xFullPathname = limitFullPathname;
    vfs.xDlOpen = limitDlOpen;
    vfs.xDlError = limitDlError;
    vfs.xDlSym = limitDlSym;
    vfs.xDlClose = limitDlClose;
    vfs.xRandomness = limitRandomness;
    vfs.xSleep = limitSleep;
    vfs.xCurrentTime = limitCurrentTime;
    vfs.xGetLastError = limitGetLastError;
    sqlite3_vfs_register(&vfs, 1);
}

// Once the layer is unregistered, SQLite makes another registered one the default; a connection
// still open would keep calling through gLimit.
DiskLimit::~DiskLimit()
{
    sqlite3_vfs_unregister(&gLimit.vfs);
    gLimit.budget = -1;
    gLimit.databaseOnly = false;
}

// The budget is stored last, so a write on another thread that sees the new budget also sees the
// cleared count and the new flag. A budget of 0 refuses each counted write that grows a file.
void DiskLimit::arm(qint64 bytes, bool databaseOnly)
{
    gLimit.refused = 0;
    gLimit.databaseOnly = databaseOnly;
    gLimit.budget = bytes;
}

int DiskLimit::refusedWrites() const
{
    return gLimit.refused.load();
}

} // namespace kovatest

// A disk that fills up, for the tests of what a full disk does to a save: an SQLite file system
// layer over the engine's own that, while armed, refuses with SQLITE_FULL every write that would
// make the files it opened grow beyond a budget of bytes (database and journal together), as a
// real disk with that much free space does; writes inside a file's present size still go through
// (a full disk still overwrites the blocks a file holds, so the engine can roll back). It is the
// default file system layer while the object lives: connections opened then use it, and keep it
// after it is armed or disarmed. The test's thread owns it; connections on it are closed before it
// goes.
#pragma once
#include <QtGlobal>

namespace kovatest {

class DiskLimit
{
public:
    DiskLimit();
    ~DiskLimit();
    DiskLimit(const DiskLimit&) = delete;
    DiskLimit& operator=(const DiskLimit&) = delete;

    // From now on files may grow by bytes in all; a negative budget lets them grow freely. With
    // databaseOnly only the database files' growth counts (their journals grow freely): the disk
    // fills up when the engine writes the pages of a transaction into the file, not before.
    void arm(qint64 bytes, bool databaseOnly = false);
    void disarm() { arm(-1); }
    // Writes refused since the last arm.
    int refusedWrites() const;
};

} // namespace kovatest

// What one thread keeps while it reads a whole network on a connection inside one
// snapshot (NetworkRead::begin .. end): the rows the readers fetched
// ahead for many records at once, and answers that cannot change during the read (the
// schema version). Kept per thread and connection name (each loader thread reads on its own
// clone), so the store needs no lock; NetworkRead::end drops it.
// A writer that changes rows on a connection forgets what was kept for it, so a read never
// answers from rows fetched before its own connection's change.
#pragma once
#include <QSqlDatabase>

#include <atomic>
#include <memory>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DbReadSnapshot
{
public:
    DbReadSnapshot() = delete;

    // Marks the calling thread's read of db as one snapshot; begins nest.
    static void begin(const QSqlDatabase& db);
    // Ends what begin started; the last end drops what was kept.
    static void end(const QSqlDatabase& db);
    // True while the calling thread reads db inside a snapshot.
    static bool active(const QSqlDatabase& db);
    // True while any thread reads any connection inside a snapshot.
    static bool anyActive();
    // The calling thread's store of kind T named key for db (made empty on first use), or
    // null outside a snapshot read.
    template <class T> static T* store(const QSqlDatabase& db, const char* key)
    {
        std::shared_ptr<void>* slot = slotOf(db, key);
        if (!slot)
            return nullptr;
        if (!*slot)
            *slot = std::make_shared<T>();
        return static_cast<T*>(slot->get());
    }
    // Number of records a reader fetches ahead next, from the size of its last fetch and
    // how many of those it used: grows while the records are read in the order fetched (as
    // the loader reads ids in ascending order) and falls back when they are not.
    static int nextReadAhead(int lastSize, int used);
    // Drops what the calling thread keeps for db (its rows changed); the read stays active.
    static void forget(const QSqlDatabase& db);
    // Marks the calling thread's read of db as one whose rows the row checks (DbRowChecks) went
    // through at its start; nothing outside a snapshot. Until that read ends, every read of the
    // same database (file, or server database), on any thread and connection (the loader's
    // clones), counts as checked.
    static void markRowsChecked(const QSqlDatabase& db);
    // Whether a read that checked the rows of db's database is underway.
    static bool rowsChecked(const QSqlDatabase& db);

private:
    static std::atomic<int> sReadsUnderway;
    static std::shared_ptr<void>* slotOf(const QSqlDatabase& db, const char* key);
};

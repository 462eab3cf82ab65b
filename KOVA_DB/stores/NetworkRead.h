// The read of a whole network as one moment of the database. The loader wraps the whole
// read (id lists, then every record) in begin / end on the connection it reads through (or
// holds a NetworkRead object): every statement of the stores on that connection then sees the
// database as it was when the read began, even while another client saves the same network.
// On a server this is a repeatable-read transaction; on SQLite a read transaction whose shared
// lock is taken at once. The read may still draw ids (lanes generated for links without lane
// rows), so it is not declared read-only. Inside it the tables cannot change: each schema
// probe is asked once and the stores may fetch and keep the rows of many records at once
// (DbReadSnapshot); end drops what they kept for the connection.
//
// Failures come back with the answer (StoreReply), as a store call's do; the scope object
// hands its own to the layer's failure list. Threads: used by the thread that owns the
// connection; worker threads reading through clones each need a read of their own, begun
// before any of them reads.
#pragma once
#include <QSqlDatabase>

#include "KovaDbGlobal.h"
#include "StoreReply.h"

class KOVA_DB_EXPORT NetworkRead
{
public:
    // Begins the read on db; false when a transaction is already open on the connection or
    // the read's moment could not be fixed (nothing is left open then).
    static StoreReply<bool> begin(QSqlDatabase& db);
    // Ends the read; false when the transaction could not be ended or the connection was lost
    // in the read. What the stores kept for db (rows read ahead, prepared statements, schema
    // answers) is dropped either way, so a later connection of the same name starts afresh.
    static StoreReply<bool> end(QSqlDatabase& db);

    // A read for the object's lifetime: begun when made, ended when destroyed (when it began),
    // its failures recorded.
    explicit NetworkRead(QSqlDatabase& db) : mDb(db), mActive(begin(db).recorded()) {}
    ~NetworkRead()
    {
        if (mActive)
            end(mDb).recorded();
    }
    NetworkRead(const NetworkRead&) = delete;
    NetworkRead& operator=(const NetworkRead&) = delete;
    bool isActive() const { return mActive; }

private:
    QSqlDatabase& mDb;
    bool mActive;
};

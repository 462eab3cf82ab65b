// The base of every record store: the connection a store reads and writes through (the
// caller's, not owned: the open network's connection or a loader thread's clone of it), the
// network the store serves, and the schema version of the database. A store is made for one
// database layout (NetworkStores picks it) and answers every call on that connection; the
// layouts of schema 6 and later (several networks in one database, rows keyed by network) and
// those before it are two implementations of one store interface per record kind.
//
// Failures: each call runs its statements through run(), which gathers what they record into
// the StoreReply it answers, in order; nothing reaches the layer's failure list unless the
// caller hands it on (StoreReply::recorded).
//
// Read snapshot: inside NetworkRead::begin .. end on the store's connection,
// every statement of the store sees one moment of the database (DbReadSnapshot); readInSnapshot
// tells, and the readers keep rows read ahead there.
//
// Threads: a store is used by the thread that owns its connection; a loader thread makes stores
// of its own over its clone.
#pragma once
#include <QList>
#include <QSqlDatabase>

#include <type_traits>
#include <utility>

#include "CallDbResult.h"
#include "DbFailureList.h"
#include "KovaDbGlobal.h"
#include "StoreReply.h"

class KOVA_DB_EXPORT RecordStore
{
public:
    RecordStore(QSqlDatabase& db, long netId, int schema);
    virtual ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    QSqlDatabase& connection() const { return *mpDb; }
    // The network whose rows the store reads and writes (used by the multi-network layout only).
    long netId() const { return mNetId; }
    // The schema version the store was made for (NetworkLayout::storedVersion of its connection).
    int schema() const { return mSchema; }
    // True while the calling thread reads the store's connection inside a network read.
    bool readInSnapshot() const;

protected:
    // Runs call (which answers T) with every failure recorded on this thread meanwhile gathered
    // into the reply, in the order recorded.
    template <class F> auto run(F&& call) const -> StoreReply<std::decay_t<decltype(call())>>
    {
        QList<CallDbResult> failures;
        using T = std::decay_t<decltype(call())>;
        T value;
        {
            DbFailureList::Diversion diversion(failures);
            value = call();
        }
        return StoreReply<T>(std::move(value), std::move(failures));
    }

    // A writer's own transaction on the connection, joining one the caller holds open under a
    // savepoint (the caller's work is never committed nor rolled back here). The writer pair of
    // the single-network layout checks the connection after finishing; the own pair is the
    // multi-network layout's. False (recorded) when it could not be begun or finished.
    bool beginWriterTransaction() const;
    bool finishWriterTransaction(bool ok) const;
    // The single-network layout's finish without the connection check after it (the settings
    // writers').
    bool commitOrRollback(bool ok) const;
    bool beginOwnTransaction() const;
    bool finishOwnTransaction(bool ok) const;
    // Runs a fixed statement on the connection; false (recorded) when it failed.
    bool execChecked(const QString& statement) const;
    // Appends the ids of the store's network in a table of the multi-network layout, in
    // ascending order (fixed names only, see IdListReader::appendOfNetwork).
    bool appendNetIds(const char* table, const char* idColumn, QList<long>& ids) const;

private:
    QSqlDatabase* mpDb;
    long mNetId;
    int mSchema;
};

// The one failure list of the database layer: failed statements, connections and
// commits of both schema layers are appended here, unless a read or save of the document
// gathers them into a list of its own meanwhile (Collection). DBTools::mlCallDbResult and
// DBTools_V6::mlCallDbResult name this same list.
// Threads: appending is serialised by a lock of its own (loader threads check their
// statements too); read the list while no worker thread runs a reader. A thread may divert
// what it records into a list of its own (Diversion), which another thread appends later in
// the order the records were meant to be read (the road reader thread of a server open).
#pragma once
#include <QList>

#include "CallDbResult.h"
#include "KovaDbGlobal.h"

class QSqlDatabase;
class QSqlQuery;

class KOVA_DB_EXPORT DbFailureList
{
public:
    DbFailureList() = delete;

    // Records the query's error (if any); true when it has none.
    static bool validateQuery(QSqlQuery& query);
    // Records a connection error; on SQLite also probes the id table (so a file that is
    // not a network database, or is still scrambled, fails).
    static bool validateDatabase(QSqlDatabase& db);
    // Appends one failure (thread-safe).
    static void add(const CallDbResult& result);
    // Empties the list (thread-safe); for a host that starts over, and for tests.
    static void clear();
    // True when a failure with exactly this text is in the list (thread-safe).
    static bool contains(const QString& errorText);
    // A copy of the list (thread-safe): for readers while another thread may still record, such
    // as the statement watchdog.
    static QList<CallDbResult> snapshot();

    // While one lives, what the calling thread records (add, validateQuery, validateDatabase)
    // goes into `into` instead of the list, and contains() on that thread also looks there.
    // Diversions do not nest.
    class KOVA_DB_EXPORT Diversion
    {
    public:
        explicit Diversion(QList<CallDbResult>& into);
        ~Diversion();
        Diversion(const Diversion&) = delete;
        Diversion& operator=(const Diversion&) = delete;

    private:
        QList<CallDbResult>* mPrevious;
    };

    // While one lives, what any thread records without a diversion of its own goes into the
    // collection instead of the list it stands in for (the layer's list, or an enclosing
    // collection): the list of the document's read or save that runs meanwhile, whatever thread
    // records (loader threads, the statement watchdog). clear(), contains() and snapshot() see
    // the list as it would be without the collection. When it ends, what it gathered is handed
    // on to the list it stood in for (emptied first when clear() was called meanwhile), so
    // that list ends as it would have without it. Made and ended on one thread, innermost first.
    class KOVA_DB_EXPORT Collection
    {
    public:
        Collection();
        ~Collection();
        Collection(const Collection&) = delete;
        Collection& operator=(const Collection&) = delete;

        // What was gathered so far (since the last clear()), oldest first (thread-safe).
        QList<CallDbResult> failures() const;

    private:
        friend class DbFailureList;
        QList<CallDbResult> mGathered;
        Collection* mpOuter;
        bool mbCleared = false;
    };

    // Failures, oldest first.
    static QList<CallDbResult> mlFailures;

private:
    // The list as it would be without the collections from collection outwards (called under
    // the list's lock).
    static QList<CallDbResult> seenLocked(const Collection* collection);
};

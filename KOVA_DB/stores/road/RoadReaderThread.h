// Reads the links or the connectors of a network opened from a server on a connection and in a
// thread of its own, while the loader builds the scene items of the records read before: the
// server's answers and the building of the records overlap the building of the scene.
//
// The reader's connection is a clone of the load's connection, opened in the reader's thread (a
// connection belongs to the thread that made it), in a read-only transaction at the snapshot the
// load's network read exported (DbSharedRead::join): it sees exactly the rows the load's
// connection sees. It reads every id of its list, in the list's order, through the layer's own
// readers (RoadStore::link, RoadStore::connector), so the records, the read-ahead windows
// and the refusals are those of the load's own reads. What the reads record as failures is kept
// with each record (DbFailureList::Diversion) and recorded by take on the loader's thread when the
// loader takes the record: the failure list comes out in the order of a read on the loader's
// thread. A reader that cannot join the read (no connection, the snapshot refused) records
// nothing and serves nothing: the loader then reads every record itself.
//
// A list of links is read in two ranges at once, each on a connection of its own at the same
// snapshot: the first positions (up to secondRangeBegin) by the reader's thread, the rest by a
// second thread the reader starts and ends. The loader takes them in the list's order as from one
// reader. A second thread that cannot join the read leaves its range to the reader's thread,
// which reads it after its own. A connection lost in either range is recorded once, when the
// loader takes the first record that struck it (the first range's before the second's): every
// record handed over after it is null with nothing recorded, as on one lost connection.
//
// Links whose lanes are generated from their count wait for lane ids from the load's connection
// (PendingRoadLanes, loader's thread only): take completes them before it hands
// such a link over, between two of its range's records, and only those of its range, so that
// the ids are drawn in the list's order.
//
// A reader of links may go on with the network's connectors while the loader still builds the
// links: when every link it read has its lanes (the connectors' lane connectors look them up), it
// reads (after both ranges) the connector id list on its own connection and then those
// connectors. The loader's
// connector pass reads the list on the load's connection as before and takes the connectors from
// the reader only when both lists are the same (continueWithConnectors); what the reader recorded
// reading its list is its own business.
//
// Once its records are read, a reader given tables to account (accountAfterwards) reads the ids
// the load's row accounting reads of them (DbRowChecks::readAccountedIds) at the same snapshot,
// while the loader builds the rest of the network; takeAccountedIds hands them over. A list
// whose statement would read nothing or failed is not served: the loader reads it itself then,
// so every message is the one of the loader's own read.
//
// Threads: made, started, taken from and destroyed on the loader's thread; run() alone on the
// reader's, readSecondRange on the second range's. What passes between them goes through the
// queues under mMutex.
#pragma once
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "CallDbResult.h"
#include "KovaDbGlobal.h"

class Link;
class Connector;

class KOVA_DB_EXPORT RoadReaderThread : public QThread
{
public:
    enum class Kind { Links, Connectors };

    // A reader of the records of `ids` (of network netId) through a clone of the connection named
    // sourceConnection, at the exported snapshot; a reader of links then goes on with the
    // connectors when connectorsAfter. Start it with start().
    RoadReaderThread(const QString& sourceConnection, const QString& snapshot, long netId, Kind kind,
                     const QList<long>& ids, bool connectorsAfter = false);
    // Asks the reader to stop after its current record and waits for it; records not taken are
    // left to the layer's tables, which own them.
    ~RoadReaderThread() override;

    // The record of id as the layer's reader returns it (null included), with its failures
    // recorded now; *served false when the reader does not serve id (it could not join the read,
    // or id is not the next of its list): the caller reads the record itself then.
    Link* takeLink(long id, bool* served);
    Connector* takeConnector(long id, bool* served);
    // For a reader of links made with connectorsAfter, once every link is taken: true when it
    // reads the connectors of exactly `ids` (in that order), which takeConnector then serves;
    // false when it does not (a link without lanes, its list failed or differs): destroy it then.
    bool continueWithConnectors(const QList<long>& ids);
    // Before start(): the tables (name, key column) whose ids the reader reads after its records.
    void accountAfterwards(const QList<QPair<QString, QString>>& tables);
    // Waits for the reader's read of table's ids: true with them when it read them, false when
    // it does not serve them (not asked, could not join, stopped, or its statement read none
    // or failed).
    bool takeAccountedIds(const QString& table, const QString& keyColumn, QList<long>& ids);

    // The position of a list of count links from which the second range is read (count when
    // there is none).
    static int secondRangeBegin(int count);

    // For tests: the server ends the session of the next readers of kind before they read the
    // record at `position` of their list, and that of alsoPosition (-1: never), as a connection
    // cut on the way would be: two positions in the two ranges of links cut both connections.
    static void cutConnectionBeforeForTest(Kind kind, int position, int alsoPosition = -1);

protected:
    void run() override;

private:
    struct Entry
    {
        Kind kind = Kind::Links;
        long id = 0;
        void* record = nullptr;
        QList<CallDbResult> failures;
        bool struckLoss = false; // its failures are those of its connection's loss
    };
    // Where the records of a range are queued: the reader's thread's (links of the first range,
    // then connectors) and the second range's.
    enum Queue { OwnQueue = 0, SecondQueue = 1 };
    // What a range's read came to.
    struct RangeRead
    {
        bool complete = false; // not asked to stop
        bool lanesAll = true;  // every link read has its lanes
        bool lost = false;     // its connection was lost
    };
    enum class Continuation { Undecided, Reading, Declined };
    void* take(Kind kind, long id, bool* served, Queue* from);
    // Reads the records at positions [begin, end) of mIds[kind] into queue; recorded is
    // everything the connection recorded so far.
    void readRange(QSqlDatabase& db, Kind kind, Queue queue, int begin, int end, QList<CallDbResult>& recorded,
                   RangeRead& read);
    // The second range's thread: reads it on a connection of its own when it can join the read.
    void readSecondRange();
    // A link handed over after a lost connection: out of gNet (and of the links waiting for
    // lanes) and destroyed, as if never read.
    static void dropLink(Link* link);
    // The connector ids of the network on the reader's connection, or false.
    bool readConnectorIds(QSqlDatabase& db, QList<long>& ids);
    void decide(Continuation continuation, const QList<long>& ids = {});
    // Reads the ids of mAccounted, each into mAccountedIds when it read them.
    void readAccounted(QSqlDatabase& db);

    const QString mSourceConnection;
    const QString mSnapshot;
    const long mNetId;
    const Kind mKind;
    const bool mConnectorsAfter;

    const int mSecondBegin; // position of mIds[Links] where the second range begins

    std::mutex mMutex; // guards the fields below
    std::condition_variable mChanged;
    QList<long> mIds[2];         // by kind; the connectors' set by the reader before it decides to read them
    std::deque<Entry> mReady[2]; // by Queue
    bool mJoined = false;
    bool mFinished = false; // run() has nothing more to hand over
    bool mSecondJoined = false;
    bool mSecondQueued = false; // every record of the second range is queued (or never will be)
    RangeRead mSecondRead;
    bool mStop = false;
    int mTaken[2] = {0, 0}; // entries of each kind taken: the position of the next id of its list
    Continuation mContinuation = Continuation::Undecided;
    bool mServesConnectors = false;
    QList<QPair<QString, QString>> mAccounted;                // set before start()
    QMap<QPair<QString, QString>, QList<long>> mAccountedIds; // those read
    bool mAccountedDone = false;                              // every table of mAccounted was tried

    // Held by a range's reader while it reads one record (by Queue); taken by the loader's thread
    // to complete parked links' lanes between two records.
    std::mutex mReading[2];

    // Loader's thread only.
    bool mLossTaken = false; // a record that struck a lost connection was handed over
    QSet<long> mFirstRange;  // ids of the first range, once a link of it waits for lanes
};

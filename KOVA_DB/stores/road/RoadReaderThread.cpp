#include "RoadReaderThread.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <memory>

#include "DBTools.h"
#include "DbConnectionLoss.h"
#include "DbFailureList.h"
#include "DbRowChecks.h"
#include "DbSharedRead.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkRead.h"
#include "NetworkStores.h"
#include "PendingRoadLanes.h"
#include "RoadStore.h"

namespace {
std::atomic<int> sCutBefore{-1};
std::atomic<int> sCutAlsoBefore{-1};
std::atomic<int> sCutKind{0};

// Ends the session of db (the test hook's cut).
void cutConnection(QSqlDatabase& db)
{
    QSqlQuery(db).exec(QStringLiteral("select pg_terminate_backend(pg_backend_pid())"));
}
} // namespace

RoadReaderThread::RoadReaderThread(const QString& sourceConnection, const QString& snapshot, long netId, Kind kind,
                                   const QList<long>& ids, bool connectorsAfter)
    : mSourceConnection(sourceConnection), mSnapshot(snapshot), mNetId(netId), mKind(kind),
      mConnectorsAfter(connectorsAfter && kind == Kind::Links),
      mSecondBegin(kind == Kind::Links ? secondRangeBegin(ids.size()) : ids.size())
{
    setObjectName(QStringLiteral("road reader"));
    mIds[int(kind)] = ids;
    mServesConnectors = kind == Kind::Connectors;
}

RoadReaderThread::~RoadReaderThread()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mChanged.notify_all();
    wait();
    // The reader's last notification was given under the lock: taken here, it has certainly
    // returned before the members go (QThread::wait alone says so only through Qt's own locks).
    std::lock_guard<std::mutex> lock(mMutex);
}

int RoadReaderThread::secondRangeBegin(int count)
{
    return count < 2 ? count : count / 2;
}

void RoadReaderThread::cutConnectionBeforeForTest(Kind kind, int position, int alsoPosition)
{
    sCutKind = int(kind);
    sCutBefore = position;
    sCutAlsoBefore = alsoPosition;
}

void RoadReaderThread::readRange(QSqlDatabase& db, Kind kind, Queue queue, int begin, int end,
                                 QList<CallDbResult>& recorded, RangeRead& read)
{
    QList<long> ids;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ids = mIds[int(kind)];
    }
    end = std::min(end, int(ids.size()));
    if (begin >= end) {
        read.complete = true;
        return;
    }
    // The layout is found before the first record (and before a cut made for a test), and only
    // when there is a record to read: on a server a failed statement would end the read's
    // transaction. What finding it records goes with the first record.
    int unhanded = recorded.size();
    std::unique_ptr<NetworkStores> stores;
    {
        const DbFailureList::Diversion diverted(recorded);
        stores = std::make_unique<NetworkStores>(db, mNetId);
    }
    RoadStore& road = stores->roadStore();
    for (int position = begin; position < end; ++position) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStop)
                return;
        }
        if (int(kind) == sCutKind && (position == sCutBefore || position == sCutAlsoBefore))
            cutConnection(db); // the server ends this session
        Entry entry;
        entry.kind = kind;
        entry.id = ids.at(position);
        {
            std::lock_guard<std::mutex> reading(mReading[queue]);
            const int before = unhanded;
            const DbFailureList::Diversion diverted(recorded);
            if (kind == Kind::Links) {
                Link* link = road.link(entry.id).recorded();
                // Looked at before the loader may complete its lanes.
                if (link && link->mlLane.isEmpty())
                    read.lanesAll = false;
                entry.record = link;
            } else {
                entry.record = road.connector(entry.id).recorded();
            }
            entry.failures = recorded.mid(before);
            unhanded = recorded.size();
        }
        // Rows read ahead may still serve records after the cut: the loss is struck by the first
        // record that recorded failures on the lost connection.
        if (DbConnectionLoss::isLost(db.driver())) {
            read.lost = true;
            entry.struckLoss = !entry.failures.isEmpty();
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReady[queue].push_back(std::move(entry));
        }
        mChanged.notify_all();
    }
    read.complete = true;
}

bool RoadReaderThread::readConnectorIds(QSqlDatabase& db, QList<long>& ids)
{
    QList<CallDbResult> recorded;
    const DbFailureList::Diversion diverted(recorded);
    const bool read = NetworkStores(db, mNetId).roadStore().connectorIds(ids).recorded();
    return read && recorded.isEmpty() && QSet<long>(ids.begin(), ids.end()).size() == ids.size();
}

void RoadReaderThread::decide(Continuation continuation, const QList<long>& ids)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mContinuation != Continuation::Undecided)
            return;
        mContinuation = continuation;
        // A decline leaves the connectors' list as it is: a reader made for the connectors
        // declines at its end too, and its records still queued are served by that list.
        if (continuation == Continuation::Reading)
            mIds[int(Kind::Connectors)] = ids;
    }
    mChanged.notify_all();
}

namespace {

// A connection of the reader, cloned from the load's by name in the calling thread (a connection
// may only be used by the thread that made it; the by-name clone only reads the source's
// settings), in a read at snapshot; removed when it goes.
class JoinedConnection
{
public:
    JoinedConnection(const QString& source, const QString& name, const QString& snapshot) : mName(name)
    {
        mDb = QSqlDatabase::cloneDatabase(source, name);
        if (mDb.open()) {
            NetworkFile::ofOpenNetwork().guard(mDb);
            mJoined = DbSharedRead::join(mDb, snapshot, true);
        }
    }
    ~JoinedConnection()
    {
        if (mJoined) {
            // The read's end says nothing about the rows read in it: its failures are the
            // reader's own business (its transaction changed nothing).
            NetworkRead::end(mDb);
        }
        mDb.close();
        mDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(mName);
    }
    JoinedConnection(const JoinedConnection&) = delete;
    JoinedConnection& operator=(const JoinedConnection&) = delete;

    bool joined() const { return mJoined; }
    QSqlDatabase& db() { return mDb; }

private:
    const QString mName;
    QSqlDatabase mDb;
    bool mJoined = false;
};

} // namespace

void RoadReaderThread::readSecondRange()
{
    const QString name = QStringLiteral("road_reader_%1_second").arg(reinterpret_cast<quintptr>(this));
    JoinedConnection connection(mSourceConnection, name, mSnapshot);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSecondJoined = connection.joined();
    }
    if (!connection.joined())
        return; // the reader's thread reads the range itself
    QList<CallDbResult> recorded;
    RangeRead read;
    readRange(connection.db(), Kind::Links, SecondQueue, mSecondBegin, int(mIds[int(Kind::Links)].size()), recorded,
              read);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSecondRead = read;
        mSecondQueued = true;
    }
    mChanged.notify_all();
}

void RoadReaderThread::run()
{
    const int count = [this] {
        std::lock_guard<std::mutex> lock(mMutex);
        return int(mIds[int(mKind)].size());
    }();
    // The second range's connection opens and reads meanwhile.
    std::unique_ptr<QThread> second;
    if (mSecondBegin < count) {
        second.reset(QThread::create([this] { readSecondRange(); }));
        second->setObjectName(QStringLiteral("road reader, second range"));
        second->start();
    }
    {
        JoinedConnection connection(mSourceConnection,
                                    QStringLiteral("road_reader_%1").arg(reinterpret_cast<quintptr>(this)), mSnapshot);
        const bool joined = connection.joined();
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mJoined = joined;
            mFinished = !joined;
            // Nothing is served without the first range: the second stops too.
            if (!joined)
                mStop = true;
        }
        mChanged.notify_all();
        if (joined) {
            QSqlDatabase& db = connection.db();
            // Everything the reader recorded, so that a failure recorded once (a lost connection)
            // is not recorded again for each later record; each entry carries its own part.
            QList<CallDbResult> recorded;
            RangeRead read;
            readRange(db, mKind, OwnQueue, 0, mSecondBegin, recorded, read);
            if (second) {
                second->wait();
                bool secondJoined = false;
                RangeRead secondRead;
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    secondJoined = mSecondJoined;
                    secondRead = mSecondRead;
                }
                if (!secondJoined && read.complete) {
                    // Read here after the first range, as one reader reads the whole list.
                    readRange(db, mKind, SecondQueue, mSecondBegin, count, recorded, secondRead);
                    {
                        std::lock_guard<std::mutex> lock(mMutex);
                        mSecondQueued = true;
                    }
                    mChanged.notify_all();
                }
                read.complete = read.complete && secondRead.complete;
                read.lanesAll = read.lanesAll && secondRead.lanesAll;
                read.lost = read.lost || secondRead.lost;
            }
            if (read.complete && mConnectorsAfter) {
                QList<long> connectorIds;
                if (read.lanesAll && !read.lost && readConnectorIds(db, connectorIds)) {
                    decide(Continuation::Reading, connectorIds);
                    RangeRead connectors;
                    readRange(db, Kind::Connectors, OwnQueue, 0, int(connectorIds.size()), recorded, connectors);
                }
            }
            decide(Continuation::Declined);
            readAccounted(db);
        }
    }
    if (second)
        second->wait();
    std::lock_guard<std::mutex> lock(mMutex);
    mFinished = true;
    if (mContinuation == Continuation::Undecided)
        mContinuation = Continuation::Declined;
    mChanged.notify_all();
}

void RoadReaderThread::accountAfterwards(const QList<QPair<QString, QString>>& tables)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mAccounted = tables;
}

void RoadReaderThread::readAccounted(QSqlDatabase& db)
{
    QList<QPair<QString, QString>> tables;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        tables = mAccounted;
    }
    for (const QPair<QString, QString>& table : qAsConst(tables)) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStop)
                break;
        }
        // What a failed read records is the loader's to record, when it reads the list itself.
        QList<CallDbResult> recorded;
        const DbFailureList::Diversion diverted(recorded);
        QList<long> ids;
        if (!DbRowChecks::readAccountedIds(db, mNetId, table.first, table.second, ids) || !recorded.isEmpty())
            continue;
        std::lock_guard<std::mutex> lock(mMutex);
        mAccountedIds.insert(table, ids);
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mAccountedDone = true;
    }
    mChanged.notify_all();
}

bool RoadReaderThread::takeAccountedIds(const QString& table, const QString& keyColumn, QList<long>& ids)
{
    std::unique_lock<std::mutex> lock(mMutex);
    const QPair<QString, QString> key(table, keyColumn);
    if (!mAccounted.contains(key))
        return false;
    mChanged.wait(lock, [this] { return mAccountedDone || mFinished; });
    const auto read = mAccountedIds.constFind(key);
    if (read == mAccountedIds.constEnd())
        return false;
    ids = read.value();
    return true;
}

bool RoadReaderThread::continueWithConnectors(const QList<long>& ids)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mConnectorsAfter || !mJoined)
        return false;
    mChanged.wait(lock, [this] { return mContinuation != Continuation::Undecided || mFinished; });
    mServesConnectors = mContinuation == Continuation::Reading && mIds[int(Kind::Connectors)] == ids;
    return mServesConnectors;
}

void* RoadReaderThread::take(Kind kind, long id, bool* served, Queue* from)
{
    Entry entry;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        const QList<long>& ids = mIds[int(kind)];
        int& taken = mTaken[int(kind)];
        const Queue queue = kind == Kind::Links && taken >= mSecondBegin ? SecondQueue : OwnQueue;
        std::deque<Entry>& ready = mReady[queue];
        mChanged.wait(lock, [&] { return !ready.empty() || mFinished || (queue == SecondQueue && mSecondQueued); });
        const bool next = taken < ids.size() && ids.at(taken) == id;
        if (!mJoined || ready.empty() || !next || ready.front().kind != kind || ready.front().id != id) {
            *served = false;
            return nullptr;
        }
        entry = std::move(ready.front());
        ready.pop_front();
        ++taken;
        *from = queue;
    }
    *served = true;
    if (mLossTaken) {
        // On one connection every record after its loss is lost with it; the other range's
        // connection, lost or not, says nothing more. (Connectors are read after the links, on
        // the first range's connection: theirs are null after a loss.)
        if (entry.kind == Kind::Links)
            dropLink(static_cast<Link*>(entry.record));
        return nullptr;
    }
    mLossTaken = entry.struckLoss;
    for (const CallDbResult& failure : qAsConst(entry.failures))
        DbFailureList::add(failure);
    return entry.record;
}

void RoadReaderThread::dropLink(Link* link)
{
    if (!link)
        return;
    {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        auto it = gNet.mhLink.find(link->linkID);
        if (it != gNet.mhLink.end() && it.value() == link)
            gNet.mhLink.erase(it);
        for (Lane* lane : qAsConst(link->mlLane)) {
            auto entry = gNet.mhLane.find(lane->laneID);
            if (entry != gNet.mhLane.end() && entry.value() == lane)
                gNet.mhLane.erase(entry);
        }
    }
    // Out of the links waiting for lanes: no longer in gNet, it gets none.
    if (link->mlLane.isEmpty()) {
        const long id = link->linkID;
        PendingRoadLanes::complete([id](long waiting) { return waiting == id; });
    }
    delete link;
}

Link* RoadReaderThread::takeLink(long id, bool* served)
{
    Queue queue = OwnQueue;
    auto* link = static_cast<Link*>(take(Kind::Links, id, served, &queue));
    if (link && link->mlLane.isEmpty()) {
        // Its lanes need ids from the load's connection: drawn now, between two of its range's
        // records (every link its range left waiting so far is registered then), in the order
        // of the links as the load's own read draws them. The second range's waiting links are
        // drawn for once the first range is handed over.
        std::lock_guard<std::mutex> reading(mReading[queue]);
        if (queue == OwnQueue && mSecondBegin < mIds[int(Kind::Links)].size()) {
            if (mFirstRange.isEmpty()) {
                const QList<long>& ids = mIds[int(Kind::Links)];
                mFirstRange = QSet<long>(ids.begin(), ids.begin() + mSecondBegin);
            }
            PendingRoadLanes::complete([this](long waiting) { return mFirstRange.contains(waiting); });
        } else {
            PendingRoadLanes::complete();
        }
    }
    return link;
}

Connector* RoadReaderThread::takeConnector(long id, bool* served)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mServesConnectors) {
            *served = false;
            return nullptr;
        }
    }
    Queue queue = OwnQueue;
    return static_cast<Connector*>(take(Kind::Connectors, id, served, &queue));
}

#include "RoadReaderThread.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

#include "DBTools.h"
#include "DbFailureList.h"
#include "DbRowChecks.h"
#include "DbSharedRead.h"
#include "DbStatementWatchdog.h"
#include "Link.h"

namespace {
std::atomic<int> sCutBefore{-1};
std::atomic<int> sCutKind{0};
} // namespace

RoadReaderThread::RoadReaderThread(const QString& sourceConnection, const QString& snapshot, long netId, Kind kind,
                                   const QList<long>& ids, bool connectorsAfter)
    : mSourceConnection(sourceConnection), mSnapshot(snapshot), mNetId(netId), mKind(kind),
      mConnectorsAfter(connectorsAfter && kind == Kind::Links)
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

void RoadReaderThread::cutConnectionBeforeForTest(Kind kind, int position)
{
    sCutKind = int(kind);
    sCutBefore = position;
}

bool RoadReaderThread::readAll(QSqlDatabase& db, Kind kind, QList<CallDbResult>& recorded, bool* lanesAll)
{
    QList<long> ids;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ids = mIds[int(kind)];
    }
    for (int position = 0; position < ids.size(); ++position) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStop)
                return false;
        }
        if (position == sCutBefore && int(kind) == sCutKind) // the server ends this session
            QSqlQuery(db).exec(QStringLiteral("select pg_terminate_backend(pg_backend_pid())"));
        Entry entry;
        entry.kind = kind;
        entry.id = ids.at(position);
        {
            std::lock_guard<std::mutex> reading(mReading);
            const int before = recorded.size();
            const DbFailureList::Diversion diverted(recorded);
            if (kind == Kind::Links) {
                Link* link = DBTools::selectLinkByID(db, mNetId, entry.id);
                // Looked at before the loader may complete its lanes.
                if (link && link->mlLane.isEmpty())
                    *lanesAll = false;
                entry.record = link;
            } else {
                entry.record = DBTools::selectConnectorByID(db, mNetId, entry.id);
            }
            entry.failures = recorded.mid(before);
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReady.push_back(std::move(entry));
        }
        mChanged.notify_all();
    }
    return true;
}

bool RoadReaderThread::readConnectorIds(QSqlDatabase& db, QList<long>& ids)
{
    QList<CallDbResult> recorded;
    const DbFailureList::Diversion diverted(recorded);
    const bool read = DBTools::selectConnectorIDs(db, mNetId, ids);
    return read && recorded.isEmpty() && QSet<long>(ids.begin(), ids.end()).size() == ids.size();
}

void RoadReaderThread::decide(Continuation continuation, const QList<long>& ids)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mContinuation != Continuation::Undecided)
            return;
        mContinuation = continuation;
        mIds[int(Kind::Connectors)] = ids;
    }
    mChanged.notify_all();
}

void RoadReaderThread::run()
{
    const QString name = QStringLiteral("road_reader_%1").arg(reinterpret_cast<quintptr>(this));
    {
        // Made here: a connection may only be used by the thread that made it. The by-name
        // clone only reads the source's settings.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(mSourceConnection, name);
        bool joined = false;
        if (db.open()) {
            DbStatementWatchdog::watch(db, DBTools::mDbStatementTimeout);
            joined = DbSharedRead::join(db, mSnapshot, true);
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mJoined = joined;
            mFinished = !joined;
        }
        mChanged.notify_all();
        if (joined) {
            // Everything the reader recorded, so that a failure recorded once (a lost connection)
            // is not recorded again for each later record; each entry carries its own part.
            QList<CallDbResult> recorded;
            bool lanesAll = true;
            if (readAll(db, mKind, recorded, &lanesAll) && mConnectorsAfter) {
                QList<long> connectorIds;
                if (lanesAll && readConnectorIds(db, connectorIds)) {
                    decide(Continuation::Reading, connectorIds);
                    readAll(db, Kind::Connectors, recorded, &lanesAll);
                }
            }
            decide(Continuation::Declined);
            readAccounted(db);
            // The read's end says nothing about the rows read in it: what it records is the
            // reader's own business (its transaction changed nothing).
            QList<CallDbResult> ignored;
            const DbFailureList::Diversion diverted(ignored);
            DBTools::endNetworkRead(db);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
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

void* RoadReaderThread::take(Kind kind, long id, bool* served)
{
    Entry entry;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return !mReady.empty() || mFinished; });
        const QList<long>& ids = mIds[int(kind)];
        int& taken = mTaken[int(kind)];
        const bool next = taken < ids.size() && ids.at(taken) == id;
        if (!mJoined || mReady.empty() || !next || mReady.front().kind != kind || mReady.front().id != id) {
            *served = false;
            return nullptr;
        }
        entry = std::move(mReady.front());
        mReady.pop_front();
        ++taken;
    }
    *served = true;
    for (const CallDbResult& failure : qAsConst(entry.failures))
        DbFailureList::add(failure);
    return entry.record;
}

Link* RoadReaderThread::takeLink(long id, bool* served)
{
    auto* link = static_cast<Link*>(take(Kind::Links, id, served));
    if (link && link->mlLane.isEmpty()) {
        // Its lanes need ids from the load's connection: drawn now, between two of the reader's
        // records (every link the reader left waiting so far is registered then), in the order
        // of the links as the load's own read draws them.
        std::lock_guard<std::mutex> reading(mReading);
        DBTools::createPendingRoadLanes();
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
    return static_cast<Connector*>(take(Kind::Connectors, id, served));
}

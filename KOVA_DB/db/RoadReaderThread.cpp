#include "RoadReaderThread.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

#include "DBTools.h"
#include "DbFailureList.h"
#include "DbSharedRead.h"
#include "DbStatementWatchdog.h"
#include "Link.h"

namespace {
std::atomic<int> sCutBefore{-1};
std::atomic<int> sCutKind{0};
} // namespace

RoadReaderThread::RoadReaderThread(const QString& sourceConnection, const QString& snapshot, long netId, Kind kind,
                                   const QList<long>& ids)
    : mSourceConnection(sourceConnection), mSnapshot(snapshot), mNetId(netId), mKind(kind), mIds(ids)
{
    setObjectName(QStringLiteral("road reader"));
}

RoadReaderThread::~RoadReaderThread()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mChanged.notify_all();
    wait();
}

void RoadReaderThread::cutConnectionBeforeForTest(Kind kind, int position)
{
    sCutKind = int(kind);
    sCutBefore = position;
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
            for (int position = 0; position < mIds.size(); ++position) {
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    if (mStop)
                        break;
                }
                if (position == sCutBefore && int(mKind) == sCutKind) // the server ends this session
                    QSqlQuery(db).exec(QStringLiteral("select pg_terminate_backend(pg_backend_pid())"));
                Entry entry;
                entry.id = mIds.at(position);
                {
                    std::lock_guard<std::mutex> reading(mReading);
                    const int before = recorded.size();
                    const DbFailureList::Diversion diverted(recorded);
                    if (mKind == Kind::Links)
                        entry.record = DBTools::selectLinkByID(db, mNetId, entry.id);
                    else
                        entry.record = DBTools::selectConnectorByID(db, mNetId, entry.id);
                    entry.failures = recorded.mid(before);
                }
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    mReady.push_back(std::move(entry));
                }
                mChanged.notify_all();
            }
            // The read's end says nothing about the rows read in it: what it records is the
            // reader's own business (its transaction changed nothing).
            QList<CallDbResult> ignored;
            const DbFailureList::Diversion diverted(ignored);
            DBTools::endNetworkRead(db);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFinished = true;
    }
    mChanged.notify_all();
}

void* RoadReaderThread::take(long id, bool* served)
{
    Entry entry;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return !mReady.empty() || mFinished; });
        const bool next = mTaken < mIds.size() && mIds.at(mTaken) == id;
        if (!mJoined || mReady.empty() || !next || mReady.front().id != id) {
            *served = false;
            return nullptr;
        }
        entry = std::move(mReady.front());
        mReady.pop_front();
        ++mTaken;
    }
    *served = true;
    for (const CallDbResult& failure : qAsConst(entry.failures))
        DbFailureList::add(failure);
    return entry.record;
}

Link* RoadReaderThread::takeLink(long id, bool* served)
{
    if (mKind != Kind::Links) {
        *served = false;
        return nullptr;
    }
    auto* link = static_cast<Link*>(take(id, served));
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
    if (mKind != Kind::Connectors) {
        *served = false;
        return nullptr;
    }
    return static_cast<Connector*>(take(id, served));
}

// Item creation while loading: a network built with the network builder in a file made from
// the shipped template is saved, then opened again as the main window's loader does it, kind
// by kind in batches of 200 ids, each batch read through its own clone of the connection by a
// worker whose items are created in the GUI thread; and the worker's edge cases.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSqlDatabase>
#include <QThread>

#include <memory>
#include <vector>

#include "Connector.h"
#include "CreateGItemThread.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IRoadNetLoader.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "Link.h"
#include "NetBuilder.h"
#include "NetFileFixture.h"
#include "NetItemType.h"
#include "NetworkStores.h"
#include "RoadStore.h"

namespace {

// The loader of a network file as the main window implements it for links and connectors:
// the record through the given connection, the item entered into the scene's list and id
// table, added to the toolkit scene only on request; an item the scene holds is returned as
// it is.
class LoadingFileLoader : public IRoadNetLoader
{
public:
    GLink* createGLink(QSqlDatabase& db, long netId, long id, bool addToScene) override
    {
        mlConnections.append(db.connectionName());
        if (GLink* held = gpScene->findGLinkByLinkID(id))
            return held;
        Link* record = NetworkStores(db, netId).roadStore().link(id).recorded();
        if (!record)
            return nullptr;
        auto* item = new GLink(record);
        gpScene->mlGLink.append(item);
        gpScene->cacheGLink(item);
        if (addToScene)
            gpScene->addItem(item);
        return item;
    }

    GConnector* createGConnector(QSqlDatabase& db, long netId, long id, bool addToScene) override
    {
        mlConnections.append(db.connectionName());
        if (GConnector* held = gpScene->findGConnectorByConnID(id))
            return held;
        Connector* record = NetworkStores(db, netId).roadStore().connector(id).recorded();
        if (!record)
            return nullptr;
        GLink* from = gpScene->findGLinkByLinkID(record->mpFromLink->linkID);
        GLink* to = gpScene->findGLinkByLinkID(record->mpToLink->linkID);
        if (!from || !to)
            return nullptr;
        auto* item = new GConnector(record, from, to);
        item->buildGLaneConnectors();
        from->mlToGConnector.append(item);
        to->mlFromGConnector.append(item);
        gpScene->mlGConnector.append(item);
        gpScene->cacheGConnector(item);
        if (addToScene)
            gpScene->addItem(item);
        return item;
    }

    QStringList mlConnections;
};

// The loader's batch run of one kind: one worker and one clone "clone_<i>" per started batch
// of 200 ids, all triggered by one signal, then polled until no worker's thread runs.
QList<QGraphicsItem*> loadingCreateItemsByThread(LoadingFileLoader& loader, int type, const QList<long>& ids,
                                                 std::vector<std::unique_ptr<CreateGItemThread>>* keep = nullptr)
{
    const int perWorker = 200;
    const int workers = ids.isEmpty() ? 0 : int((ids.size() - 1) / perWorker + 1);
    std::vector<std::unique_ptr<CreateGItemThread>> list;
    std::vector<QSqlDatabase> clones;
    // Every worker is triggered at once, as the loader does it: one emission of one signal of
    // the loader's own (here the name change of a plain object).
    QObject trigger;
    for (int i = 0; i < workers; ++i) {
        QSqlDatabase clone = QSqlDatabase::cloneDatabase(gDB, QStringLiteral("clone_%1").arg(i));
        EXPECT_TRUE(clone.open());
        clones.push_back(clone);
    }
    for (int i = 0; i < workers; ++i) {
        auto worker = std::make_unique<CreateGItemThread>();
        worker->init(&loader, &clones[size_t(i)], 0, type, ids.mid(i * perWorker, perWorker), true);
        worker->mpThread->start(QThread::InheritPriority);
        CreateGItemThread* target = worker.get();
        QObject::connect(&trigger, &QObject::objectNameChanged, target, [target] { target->runs(); });
        list.push_back(std::move(worker));
    }
    trigger.setObjectName(QStringLiteral("forThreadCreateGItems"));
    QList<QGraphicsItem*> items;
    QElapsedTimer waited;
    waited.start();
    for (bool running = true; running && waited.elapsed() < 30000;) {
        running = false;
        for (const auto& worker : list)
            running = running || worker->mpThread->isRunning();
        if (running)
            QThread::msleep(10);
    }
    for (const auto& worker : list) {
        EXPECT_TRUE(worker->mpThread->wait(1000));
        items.append(worker->mlItem);
    }
    for (QSqlDatabase& clone : clones) {
        const QString name = clone.connectionName();
        clone.close();
        clone = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    if (keep)
        *keep = std::move(list);
    return items;
}

class LoadingTest : public nettest::NetFileFixture
{
protected:
    // A chain of `count` two-lane links along x joined by connectors, built with the network
    // builder, saved into the file; then the scene starts empty again.
    void saveChain(int count)
    {
        QString error;
        GLink* previous = nullptr;
        QList<Link*> links;
        QList<Connector*> connectors;
        for (int i = 0; i < count; ++i) {
            const float x = float(i * 60);
            Link* record = gNetBuilder.createLink(IdAllocator::current(), QString(), {{x, 0, 0}, {x + 50, 0, 0}},
                                                  {3.5, 3.5}, error);
            ASSERT_NE(record, nullptr) << error.toStdString();
            mLinks.push_back(record);
            links.append(record);
            GLink* link = gNetBuilder.wrapLink(record, true);
            mLinkIds.append(record->linkID);
            if (previous) {
                Connector* c = gNetBuilder.createConnector(IdAllocator::current(), QString(), previous->id(),
                                                           link->id(), {1, 2}, {1, 2}, error);
                ASSERT_NE(c, nullptr) << error.toStdString();
                mConnectors.push_back(c);
                connectors.append(c);
                mConnectorIds.append(c->connID);
                ASSERT_NE(gNetBuilder.wrapConnector(c, false), nullptr);
            }
            previous = link;
        }
        ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLinks(links, true).recorded());
        ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertConnectors(connectors, true).recorded());
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
    }

    QList<long> mLinkIds;
    QList<long> mConnectorIds;
    LoadingFileLoader mLoader;
};

TEST_F(LoadingTest, ASavedNetworkIsCreatedKindByKindInBatchesInTheGuiThread)
{
    saveChain(401); // three batches of links: 200, 200 and 1
    ASSERT_EQ(mLinkIds.size(), 401);

    std::vector<std::unique_ptr<CreateGItemThread>> workers;
    const QList<QGraphicsItem*> links = loadingCreateItemsByThread(mLoader, NetItemType::GLinkType, mLinkIds, &workers);
    ASSERT_EQ(workers.size(), 3u);
    EXPECT_EQ(workers[0]->mlItem.size(), 200);
    EXPECT_EQ(workers[1]->mlItem.size(), 200);
    EXPECT_EQ(workers[2]->mlItem.size(), 1);
    // Each batch read through its own clone.
    EXPECT_EQ(mLoader.mlConnections.count(QStringLiteral("clone_0")), 200);
    EXPECT_EQ(mLoader.mlConnections.count(QStringLiteral("clone_1")), 200);
    EXPECT_EQ(mLoader.mlConnections.count(QStringLiteral("clone_2")), 1);
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("clone_0")));

    ASSERT_EQ(links.size(), 401);
    for (int i = 0; i < links.size(); ++i) {
        auto* link = static_cast<GLink*>(links.at(i));
        ASSERT_EQ(link->type(), NetItemType::GLinkType);
        EXPECT_EQ(link->id(), mLinkIds.at(i)); // in id order
        EXPECT_EQ(link->thread(), QThread::currentThread());
        EXPECT_TRUE(link->isVisible());
        EXPECT_EQ(link->scene(), mScene->scene());
        EXPECT_EQ(link->mlGLane.size(), 2);
    }

    const QList<QGraphicsItem*> connectors =
        loadingCreateItemsByThread(mLoader, NetItemType::GConnectorType, mConnectorIds, &workers);
    ASSERT_EQ(workers.size(), 2u);
    ASSERT_EQ(connectors.size(), 400);
    for (QGraphicsItem* item : connectors) {
        auto* connector = static_cast<GConnector*>(item);
        EXPECT_EQ(connector->thread(), QThread::currentThread());
        EXPECT_EQ(connector->scene(), mScene->scene());
        EXPECT_EQ(connector->gLaneConnectors().size(), 2);
    }
    EXPECT_EQ(mScene->mlGLink.size(), 401);
    EXPECT_EQ(mScene->mlGConnector.size(), 400);
    EXPECT_EQ(mScene->mlGLaneConnector.size(), 800);

    // Once all kinds exist the relations are built: a middle link's lanes have one lane
    // connector arriving and one leaving each.
    mScene->buildRelations();
    GLink* middle = mScene->findGLinkByLinkID(mLinkIds.at(200));
    ASSERT_NE(middle, nullptr);
    for (GLane* lane : middle->mlGLane) {
        EXPECT_EQ(mScene->mhFromGLaneConnector.values(lane->id()).size(), 1);
        EXPECT_EQ(mScene->mhToGLaneConnector.values(lane->id()).size(), 1);
    }
}

TEST_F(LoadingTest, WorkerEdgeCases)
{
    saveChain(3);
    QSqlDatabase& db = gDB;

    // Without the add flag the items are kept but neither shown nor added.
    CreateGItemThread worker;
    worker.init(&mLoader, &db, 0, NetItemType::GLinkType, mLinkIds, false);
    worker.mpThread->start();
    worker.runs();
    EXPECT_TRUE(worker.mpThread->wait(5000));
    ASSERT_EQ(worker.mlItem.size(), 3);
    for (QGraphicsItem* item : worker.mlItem)
        EXPECT_EQ(item->scene(), nullptr);
    EXPECT_EQ(mScene->mlGLink.size(), 3); // listed by the loader all the same

    // A second run keeps only its own items; ids without a record are skipped; an item the
    // scene holds comes back as it is.
    worker.init(&mLoader, &db, 0, NetItemType::GLinkType, {mLinkIds.at(1), 999999, mLinkIds.at(2)}, true);
    worker.mpThread->start();
    worker.runs();
    EXPECT_TRUE(worker.mpThread->wait(5000));
    ASSERT_EQ(worker.mlItem.size(), 2);
    EXPECT_EQ(worker.mlItem.at(0), mScene->findGLinkByLinkID(mLinkIds.at(1)));
    EXPECT_EQ(worker.mlItem.at(0)->scene(), mScene->scene());
    EXPECT_EQ(mScene->mlGLink.size(), 3);

    // An empty id list, and a kind without an operation: nothing, and the thread still stops.
    for (int type : {int(NetItemType::GLinkType), int(NetItemType::GLaneType)}) {
        SCOPED_TRACE(type);
        worker.init(&mLoader, &db, 0, type, type == NetItemType::GLinkType ? QList<long>() : mLinkIds, true);
        worker.mpThread->start();
        worker.runs();
        EXPECT_TRUE(worker.mpThread->wait(5000));
        EXPECT_TRUE(worker.mlItem.isEmpty());
    }

    // Re-fit mode: a link is fitted and listed, anything else changes nothing; the thread is
    // not asked to quit.
    GLink* link = mScene->findGLinkByLinkID(mLinkIds.at(0));
    worker.init(NetItemType::GConnectorAreaType, link, true);
    worker.runs();
    ASSERT_EQ(worker.mlItem.size(), 1);
    EXPECT_EQ(worker.mlItem.first(), link);
    EXPECT_EQ(worker.mpLoader, nullptr);
    worker.init(NetItemType::GConnectorAreaType, link->mlGLane.first(), true);
    worker.runs();
    EXPECT_TRUE(worker.mlItem.isEmpty());
}

TEST(CreateGItemThreadTest, DestroyingTheWorkerStopsAndDeletesItsThread)
{
    QPointer<QThread> thread;
    {
        CreateGItemThread worker;
        thread = worker.mpThread;
        worker.mpThread->start();
        // Destroyed while its thread still runs its idle loop.
    }
    EXPECT_TRUE(thread.isNull());
}

} // namespace

/*
 * Creates scene items for a list of record ids, or re-fits one link, according to which init()
 * prepared the run. runs() branches on the kind: the connector area kind goes to refitLink(), any
 * other sends each id through createOne() to the loader. Items that come back are collected in
 * mlItem and, if asked, shown and put into gpScene. The thread object does none of this work; it
 * is told to quit after the last id, and the destructor stops it if it is still running.
 */
#include "CreateGItemThread.h"

#include <QGraphicsItem>
#include <QMetaType>
#include <QThread>

#include <spdlog/spdlog.h>

#include "DetectorItemKinds.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "IRoadNetLoader.h"
#include "KovaDialogService.h"
#include "NetItemType.h"

CreateGItemThread::CreateGItemThread() : mpThread(new QThread())
{
    // A function-local static, so the registration runs once, with the first worker made. Qt must
    // know the type by name before a queued connection can carry it.
    static const int registered = qRegisterMetaType<QGraphicsItem*>("QGraphicsItem*");
    Q_UNUSED(registered);
}

CreateGItemThread::~CreateGItemThread()
{
    // The thread object is the worker's: a loader that destroys the worker early must not
    // leave a running thread behind, nor the object itself.
    if (mpThread->isRunning()) {
        mpThread->quit();
        KovaDialogService::GuiWaitGuard waiting; // its work may be waiting for a script lock held here
        mpThread->wait();
    }
    delete mpThread;
}

void CreateGItemThread::init(IRoadNetLoader* loader, QSqlDatabase* db, long netId, int type, QList<long> ids,
                             bool addToScene)
{
    mpLoader = loader;
    mpDatabase = db;
    mNetId = netId;
    miType = type;
    mlId = ids;
    mbAddToScene = addToScene;
    // Forgets the pointers of the previous run without deleting the items.
    mlItem.clear();
}

// With no loader and no ids, a run prepared here creates nothing unless the kind selects the
// re-fit.
void CreateGItemThread::init(int type, QGraphicsItem* item, bool addToScene)
{
    miType = type;
    mpItem = item;
    mpLoader = nullptr;
    mlId.clear();
    mbAddToScene = addToScene;
    mlItem.clear();
}

void CreateGItemThread::runs()
{
    if (miType == NetItemType::GConnectorAreaType) {
        refitLink();
        return;
    }
    const QList<long> ids = mlId;
    for (long id : ids) {
        spdlog::debug("thread:{} item id:{}", msName.toStdString(), id);
        QGraphicsItem* item = createOne(id);
        if (!item)
            continue;
        // Only the item asked for is listed; a detector's partner enters the scene without an
        // entry here.
        mlItem.append(item);
        if (mbAddToScene) {
            item->setVisible(true);
            if (gpScene) {
                gpScene->addItem(item);
                // A travel-time detector comes as a pair: its partner follows it into the scene.
                if (item->type() == NetItemType::GVehicleTravelDetectorType)
                    if (GVehicleTravelDetector* partner = static_cast<GVehicleTravelDetector*>(item)->partner())
                        gpScene->addItem(partner);
            }
        }
    }
    // Asked for only after the last id, so mlItem is complete by then.
    mpThread->quit();
}

QGraphicsItem* CreateGItemThread::createOne(long id)
{
    if (!mpLoader || !mpDatabase)
        return nullptr;
    QSqlDatabase& db = *mpDatabase;
    // Detector kinds are looked up in their own table first, so the switch below has no cases for
    // them.
    if (const DetectorItemKind* kind = detectorItemKindOfType(miType))
        return kind->load(*mpLoader, db, mNetId, id);
    switch (miType) {
    case NetItemType::GLinkType:
        // The false here and below keeps the loader from adding the item to the scene; runs() does
        // that when mbAddToScene is set.
        return mpLoader->createGLink(db, mNetId, id, false);
    case NetItemType::GConnectorType:
        return mpLoader->createGConnector(db, mNetId, id, false);
    case NetItemType::GDecisionType:
        return mpLoader->createGDecisionPoint(db, mNetId, id, false);
    case NetItemType::GDeparturePointType:
        return mpLoader->createGDeparturePoint(db, mNetId, id, false);
    case NetItemType::GGuideArrowType:
        return mpLoader->createGGuideArrow(db, mNetId, id, false);
    case NetItemType::GReduceSpeedAreaType:
        return mpLoader->createGReduceSpeedArea(db, mNetId, id, false);
    case NetItemType::GBusStationType:
        return mpLoader->createGBusStation(db, mNetId, id, false);
    case NetItemType::GBusLineType:
        return mpLoader->createGBusLine(db, mNetId, id, false);
    default:
        // Other kinds are created by the main window itself, not through the workers.
        return nullptr;
    }
}

void CreateGItemThread::refitLink()
{
    // This check is what makes the static_cast below valid; for null or another kind mlItem stays
    // empty.
    if (!mpItem || mpItem->type() != NetItemType::GLinkType)
        return;
    auto* link = static_cast<GLink*>(mpItem);
    link->adjustFromConnectorArea(false);
    mlItem.append(link);
    link->adjustToConnectorArea(true);
}

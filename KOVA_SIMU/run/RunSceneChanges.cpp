/*
 * Passes a run's edits on to the application's scene and hands out some of its lists live, without
 * asking the run's image. Preparing and restoring frame the run, while the zone calls move items
 * between the current and waiting lists in between.
 */
#include "RunSceneChanges.h"

#include "GraphicsScene.h"

namespace runimage {

namespace {
// The scene's list now, an empty one without a scene.
template <typename T> const QList<T*>& sceneList(QList<T*> GraphicsScene::*own)
{
    static const QList<T*> none;
    // This is the scene's own list, not a copy, so a loop over it must not call the zone functions
    // that edit it.
    return gpScene ? gpScene->*own : none;
}
} // namespace

void dropSceneRelations()
{
    if (gpScene)
        gpScene->removeRelations();
}

void prepareSceneForRun()
{
    if (!gpScene)
        return;
    // Start-time zones have to leave before the relations are built, or they would be filed under
    // their roads while still waiting.
    gpScene->initFutureCustormerItem();
    gpScene->buildRelations();
}

void restoreSceneAfterRun()
{
    if (!gpScene)
        return;
    gpScene->restoreFutureCustormerItem();
    gpScene->restoreRoadWorkZone();
    gpScene->restoreAccidentZone();
    gpScene->restoreReconstruction();
    gpScene->removeRelations();
    gpScene->releaseItemInSimu();
}

const QList<GDeparturePoint*>& departurePointsNow()
{
    return sceneList(&GraphicsScene::mlGDeparturePoint);
}

const QList<GBusLine*>& busLinesNow()
{
    return sceneList(&GraphicsScene::mlGBusLine);
}

GraphicsScene* sceneNow()
{
    return gpScene;
}

const QList<CustomerGraphicsObject*>& customerItemsNow()
{
    return sceneList(&GraphicsScene::mlCustomerItem);
}

const QList<CustomerGraphicsObject*>& waitingCustomerItemsNow()
{
    return sceneList(&GraphicsScene::mlFutureCustomerItem);
}

void zoneEnters(CustomerGraphicsObject* zone)
{
    if (!gpScene)
        return;
    // Taken off the waiting list first, so the zone is not listed as both waiting and current.
    gpScene->removeFutureCustomerItem(zone);
    gpScene->addCustomerItem(zone);
}

void zoneLeaves(CustomerGraphicsObject* zone)
{
    if (gpScene)
        gpScene->removeCustomerItem(zone, nullptr, false);
}

void zoneWaits(CustomerGraphicsObject* zone)
{
    if (gpScene)
        gpScene->addFutureCustomerItem(zone);
}

void zoneKeptForRestore(CustomerGraphicsObject* zone)
{
    if (gpScene)
        gpScene->addCustomerItemRemoveInSimu(zone);
}

} // namespace runimage

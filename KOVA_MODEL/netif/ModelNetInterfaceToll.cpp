// The toll operations of the model network interface: toll lanes with their toll points, toll
// decision points and their toll routes, made, changed and removed in the toll model's stores and
// the scene.
#include <QGraphicsScene>
#include <QMainWindow>

#include "DBTools.h"
#include "GLane.h"
#include "GLink.h"
#include "GTollDecisionPoint.h"
#include "GTollLane.h"
#include "GTollPoint.h"
#include "GraphicsScene.h"
#include "GuiInterface.h"
#include "ILane.h"
#include "IdAllocator.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "LaneStrip.h"
#include "ModelArgumentBounds.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "TollDecisionRecords.h"
#include "TollDecisionStore.h"
#include "TollLaneTexts.h"
#include "TollRouteBuilder.h"
#include "TollStation.h"

namespace {

// The scene items of the station's toll lanes, in the station's order.
QList<GTollLane*> netifTollLaneItems()
{
    // Without a scene there are no items, so the list comes back empty even when the stations hold
    // lanes.
    QList<GTollLane*> items;
    if (!gpScene)
        return items;
    // The stations lead the search and the scene is scanned once per lane, so a lane without a
    // scene item is left out and an item whose record the stations no longer hold never appears.
    for (const QSharedPointer<TollLane>& lane : TollStations::allTollLanes())
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
            if (item->type() == GTollLane::Type && static_cast<GTollLane*>(item)->record() == lane) {
                // The type test comes before the cast in the condition, because a static_cast to
                // the wrong item class would be undefined.
                items.append(static_cast<GTollLane*>(item));
                break;
            }
    return items;
}

// Matches by shared pointer, not by id: a different record with the same id does not find the
// item. Answers null when there is no scene, no record or no matching item.
GTollDecisionPoint* netifDecisionPointItem(const std::shared_ptr<TollDecisionPoint>& record)
{
    if (!gpScene || !record)
        return nullptr;
    for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
        if (item->type() == GTollDecisionPoint::Type && static_cast<GTollDecisionPoint*>(item)->record() == record)
            return static_cast<GTollDecisionPoint*>(item);
    return nullptr;
}

// The toll points of the record from param's, numbered from 1, each with an item on the lane.
void netifBuildTollPoints(GTollLane* item, const Online::TollStation::DynaTollLane& param)
{
    TollLane& record = *item->record();
    // Numbering restarts for each toll lane: three source points get the IDs 1, 2 and 3. The loop
    // appends, so callers clear the record's old points first.
    qint64 number = 1;
    for (const Online::TollStation::DynaTollPoint& source : param.tollPoint) {
        auto point = QSharedPointer<TollPoint>::create();
        point->ID = number++;
        point->tollLaneId = record.ID;
        point->timeDisId = source.timeDisId;
        point->location = source.location;
        point->tollType = source.tollType;
        point->enabled = source.enable;
        // All points of a lane share the one length given for the lane; the source points carry
        // none that is used here.
        point->length = param.tollPointLen;
        point->laneID = record.laneID;
        point->toLaneNumber = record.toLaneNumber;
        // Without an identity now, the point gets one when its toll lane is saved.
        long identity = 0;
        point->identity = IdAllocator::current().next(QStringLiteral("TollPoint"), identity) ? identity : 0;
        record.tollPoints.append(point);
        auto* pointItem = new GTollPoint(item, point);
        if (gpScene)
            gpScene->addCustomerItem(pointItem);
        // The lane item keeps its own list of point items, which updateTollLane later walks to
        // detach them.
        item->attachPointItem(pointItem);
    }
}

void refuseTollObject(const QString& text)
{
    // With no interface or GUI the message still appears, only without a parent window.
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    KovaDialogService::instance()->critical(gui ? gui->mainWindow() : nullptr, gModelWords.mToll065, text,
                                            QMessageBox::Ok);
}

// A toll lane's record holds its place and length along its link in metres, as the caller gives
// them; the item and the link measure in scene units. As the toll lane editor judges it: a toll
// lane that ends past its link's end (with the editor's 0.1 m to spare) would lie partly on no
// road, and is refused with a word (rather than cut to the link by its item).
bool tollLaneFitsLink(GLink* link, const Online::TollStation::DynaTollLane& param)
{
    // Both sides are compared in scene units. With a scale of 0.5 m per unit, a lane at 50 m that
    // is 30 m long needs (50 + 30 + 0.1) / 0.5 = 160.2 units of link. A missing link is refused
    // with the same message.
    if (link && link->length() >= (param.location + param.length + 0.1) / lanestrip::sceneScale())
        return true;
    refuseTollObject(gModelWords.mToll099);
    return false;
}

} // namespace

QList<ITollLane*> ModelNetInterfaceBaseImpl::tollLanes()
{
    QList<ITollLane*> list;
    for (GTollLane* item : netifTollLaneItems())
        list.append(item);
    return list;
}

QList<ITollDecisionPoint*> ModelNetInterfaceBaseImpl::tollDecisionPoints()
{
    QList<ITollDecisionPoint*> list;
    // Works on a local copy of the store's container. A record that has no item in the scene is
    // skipped, so the list can be shorter than the store.
    const auto points = tollDecisionStore().points;
    for (const auto& point : points)
        if (GTollDecisionPoint* item = netifDecisionPointItem(point))
            list.append(item);
    return list;
}

ITollLane* ModelNetInterfaceBaseImpl::findTollLane(long id)
{
    // Finds only lanes known to both the stations and the scene; the first match is returned, or
    // null.
    for (GTollLane* item : netifTollLaneItems())
        if (item->id() == id)
            return item;
    return nullptr;
}

ITollDecisionPoint* ModelNetInterfaceBaseImpl::findTollDecisionPoint(long id)
{
    for (ITollDecisionPoint* point : tollDecisionPoints())
        if (point->id() == id)
            return point;
    return nullptr;
}

void ModelNetInterfaceBaseImpl::removeTollLane(ITollLane* pITollLane)
{
    // A null pointer and an object of another class both end here without any change.
    auto* item = dynamic_cast<GTollLane*>(pITollLane);
    if (!item)
        return;
    // The point items go first, while their lane item is still in place. The record is dropped
    // last and is reached through the item, so the item has to outlive its removal from the scene.
    item->removeAllPoint();
    if (gpScene)
        gpScene->removeCustomerItem(item, nullptr, false);
    TollStations::removeTollLane(item->record());
}

void ModelNetInterfaceBaseImpl::removeTollDecisionPoint(ITollDecisionPoint* pITollDecisionPoint)
{
    auto* item = dynamic_cast<GTollDecisionPoint*>(pITollDecisionPoint);
    if (!item)
        return;
    if (gpScene)
        gpScene->removeCustomerItem(item, nullptr, false);
    // The id is read from the item's record after the scene has let the item go, so here too the
    // item must still exist.
    TollDecisionPoints::unregisterPoint(item->record()->id);
}

void ModelNetInterfaceBaseImpl::removeTollRouting(ITollRouting* pITollRouting)
{
    if (!pITollRouting)
        return;
    // The routing is removed from the stored record of its decision point, found by id. An unknown
    // id yields a null pointer and nothing happens.
    const std::shared_ptr<TollDecisionPoint> point = tollDecisionStore().points.value(pITollRouting->tollDeciPointId());
    if (!point)
        return;
    // Taken before the loop, so the routing interface is not touched once its record has been
    // removed.
    const qint64 id = pITollRouting->id();
    for (int i = 0; i < point->routings.size(); ++i)
        if (point->routings.at(i)->id == id) {
            // Removal shifts the later indexes, which is harmless because the loop ends at once.
            point->routings.removeAt(i);
            break;
        }
    // Runs after the store has changed, so the item shows the remaining routes; a record without
    // an item needs no refresh.
    if (GTollDecisionPoint* item = netifDecisionPointItem(point))
        item->showRoutings(-1);
}

void ModelNetInterfaceBaseImpl::removeTollLaneById(long id)
{
    if (ITollLane* lane = findTollLane(id))
        removeTollLane(lane);
}

void ModelNetInterfaceBaseImpl::removeTollDecisionPointById(long id)
{
    if (ITollDecisionPoint* point = findTollDecisionPoint(id))
        removeTollDecisionPoint(point);
}

void ModelNetInterfaceBaseImpl::removeTollRoutingById(long id)
{
    for (ITollDecisionPoint* point : tollDecisionPoints())
        for (ITollRouting* routing : point->routings())
            if (routing->id() == id) {
                // Leaves both loops right after the removal, since the routings being walked have
                // just changed.
                removeTollRouting(routing);
                return;
            }
}

ITollLane* ModelNetInterfaceBaseImpl::createTollLane(const Online::TollStation::DynaTollLane& param)
{
    // All checks come before anything is made, so a refused call leaves the store and scene
    // untouched. Only the length check tells the user; a missing link, a value out of bounds or an
    // unknown lane number just answers null.
    GLink* link = gpScene ? gpScene->findGLinkByLinkID(param.roadId) : nullptr;
    if (!link || !ModelArgumentBounds::tollLane(param))
        return nullptr;
    ILane* lane = nullptr;
    for (ILane* candidate : link->lanes())
        if (candidate->number() == param.laneNumber) {
            lane = candidate;
            break;
        }
    if (!lane)
        return nullptr;
    if (!tollLaneFitsLink(link, param))
        return nullptr;
    // The record is made from scene units, as the editor's map tool gives them.
    const double s = lanestrip::sceneScale();
    // Metres are divided by the scale on the way in: at 0.5 m per unit, 50 m is passed as 100
    // units, with the scale handed over as well.
    QSharedPointer<TollLane> record = TollLaneTexts::newTollLane(link->id(), param.location / s, param.length / s,
                                                                 param.laneNumber, lane->id(), true, s);
    if (!record)
        return nullptr;
    record->NAME = param.name;
    record->startSimSec = param.startTime;
    record->endSimSec = param.endTime;
    record->tollLaneLength = param.tollPointLen;
    record->limitSpeedDisId = param.speedId;
    auto* item = new GTollLane(record);
    // Only the caller's points may remain, and the build step appends to whatever the record
    // already has.
    record->tollPoints.clear();
    netifBuildTollPoints(item, param);
    gpScene->addCustomerItem(item);
    // The lookups need both the scene item and the station entry, so the lane can be found only
    // from here on.
    TollStations::addTollLane(record);
    return item;
}

ITollLane* ModelNetInterfaceBaseImpl::updateTollLane(const Online::TollStation::DynaTollLane& param)
{
    GTollLane* item = nullptr;
    // The lane is picked by the record's ID. Its name, road and lane number stay as they are,
    // whatever param holds for them.
    for (GTollLane* candidate : netifTollLaneItems())
        if (candidate->record()->ID == param.id)
            item = candidate;
    if (!item || !ModelArgumentBounds::tollLane(param))
        return nullptr;
    // The fit is judged on the link the record already lies on, not on param's road. A lane that
    // is not on a link skips this check.
    if (item->record()->isOnLink &&
        !tollLaneFitsLink(gpScene ? gpScene->findGLinkByLinkID(item->record()->roadID) : nullptr, param))
        return nullptr;
    TollLane& record = *item->record();
    // The record takes metres directly here, unlike the creation path, which goes through scene
    // units. Nothing is written before the checks above have passed.
    record.location = param.location;
    record.length = param.length;
    record.startSimSec = param.startTime;
    record.endSimSec = param.endTime;
    record.tollLaneLength = param.tollPointLen;
    record.limitSpeedDisId = param.speedId;
    record.tollPoints.clear();
    // A copy of the list, so detaching items does not disturb the loop. The old items must be
    // detached before the new ones are built, or both sets would hang on the lane.
    const QList<GTollPoint*> points = item->pointItems();
    for (GTollPoint* point : points)
        item->detachPointItem(point);
    netifBuildTollPoints(item, param);
    // The stretch and its points follow the new record at once.
    item->initData(true);
    for (GTollPoint* point : item->pointItems())
        point->adjust_();
    return item;
}

ITollDecisionPoint* ModelNetInterfaceBaseImpl::createTollDecisionPoint(ILink* pLink, double distance, QString name)
{
    // A null link or a distance out of bounds is refused silently; only a missing id brings up a
    // message.
    if (!pLink || !ModelArgumentBounds::decisionPointDistance("TollDecisionPoint", distance))
        return nullptr;
    // A point without an id of its own would collide with others at the save: refused.
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("TollDecisionPoint"), id) || id <= 0) {
        refuseTollObject(gModelWords.mToll078);
        return nullptr;
    }
    auto record = std::make_shared<TollDecisionPoint>();
    record->id = id;
    record->name = name;
    record->linkID = pLink->id();
    record->location = distance;
    auto* item = new GTollDecisionPoint(record);
    // The record is registered before its item enters the scene; tollDecisionPoints() lists the
    // point only once both are done.
    TollDecisionPoints::registerPoint(record);
    if (gpScene)
        gpScene->addCustomerItem(item);
    return item;
}

ITollRouting* ModelNetInterfaceBaseImpl::createTollRouting(ITollDecisionPoint* pDeciPoint, ITollLane* pITollLane)
{
    auto* point = dynamic_cast<GTollDecisionPoint*>(pDeciPoint);
    if (!point || !pITollLane)
        return nullptr;
    QList<qint64> added;
    auto* lane = dynamic_cast<GTollLane*>(pITollLane);
    // Compares the stored record with the item's own, so an item whose point was unregistered or
    // replaced gets no routes.
    if (lane && tollDecisionStore().points.value(point->record()->id) == point->record()) {
        QString refusal;
        added = TollRouteBuilder::addTollRoutes(point, *lane->record(), refusal);
        // Only this one refusal is shown to the user. With any other, the caller sees just the
        // null result.
        if (refusal == gModelWords.mToll070)
            refuseTollObject(refusal);
    }
    point->showRoutings(0);
    // Returns the interface of the first route added: with added ids 12 and 13, the routing with
    // id 12. The emptiness test must precede first(), which is invalid on an empty list.
    for (ITollRouting* routing : point->routings())
        if (!added.isEmpty() && routing->id() == added.first())
            return routing;
    return nullptr;
}

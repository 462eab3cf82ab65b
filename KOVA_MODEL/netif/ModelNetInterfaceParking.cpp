// The roadside parking operations of the model network interface: regions with their stalls,
// decision points and parking routes for plug-ins and scripts, through the parking model's
// items and stores (whether the model is active or not). GUI thread.
#include "ModelNetInterfaceBaseImpl.h"

#include "DBTools.h"
#include "GLink.h"
#include "GParkingDecisionPoint.h"
#include "GParkingRegion.h"
#include "GParkingStall.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "ModelArgumentBounds.h"
#include "ParkingDecisionStore.h"
#include "RoadsideParkingGarage.h"

namespace {

// Prefers the interface published by the application over the caller's own object, so the link
// checks in createParkingRegion and updateParkingRegion ask whatever interface the application has
// set. The fallback serves when no application interface exists or it holds no network interface
// yet.
NetInterface* parkingAppNet(NetInterface* fallback)
{
    return gpKovaInterface && gpKovaInterface->netInterface() ? gpKovaInterface->netInterface() : fallback;
}

// Draws the next identity for the named table. A failed draw comes back as -1, which
// createParkingRouting tests for before it builds anything.
qint64 allocateParkingId(const QString& table)
{
    // The allocator writes into a long, so the number is drawn into one and widened to qint64 only
    // on return.
    long id = -1;
    if (!IdAllocator::current().next(table, id))
        return -1;
    return id;
}

// Copies the exchange values over the record but leaves its ID and its stalls alone. That lets an
// update keep the region's identity, and it leaves the stalls to buildParkingStalls, which must
// run afterwards.
void fillParkingRegion(ParkingRegion& r, const Online::ParkingLot::DynaParkingRegion& p)
{
    r.name = p.name;
    r.linkID = p.roadId;
    r.laneNumber = p.laneNumber;
    r.location = p.location;
    r.length = p.length;
    r.findParkingStallStrategy = p.findParkingStallStrategy;
    r.parkingStallPos = p.parkingStallPos;
    r.arrangeType = p.arrangeType;
    r.firstAttract = p.firstParkingStallAttract;
    r.midAttract = p.middleParkingStallAttract;
    r.lastAttract = p.lastParkingStallAttract;
    r.menaValue = p.menaValue;
    r.variance = p.variance;
    r.parkingSpeed = p.parkingSpeed;
    r.joinGap = p.joinGap;
    r.parkingType = p.parkingType;
    r.attract = p.attract;
    r.startTime = p.startTime;
    r.endTime = p.endTime;
    // The charge type and price are not taken from the exchange record: each fill sets them to 0
    // and 15.0, on an update as well as on creation.
    r.chargeType = 0;
    r.price = 15.0;
}

// The stalls of the exchange record, numbered from 1 in its order, each with a new identity.
void buildParkingStalls(GParkingRegion* item, const Online::ParkingLot::DynaParkingRegion& p)
{
    ParkingRegion& r = *item->record();
    // Emptying the list first lets the same code serve creation and update. On an update the old
    // stalls are dropped and the new ones draw fresh identities, so a stall identity does not
    // survive it.
    r.stalls.clear();
    qint64 number = 1;
    for (const auto& given : p.parkingStalls) {
        auto s = QSharedPointer<ParkingStall>::create();
        s->identity = allocateParkingId(QStringLiteral("ParkingStall"));
        // Two numbers are kept apart here: for three given stalls ID runs 1, 2, 3 within the
        // region, while identity comes from the allocator for the ParkingStall table.
        s->ID = number++;
        // The region's values are copied into each stall, so the record must already be filled; a
        // later change to the region reaches the stalls only when they are built again.
        s->parkingGarageID = r.ID;
        s->linkID = r.linkID;
        s->laneNumber = r.laneNumber;
        s->parkingStallPos = r.parkingStallPos;
        s->parkingStallArrangeType = r.arrangeType;
        s->parkingStallType = given.parkingStallType;
        s->location = given.location;
        s->parkingStallLength = p.stallLength;
        s->parkingStallWidth = p.stallWidth;
        s->length = 0;
        r.stalls.append(s);
    }
    // Runs once after the loop, so the scene items are made from the complete list.
    item->rebuildStallItems();
}

} // namespace

QList<IParkingRegion*> ModelNetInterfaceBaseImpl::parkingRegions()
{
    QList<IParkingRegion*> list;
    for (const auto& g : roadsideParkingGarageStore().garages())
        list.append(g->region());
    return list;
}

QList<IParkingDecisionPoint*> ModelNetInterfaceBaseImpl::parkingDecisionPoints()
{
    QList<IParkingDecisionPoint*> list;
    for (GParkingDecisionPoint* point : qAsConst(parkingDecisionStore().decisionPointItems))
        list.append(point);
    return list;
}

IParkingRegion* ModelNetInterfaceBaseImpl::findParkingRegion(long id)
{
    return roadsideParkingGarageStore().findRegionById(id);
}

// Walks the stored points and compares ids; null means that no point has this id.
IParkingDecisionPoint* ModelNetInterfaceBaseImpl::findParkingDecisionPoint(long id)
{
    for (GParkingDecisionPoint* point : qAsConst(parkingDecisionStore().decisionPointItems))
        if (point->id() == id)
            return point;
    return nullptr;
}

// Takes the region apart from the inside out: its stalls, then its scene item, then its entry in
// the store. The pointer is used by each step, so the store's removal stays last.
void ModelNetInterfaceBaseImpl::removeParkingRegion(IParkingRegion* pIParkingRegion)
{
    // The cast gives null for a null argument and for an object of another class, and then nothing
    // is removed.
    auto* region = dynamic_cast<GParkingRegion*>(pIParkingRegion);
    if (!region)
        return;
    region->removeAllStall();
    if (gpScene)
        gpScene->removeCustomerItem(region, nullptr, false);
    roadsideParkingGarageStore().removeRoadsideParkingGarage(region);
}

// Follows the order of removeParkingRegion: the scene lets go of the item first, then the store
// drops the point.
void ModelNetInterfaceBaseImpl::removeParkingDecisionPoint(IParkingDecisionPoint* pIParkingDecisionPoint)
{
    auto* point = dynamic_cast<GParkingDecisionPoint*>(pIParkingDecisionPoint);
    if (!point)
        return;
    if (gpScene)
        gpScene->removeCustomerItem(point, nullptr, false);
    parkingDecisionStore().removeDecisionPoint(point);
}

// Passes on only the two ids, so the store finds the route under its decision point by itself.
void ModelNetInterfaceBaseImpl::removeParkingRouting(IParkingRouting* pIParkingRouting)
{
    if (!pIParkingRouting)
        return;
    parkingDecisionStore().removeRouting(pIParkingRouting->parkingDeciPointId(), pIParkingRouting->id());
}

// The by-id forms find and remove through this object's own operations, so that the most-derived
// interface answers.
void ModelNetInterfaceBaseImpl::removeParkingRegionById(long id)
{
    if (IParkingRegion* region = findParkingRegion(id))
        removeParkingRegion(region);
}

void ModelNetInterfaceBaseImpl::removeParkingDecisionPointById(long id)
{
    if (IParkingDecisionPoint* point = findParkingDecisionPoint(id))
        removeParkingDecisionPoint(point);
}

void ModelNetInterfaceBaseImpl::removeParkingRoutingById(long id)
{
    // values() gives a separate list of the point pointers to walk, so the outer loop does not
    // depend on the store's container staying unchanged.
    for (GParkingDecisionPoint* point : parkingDecisionStore().decisionPointItems.values())
        for (IParkingRouting* routing : point->routings())
            if (routing->id() == id) {
                removeParkingRouting(routing);
                // Leaving at once matters: the removal may have changed the list of routes being
                // walked.
                return;
            }
}

// Checks the input, fills a record, wraps it in a scene item, adds the stalls and then stores the
// region. The checks come before the id is drawn, so refused input uses up no number.
IParkingRegion* ModelNetInterfaceBaseImpl::createParkingRegion(const Online::ParkingLot::DynaParkingRegion& param)
{
    NetInterface* net = parkingAppNet(this);
    if (!net->findLink(param.roadId) || !ParkingRegion::validStrategy(param.findParkingStallStrategy) ||
        !ModelArgumentBounds::parkingRegion(param))
        return nullptr;
    auto record = std::make_unique<ParkingRegion>();
    record->ID = allocateParkingId(QStringLiteral("ParkingRegion"));
    fillParkingRegion(*record, param);
    // The item takes over the record and the local pointer is empty from here on; later steps
    // reach the record through the item.
    auto* item = new GParkingRegion(std::move(record));
    if (gpScene)
        gpScene->addCustomerItem(item);
    // The stalls are built before the region enters the store, so the store receives it complete.
    buildParkingStalls(item, param);
    roadsideParkingGarageStore().addRoadsideParkingGarage(item);
    return item;
}

// Changes the region named by param.id in place, so pointers to the item stay valid. An unknown id
// or a refused value gives null.
IParkingRegion* ModelNetInterfaceBaseImpl::updateParkingRegion(const Online::ParkingLot::DynaParkingRegion& param)
{
    GParkingRegion* item = roadsideParkingGarageStore().findRegionById(param.id);
    NetInterface* net = parkingAppNet(this);
    // Everything is checked before the first field is written, so a refused update leaves the
    // region as it was.
    if (!item || !net->findLink(param.roadId) || !ParkingRegion::validStrategy(param.findParkingStallStrategy) ||
        !ModelArgumentBounds::parkingRegion(param))
        return nullptr;
    fillParkingRegion(*item->record(), param);
    // The item is set up again from the new values before its stalls are rebuilt on top of them.
    item->initData(true);
    buildParkingStalls(item, param);
    return item;
}

IParkingDecisionPoint* ModelNetInterfaceBaseImpl::createParkingDecisionPoint(ILink* pLink, double distance,
                                                                             QString name)
{
    if (!pLink || !ModelArgumentBounds::decisionPointDistance("ParkingDecisionPoint", distance))
        return nullptr;
    ParkingDecisionPoint record;
    record.id = allocateParkingId(QStringLiteral("ParkingDecisionPoint"));
    record.name = name;
    record.linkID = pLink->id();
    record.location = distance;
    auto* item = new GParkingDecisionPoint(record);
    parkingDecisionStore().insertDecisionPoint(item);
    if (gpScene)
        gpScene->addCustomerItem(item);
    return item;
}

// Finds a route from the decision point to the region and stores it under the point. Null means a
// foreign or null argument, a route that exists already, no id, or no route found.
IParkingRouting* ModelNetInterfaceBaseImpl::createParkingRouting(IParkingDecisionPoint* pDeciPoint,
                                                                 IParkingRegion* pIParkingRegion)
{
    auto* point = dynamic_cast<GParkingDecisionPoint*>(pDeciPoint);
    auto* region = dynamic_cast<GParkingRegion*>(pIParkingRegion);
    if (!point || !region)
        return nullptr;
    ParkingDecisionStore& store = parkingDecisionStore();
    const qint64 regionId = region->record()->ID;
    // A decision point keeps at most one route to a region made this way; the test comes before
    // the id is drawn, so a repeated request costs no number.
    if (store.hasRoutingToRegion(point->record()->id, regionId))
        return nullptr;
    const qint64 id = allocateParkingId(QStringLiteral("ParkingRouting"));
    if (id < 0)
        return nullptr;
    ParkingRouting routing;
    const bool found = buildParkingRouting(point, region, id, routing);
    if (found)
        store.addParkingRouting(point->record()->id, routing);
    point->showRoutings(0);
    // The answer is looked up at the point by id, because the local routing is gone after the
    // return and its address could not be handed out.
    return found ? point->findRouting(id) : nullptr;
}

// Demand through the network interface: decision points and their routings with the route
// shares by interval, routings without a decision point, departure points, guide arrows,
// vehicle types and vehicle compositions.
#include "NetInterfaceBaseImpl.h"

#include <QMessageBox>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "GuideArrow.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LCStruct.h"
#include "Lane.h"
#include "Link.h"
#include "NetInterfaceLists.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "RoutingTools.h"
#include "SceneRemovalSupport.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

namespace {
// Z of a routing drawn above every road it passes.
constexpr double kRoutingBaseZ = 1000000.0;

// The result has one entry per given link, in the same order. A link that has no item leaves a
// null in its place, so callers test the list with contains(nullptr) before they use it.
QList<GLink*> toItems(const QList<ILink*>& links)
{
    QList<GLink*> items;
    for (ILink* link : links)
        items.append(GLink::iToGLink(link));
    return items;
}

// Takes the shared lock on the type table itself, so it must not be called by code that already
// holds VehicleType::mlock; createVehicleType holds it exclusively while it inserts.
bool knownTypeCode(long code)
{
    std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
    return ghVehicleType.contains(code);
}

// Stamps the composition's code on a detail for each part. Order, repeated types and proportions
// are carried over as given: nothing is merged or scaled to a sum, and validation is left to the
// callers.
QList<VehicleConsDetail> detailsOf(long code, const QList<Online::VehiComposition>& parts)
{
    QList<VehicleConsDetail> details;
    for (const Online::VehiComposition& part : parts) {
        VehicleConsDetail detail;
        detail.vehicleConsCode = code;
        detail.vehicleTypeCode = part.vehiTypeCode;
        detail.proportion = part.proportion;
        details.append(detail);
    }
    return details;
}
} // namespace

// --- Decision points ---

QList<IDecisionPoint*> NetInterfaceBaseImpl::decisionPoints()
{
    return gpScene ? netif::asInterfaces<IDecisionPoint>(gpScene->mlGDecisionPoint) : QList<IDecisionPoint*>();
}

IDecisionPoint* NetInterfaceBaseImpl::findDecisionPoint(long id)
{
    if (!gpScene)
        return nullptr;
    return netif::firstWhere(gpScene->mlGDecisionPoint, [id](GDecisionPoint* p) {
        // A point whose record is missing is passed over rather than read through a null pointer.
        return p->mpDecisionPoint && p->mpDecisionPoint->deciPointID == id;
    });
}

IDecisionPoint* NetInterfaceBaseImpl::createDecisionPoint(ILink* pLink, double distance, QString name,
                                                          UnitOfMeasure unit)
{
    if (!gpScene || refusedDuringRun("createDecisionPoint"))
        return nullptr;
    // From here on the distance is in the scene's own unit, which the item's constructor is given.
    distance *= inputFactor(unit);
    GLink* link = GLink::iToGLink(pLink);
    if (!link)
        return nullptr;
    auto* point = new GDecisionPoint(distance, link);
    // The constructor can end without a record. At this stage neither the link nor the scene
    // refers to the point, so deleting it is all the undoing needed.
    if (!point->mpDecisionPoint) {
        delete point;
        return nullptr;
    }
    point->mpDecisionPoint->deciPointName = name;
    point->setParentItem(link);
    point->setFlag(QGraphicsItem::ItemIsSelectable);
    point->setFlag(QGraphicsItem::ItemIsMovable);
    // The link, the scene's list and the scene itself each get to know the point. The lookups by
    // id walk mlGDecisionPoint, so a point left out of that list could not be found again.
    link->mpGDecisionPoint = point;
    gpScene->mlGDecisionPoint.append(point);
    gpScene->addItem(point);
    return point;
}

bool NetInterfaceBaseImpl::removeDecisionPoint(IDecisionPoint* pDeciPoint)
{
    GDecisionPoint* point = GDecisionPoint::iToGDecisionPoint(pDeciPoint);
    // The run check stands last, so it is reached only for a pointer that resolves to an item
    // while a scene exists.
    if (!point || !gpScene || refusedDuringRun("removeDecisionPoint"))
        return false;
    gpScene->removeGDecisionPoint(point, nullptr, false);
    return true;
}

// --- Routings ---

IRouting* NetInterfaceBaseImpl::findRouting(long id)
{
    if (!gpScene)
        return nullptr;
    for (GRouting* routing : qAsConst(gpScene->mlGRouting)) {
        // A routing made by createRouting alone has no decision point and is skipped here,
        // although it stands in the same scene list and carries an id of its own.
        if (!routing->mpGDecisionPoint)
            continue;
        Routing* record = routing->getRouting();
        if (record && record->routingID == id)
            return routing;
    }
    return nullptr;
}

// Builds a routing that belongs to no decision point and enters it in the scene's list. At least
// two links are needed. The links are not checked for being joined; updateRouting does that for
// the paths it is given.
IRouting* NetInterfaceBaseImpl::createRouting(QList<ILink*> lILink)
{
    if (!gpScene || lILink.size() < 2)
        return nullptr;
    const QList<GLink*> links = toItems(lILink);
    // A script may hand over a pointer that is no link of this network.
    if (links.contains(nullptr))
        return nullptr;
    auto* routing = new GRouting(nullptr, OneRouting(links));
    // This id comes from a counter in memory and not from nextId. createDeciRouting overwrites it
    // with an id from nextId once the routing is tied to a point.
    routing->mId = ++GRouting::generId;
    routing->buildRoadList();
    // Reads mlRoad, so the road list has to be built first. An empty road list leaves the routing
    // without an end link.
    routing->mpEndGLink = routing->mlRoad.isEmpty() ? nullptr : GLink::iToGLink(routing->mlRoad.last()->castToLink());
    routing->buildLCS();
    routing->selectGLinkAndGConnector(false);
    gpScene->mlGRouting.append(routing);
    return routing;
}

// Makes the routing through createRouting, then gives it a lasting id and ties it to the point.
// Both directions of the tie are set: the routing knows its point and the point lists the routing.
IRouting* NetInterfaceBaseImpl::createDeciRouting(IDecisionPoint* pDeciPoint, QList<ILink*> lILink)
{
    GDecisionPoint* point = GDecisionPoint::iToGDecisionPoint(pDeciPoint);
    if (!point || !point->mpDecisionPoint || lILink.size() < 2 || refusedDuringRun("createDeciRouting"))
        return nullptr;
    // Goes through the registered interface when there is one, so a createRouting overridden there
    // is used; otherwise this object's own method serves.
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : this;
    GRouting* routing = GRouting::iToGRouting(net->createRouting(lILink));
    if (!routing)
        return nullptr;
    const long id = nextId(QStringLiteral("Routing"));
    if (id < 1) {
        // createRouting has already put the routing in the scene's list, so it must come out of
        // there before it is deleted, or the list would keep a dangling pointer.
        gpScene->mlGRouting.removeAll(routing);
        delete routing;
        return nullptr;
    }
    routing->mId = id;
    routing->setDecisionPoint(point);
    point->mlGRouting.append(routing);
    if (point->mpGLink)
        point->mpGLink->adjust();
    // The returned record is not used; the call is made for its effect, and only after the id and
    // the decision point are in place.
    routing->getRouting();
    routing->selectGLinkAndGConnector(true);
    repaintView();
    return routing;
}

// Takes a routing away from its decision point in three places: the point's item list, the point's
// records and the scene's list. The item itself is retired, not deleted here.
bool NetInterfaceBaseImpl::removeDeciRouting(IDecisionPoint* pDeciPoint, IRouting* pRouting)
{
    GDecisionPoint* point = GDecisionPoint::iToGDecisionPoint(pDeciPoint);
    GRouting* routing = GRouting::iToGRouting(pRouting);
    // The given point must be the routing's own. The two are compared by the id in their records
    // and not by pointer, so a routing of point 3 is refused when point 5 is passed.
    if (!point || !routing || !gpScene || !routing->mpGDecisionPoint || !point->mpDecisionPoint ||
        !routing->mpGDecisionPoint->mpDecisionPoint ||
        routing->mpGDecisionPoint->mpDecisionPoint->deciPointID != point->mpDecisionPoint->deciPointID)
        return false;
    if (refusedDuringRun("removeDeciRouting"))
        return false;
    // Done first, while the routing still has its roads and its owner.
    routing->selectGLinkAndGConnector(false);
    GDecisionPoint* owner = routing->mpGDecisionPoint;
    owner->mlGRouting.removeOne(routing);
    QList<Routing*>& records = owner->mpDecisionPoint->mlRouting;
    // Walks from the back, because takeAt shifts the later entries down by one; going forward
    // would skip the entry after each one removed.
    for (int i = records.size() - 1; i >= 0; --i) {
        if (records.at(i) && records.at(i)->routingID == routing->mId)
            delete records.takeAt(i); // the point owns its routing records
    }
    gpScene->mlGRouting.removeOne(routing);
    // The item is handed to the scene's list of removed routings, so the pointer the caller holds
    // is not deleted by this method.
    scene_removal::retire(gpScene->mlRemovedGRouting, routing);
    repaintView();
    return true;
}

// Overwrites the record of the point named by deciPointID, then rebuilds the route shares by
// interval from the flat list of ratios. With an empty ratio list only the record and the item's
// placement are renewed.
IDecisionPoint* NetInterfaceBaseImpl::updateDecipointPoint(_DecisionPoint deciPoint,
                                                           QList<_RoutingFLowRatio> lFlowRatio)
{
    if (!gpScene || refusedDuringRun("updateDecipointPoint"))
        return nullptr;
    GDecisionPoint* point = gpScene->findGDecisionPointByID(deciPoint.deciPointID);
    if (!point || !point->mpDecisionPoint)
        return nullptr;
    DecisionPoint* record = point->mpDecisionPoint;
    *record = deciPoint;
    point->adjust();
    if (lFlowRatio.isEmpty())
        return point;
    qDeleteAll(record->mlFlowInterval);
    record->mlFlowInterval.clear();
    // Brings ratios with the same end time next to each other, which the grouping below relies on.
    // Within an interval they are ordered by routing id, and equal entries keep the order in which
    // they were given.
    std::stable_sort(lFlowRatio.begin(), lFlowRatio.end(), [](const _RoutingFLowRatio& a, const _RoutingFLowRatio& b) {
        return a.endDateTime != b.endDateTime ? a.endDateTime < b.endDateTime : a.routingID < b.routingID;
    });
    RoutingFlowByInterval* current = nullptr;
    long start = 1;
    for (const _RoutingFLowRatio& given : qAsConst(lFlowRatio)) {
        const long id = nextId(QStringLiteral("RoutingFLowRatio"));
        if (id < 1)
            return nullptr;
        // A new end time opens a new interval that starts one past the previous end. Ratios ending
        // at 300, 300 and 600 give two intervals: the first runs from 1 to 300 with two ratios,
        // the second from 301 to 600 with one.
        if (!current || given.endDateTime != current->endTime) {
            if (!record->mlFlowInterval.isEmpty())
                start = record->mlFlowInterval.last()->endTime + 1;
            current = new RoutingFlowByInterval();
            current->endTime = int(given.endDateTime);
            record->mlFlowInterval.append(current);
        }
        auto* ratio = new RoutingFLowRatio();
        *ratio = given;
        // The id and start time the caller supplied are replaced: the id by the new one, the start
        // by that of the interval. The other fields stay as given.
        ratio->RoutingFLowRatioID = id;
        ratio->startDateTime = start;
        current->mlRatio.append(ratio);
    }
    return point;
}

// Replaces the path of an existing routing in place, so the item, its id and its decision point
// stay the same. The old path is torn down completely before the new one is built.
bool NetInterfaceBaseImpl::updateRouting(IRouting* pIRouting, QList<ILink*> lILink)
{
    GRouting* routing = GRouting::iToGRouting(pIRouting);
    if (!routing || lILink.size() < 2 || refusedDuringRun("updateRouting"))
        return false;
    const QList<ILink*> current = routing->getLinks();
    const QList<GLink*> links = toItems(lILink);
    // The new path must begin on the link the routing begins on now. All these checks come before
    // the first change, so a refused call leaves the routing as it was.
    if (current.isEmpty() || links.contains(nullptr) || GLink::iToGLink(current.first()) != links.first())
        return false;
    // Has to run before the lists are cleared, since it works on the roads of the old path.
    routing->selectGLinkAndGConnector(false);
    routing->mlOneRouting.clear();
    routing->mlRoad.clear();
    routing->mpEndGLink = nullptr;
    routing->releaseLCStruct();
    // Only a routing with a decision point has its record kept in step with the item; for the
    // others record stays null and the item alone is updated.
    Routing* record = routing->mpGDecisionPoint ? routing->getRouting() : nullptr;
    if (record)
        record->mllLink.clear();

    // The new path is taken link by link for as long as a connector leads from the last accepted
    // link to the next. For links A, B, C, D with no connector from B to C the chain ends as A, B,
    // and the call still returns true.
    QList<GLink*> chain{links.first()};
    double z = kRoutingBaseZ;
    for (int i = 1; i < links.size(); ++i) {
        GLink* last = chain.last();
        GLink* next = links.at(i);
        z = std::max({z, last->zValue(), next->zValue()});
        GConnector* found = nullptr;
        for (GConnector* connector : qAsConst(last->mlToGConnector)) {
            if (connector->toGLink() == next) {
                found = connector;
                break;
            }
        }
        if (!found)
            break;
        z = std::max(z, found->zValue());
        chain.append(next);
    }
    // Puts the routing just above the highest item met, or above the base if they all lie lower:
    // with roads below 1000000 the result is 1000000.001.
    routing->setZValue(z + 0.001);
    routing->mrProportion = 1.0;
    routing->mlOneRouting.append(OneRouting(chain));
    // The record gets the same shortened chain as the item, as links of the data model instead of
    // scene items.
    if (record) {
        QList<Link*> records;
        for (GLink* link : qAsConst(chain))
            records.append(link->mpLink);
        record->mllLink.append(records);
    }
    // Same order as in createRouting: the end link is read from the road list, so that list is
    // rebuilt first.
    routing->buildRoadList();
    routing->mpEndGLink = routing->mlRoad.isEmpty() ? nullptr : GLink::iToGLink(routing->mlRoad.last()->castToLink());
    routing->buildLCS();
    routing->selectGLinkAndGConnector(true);
    return true;
}

// Limits the routing on one connector to chosen lane pairs. The two id lists are read in parallel,
// entry i of one with entry i of the other, so they must be equally long.
bool NetInterfaceBaseImpl::updateRoutingLaneConnector(IRouting* pRouting, IConnector* pConnector,
                                                      QList<long> lFromLaneId, QList<long> lToLaneId)
{
    GRouting* routing = GRouting::iToGRouting(pRouting);
    GConnector* connector = GConnector::iToGConnector(pConnector);
    if (!routing || !connector || lFromLaneId.isEmpty() || lFromLaneId.size() != lToLaneId.size())
        return false;
    if (refusedDuringRun("updateRoutingLaneConnector"))
        return false;
    QList<QPair<long, long>> kept;
    for (GLaneConnector* lc : connector->gLaneConnectors()) {
        // A lane connector with no lane on one side counts as id 0 on that side.
        const QPair<long, long> pair(lc->fromGLane() ? lc->fromGLane()->id() : 0,
                                     lc->toGLane() ? lc->toGLane()->id() : 0);
        for (int i = 0; i < lFromLaneId.size(); ++i) {
            // Only pairs that exist on the connector are kept, each once. Given from {1, 2} and to
            // {4, 5} on a connector joining 1 to 4 and 2 to 6, only 1 to 4 remains.
            if (lFromLaneId.at(i) == pair.first && lToLaneId.at(i) == pair.second && !kept.contains(pair))
                kept.append(pair);
        }
    }
    // With no matching pair the routing's present choice is left untouched.
    if (kept.isEmpty())
        return false;
    const long key = connector->id();
    // The old entries are deleted and the new ones inserted within one write call. The table holds
    // plain pointers, so removing the key alone would leak the structs.
    routing->mhLCStruct.write([&](auto& hash) {
        qDeleteAll(hash.values(key));
        hash.remove(key);
        for (const auto& pair : qAsConst(kept)) {
            auto* lcs = new LCStruct();
            lcs->laneID1 = pair.first;
            lcs->laneID2 = pair.second;
            hash.insert(key, lcs);
        }
    });
    return true;
}

// This is more than a query: when a path is found, createRouting makes a new routing from it, so
// repeated calls produce repeated routings. A path of a single link yields null, as createRouting
// needs two.
IRouting* NetInterfaceBaseImpl::shortestRouting(ILink* pFromLink, ILink* pToLink)
{
    if (!pFromLink || !pToLink)
        return nullptr;
    RoutingTools tools;
    const QList<ILink*> links = tools.shortestRouting(pFromLink, pToLink);
    if (links.isEmpty())
        return nullptr;
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : this;
    return net->createRouting(links);
}

// --- Departure points ---

QList<IDispatchPoint*> NetInterfaceBaseImpl::dispatchPoints()
{
    return gpScene ? netif::asInterfaces<IDispatchPoint>(gpScene->mlGDeparturePoint) : QList<IDispatchPoint*>();
}

IDispatchPoint* NetInterfaceBaseImpl::findDispatchPoint(long id)
{
    if (!gpScene)
        return nullptr;
    return netif::firstWhere(gpScene->mlGDeparturePoint, [id](GDeparturePoint* p) {
        return p->mpDeparturePoint && p->mpDeparturePoint->departurePointID == id;
    });
}

// Makes a departure point with a fresh id on the link. With bAddToScene false the point is
// returned but entered nowhere, so findDispatchPoint does not see it and removeDispatchPoint
// refuses it.
IDispatchPoint* NetInterfaceBaseImpl::createDispatchPoint(ILink* pLink, QString dpName, bool bAddToScene)
{
    if (!gpScene || !pLink || refusedDuringRun("createDispatchPoint"))
        return nullptr;
    // The link is looked up again by id in the scene, so one that the scene does not know is
    // refused here.
    GLink* link = gpScene->findGLinkByLinkID(pLink->id());
    if (!link)
        return nullptr;
    const long id = nextId(QStringLiteral("DeparturePoint"));
    if (id < 1) {
        tellIdFailure(gNetWords[NetWord::NetInterfaceErrorTitle], gNetWords[NetWord::DispatchPointIdError]);
        return nullptr;
    }
    auto* record = new DeparturePoint();
    record->departurePointID = id;
    // An unnamed point is called after its id, for example "12".
    record->name = dpName.isEmpty() ? QString::number(id) : dpName;
    auto* point = new GDeparturePoint(link, record);
    if (bAddToScene) {
        gpScene->addItem(point);
        gpScene->mlGDeparturePoint.append(point);
    }
    return point;
}

bool NetInterfaceBaseImpl::removeDispatchPoint(IDispatchPoint* pDispPoint)
{
    GDeparturePoint* point = GDeparturePoint::iToGDeparturePoint(pDispPoint);
    // Membership in the scene's list is required, which rules out a point created without being
    // added to the scene.
    if (!point || !gpScene || !gpScene->mlGDeparturePoint.contains(point) || refusedDuringRun("removeDispatchPoint"))
        return false;
    gpScene->removeGDeparturePoint(point, nullptr, false);
    return true;
}

// --- Guide arrows ---

int NetInterfaceBaseImpl::guidArrowCount()
{
    return gpScene ? gpScene->mlGGuideArrow.size() : 0;
}

QList<long> NetInterfaceBaseImpl::guidArrowIds()
{
    QList<long> ids;
    if (gpScene) {
        for (GGuideArrow* arrow : qAsConst(gpScene->mlGGuideArrow))
            ids.append(arrow->id());
    }
    return ids;
}

QList<IGuidArrow*> NetInterfaceBaseImpl::guidArrows()
{
    return gpScene ? netif::asInterfaces<IGuidArrow>(gpScene->mlGGuideArrow) : QList<IGuidArrow*>();
}

IGuidArrow* NetInterfaceBaseImpl::findGuidArrow(long id)
{
    if (!gpScene)
        return nullptr;
    return netif::firstWhere(gpScene->mlGGuideArrow, [id](GGuideArrow* a) { return a->id() == id; });
}

// Both lengths arrive in the caller's unit, are brought to pixels by the input factor, and are
// stored in the record in metres.
IGuidArrow* NetInterfaceBaseImpl::createGuidArrow(ILane* pLane, double length, double distToTerminal,
                                                  Online::GuideArrowType arrowType, UnitOfMeasure unit)
{
    GLane* lane = GLane::iToGLane(pLane);
    if (!lane || !gpScene || refusedDuringRun("createGuidArrow"))
        return nullptr;
    const double f = inputFactor(unit);
    length *= f;
    distToTerminal *= f;
    const long id = nextId(QStringLiteral("GuideArrow"));
    if (id < 1) {
        // The message box needs a view; without one the failure shows only in the null result.
        if (gpView)
            KovaDialogService::instance()->critical(nullptr, gNetWords[NetWord::HintTitle],
                                                    gNetWords[NetWord::GuideArrowIdError], QMessageBox::Ok);
        return nullptr;
    }
    auto* record = new GuideArrow();
    record->guideArrowID = id;
    record->laneID = lane->id();
    record->arrowType = int(arrowType);
    record->length = NetUnits::pixelsToMetres(length);
    record->distToTerminal = NetUnits::pixelsToMetres(distToTerminal);
    // The record is entered with the lane's own data as well as being given to the item, so the
    // data model and the scene both hold the arrow.
    lane->laneRecord()->mlGuideArrow.append(record);
    auto* arrow = new GGuideArrow(record, lane);
    arrow->setFlag(QGraphicsItem::ItemIsMovable);
    gpScene->mlGGuideArrow.append(arrow);
    gpScene->addItem(arrow);
    return arrow;
}

void NetInterfaceBaseImpl::removeGuidArrow(IGuidArrow* pArrow)
{
    GGuideArrow* arrow = GGuideArrow::iToGGuideArrow(pArrow);
    // A refused removal gives the caller no sign through a result, as the method returns nothing.
    if (!arrow || !gpScene || refusedDuringRun("removeGuidArrow"))
        return;
    gpScene->removeGGuideArrow(arrow, nullptr, false);
}

// --- Vehicle types and compositions ---

QList<_VehicleType> NetInterfaceBaseImpl::vehicleTypes()
{
    QList<_VehicleType> result;
    // Held until the return, so the codes and the types read by them come from the same state of
    // the table.
    std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
    // In the order of their codes: the table's own order changes from one process to the next.
    QList<long> codes = ghVehicleType.keys();
    std::sort(codes.begin(), codes.end());
    for (long code : qAsConst(codes))
        result.append(ghVehicleType.value(code));
    return result;
}

bool NetInterfaceBaseImpl::createVehicleType(_VehicleType _vt)
{
    VehicleType type = VehicleType::findVeicleType(ghVehicleType, _vt.vehicleTypeName);
    // The lookup answers with a type named "0" when the name is not in the table, so any other
    // name means it is taken.
    if (type.vehicleTypeName != QLatin1String("0"))
        return false;
    const bool commercial = type.commercialVehicle;
    const int capacity = type.maxPassengerCapacity;
    // The given type replaces the looked-up one except for two fields: the commercial flag and the
    // passenger capacity keep the values of the lookup's "0" answer, whatever the caller set.
    type = _vt;
    type.commercialVehicle = commercial;
    type.maxPassengerCapacity = capacity;
    // The largest code is sought and the type inserted under one exclusive lock, so two callers
    // cannot arrive at the same code. Codes 1, 2 and 13 give 14; an empty table gives 1.
    std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
    long largest = 0;
    for (auto it = ghVehicleType.cbegin(); it != ghVehicleType.cend(); ++it)
        largest = std::max(largest, it.key());
    type.vehicleTypeCode = largest + 1;
    ghVehicleType.insert(type.vehicleTypeCode, type);
    return true;
}

QList<Online::VehicleCompositionList> NetInterfaceBaseImpl::vehicleCompositions()
{
    QList<Online::VehicleCompositionList> result;
    QList<long> codes = ghVehicleComposition.keys();
    // Sorted by code so that the order of the result does not depend on the table's own order.
    std::sort(codes.begin(), codes.end());
    for (long code : qAsConst(codes)) {
        const VehicleComposition& composition = ghVehicleComposition[code];
        Online::VehicleCompositionList entry;
        entry.vehicleConsCode = composition.vehicleConsCode;
        entry.name = composition.name;
        for (const VehicleConsDetail& detail : composition.mlDetail) {
            entry.lVehiComposition.append(Online::VehiComposition(detail.vehicleTypeCode, detail.proportion));
        }
        result.append(entry);
    }
    return result;
}

// Returns the new code, or -1 when the list is empty, the name is already used, no id can be had,
// or a part is not acceptable. The table is written only after all of these checks.
long NetInterfaceBaseImpl::createVehicleComposition(QString name, QList<Online::VehiComposition> lVehiComp)
{
    if (lVehiComp.isEmpty())
        return -1;
    for (const VehicleComposition& existing : qAsConst(ghVehicleComposition)) {
        if (existing.name == name)
            return -1;
    }
    const long code = nextId(QStringLiteral("VehicleConstitutent"));
    if (code < 1)
        return -1;
    for (const Online::VehiComposition& part : qAsConst(lVehiComp)) {
        // One unknown vehicle type or negative proportion turns down the whole composition. A
        // proportion of zero is accepted.
        if (!knownTypeCode(part.vehiTypeCode) || part.proportion < 0)
            return -1;
    }
    VehicleComposition composition;
    composition.vehicleConsCode = code;
    composition.name = name;
    composition.mlDetail = detailsOf(code, lVehiComp);
    ghVehicleComposition.insert(code, composition);
    return code;
}

// Replaces the parts of a composition; its code and name stay. The new parts are then copied to
// the departure intervals that use it.
bool NetInterfaceBaseImpl::updateVehicleComposition(long vehiCompId, QList<Online::VehiComposition> lVehiComp)
{
    if (lVehiComp.isEmpty() || refusedDuringRun("updateVehicleComposition"))
        return false;
    for (const Online::VehiComposition& part : qAsConst(lVehiComp)) {
        if (!knownTypeCode(part.vehiTypeCode))
            return false;
    }
    // Must come before the operator[] below, which would otherwise insert an empty composition
    // under an unknown code.
    if (!ghVehicleComposition.contains(vehiCompId))
        return false;
    VehicleComposition& composition = ghVehicleComposition[vehiCompId];
    composition.mlDetail = detailsOf(vehiCompId, lVehiComp);
    // Every departure interval that sends this composition carries its own copy of the details.
    if (gpScene) {
        for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint)) {
            if (!point->mpDeparturePoint)
                continue;
            // Taken by reference, so the new details land in the point's own interval and not in a
            // copy.
            for (DepartureInterval& interval : point->mpDeparturePoint->mlInterval) {
                if (interval.vehiCons.vehicleConsCode == vehiCompId)
                    interval.vehiCons.mlDetail = composition.mlDetail;
            }
        }
    }
    return true;
}

// Also removes the departure intervals that send this composition, so none is left referring to a
// code that no longer exists.
bool NetInterfaceBaseImpl::removeVehicleComposition(long vehiCompId)
{
    if (refusedDuringRun("removeVehicleComposition") || !ghVehicleComposition.contains(vehiCompId))
        return false;
    if (gpScene) {
        for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint)) {
            if (!point->mpDeparturePoint)
                continue;
            QList<DepartureInterval>& intervals = point->mpDeparturePoint->mlInterval;
            // Backward, so a removal does not disturb the indexes still to come: with matches at 1
            // and 2, index 2 goes first and 1 is still in its place.
            for (int i = intervals.size() - 1; i >= 0; --i) {
                if (intervals.at(i).vehiCons.vehicleConsCode == vehiCompId)
                    intervals.removeAt(i);
            }
        }
    }
    ghVehicleComposition.remove(vehiCompId);
    return true;
}

// Taking items out of the live network: the cascades of links, connectors and lanes and the
// single-item removals they call. Nothing is deleted here: a removed item waits in the
// removal list of its kind for an undo step (GraphicsSceneRestore.cpp) or for the release of
// the scene's items (GraphicsSceneRelease.cpp).
#include "GraphicsScene.h"

#include <QJsonObject>
#include <QMessageBox>

#include <spdlog/spdlog.h>

#include "BusLine.h"
#include "BusStationLine.h"
#include "Connector.h"
#include "ConnectorArea.h"
#include "CustomerGraphicsObject.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GRouting.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "GuideArrow.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaScriptHooks.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "NetItemType.h"
#include "NetWords.h"
#include "OneOper.h"
#include "RoutingTools.h"
#include "SceneRemovalSupport.h"

namespace scene_removal {

// The undo code of a route (the toolkit's user type plus 51; routes have no item type).
constexpr int kRoutingUndoType = 65587;

// An operation handed in is returned as it is, whatever `record` says; null comes back only when
// there is none and nothing is to be recorded. The cascades rely on this: they pass their own
// operation on with `record` false, so the entries of a link and of all that stood on it end up in
// one undo step.
OneOper* openOperation(GraphicsScene* scene, OneOper* operation, bool record, NetWord::Id text)
{
    if (operation || !record)
        return operation;
    // The new record is owned by the scene's list from here on and is deleted by releaseOperInfo,
    // so callers keep no ownership. The global scene's list is preferred; the given scene's list
    // serves when there is no global one.
    auto* created = new OneOper(gNetWords[text]);
    (gpScene ? gpScene : scene)->mlOneOper.append(created);
    return created;
}

// A null operation means an unrecorded removal, which lets callers note without testing first. The
// entry holds the kind and the id, not the item pointer, so an undo has to find the item again by
// these two.
void noteRemoved(OneOper* operation, int type, long id)
{
    if (operation)
        operation->mlModifiedItem.append(new ModifiedItem(type, id, ModifiedItem::Removed));
}

// Whether the route passes from one link straight into the other (by record ids).
bool passesConnector(const GRouting* routing, const GConnector* connector)
{
    // A connector lacking either end link joins no pair of links, so no route can count as passing
    // it.
    if (!connector->fromGLink() || !connector->toGLink())
        return false;
    const long fromId = connector->fromGLink()->id();
    const long toId = connector->toGLink()->id();
    // Each sequence is searched for two neighbouring links in driving order. With the links 3, 7,
    // 9 a connector from 7 to 9 matches at i = 1, while one from 9 to 7 or from 3 to 9 does not. A
    // sequence of fewer than two links yields no pair, and a null link breaks the pairs it is part
    // of.
    for (const OneRouting& sequence : routing->mlOneRouting)
        for (int i = 0; i + 1 < sequence.mlLink.size(); ++i)
            if (sequence.mlLink.at(i) && sequence.mlLink.at(i + 1) && sequence.mlLink.at(i)->id() == fromId &&
                sequence.mlLink.at(i + 1)->id() == toId)
                return true;
    return false;
}

// Whether the bus line's route passes from one link straight into the other (by record ids).
bool passesConnector(GBusLine* line, const GConnector* connector)
{
    // Works like the route version, but on the network records (`linkID`) instead of the graphics
    // items, because the line keeps its route in its record.
    if (!line->record() || !connector->fromGLink() || !connector->toGLink())
        return false;
    const long fromId = connector->fromGLink()->id();
    const long toId = connector->toGLink()->id();
    const QList<Link*>& route = line->record()->mlLink;
    for (int i = 0; i + 1 < route.size(); ++i)
        if (route.at(i) && route.at(i + 1) && route.at(i)->linkID == fromId && route.at(i + 1)->linkID == toId)
            return true;
    return false;
}

// Whether the area stands on one of the given lanes or lane connectors. Compared by address
// only: the area's lane object is not read, it may be an item a rebuild left behind.
template <typename LaneItem> bool standsOnOneOf(GReduceSpeedArea* area, const QList<LaneItem*>& laneObjects)
{
    ILaneObject* object = area->laneObject();
    if (!object)
        return false;
    // The cast turns the item's address into that of its ILaneObject part, the same kind of
    // pointer the area returns, so equal addresses mean the same object.
    for (LaneItem* item : laneObjects)
        if (static_cast<ILaneObject*>(item) == object)
            return true;
    return false;
}

// Moves the stops from the current stops of the line's record to its removed stops (once).
template <typename Match> void parkStops(BusLine* record, Match match)
{
    if (!record)
        return;
    // The loop walks a copy because matching stops are taken out of the record's list on the way.
    // A stop is moved, not deleted: it stays reachable through `mlStationLine2`.
    for (BusStationLine* stop : QList<BusStationLine*>(record->mlStationLine)) {
        if (!stop || !match(stop))
            continue;
        record->mlStationLine.removeAll(stop);
        appendOnce(record->mlStationLine2, stop);
        KovaScriptHooks::objectGone(static_cast<IBusStationLine*>(stop));
    }
}

} // namespace scene_removal

using namespace scene_removal;

// True means the removal goes ahead, either because no question is due or because it was answered
// with Yes. Callers must stop on false before they have changed anything in the network.
bool GraphicsScene::confirmRemoval(bool ask, OneOper* operation, const QString& question) const
{
    // Without an application there is nobody to ask: the removal goes on.
    if (!gpKovaInterface)
        return true;
    const QJsonObject config = gpKovaInterface->config();
    const QString key = QStringLiteral("__allowspopup");
    // A configuration without the key allows pop-ups; only an entry that converts to false
    // suppresses them, and then the removal proceeds unasked.
    const bool popUpsAllowed = !config.contains(key) || config.value(key).toVariant().toBool();
    if (!popUpsAllowed || !ask || operation)
        return true;
    // From here on a question is due. If there is no view or no GUI interface to show it, the
    // removal is refused, unlike the case without an application above.
    if (!gpView)
        return false;
    GuiInterface* gui = gpKovaInterface->guiInterface();
    if (!gui)
        return false;
    return gui->execCustomMessageBox(gNetWords[NetWord::HintTitle], question, QMessageBox::Yes | QMessageBox::No,
                                     nullptr) == QMessageBox::Yes;
}

// --- Links ---

void GraphicsScene::removeGLink(GLink* link, OneOper* operation, bool record, bool ask)
{
    removeGLinkWith(link, operation, record, ask, true);
}

void GraphicsScene::removeGLinkUndoingAdd(GLink* link)
{
    // Taking back an added link asks nothing and opens no operation, neither for the link nor for
    // the connectors that go with it.
    removeGLinkWith(link, nullptr, false, false, false);
}

// The cascade runs from the dependents to the link: routes and bus lines, what stands on the
// lanes, customer items, connectors and finally the link itself. The early steps find their items
// through the link, its lanes and its section id, so the link has to stay complete until they are
// done.
void GraphicsScene::removeGLinkWith(GLink* link, OneOper* operation, bool record, bool ask, bool recordConnectors)
{
    if (!link)
        return;
    operation = openOperation(this, operation, record, NetWord::UndoRemoveLink);
    if (!confirmRemoval(ask, operation, gNetWords[NetWord::AskRemoveLink]))
        return;
    spdlog::info("remove link id: {}", link->id());

    // All three answers are taken before the first removal, since the removals below ask the links
    // for their routes and bus lines again while this list is still being worked through.
    GDecisionPoint* point = link->withGDeciPoint();
    const QList<GRouting*> routings = link->withGRoutings();
    const QList<GBusLine*> busLines = link->withGBusLines();
    if (point)
        removeGDecisionPoint(point, operation, false);
    for (GRouting* routing : routings)
        removeGRouting(routing, operation, false);
    for (GBusLine* line : busLines)
        removeGBusLine(line, operation, false);
    // The copy keeps the loop valid while removeGBusStation takes stations out of the live list.
    // The other loops of this cascade copy their lists for the same reason.
    for (GBusStation* station : QList<GBusStation*>(mlGBusStation))
        if (station->gLink() == link)
            removeGBusStation(station, operation, false);

    // These are the steps of removeGGuideArrow written out for the arrows whose lane belongs to
    // the link; a change to one place concerns the other. An arrow without a lane is left alone.
    for (GGuideArrow* arrow : QList<GGuideArrow*>(mlGGuideArrow)) {
        if (!arrow->gLane() || arrow->gLane()->gLink() != link)
            continue;
        removeItem(arrow);
        arrow->setSelected(false);
        mlGGuideArrow.removeAll(arrow);
        retire(mlRemovedGGuideArrow, arrow);
        noteRemoved(operation, NetItemType::GGuideArrowType, arrow->id());
    }
    removeLampsOfLink(link, operation);
    for (GDeparturePoint* departure : QList<GDeparturePoint*>(mlGDeparturePoint)) {
        if (departure->mpGLink != link)
            continue;
        departure->setParentItem(nullptr);
        departure->setSelected(false);
        removeItem(departure);
        mlGDeparturePoint.removeAll(departure);
        retire(mlRemovedGDeparturePoint, departure);
        noteRemoved(operation, NetItemType::GDeparturePointType, departure->id());
    }
    removeDetectorsOfLink(link, operation);
    // An area is matched through the link's lane list, so this must happen while the lanes are
    // still in it. The area is already off the live list when removeGReduceSpeedArea runs, whose
    // own removal from that list then finds nothing.
    for (GReduceSpeedArea* area : QList<GReduceSpeedArea*>(mlGReduceSpeedArea)) {
        if (!standsOnOneOf(area, link->mlGLane))
            continue;
        mlGReduceSpeedArea.removeAll(area);
        removeGReduceSpeedArea(area, operation, false);
    }

    const long sectionId = link->sectionId();
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(mlCustomerItem))
        if (item->road() && item->road()->sectionId() == sectionId)
            removeCustomerItem(item, operation, false);
    // Future items are not in `mlCustomerItem`, so removeCustomerItem would return at once for
    // them; they are retired by hand here. No entry is noted in the operation for them.
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(mlFutureCustomerItem)) {
        ISection* road = item->road();
        if (!road || road->sectionId() != sectionId)
            continue;
        mlFutureCustomerItem.removeAll(item);
        retire(mlRemovedCustomerItem, item);
        mhCustomerItemOnRoad.remove(road, item);
        item->setVisible(false);
        item->setSelected(false);
        removeItem(item);
    }

    // Connectors removed with record true: recorded in the operation at hand, else each in its
    // own; the undo of an added link records none.
    const bool connectorRecord = recordConnectors;
    // `mlFromGConnector` holds the connectors arriving at this link and `mlToGConnector` those
    // leaving it. removeGConnector edits both lists, hence the copies. It gets no question to ask,
    // as the link's removal has already been settled.
    for (GConnector* connector : QList<GConnector*>(link->mlFromGConnector))
        removeGConnector(connector, operation, connectorRecord, false);
    for (GConnector* connector : QList<GConnector*>(link->mlToGConnector))
        removeGConnector(connector, operation, connectorRecord, false);

    // The rectangle is read while the link still stands in the scene, and is used at the end to
    // repaint the place it covered.
    const QRectF area = link->sceneBoundingRect();
    link->setSelected(false);
    link->setVisible(false);
    removeItem(link);
    spdlog::debug("gpScene->mlGLink.size(): {} before remove", mlGLink.size());
    mlGLink.removeAll(link);
    // The id cache is separate from the live list; an entry left in it would still lead a lookup
    // by id to the removed link.
    uncacheGLink(link->id());
    spdlog::debug("gpScene->mlGLink.size(): {} after remove", mlGLink.size());
    retire(mlRemovedGLink, link);
    // The lanes stay the link's children and leave with it.
    script_objects::leftNetwork(link->mlGLane);
    gRoutingTools.init();
    // The link's entry is added after those of its dependents, so within a shared operation it
    // follows the items that were removed because of it.
    noteRemoved(operation, NetItemType::GLinkType, link->id());
    update(area);
}

// --- Connectors ---

void GraphicsScene::removeGConnector(GConnector* connector, OneOper* operation, bool record, bool ask)
{
    if (!connector)
        return;
    operation = openOperation(this, operation, record, NetWord::UndoRemoveConnector);
    if (!confirmRemoval(ask, operation, gNetWords[NetWord::AskRemoveConnector]))
        return;

    // Passing routes are gathered first and removed afterwards, because removeGRouting takes a
    // route out of the very `mlGRouting` list being walked here. Only routes held by a live
    // decision point are found.
    QList<GRouting*> passing;
    for (GDecisionPoint* point : qAsConst(mlGDecisionPoint))
        for (GRouting* routing : point->mlGRouting)
            if (passesConnector(routing, connector))
                appendOnce(passing, routing);
    for (GRouting* routing : qAsConst(passing))
        removeGRouting(routing, operation, false);
    // The result is not used; the links along the removed routes are asked again once all of those
    // routes have left their decision points. The routes still hold their link sequences at this
    // point, since a removal only parks them.
    for (GRouting* routing : qAsConst(passing))
        for (const OneRouting& sequence : routing->mlOneRouting)
            for (GLink* link : sequence.mlLink)
                if (link)
                    link->withGRoutings();
    QList<GBusLine*> passingLines;
    for (GBusLine* line : qAsConst(mlGBusLine))
        if (passesConnector(line, connector))
            appendOnce(passingLines, line);
    for (GBusLine* line : qAsConst(passingLines))
        removeGBusLine(line, operation, false);
    // All live connectors are asked again, not just this one, since a removed bus line may have
    // run over several of them. This connector is still in the list and takes part.
    for (GConnector* other : qAsConst(mlGConnector))
        other->withGBusLine();
    if (gpView)
        update(gpView->sceneRect());
    removeLampsOfConnector(connector, operation);
    removeDetectorsOfConnector(connector, operation);
    // The areas are matched against the connector's lane connectors, which stay in its own list
    // throughout this method.
    for (GReduceSpeedArea* area : QList<GReduceSpeedArea*>(mlGReduceSpeedArea)) {
        if (!standsOnOneOf(area, connector->gLaneConnectors()))
            continue;
        mlGReduceSpeedArea.removeAll(area);
        removeGReduceSpeedArea(area, operation, false);
    }

    // A connector from link 3 to link 7 is registered in the `mlToGConnector` of 3 and in the
    // `mlFromGConnector` of 7. Both entries must go, or a later removal of either link would take
    // up this connector again.
    if (GLink* from = connector->fromGLink())
        from->mlToGConnector.removeAll(connector);
    if (GLink* to = connector->toGLink())
        to->mlFromGConnector.removeAll(connector);
    // An area that loses a member is united anew from the connectors it still has, so the member
    // has to leave before unitGConnectors is called.
    for (GConnectorArea* area : qAsConst(mlGConnectorArea)) {
        if (!area->gConnectors().contains(connector))
            continue;
        area->removeGConnector(connector);
        area->unitGConnectors();
    }
    // The lane connectors leave the scene's live list but remain in the connector's own list, so
    // the connector is parked complete. removeGLane differs here: it takes them out of the
    // connector.
    for (GLaneConnector* glc : connector->gLaneConnectors()) {
        glc->setSelected(false);
        // Those still children of the connector leave the toolkit scene with it and stay its
        // children (taken off alone, the toolkit would detach them).
        if (glc->parentItem() != connector)
            removeItem(glc);
        mlGLaneConnector.removeAll(glc);
        retire(mlRemovedGLaneConnector, glc);
    }

    connector->setSelected(false);
    removeItem(connector);
    // The item side and the record side of the membership are undone separately: the area record
    // drops the connector record, and the connector record drops the id of its area. Either record
    // may be absent.
    if (GConnectorArea* area = connector->mpGConnectorArea) {
        area->removeGConnector(connector);
        Connector* record = connector->connectorRecord();
        if (ConnectorArea* areaRecord = area->areaRecord())
            areaRecord->mlMember.removeAll(record);
        if (record)
            record->connAreaId = 0;
    }
    mlGConnector.removeAll(connector);
    uncacheGConnector(connector->id());
    retire(mlRemovedGConnector, connector);
    gRoutingTools.init();
    noteRemoved(operation, NetItemType::GConnectorType, connector->id());
}

// --- Lanes ---

void GraphicsScene::removeGLane(GLane* lane)
{
    // Unlike the other removals, this one takes no operation and records nothing, not even for
    // connectors that disappear along with the lane.
    if (!lane)
        return;
    GLink* link = lane->gLink();
    const long laneId = lane->id();
    // Arriving connectors lose the lane connectors into the lane, leaving ones those out of it.
    auto dropLaneConnectors = [this, laneId](const QList<GConnector*>& connectors, bool arriving) {
        for (GConnector* connector : connectors) {
            // Suppose lane 72 goes and an arriving connector joins 31 to 71 and 32 to 72. Only the
            // second lane connector is dropped and the connector stays. Had it joined 32 to 72
            // alone, it would be left empty and be removed below.
            for (GLaneConnector* glc : QList<GLaneConnector*>(connector->gLaneConnectors())) {
                GLane* end = arriving ? glc->toGLane() : glc->fromGLane();
                if (!end || end->id() != laneId)
                    continue;
                glc->setSelected(false);
                glc->setParentItem(nullptr);
                removeItem(glc);
                // The lane connector leaves its connector's item list and its record leaves the
                // connector record's list. releaseItems recognises by this that the record has no
                // other owner and deletes it together with the item.
                connector->takeGLaneConnector(glc);
                if (Connector* record = connector->connectorRecord())
                    record->mlLaneConnector.removeAll(glc->laneConnectorRecord());
                mlGLaneConnector.removeAll(glc);
                retire(mlRemovedGLaneConnector, glc);
            }
            // The test is made for each connector of the link, so one that had no lane connectors
            // beforehand is removed as well. That edits the link's connector lists, which is why
            // the calls below pass copies.
            if (connector->gLaneConnectors().isEmpty())
                removeGConnector(connector, nullptr, false, false);
        }
    };
    if (link) {
        dropLaneConnectors(QList<GConnector*>(link->mlFromGConnector), true);
        dropLaneConnectors(QList<GConnector*>(link->mlToGConnector), false);
    }
    // Being without a parent marks the lane as detached. releaseItems deletes such lanes one by
    // one and leaves those with a parent to their link.
    lane->setParentItem(nullptr);
    lane->setVisible(false);
    lane->setSelected(false);
    removeItem(lane);
    if (link) {
        // The record has no other owner once it is out of its link's list; the lane item, kept
        // until the items are released, still names it.
        if (link->mpLink && link->mpLink->mlLane.removeAll(lane->laneRecord()) > 0)
            appendOnce(Net::mlLaneTemp, lane->laneRecord());
        link->mlGLane.removeAll(lane);
    }
    mlGLane.removeAll(lane);
    retire(mlRemovedGLane, lane);
}

// --- Decision points and routes ---

void GraphicsScene::removeGDecisionPoint(GDecisionPoint* point, OneOper* operation, bool record)
{
    if (!point)
        return;
    operation = openOperation(this, operation, record, NetWord::UndoRemoveDecisionPoint);
    // Every route of the point goes first, from a copy, since removeGRouting takes each one out of
    // the point's list.
    for (GRouting* routing : QList<GRouting*>(point->mlGRouting))
        removeGRouting(routing, operation, false);
    point->setSelected(false);
    // The link forgets its decision point only if it still names this one; a different point
    // registered there meanwhile is kept.
    if (point->mpGLink && point->mpGLink->mpGDecisionPoint == point)
        point->mpGLink->mpGDecisionPoint = nullptr;
    removeItem(point);
    mlGDecisionPoint.removeAll(point);
    retire(mlRemovedGDecisionPoint, point);
    // The routes of the point may have crossed any number of links, so every live link is asked
    // for its routes again.
    for (GLink* link : qAsConst(mlGLink))
        link->withGRoutings();
    if (gpView)
        update(gpView->sceneRect());
    noteRemoved(operation, NetItemType::GDecisionType, point->id());
}

void GraphicsScene::removeGRouting(GRouting* routing, OneOper* operation, bool record)
{
    if (!routing)
        return;
    // The route leaves its decision point's list, which is also where removeGConnector searches,
    // so a removed route is not found there a second time.
    if (GDecisionPoint* point = routing->decisionPoint())
        point->removeGRouting(routing);
    // Links and connectors marked for this route are unmarked here, while the route still knows
    // them.
    routing->selectGLinkAndGConnector(false);
    mlGRouting.removeAll(routing);
    routing->setSelected(false);
    retire(mlRemovedGRouting, routing);
    operation = openOperation(this, operation, record, NetWord::UndoRemoveRouting);
    noteRemoved(operation, kRoutingUndoType, routing->id());
    if (gpView)
        update(gpView->sceneRect());
}

// --- Departure points and guide arrows ---

void GraphicsScene::removeGDeparturePoint(GDeparturePoint* point, OneOper* operation, bool record)
{
    if (!point)
        return;
    operation = openOperation(this, operation, record, NetWord::UndoRemoveDeparturePoint);
    // The point is taken off its link before it leaves the scene, so it is parked on its own and
    // does not depend on what becomes of the link.
    point->setParentItem(nullptr);
    point->setSelected(false);
    removeItem(point);
    mlGDeparturePoint.removeAll(point);
    retire(mlRemovedGDeparturePoint, point);
    noteRemoved(operation, NetItemType::GDeparturePointType, point->id());
}

void GraphicsScene::removeGGuideArrow(GGuideArrow* arrow, OneOper* operation, bool record)
{
    if (!arrow)
        return;
    operation = openOperation(this, operation, record, NetWord::UndoRemoveGuideArrow);
    removeItem(arrow);
    arrow->setSelected(false);
    mlGGuideArrow.removeAll(arrow);
    retire(mlRemovedGGuideArrow, arrow);
    noteRemoved(operation, NetItemType::GGuideArrowType, arrow->id());
}

// --- Bus lines, bus stations and reduced-speed areas ---

void GraphicsScene::removeGBusLine(GBusLine* line, OneOper* operation, bool record)
{
    if (!line)
        return;
    operation = openOperation(this, operation, record, NetWord::UndoRemoveBusLine);
    line->setSelected(false);
    // The line must be off the live list before the links of its route are asked for their bus
    // lines further down.
    mlGBusLine.removeAll(line);
    removeItem(line);
    // All stops of the line are parked with it. The route in the record stays untouched and is
    // read in the next step.
    parkStops(line->record(), [](BusStationLine*) { return true; });
    // The record names link records, so each graphics link is looked up by id. Null entries and
    // ids without a live link are skipped.
    if (line->record())
        for (Link* linkRecord : line->record()->mlLink)
            if (GLink* link = linkRecord ? findGLinkByLinkID(linkRecord->linkID) : nullptr)
                link->withGBusLine();
    retire(mlRemovedGBusLine, line);
    noteRemoved(operation, NetItemType::GBusLineType, line->id());
}

void GraphicsScene::removeGBusStation(GBusStation* station, OneOper* operation, bool record)
{
    if (!station)
        return;
    operation = openOperation(this, operation, record, NetWord::UndoRemoveBusStation);
    const long id = station->id();
    // Only the stops at this station are parked; the bus lines themselves stay in the network with
    // their remaining stops. Lines removed earlier are not in the live list and keep their stops
    // as they are.
    for (GBusLine* line : qAsConst(mlGBusLine))
        parkStops(line->record(), [id](BusStationLine* stop) { return stop->busStationID == id; });
    retire(mlRemovedGBusStation, station);
    mlGBusStation.removeAll(station);
    station->setSelected(false);
    removeItem(station);
    noteRemoved(operation, NetItemType::GBusStationType, id);
    if (gpView)
        update(gpView->sceneRect());
}

void GraphicsScene::removeGReduceSpeedArea(GReduceSpeedArea* area, OneOper* operation, bool record)
{
    if (!area)
        return;
    operation = openOperation(this, operation, record, NetWord::UndoRemoveReduceSpeedArea);
    area->setParentItem(nullptr);
    area->setSelected(false);
    removeItem(area);
    mlGReduceSpeedArea.removeAll(area);
    retire(mlRemovedGReduceSpeedArea, area);
    noteRemoved(operation, NetItemType::GReduceSpeedAreaType, area->id());
}

// --- Customer items ---

void GraphicsScene::removeCustomerItem(CustomerGraphicsObject* item, OneOper* operation, bool record)
{
    // An item that is not live is ignored, so a second call for the same item neither retires it
    // again nor adds another entry.
    if (!item || !mlCustomerItem.contains(item))
        return;
    mlCustomerItem.removeAll(item);
    retire(mlRemovedCustomerItem, item);
    // The table is keyed by road, so the entry is found through the road the item reports now.
    // Giving both key and item leaves other items on that road in place.
    mhCustomerItemOnRoad.remove(item->road(), item);
    changeOnSceneThread(item, Shown::Hidden, [this](CustomerGraphicsObject* removed) {
        removed->setVisible(false);
        removed->setSelected(false);
        removeItem(removed);
    });

    const int type = item->type();
    const bool zone = type == NetItemType::GRoadWorkZoneType || type == NetItemType::GAccidentZoneType ||
                      type == NetItemType::GReconstructionType;
    // With an operation at hand every kind of item is noted in it. Without one, only the three
    // zone kinds open their own, and only when recording is wanted; any other item is removed
    // without an undo step. The text depends on the kind, so the operation cannot be opened
    // earlier.
    if (!operation) {
        if (!record || !zone)
            return;
        const NetWord::Id text = type == NetItemType::GRoadWorkZoneType   ? NetWord::UndoRemoveRoadWorkZone
                                 : type == NetItemType::GAccidentZoneType ? NetWord::UndoRemoveAccidentZone
                                                                          : NetWord::UndoRemoveReconstruction;
        operation = openOperation(this, nullptr, true, text);
    }
    // A zone is undone by its record id; the id of other items is not kept.
    noteRemoved(operation, type, zone ? long(item->identification()) : 0);
}

void GraphicsScene::removeFutureCustomerItem(CustomerGraphicsObject* item)
{
    // The item merely leaves this list: it is not hidden, retired or deleted. Since releaseItems
    // can no longer reach it from here, the caller has to see to it that another list holds it.
    mlFutureCustomerItem.removeAll(item);
}

void GraphicsScene::removeAllCustomerItem()
{
    // The items are reached through the road table, which is cleared only after the walk. The live
    // list is not changed here; releaseItems later appends from it just those items that the
    // removal list does not hold yet.
    for (CustomerGraphicsObject* item : qAsConst(mhCustomerItemOnRoad))
        retire(mlRemovedCustomerItem, item);
    mhCustomerItemOnRoad.clear();
}

// Changes to links and connectors through the network interface: updates, moves and
// removals, with the items that stand on them kept consistent.
#include "NetInterfaceBaseImpl.h"

#include <algorithm>

#include "Connector.h"
#include "CopyTools.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LCStruct.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "SceneRemovalSupport.h"
#include "Vertex.h"

// Applies edits to links and connectors that already stand in the scene, keeping the data records,
// the graphics items and the stored JSON points in step. Each edit asks refusedDuringRun before it
// changes anything, and gives up without an error when its target is not in the scene. Lengths are
// scaled once by inputFactor(unit); later calls that take a unit then get Default. The shape edits
// write the vertices first, then recompute the break points and lanes, and last refit the
// connectors that start or end on the link. Removal of whole links and connectors is left to the
// scene.
void NetInterfaceBaseImpl::moveLinks(QList<ILink*> lLink, QPointF offset, UnitOfMeasure unit)
{
    if (!gpScene || refusedDuringRun("moveLinks"))
        return;
    offset *= inputFactor(unit);
    // Keeps links that the scene lists, and takes a link named twice once; otherwise it would be
    // shifted by twice the offset.
    QList<GLink*> moved;
    for (ILink* i : qAsConst(lLink)) {
        GLink* link = GLink::iToGLink(i);
        if (link && gpScene->mlGLink.contains(link) && !moved.contains(link))
            moved.append(link);
    }
    // The flag is raised while the items move and put back to its earlier value, not simply to
    // false, so that a call made during a drag does not end that drag.
    const bool wasMoving = gpView ? gpView->mbMoveDrag : false;
    if (gpView)
        gpView->mbMoveDrag = true;
    CopyTools tools;
    for (GLink* link : qAsConst(moved))
        tools.moveGLink(link, offset, true);
    // Runs after the whole group has moved, because a connector may join two links of the group
    // and must be fitted to the final place of both.
    tools.refitConnectorsOfMovedLinks(moved, offset);
    if (gpView)
        gpView->mbMoveDrag = wasMoving;
}

namespace {
// Empties the three stored point sets of a record, so that the old shape does not outlive the
// vertices it was made from. The overloads below do the same for lanes and lane connectors.
void clearPointJson(_Link& record)
{
    record.centerLinePointsJson = QJsonObject();
    record.leftBreakPointsJson = QJsonObject();
    record.rightBreakPointsJson = QJsonObject();
}

void clearPointJson(_Lane& record)
{
    record.centerLinePointsJson = QJsonObject();
    record.leftBreakPointsJson = QJsonObject();
    record.rightBreakPointsJson = QJsonObject();
}

void clearPointJson(_LaneConnector& record)
{
    record.centerLinePointsJson = QJsonObject();
    record.leftBreakPointsJson = QJsonObject();
    record.rightBreakPointsJson = QJsonObject();
}

// Replaces the link's vertices by the points: the end vertices move (their z is taken from the
// points only with `withZ`), the inner ones are made anew with fresh ids.
void replaceVertices(GLink* link, const QList<QVector3D>& points, bool withZ)
{
    // Both lists must hold at least one entry, since first() and last() are taken unchecked; the
    // callers here pass two points or more. The end vertices keep their objects and ids, so
    // whatever refers to them stays valid.
    QList<Vertex*>& vertices = link->mpLink->mlVertex;
    Vertex* first = vertices.first();
    Vertex* last = vertices.last();
    first->x = points.first().x();
    first->y = points.first().y();
    last->x = points.last().x();
    last->y = points.last().y();
    if (withZ) {
        first->z = points.first().z();
        last->z = points.last().z();
    }
    // Counts down so that takeAt does not shift the indexes still to be visited. With four handles
    // it takes 2, then 1, and leaves the two end handles.
    for (int i = link->mlGVertex.size() - 2; i >= 1; --i) {
        GVertex* handle = link->mlGVertex.takeAt(i);
        // The link's record (a record the handle made itself goes with the handle).
        Vertex* record = handle->ownsVertex() ? nullptr : handle->vertex();
        // The record leaves the link's list before it is deleted, so the list holds no dangling
        // pointer. For a handle that owns its vertex the record is null here, and deleting null
        // does nothing.
        vertices.removeAll(record);
        if (gpScene)
            gpScene->removeItem(handle);
        delete handle;
        delete record;
    }
    // Deletes inner vertices that had no handle and so were not reached by the loop above, for
    // instance when the link has no handles at all.
    for (int i = vertices.size() - 2; i >= 1; --i)
        delete vertices.takeAt(i);
    if (!link->mlGVertex.isEmpty()) {
        link->mlGVertex.first()->setPos(first->x, first->y);
        link->mlGVertex.last()->setPos(last->x, last->y);
    }
    // Kept apart from j because a point without a valid id is skipped: the next one must still
    // follow directly on the last inserted vertex. With points 0 to 4, j runs over 1 to 3 and the
    // new vertices take places 1, 2 and 3, before the unchanged end vertex.
    int at = 1;
    for (int j = 1; j + 1 < points.size(); ++j) {
        const QVector3D& p = points.at(j);
        NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
        const long vertexId = net ? net->getIDByItemName(QStringLiteral("Vertex")) : -1;
        if (vertexId <= 0)
            continue;
        auto* record = new Vertex(vertexId, p.x(), p.y());
        // Without withZ the inner vertices lie at height 0, whatever the points carry.
        record->z = withZ ? p.z() : 0;
        vertices.insert(at, record);
        auto* handle = new GVertex(link, record);
        link->mlGVertex.insert(at, handle);
        ++at;
    }
}

// Brings the surroundings of a reshaped link up to date: first the scene's handling of items tied
// to lanes and lane connectors, then the connectors at both ends. The loops run over copies of the
// connector lists, so a change to those lists during adjust() does not disturb them.
void refitAround(GLink* link)
{
    if (gpScene) {
        gpScene->removeItemsByGLane();
        gpScene->removeItemsByGLaneConnector();
    }
    for (GConnector* connector : QList<GConnector*>(link->mlFromGConnector))
        connector->adjust();
    for (GConnector* connector : QList<GConnector*>(link->mlToGConnector))
        connector->adjust();
}

// Gives the graphics item behind an interface pointer, or null when there is no scene or the scene
// does not list the item, for example after its removal.
GLink* sceneLink(ILink* link)
{
    GLink* item = GLink::iToGLink(link);
    return item && gpScene && gpScene->mlGLink.contains(item) ? item : nullptr;
}
} // namespace

// Overwrites the link found by link.linkID and returns it, or null when there is none. An empty
// lLane leaves the lanes as they are, and fewer than two points leave the centre line as it is. A
// filled lLane is the complete wanted set of lanes: lanes missing from it are removed, and unknown
// ids become new lanes.
ILink* NetInterfaceBaseImpl::updateLink(_Link link, QList<_Lane> lLane, QList<QPointF> lPoint, UnitOfMeasure unit)
{
    if (!gpScene || refusedDuringRun("updateLink"))
        return nullptr;
    const double f = inputFactor(unit);
    for (QPointF& p : lPoint)
        p *= f;
    GLink* item = gpScene->findGLinkByLinkID(link.linkID);
    if (!item)
        return nullptr;
    if (gpView)
        gpView->mpCurrentItem = nullptr;
    *item->mpLink = link;
    bool lanesChanged = false;
    bool centreChanged = false;
    if (!lLane.isEmpty()) {
        // Finds the first value with this id, so of two values with the same id the earlier one is
        // used.
        auto valueIndex = [&](long id) {
            for (int i = 0; i < lLane.size(); ++i) {
                if (lLane.at(i).laneID == id)
                    return i;
            }
            return -1;
        };
        // Loops over a copy, because removing a lane changes the link's own list. With lanes 11,
        // 12, 13 and values for 11 and 13, lane 12 is removed and the others take over their
        // values.
        for (GLane* lane : QList<GLane*>(item->mlGLane)) {
            const int i = valueIndex(lane->id());
            if (i >= 0) {
                *lane->laneRecord() = lLane.at(i);
            } else {
                gpScene->removeGLane(lane);
                lanesChanged = true;
            }
        }
        for (int i = 0; i < lLane.size(); ++i) {
            bool known = false;
            for (GLane* lane : qAsConst(item->mlGLane))
                known = known || lane->id() == lLane.at(i).laneID;
            if (known)
                continue;
            // The id given by the caller is replaced by a fresh one; if none can be had, this lane
            // is left out and the rest go on.
            const long id = nextId(QStringLiteral("Lane"));
            if (id <= 0)
                continue;
            lLane[i].laneID = id;
            auto* record = new Lane();
            *record = lLane.at(i);
            record->laneID = id;
            record->linkID = item->id();
            record->serialNumber = i + 1;
            // The place is clamped to the end of the list, as the records may be fewer than the
            // values: value index 3 with two records present goes in at 2.
            item->mpLink->mlLane.insert(std::min(i, int(item->mpLink->mlLane.size())), record);
            lanesChanged = true;
        }
        // Numbers the lanes 1, 2, 3 and so on in the order of the values, whatever serial numbers
        // these carried. It needs one lane item for each value; a lane added above has just a
        // record at this point, so then the numbers stay as set before.
        if (lLane.size() == item->mlGLane.size()) {
            for (int i = 0; i < lLane.size(); ++i) {
                for (GLane* lane : qAsConst(item->mlGLane)) {
                    if (lane->id() == lLane.at(i).laneID)
                        lane->laneRecord()->serialNumber = i + 1;
                }
            }
        }
        // Items and records are sorted by the same key, so both lists run in the same lane order
        // before buildGLanes() is called. Equal numbers keep their present order.
        std::stable_sort(item->mlGLane.begin(), item->mlGLane.end(), [](GLane* a, GLane* b) {
            return a->laneRecord()->serialNumber < b->laneRecord()->serialNumber;
        });
        std::stable_sort(item->mpLink->mlLane.begin(), item->mpLink->mlLane.end(),
                         [](Lane* a, Lane* b) { return a->serialNumber < b->serialNumber; });
        if (lanesChanged)
            item->buildGLanes();
        item->adjust();
    }
    if (lPoint.size() > 1) {
        centreChanged = true;
        item->mlCenterPoint.clear();
        item->mlLeftBreakPoint.clear();
        item->mlRightBreakPoint.clear();
        item->mlCenterPoint3D.clear();
        item->mlLeftBreakPoint3D.clear();
        item->mlRightBreakPoint3D.clear();
        // Must be read before the JSON is cleared below. It decides whether the JSON is written
        // again, so a link that had no stored centre line does not gain one.
        const bool hadCentreJson = !item->mpLink->centerLinePointsJson.isEmpty();
        clearPointJson(*item->mpLink);
        for (Lane* lane : qAsConst(item->mpLink->mlLane))
            clearPointJson(*lane);
        QList<QVector3D> points;
        for (const QPointF& p : qAsConst(lPoint))
            points.append(QVector3D(float(p.x()), float(p.y()), 0));
        replaceVertices(item, points, false);
        item->calculateLeftBreakPoints();
        item->calculateRightBreakPoints();
        item->buildLeftRightCenterPoints();
        if (hadCentreJson) {
            for (GLane* lane : qAsConst(item->mlGLane))
                lane->buildJsonPoints();
            item->buildJsonPoints();
        }
    }
    // Needed even when neither lanes nor points were given, since the link's record was
    // overwritten above. The dearer refit of the connectors is kept for a changed set of lanes or
    // a new centre line.
    item->adjust();
    if (lanesChanged || centreChanged)
        refitAround(item);
    repaintView();
    return item;
}

// Changes heights alone; x and y stay. The list must hold one height for each vertex, in vertex
// order, or nothing is changed.
void NetInterfaceBaseImpl::updateLinkV3z(ILink* pILink, QList<double> lV3z, UnitOfMeasure unit)
{
    if (refusedDuringRun("updateLinkV3z"))
        return;
    const double f = inputFactor(unit);
    for (double& z : lV3z)
        z *= f;
    GLink* link = sceneLink(pILink);
    if (!link || lV3z.size() != link->mpLink->mlVertex.size())
        return;
    const int n = lV3z.size();
    for (int i = 0; i < n; ++i) {
        const float z = float(lV3z.at(i));
        link->mpLink->mlVertex.at(i)->z = lV3z.at(i);
        if (i < link->mlCenterPoint3D.size())
            link->mlCenterPoint3D[i].setZ(z);
        // The edge lists may differ in length from the vertices. Heights are matched by index, so
        // an edge is touched when it has exactly n points.
        if (link->mlLeftBreakPoint3D.size() == n)
            link->mlLeftBreakPoint3D[i].setZ(z);
        if (link->mlRightBreakPoint3D.size() == n)
            link->mlRightBreakPoint3D[i].setZ(z);
    }
    link->buildJsonPoints();
    for (GLane* lane : qAsConst(link->mlGLane)) {
        NetInterfaceBaseImpl::LanePoints points{{QStringLiteral("center"), lane->centerBreakPoint3Ds(Default)},
                                                {QStringLiteral("left"), lane->leftBreakPoint3Ds(Default)},
                                                {QStringLiteral("right"), lane->rightBreakPoint3Ds(Default)}};
        // Sets heights on copies of the lane's three point lists and hands them back as a whole.
        // Points beyond the last vertex keep their height.
        for (auto it = points.begin(); it != points.end(); ++it) {
            for (int i = 0; i < n && i < it.value().size(); ++i)
                it.value()[i].setZ(float(lV3z.at(i)));
        }
        lane->reBuildCenterAndMarginPoints(points);
        lane->buildJsonPoints();
    }
}

// Gives the link a new centre line with heights. Unlike updateLink, it writes the JSON of link and
// lanes whether or not there was any before. Fewer than two points, or a link outside the scene,
// change nothing.
void NetInterfaceBaseImpl::updateLink3DWithPoints(ILink* pILink, QList<QVector3D> lV3d, UnitOfMeasure unit)
{
    if (refusedDuringRun("updateLink3DWithPoints"))
        return;
    const float f = float(inputFactor(unit));
    for (QVector3D& p : lV3d)
        p *= f;
    GLink* link = sceneLink(pILink);
    if (lV3d.size() < 2 || !link)
        return;
    clearPointJson(*link->mpLink);
    for (Lane* lane : qAsConst(link->mpLink->mlLane))
        clearPointJson(*lane);
    replaceVertices(link, lV3d, true);
    link->calculateLeftBreakPoints();
    link->calculateRightBreakPoints();
    link->buildLeftRightCenterPoints();
    for (GLane* lane : qAsConst(link->mlGLane))
        lane->buildJsonPoints();
    link->buildJsonPoints();
    link->adjust();
    refitAround(link);
    // Comes after refitAround, so the connector areas are fitted to connectors that already follow
    // the new shape.
    link->adjustFromConnectorArea(true);
    link->adjustToConnectorArea(true);
    repaintView();
}

void NetInterfaceBaseImpl::updateLinkAndLane3DWithPoints(ILink* pILink, QList<QVector3D> lCenterLineV3,
                                                         QList<LanePoints> lanesWithPoints, UnitOfMeasure unit)
{
    if (refusedDuringRun("updateLinkAndLane3DWithPoints"))
        return;
    const float f = float(inputFactor(unit));
    for (QVector3D& p : lCenterLineV3)
        p *= f;
    for (LanePoints& lane : lanesWithPoints) {
        for (auto it = lane.begin(); it != lane.end(); ++it) {
            for (QVector3D& p : it.value())
                p *= f;
        }
    }
    GLink* link = sceneLink(pILink);
    if (!link)
        return;
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : this;
    // The points are already scaled, hence Default: with a factor of 2, passing unit again would
    // stretch them by 4. The call goes through the interface so that an overriding version runs.
    net->updateLink3DWithPoints(link, lCenterLineV3, Default);
    // Must follow the centre line update, which computes lane shapes of its own and would
    // overwrite the given ones. The JSON is then written again from the final lanes.
    link->reBuildGLanes(lanesWithPoints);
    for (GLane* lane : qAsConst(link->mlGLane))
        lane->buildJsonPoints();
    link->buildJsonPoints();
}

// Finds the connector by connID, overwrites its record and fits the item again; returns null when
// the scene has no such connector.
IConnector* NetInterfaceBaseImpl::updateConnector(_Connector connector)
{
    if (!gpScene || refusedDuringRun("updateConnector"))
        return nullptr;
    GConnector* item = gpScene->findGConnectorByConnID(connector.connID);
    if (!item)
        return nullptr;
    *item->connectorRecord() = connector;
    item->adjust();
    return item;
}

void NetInterfaceBaseImpl::removeLink(ILink* pLink)
{
    GLink* link = sceneLink(pLink);
    if (!link || refusedDuringRun("removeLink"))
        return;
    gpScene->removeGLink(link, nullptr, false, false);
}

void NetInterfaceBaseImpl::removeConnector(IConnector* pConnector)
{
    GConnector* connector = GConnector::iToGConnector(pConnector);
    if (!connector || !gpScene || !gpScene->mlGConnector.contains(connector) || refusedDuringRun("removeConnector"))
        return;
    gpScene->removeGConnector(connector, nullptr, false, false);
}

// Returns true when the lane connector is gone, also when its whole connector went with it.
bool NetInterfaceBaseImpl::removeLaneConnector(ILaneConnector* pILC)
{
    if (!pILC || !gpScene || refusedDuringRun("removeLaneConnector"))
        return false;
    GLaneConnector* glc = GLaneConnector::iToGLaneConnector(pILC);
    if (!glc || !gpScene->mlGLaneConnector.contains(glc))
        return false;
    GConnector* connector = glc->gConnector();
    // A connector does not stay without lane connectors, so the last one takes the connector with
    // it.
    if (connector->gLaneConnectors().size() == 1) {
        NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : this;
        net->removeConnector(connector);
        return true;
    }
    // Read before the item is taken apart; a missing lane counts as 0.
    const long fromLaneId = glc->fromGLane() ? glc->fromGLane()->id() : 0;
    const long toLaneId = glc->toGLane() ? glc->toGLane()->id() : 0;
    for (GRouting* routing : qAsConst(gpScene->mlGRouting)) {
        if (!routing->containsConnector(connector))
            continue;
        // One matching lane pair discards everything under its key. If a key holds the pairs 11 to
        // 21 and 12 to 22, removing 11 to 21 deletes both. keys() returns a list of its own, so
        // entries can be taken out during the loop.
        for (long key : routing->mhLCStruct.keys()) {
            bool used = false;
            for (LCStruct* pair : routing->mhLCStruct.values(key))
                used = used || (pair->laneID1 == fromLaneId && pair->laneID2 == toLaneId);
            if (used)
                qDeleteAll(routing->mhLCStruct.takeAll(key));
        }
    }
    // The item is detached, hidden and deselected before it leaves the scene, then struck from the
    // connector and scene lists. It is not deleted here but passed to retire() with the scene's
    // list of removed items.
    glc->setParentItem(nullptr);
    glc->setVisible(false);
    glc->setSelected(false);
    gpScene->removeItem(glc);
    connector->connectorRecord()->mlLaneConnector.removeAll(glc->laneConnectorRecord());
    connector->takeGLaneConnector(glc);
    gpScene->mlGLaneConnector.removeAll(glc);
    scene_removal::retire(gpScene->mlRemovedGLaneConnector, glc);
    gpScene->removeItemsByGLaneConnector();
    return true;
}

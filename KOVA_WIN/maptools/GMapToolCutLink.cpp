/*
 * Splits one link into two joined by a new connector; the old link keeps its id and its first
 * part. A mouse release finds the link and the nearest point on its vertex line, refuses links
 * that may not be cut and points too near an end, and hands the rest to cutLink. That draws the
 * ids, builds the new records on the side and has the scene check them. Only then does it shorten
 * the old link, build the items, move the outgoing connectors, fill the nets and store the undo
 * step, because this second half has no way back.
 */
#include "GMapToolCutLink.h"

#include <QMouseEvent>

#include <memory>

#include "Connector.h"
#include "CopyTools.h"
#include "DBTools.h"
#include "EditorBoxes.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "LinkColumnsRefresh.h"
#include "Net.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "Node.h"
#include "OneOper.h"
#include "RoutingTools.h"
#include "Vertex.h"

namespace {

constexpr double kCutGapHalfMetres = 15.0;
// Twice the half gap, so that a cut at the nearest allowed place still leaves 15 m of link on that
// side.
constexpr double kCutMinEndMetres = 30.0;
constexpr int kCutNodeAttempts = 200;

// An id counts as drawn only when the allocator reports success and the id is positive.
bool drawCutId(const char* table, long& id)
{
    id = 0;
    return IdAllocator::current().next(QString::fromLatin1(table), id) && id > 0;
}

// Every id a cut needs, drawn before the first change.
struct CutIds
{
    long link = 0;
    long startNode = 0; // the new link's start node
    long endNode = 0;   // the old link's new end node
    long farVertex = 0;
    long nearVertex = 0;
    long connector = 0;
};

} // namespace

GMapToolCutLink::GMapToolCutLink() = default;

GMapToolCutLink::~GMapToolCutLink() = default;

void GMapToolCutLink::activate()
{
    GMapTool::activate();
    if (gpScene)
        gpScene->clearSelection();
    if (GraphicsView* v = view())
        v->viewport()->setCursor(mCursor);
}

void GMapToolCutLink::deactivate()
{
    GMapTool::deactivate();
    if (gpScene)
        gpScene->clearSelection();
}

void GMapToolCutLink::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    const QPointF pick = view()->mapToScene(event->pos());
    GLink* link = gpScene->identifyGLink(pick);
    if (!link || link->mlGVertex.size() < 2)
        return;
    const Proof proof = gGeometryTools.getNearestProofFromPointToGVertexes(pick, link->mlGVertex);
    if (!link->judgeIfMayCut()) {
        EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("除发车点外，路段已有其它设置，无法打断"));
        return;
    }
    // Measured along the vertex line from the link's start, in scene pixels like minEnd.
    const double d = gGeometryTools.distToFirstPoint(proof.mPoint, link->getPointList());
    const double minEnd = NetUnits::metresToPixels(kCutMinEndMetres);
    // A small tolerance: a cut placed exactly 30 m from an end is allowed.
    const double tolerance = 1e-9 * std::max(1.0, link->mpLink->length);
    // Both ends are tested: a link of 100 m takes a cut from 30 m to 70 m, and one shorter than 60
    // m takes none.
    if (d + tolerance < minEnd || link->mpLink->length - d + tolerance < minEnd) {
        EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("断点到两端距离不能小于30米"));
        return;
    }
    if (!cutLink(link, proof.mPoint))
        EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("在打断过程中发生错误"));
}

// Callers check judgeIfMayCut and the 30 m rule themselves; this method only makes sure that the
// gap fits, with a vertex left beyond it.
bool GMapToolCutLink::cutLink(GLink* link, QPointF point)
{
    if (!link || !link->mpLink || !gpScene || link->mlGVertex.size() < 2)
        return false;
    Link* old = link->mpLink;
    const QList<QPointF> line = link->getPointList();
    const int n = old->mlVertex.size();
    // i1 and i2 are found on the item's points but used on the record's vertices, so the two lists
    // must match one to one.
    if (line.size() != n)
        return false;
    const double gap = NetUnits::metresToPixels(kCutGapHalfMetres);
    const double d = gGeometryTools.distToFirstPoint(point, line);
    QPointF p1, p2;
    int i1 = -1, i2 = -1;
    // p1 ends the old link and p2 starts the new one: a cut at 40 m of a 100 m link puts them at
    // 25 m and 55 m. The old link keeps the vertices up to i1 and the new one takes those after
    // i2, so i2 must not be the last index, or the new link would have a single vertex.
    if (d - gap < 0 || !gGeometryTools.getPointAndIndexByPointAndDist(line.first(), d - gap, line, p1, i1) ||
        !gGeometryTools.getPointAndIndexByPointAndDist(point, gap, line, p2, i2) || i1 < 0 || i2 < 0 || i2 >= n - 1)
        return false;

    // Every id first: a failed draw ends the cut with nothing changed (ids drawn stay spent).
    CutIds ids;
    if (!drawCutId("Link", ids.link)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取路段ID时发生错误！"));
        return false;
    }
    bool nodesFound = false;
    // Two links change their ends: the old one gets a new end node, the new one a new start node.
    // If the scene refuses either pairing, both node ids are drawn again.
    for (int attempt = 0; attempt < kCutNodeAttempts && !nodesFound; ++attempt) {
        if (!drawCutId("Node", ids.startNode) || !drawCutId("Node", ids.endNode)) {
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取结点ID时发生错误！"));
            return false;
        }
        nodesFound = gpScene->checkLinkVertex(old->linkID, ids.endNode, false) &&
                     gpScene->checkLinkVertex(ids.link, ids.startNode, true);
    }
    if (!nodesFound) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("路段和两端节点之间关系存在一致性问题！"));
        return false;
    }
    if (!drawCutId("Vertex", ids.farVertex) || !drawCutId("Vertex", ids.nearVertex)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取内点ID时发生错误！"));
        return false;
    }

    // The new link record, built on the side: the old link's vertices beyond the far gap point
    // and its end node are only shared once the cut cannot fail any more.
    auto fresh = std::make_unique<Link>(*old);
    fresh->linkID = ids.link;
    fresh->linkName = QString::number(ids.link);
    // Nodes, vertices and lanes taken over by the copy are cleared without deleting them, as they
    // belong to the old link. From here to the last check the new record holds only objects made
    // for it.
    fresh->mpStartNode = nullptr;
    fresh->mpEndNode = nullptr;
    fresh->mlVertex.clear();
    fresh->mlLane.clear();
    auto* farVertex = new Vertex(ids.farVertex, p2.x(), p2.y());
    farVertex->z = old->mlVertex.last()->z;
    fresh->mlVertex.append(farVertex);
    // Lanes: a lane id that cannot be drawn reports itself and leaves fewer lanes; the cut then
    // stops, since the joining connector would name lanes the new link does not have.
    fresh->laneNumber = old->mlLane.size();
    fresh->createLanes();
    const int laneCount = old->mlLane.size();
    // Frees the unfinished link with its vertices and lanes. It may be called only while the list
    // holds just the far vertex; once the old link's vertices are shared it would delete those
    // too.
    const auto dropFresh = [&fresh]() {
        qDeleteAll(fresh->mlVertex);
        fresh->mlVertex.clear();
        qDeleteAll(fresh->mlLane);
        fresh->mlLane.clear();
        fresh.reset();
    };
    if (fresh->mlLane.size() != laneCount) {
        dropFresh();
        return false;
    }
    for (int k = 0; k < laneCount; ++k) {
        fresh->mlLane.at(k)->width = old->mlLane.at(k)->width;
        fresh->mlLane.at(k)->actionType = old->mlLane.at(k)->actionType;
        fresh->mlLane.at(k)->expectTravelDirection = old->mlLane.at(k)->expectTravelDirection;
        fresh->mlLane.at(k)->linkID = ids.link;
    }
    if (!drawCutId("Connector", ids.connector)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取连接段ID时发生错误！"));
        dropFresh();
        return false;
    }
    auto joint = std::make_unique<Connector>(ids.connector, old, fresh.get());
    joint->connName = QStringLiteral("%1-%2").arg(old->linkID).arg(ids.link);
    joint->desiredSpeed = 0;
    joint->limitSpeed = 0;
    for (int k = 0; k < laneCount; ++k)
        joint->mlLaneConnector.append(new LaneConnector(joint.get(), old->mlLane.at(k), fresh->mlLane.at(k)));
    if (!gpScene->checkLaneConnector(joint.get())) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("连接段或车道连接不具有唯一性！"));
        // The connector goes first, as it was built on the new link and its lanes.
        joint.reset();
        dropFresh();
        return false;
    }

    // From here on nothing can fail.
    if (GraphicsView* v = view())
        v->mpCurrentItem = nullptr;
    // Taken after the last possible failure and before the first change to the old record, so that
    // undo gets the uncut values.
    Link* undoCopy = CopyTools::copyLinkForUndo(old);

    // The vertices are shared before the old list is shortened, because the loop below deletes
    // whatever the new link does not hold.
    for (int j = i2 + 1; j < n; ++j)
        fresh->mlVertex.append(old->mlVertex.at(j));
    fresh->mpStartNode = new Node();
    fresh->mpStartNode->nodeID = ids.startNode;
    fresh->mpStartNode->mpVertex = fresh->mlVertex.first();
    // The new link takes over the former end node; the old link gets a node of its own below.
    fresh->mpEndNode = old->mpEndNode;
    fresh->calcuLength();

    // Runs backwards so that takeAt does not shift the indexes still to come. With five vertices,
    // i1 = 1 and i2 = 2, the old link keeps 0 and 1, the new one holds 3 and 4, and vertex 2,
    // inside the gap, is deleted.
    for (int j = n - 1; j > i1; --j) {
        Vertex* v = old->mlVertex.takeAt(j);
        if (!fresh->mlVertex.contains(v))
            delete v;
    }
    auto* nearVertex = new Vertex(ids.nearVertex, p1.x(), p1.y());
    // The last vertex is now the one before the gap, so its height is read before the new vertex
    // is appended.
    nearVertex->z = old->mlVertex.last()->z;
    old->mlVertex.append(nearVertex);
    old->mpEndNode = new Node();
    old->mpEndNode->nodeID = ids.endNode;
    old->mpEndNode->mpVertex = nearVertex;
    old->calcuLength();

    Link* freshRecord = fresh.release();
    LinkColumnsRefresh::drop(freshRecord);
    LinkColumnsRefresh::drop(old);
    auto* freshItem = new GLink(freshRecord);
    gpScene->mlGLink.append(freshItem);
    gpScene->cacheGLink(freshItem);
    gpScene->addItem(freshItem);

    // The old item is rebuilt only now that its record has its new end; the columns are written
    // after both items exist.
    link->buildSelf();
    LinkColumnsRefresh::write(link);
    LinkColumnsRefresh::write(freshItem);

    // The connectors that left the old link leave the new one, lane k from lane k.
    const QList<GConnector*> outgoing = link->mlToGConnector;
    // The loop walks a copy made before the joining connector is added, so that one stays where it
    // is; the copy also keeps the former order for the undo entries.
    for (GConnector* connector : outgoing)
        CopyTools::handConnectorTo(connector, freshItem);

    Connector* jointRecord = joint.release();
    auto* jointItem = new GConnector(jointRecord, link, freshItem);
    jointItem->setZValue(link->mlGVertex.size() > 1 ? link->mlGVertex.last()->zValue() : link->zValue());
    jointItem->buildGLaneConnectors();
    gpScene->mlGConnector.append(jointItem);
    gpScene->cacheGConnector(jointItem);
    // Both links must list the connector before their connector areas are adjusted below.
    link->mlToGConnector.append(jointItem);
    freshItem->mlFromGConnector.append(jointItem);
    gpScene->addItem(jointItem);
    jointItem->adjust();
    link->adjustToConnectorArea(false);
    freshItem->adjustFromConnectorArea(true);

    // The scene may have no net of its own. The contains checks keep entries that are already
    // there, also when both pointers name the same net.
    for (Net* net : {&gNet, gpScene->netSelf()}) {
        if (!net)
            continue;
        if (!net->mhLink.contains(freshRecord->linkID))
            net->mhLink.insert(freshRecord->linkID, freshRecord);
        for (Lane* lane : freshRecord->mlLane)
            if (!net->mhLane.contains(lane->laneID))
                net->mhLane.insert(lane->laneID, lane);
        if (!net->mhConnector.contains(jointRecord->connID))
            net->mhConnector.insert(jointRecord->connID, jointRecord);
    }

    // Played back newest first: the joining connector goes, the moved connectors go back to the
    // old link (in their former order), the new link goes, the old link takes its saved values.
    auto* changed = new ModifiedItem(NetItemType::GLinkType, old->linkID, ModifiedItem::Modified);
    changed->setSavedCopy(undoCopy);
    QList<ModifiedItem*> entries{changed,
                                 new ModifiedItem(NetItemType::GLinkType, freshRecord->linkID, ModifiedItem::Added)};
    // For outgoing connectors A, B, C the entries are added as C, B, A, so playing back newest
    // first returns A, then B, then C. Each entry carries the id of the link to return to.
    for (int k = outgoing.size() - 1; k >= 0; --k) {
        auto* relinked = new ModifiedItem(NetItemType::GConnectorType, outgoing.at(k)->id(), ModifiedItem::Relinked);
        relinked->setSavedCopy(new long(old->linkID));
        entries.append(relinked);
    }
    entries.append(new ModifiedItem(NetItemType::GConnectorType, jointRecord->connID, ModifiedItem::Added));
    gpScene->mlOneOper.append(new OneOper(tr("打断路段"), entries));

    if (GraphicsView* v = view())
        gpScene->update(v->sceneRect());
    gRoutingTools.init();
    return true;
}

// Read-only queries of the network interface: links, lanes, connectors, lane connectors,
// connector areas and sections; point lists; crossing points; the junction test; the bounding
// rectangle; the grid index and locating a point through it.
#include "NetInterfaceBaseImpl.h"

#include <QLineF>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "CrossPointInfo.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Net.h"
#include "NetGrid.h"
#include "NetInterfaceLists.h"
#include "NetUnits.h"
#include "DbConnections.h"
#include "NetworkLayout.h"

namespace {
// Cell width of the grid index in metres.
constexpr double kMinCellWidth = 1.0;
// Upper end of the range buildNetGrid clamps a requested width into: 500 becomes 100, and 0.2 is
// raised to 1.
constexpr double kMaxCellWidth = 100.0;

// Direction of a link from its first to its last centre break point, degrees in [0, 360).
double linkDirection(GLink* link)
{
    // Only the two end points are used, so the result is the direction of the chord and bends in
    // between have no influence.
    const QList<QPointF> points = link->centerBreakPoints(Default);
    if (points.size() < 2)
        return 0.0;
    // QLineF counts counter-clockwise from the positive x axis with y pointing down: a link from
    // (0, 0) to (0, -10) gives 90.
    return QLineF(points.first(), points.last()).angle();
}

// Linear search in the scene's area order; the first area that contains the connector wins, and
// null means that none does. The scene is read without a test, so a caller checks gpScene first,
// as crossPoints does.
GConnectorArea* areaHolding(GConnector* connector)
{
    // The const view keeps the loop from detaching, and so copying, the shared list.
    for (GConnectorArea* area : qAsConst(gpScene->mlGConnectorArea)) {
        if (area->gConnectors().contains(connector))
            return area;
    }
    return nullptr;
}
} // namespace

// Links come first and connectors after them, each group in the order of its scene list.
QList<ISection*> NetInterfaceBaseImpl::sections()
{
    if (!gpScene)
        return QList<ISection*>();
    return netif::asInterfaces<ISection>(gpScene->mlGLink) + netif::asInterfaces<ISection>(gpScene->mlGConnector);
}

// Without a scene the list queries return an empty list, the counts zero and the finds null, so a
// caller need not test for a scene itself.
QList<long> NetInterfaceBaseImpl::linkIds()
{
    return gpScene ? gpScene->lLinkId() : QList<long>();
}

int NetInterfaceBaseImpl::linkCount()
{
    return gpScene ? gpScene->mlGLink.size() : 0;
}

QList<ILink*> NetInterfaceBaseImpl::links()
{
    return gpScene ? netif::asInterfaces<ILink>(gpScene->mlGLink) : QList<ILink*>();
}

QList<long> NetInterfaceBaseImpl::connectorIds()
{
    return gpScene ? gpScene->lConnectorId() : QList<long>();
}

int NetInterfaceBaseImpl::connectorCount()
{
    return gpScene ? gpScene->mlGConnector.size() : 0;
}

QList<IConnector*> NetInterfaceBaseImpl::connectors()
{
    return gpScene ? netif::asInterfaces<IConnector>(gpScene->mlGConnector) : QList<IConnector*>();
}

QList<IConnectorArea*> NetInterfaceBaseImpl::allConnectorArea()
{
    return gpScene ? netif::asInterfaces<IConnectorArea>(gpScene->mlGConnectorArea) : QList<IConnectorArea*>();
}

ILink* NetInterfaceBaseImpl::findLink(long id)
{
    return gpScene ? gpScene->findGLinkByLinkID(id) : nullptr;
}

ILane* NetInterfaceBaseImpl::findLane(long id)
{
    if (!gpScene)
        return nullptr;
    // Through the live links: the lanes of a removed link stay in the scene's lane list for undo.
    return gpScene->findGLaneByLaneID(id);
}

ILaneConnector* NetInterfaceBaseImpl::findLaneConnector(long id)
{
    if (!gpScene)
        return nullptr;
    // A lane connector without a record has no id to compare and is passed over; null entries of
    // the list are already skipped by firstWhere.
    return netif::firstWhere(gpScene->mlGLaneConnector, [id](GLaneConnector* lc) {
        return lc->laneConnectorRecord() && lc->laneConnectorRecord()->laneConnID == id;
    });
}

ILaneConnector* NetInterfaceBaseImpl::findLaneConnector(long fromLaneId, long toLaneId)
{
    return gpScene ? gpScene->findGLaneConnectorByID(fromLaneId, toLaneId) : nullptr;
}

IConnector* NetInterfaceBaseImpl::findConnector(long id)
{
    return gpScene ? gpScene->findGConnectorByConnID(id) : nullptr;
}

IConnector* NetInterfaceBaseImpl::findConnectorByLinkIds(long fromLinkId, long toLinkId)
{
    return gpScene ? gpScene->findGConnectorByLinkIds(fromLinkId, toLinkId) : nullptr;
}

IConnectorArea* NetInterfaceBaseImpl::findConnectorArea(long id)
{
    if (!gpScene)
        return nullptr;
    return netif::firstWhere(gpScene->mlGConnectorArea, [id](GConnectorArea* a) { return a->id() == id; });
}

QList<QPointF> NetInterfaceBaseImpl::laneCenterPoints(long laneId, UnitOfMeasure unit)
{
    // The lookup goes through findLane, so it follows the same rule about the lanes of removed
    // links.
    GLane* lane = GLane::iToGLane(findLane(laneId));
    if (!lane)
        return QList<QPointF>();
    if (unit == Metric)
        return lane->centerBreakPoints(Metric);
    // Every unit other than Metric takes the lane's own point list, which may be null. It is
    // returned by value, so changing the result does not touch the lane.
    const QList<QPointF>* points = lane->centerPoints();
    return points ? *points : QList<QPointF>();
}

QList<QPointF> NetInterfaceBaseImpl::linkCenterPoints(long linkId, UnitOfMeasure unit)
{
    GLink* link = gpScene ? gpScene->findGLinkByLinkID(linkId) : nullptr;
    if (!link)
        return QList<QPointF>();
    return link->centerBreakPoints(unit == Metric ? Metric : Default);
}

// Works from two sources. While the simulation runs, the cross points the scene holds for the lane
// connector are copied; otherwise, or when the scene has no list for it, the centre lines are
// intersected with those of the other connectors in the same connector area.
QList<Online::CrossPoint> NetInterfaceBaseImpl::crossPoints(ILaneConnector* pLaneConnector)
{
    QList<Online::CrossPoint> result;
    GLaneConnector* glc = GLaneConnector::iToGLaneConnector(pLaneConnector);
    if (!glc || !gpScene)
        return result;
    if (simulationRunning()) {
        // Only a null list falls through to the geometry below; a list that exists but is empty is
        // returned as an empty answer.
        if (const QList<CrossPointInfo*>* infos = gpScene->lCrossPointInfo(glc)) {
            for (const CrossPointInfo* info : *infos) {
                Online::CrossPoint cp;
                cp.mpMainLaneConnector = pLaneConnector;
                cp.mpLaneConnector = info->otherGlc;
                cp.mrDistance = info->distance;
                cp.mrSegmIndex = info->index;
                cp.mCrossPoint = info->point;
                result.append(cp);
            }
            return result;
        }
    }
    // The geometric search is limited to one connector area, so a connector outside all areas has
    // no cross points here.
    GConnectorArea* area = areaHolding(glc->gConnector());
    if (!area)
        return result;
    for (GConnector* connector : area->gConnectors()) {
        // Lane connectors of one and the same connector are not tested against each other.
        if (connector == glc->gConnector())
            continue;
        for (GLaneConnector* other : connector->gLaneConnectors()) {
            // Lane connectors that leave the same lane or enter the same lane touch at that shared
            // end, which must not be counted as a crossing.
            if (other == glc || other->fromGLane() == glc->fromGLane() || other->toGLane() == glc->toGLane())
                continue;
            // Two curved lines can meet more than once; each meeting point becomes an entry of its
            // own.
            const QList<QPointF> points = gGeometryTools.lPointTwoLine(glc->centerPoints(), other->centerPoints());
            for (const QPointF& point : points) {
                Online::CrossPoint cp;
                cp.mpMainLaneConnector = pLaneConnector;
                cp.mpLaneConnector = other;
                int index = 0;
                // The distance is measured along the other lane connector's centre line, not along
                // the queried one, and the same call supplies the segment index.
                cp.mrDistance = gGeometryTools.distToFirstPoint(point, other->centerPoints(), index);
                cp.mrSegmIndex = index;
                cp.mCrossPoint = point;
                // Inserting before the first entry that is not smaller keeps the list ascending by
                // distance: with 5 and 9 present, 7 goes between them. If no such entry exists,
                // the position is the end of the list.
                auto at = std::find_if(result.begin(), result.end(),
                                       [&](const Online::CrossPoint& e) { return e.mrDistance >= cp.mrDistance; });
                result.insert(at, cp);
            }
        }
    }
    return result;
}

// Answers from the strongest sign to the weakest: the number of outgoing connectors, then the
// directions of the links they lead to, then crossing lane connectors. An unknown link gives
// false.
bool NetInterfaceBaseImpl::judgeLinkToCross(long linkId)
{
    GLink* link = gpScene ? gpScene->findGLinkByLinkID(linkId) : nullptr;
    if (!link)
        return false;
    const QList<GConnector*>& outs = link->mlToGConnector;
    if (outs.size() > 2)
        return true;
    // Reached with at most two outgoing connectors; a link with none skips the loop and is no
    // junction.
    for (GConnector* connector : outs) {
        if (outs.size() == 2 && outs.first()->toGLink() && outs.last()->toGLink() &&
            std::fabs(linkDirection(outs.first()->toGLink()) - linkDirection(outs.last()->toGLink())) > 45)
            return true;
        if (outs.size() == 1 && connector->toGLink() &&
            std::fabs(linkDirection(link) - linkDirection(connector->toGLink())) > 60)
            return true;
        // A single lane connector with a cross point is enough.
        for (GLaneConnector* lc : connector->gLaneConnectors()) {
            if (gpScene->judgeGlcHaveCrossPoint(lc))
                return true;
        }
    }
    return false;
}

QRectF NetInterfaceBaseImpl::boundingRect()
{
    // A closed database or a failed query gives a null rectangle, even when the scene has items.
    if (!gDB.isValid() || !gDB.isOpen())
        return QRectF();
    // A database of several networks keeps the vertices of all of them: only this network's
    // count, where the tables carry a network id.
    const bool multiNetwork = NetworkLayout::holdsSeveralNetworks(gDB);
    QSqlQuery query(gDB);
    if (multiNetwork) {
        query.prepare(QStringLiteral("select min(b.X) as minx, min(b.Y) as miny, max(b.X) as maxx, max(b.Y) as maxy "
                                     "from LinkVertex a join Vertex b on a.VertexID = b.VertexID "
                                     "and a.NetId = b.NetId where a.NetId = ?"));
        // Bound explicitly as a 64-bit integer, the type the placeholder receives on every
        // platform.
        query.addBindValue(QVariant::fromValue<qlonglong>(gNet.mId));
    } else {
        query.prepare(QStringLiteral("select min(X) as minx, min(Y) as miny, max(X) as maxx, max(Y) as maxy "
                                     "from LinkVertex a join Vertex b on a.VertexID = b.VertexID"));
    }
    // An aggregate query without grouping returns one row even if no vertex matches; its null
    // values then read as 0.0.
    if (!query.exec() || !query.next())
        return QRectF();
    double left = query.value(0).toDouble();
    double top = query.value(1).toDouble();
    double right = query.value(2).toDouble();
    double bottom = query.value(3).toDouble();
    // The database part covers link vertices only, so the centre lines of lane connectors in
    // connector areas, which can reach beyond them, widen the four limits.
    if (gpScene) {
        for (GConnectorArea* area : qAsConst(gpScene->mlGConnectorArea)) {
            for (GConnector* connector : area->gConnectors()) {
                for (GLaneConnector* lc : connector->gLaneConnectors()) {
                    for (const QPointF& p : lc->centerPoints()) {
                        left = std::min(left, p.x());
                        right = std::max(right, p.x());
                        top = std::min(top, p.y());
                        bottom = std::max(bottom, p.y());
                    }
                }
            }
        }
    }
    QRectF rect;
    // setCoords takes two corners, not a corner and a size; top is the smaller y.
    rect.setCoords(left, top, right, bottom);
    return rect;
}

void NetInterfaceBaseImpl::buildNetGrid(double width, UnitOfMeasure)
{
    // The unit argument is not used: the width is always taken in metres.
    gNetGrid.build(std::clamp(width, kMinCellWidth, kMaxCellWidth));
}

QList<ISection*> NetInterfaceBaseImpl::findSectionOn1Cell(QPointF point, UnitOfMeasure unit)
{
    // The point is scaled by the factor of its unit before the grid sees it; the 4-cell and 9-cell
    // searches do the same and differ only in the grid call.
    return gNetGrid.find1grid(point * inputFactor(unit));
}

QList<ISection*> NetInterfaceBaseImpl::findSectionOn4Cell(QPointF point, UnitOfMeasure unit)
{
    return gNetGrid.find4grid(point * inputFactor(unit));
}

QList<ISection*> NetInterfaceBaseImpl::findSectionOn9Cell(QPointF point, UnitOfMeasure unit)
{
    return gNetGrid.find9grid(point * inputFactor(unit));
}

QList<Online::Location> NetInterfaceBaseImpl::locateOnSections(QPointF point, QList<ISection*> lSection,
                                                               double referDistance, UnitOfMeasure unit)
{
    // Point and reference distance must be scaled by the same factor, or the grid would compare
    // lengths of different units. The locations come back as the grid delivers them, without
    // conversion to the caller's unit.
    const double f = inputFactor(unit);
    return gNetGrid.locationOnSections(point * f, lSection, referDistance * f);
}

QList<Online::Location> NetInterfaceBaseImpl::locateOnCrid(QPointF point, int cellCount, UnitOfMeasure unit)
{
    // The cell count is a plain number and passes unscaled.
    return gNetGrid.locateOnCrid(point * inputFactor(unit), cellCount);
}

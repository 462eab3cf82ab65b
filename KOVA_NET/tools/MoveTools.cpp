// Moving and zooming link and connector items in place (scene pixels): vertex records and
// handles, the stored 3D point sets of lanes and lane connectors, and the derived lines.
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVector3D>

#include <functional>

#include "Connector.h"
#include "CopyTools.h"
#include "DecisionPoint.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "RoutingTools.h"
#include "Vertex.h"

#include <spdlog/spdlog.h>

namespace move_tools {
using PointSets = QMap<QString, QList<QVector3D>>;
using PointMap = std::function<QVector3D(const QVector3D&)>;

// Returns a new list in the same order and of the same length; the source points are left alone,
// so a caller can collect all the mapped sets before it rebuilds anything from them.
QList<QVector3D> mapped(const QList<QVector3D>& points, const PointMap& map)
{
    QList<QVector3D> out;
    out.reserve(points.size());
    for (const QVector3D& p : points)
        out.append(map(p));
    return out;
}

// The three stored point sets of a lane or lane connector, each point mapped.
template <typename LaneObject> PointSets mappedSets(LaneObject* object, const PointMap& map)
{
    PointSets sets;
    sets.insert(QStringLiteral("center"), mapped(object->centerBreakPoint3Ds(), map));
    sets.insert(QStringLiteral("left"), mapped(object->leftBreakPoint3Ds(), map));
    sets.insert(QStringLiteral("right"), mapped(object->rightBreakPoint3Ds(), map));
    return sets;
}

// Puts a vertex handle where its record now is, without the handle re-fitting its link.
void placeQuietly(GVertex* handle, const Vertex* record)
{
    // With this flag off, Qt does not report the setPos below to the handle's itemChange. The
    // former value is put back rather than plain true, so a handle that had it off stays that way.
    const bool sends = handle->flags() & QGraphicsItem::ItemSendsGeometryChanges;
    handle->setFlag(QGraphicsItem::ItemSendsGeometryChanges, false);
    handle->setPos(record->x, record->y);
    handle->setFlag(QGraphicsItem::ItemSendsGeometryChanges, sends);
}

// Whether any lane connector of the connector keeps a stored centre line.
bool hasStoredCurves(GConnector* connector)
{
    for (GLaneConnector* lc : connector->gLaneConnectors()) {
        if (lc->laneConnectorRecord() && !lc->laneConnectorRecord()->centerLinePointsJson.isEmpty())
            return true;
    }
    return false;
}

// Lane connector curves mapped point by point and rebuilt from the maps.
void remapConnector(GConnector* connector, const PointMap& map)
{
    // Without stored curves there is nothing to map, and the connector is only fitted to its links
    // by adjust(). With them, the sets of all lane connectors are gathered first, in list order,
    // because the rebuild takes them together.
    if (hasStoredCurves(connector)) {
        QList<PointSets> sets;
        for (GLaneConnector* lc : connector->gLaneConnectors())
            sets.append(mappedSets(lc, map));
        connector->reBuildGLaneConnectors(sets);
        // The list is asked for again after the rebuild, and the JSON is built last so that it is
        // made from the mapped points.
        for (GLaneConnector* lc : connector->gLaneConnectors())
            lc->buildJsonPoints();
    }
    connector->adjust();
}

// The stored lane points of the link mapped and rebuilt from the maps.
void remapLanes(GLink* link, const PointMap& map)
{
    QList<PointSets> sets;
    for (GLane* lane : link->mlGLane)
        sets.append(mappedSets(lane, map));
    link->reBuildGLanes(sets);
    for (GLane* lane : link->mlGLane)
        lane->buildJsonPoints();
    link->buildJsonPoints();
}
} // namespace move_tools

BulkEditScope::BulkEditScope()
{
    if (gpView) {
        // The former value is remembered so that scopes can nest: an inner scope that ends inside
        // an outer one puts back true, and only the outer one ends the bulk edit.
        mbPrevious = gpView->mbBulkEdit;
        gpView->mbBulkEdit = true;
    }
}

BulkEditScope::~BulkEditScope()
{
    if (gpView)
        gpView->mbBulkEdit = mbPrevious;
}

// Shifts the vertex records first, then the handles, then the lines derived from them. An offset
// of (10, -5) takes a vertex at (100, 50) to (110, 45); heights stay as they are. With apply false
// nothing is changed.
void CopyTools::moveGLink(GLink* link, QPointF offset, bool apply)
{
    if (!apply || !link || !link->mpLink)
        return;
    const double dx = offset.x();
    const double dy = offset.y();
    QList<QVector3D> centre;
    for (GVertex* handle : link->mlGVertex) {
        Vertex* record = handle->vertex();
        if (!record)
            continue;
        record->x += dx;
        record->y += dy;
        move_tools::placeQuietly(handle, record);
        // Read after the handle has been placed, so the new centre line holds the shifted
        // positions. Handles without a record add no point.
        centre.append(handle->toVector3D());
    }
    link->mlCenterPoint3D = centre;
    // A link with no stored centre line gets its side lines calculated from the moved vertices.
    // One with stored points has them shifted instead, which keeps shapes that the vertices alone
    // could not give back.
    if (link->mpLink->centerLinePointsJson.isEmpty()) {
        link->mlCenterPoint = link->getPointList();
        link->calculateLeftBreakPoints();
        link->calculateRightBreakPoints();
    } else {
        move_tools::remapLanes(
            link, [dx, dy](const QVector3D& p) { return QVector3D(float(p.x() + dx), float(p.y() + dy), p.z()); });
    }
    // The items on the link follow it (they keep their places on its lanes) whoever moves it: the
    // view's drag, the network interface, an undo.
    const bool wasMoving = gpView && gpView->mbMoveDrag;
    // The flag is raised only around adjustForMoving() and then set back to what it was, so a call
    // made during a real drag does not end that drag's state.
    if (gpView)
        gpView->mbMoveDrag = true;
    link->adjustForMoving();
    if (gpView)
        gpView->mbMoveDrag = wasMoving;
    gRoutingTools.init();
}

void CopyTools::moveGConnector(GConnector* connector, QPointF offset, bool apply)
{
    if (!apply || !connector)
        return;
    const double dx = offset.x();
    const double dy = offset.y();
    move_tools::remapConnector(
        connector, [dx, dy](const QVector3D& p) { return QVector3D(float(p.x() + dx), float(p.y() + dy), p.z()); });
}

void CopyTools::moveCurrNet(QPointF offset, bool apply)
{
    if (!gpScene)
        return;
    {
        BulkEditScope bulk;
        // The loop runs over a copy of the list, so it stays valid even if the scene's own list
        // changes meanwhile. The bulk scope closes with this block, before the closing message is
        // shown.
        for (GLink* link : QList<GLink*>(gpScene->mlGLink))
            moveGLink(link, offset, apply);
    }
    for (GDecisionPoint* point : QList<GDecisionPoint*>(gpScene->mlGDecisionPoint)) {
        DecisionPoint* record = point ? point->mpDecisionPoint : nullptr;
        if (!record)
            continue;
        record->X += offset.x();
        record->Y += offset.y();
        if (apply)
            point->setPos(record->X, record->Y);
    }
    const QString done = QObject::tr("移动当前路网完成");
    if (gpView)
        KovaDialogService::instance()->information(gpView, QString(), done, QMessageBox::Ok);
    else
        spdlog::info("{}", done.toStdString());
}

// Divides by the ratio, so a ratio of 2 brings a vertex at 100 to 50 and a ratio of 0.5 takes it
// to 200. Height is scaled too, unlike in a move. Zero is refused because it is the divisor.
void CopyTools::zoomGLink(GLink* link, double ratio)
{
    if (!link || !link->mpLink || ratio == 0)
        return;
    link->mlCenterPoint3D.clear();
    for (GVertex* handle : link->mlGVertex) {
        Vertex* record = handle->vertex();
        if (!record)
            continue;
        record->x /= ratio;
        record->y /= ratio;
        record->z /= ratio;
        move_tools::placeQuietly(handle, record);
        link->mlCenterPoint3D.append(handle->toVector3D());
    }
    link->calculateLeftBreakPoints();
    link->calculateRightBreakPoints();
    if (!link->mpLink->centerLinePointsJson.isEmpty()) {
        move_tools::remapLanes(link, [ratio](const QVector3D& p) {
            return QVector3D(float(p.x() / ratio), float(p.y() / ratio), float(p.z() / ratio));
        });
    }
    link->adjustForMoving();
}

void CopyTools::zoomGConnector(GConnector* connector, double ratio)
{
    if (!connector || ratio == 0)
        return;
    move_tools::remapConnector(connector, [ratio](const QVector3D& p) {
        return QVector3D(float(p.x() / ratio), float(p.y() / ratio), float(p.z() / ratio));
    });
}

// A connector whose two links both moved keeps its shape and is shifted by the same offset. If
// only one end moved, a shift would tear it from the other link, so its stored curves are dropped
// and it is fitted anew.
void CopyTools::moveOrRefitConnector(GConnector* connector, const QSet<GLink*>& movedLinks, QPointF offset)
{
    if (!connector)
        return;
    if (movedLinks.contains(connector->fromGLink()) && movedLinks.contains(connector->toGLink())) {
        moveGConnector(connector, offset, true);
        return;
    }
    // Only the curves' point sets go; the lane connectors' other attributes stay.
    for (GLaneConnector* lc : connector->gLaneConnectors()) {
        if (LaneConnector* record = lc->laneConnectorRecord()) {
            // With the centre line emptied, hasStoredCurves() no longer counts this lane
            // connector, so a later move or zoom does not bring the old curve back.
            record->centerLinePointsJson = QJsonObject();
            record->leftBreakPointsJson = QJsonObject();
            record->rightBreakPointsJson = QJsonObject();
        }
    }
    connector->adjust();
}

// Lists each connector once, in the order first met. One that runs between two listed links stands
// in the lists of both, and without the set it would be shifted twice. The links must not be null.
QList<GConnector*> CopyTools::connectorsOfLinks(const QList<GLink*>& links)
{
    QList<GConnector*> connectors;
    QSet<GConnector*> seen;
    for (GLink* link : links) {
        for (const QList<GConnector*>* list : {&link->mlFromGConnector, &link->mlToGConnector}) {
            for (GConnector* connector : *list) {
                if (!seen.contains(connector)) {
                    seen.insert(connector);
                    connectors.append(connector);
                }
            }
        }
    }
    return connectors;
}

bool CopyTools::holdsAny(GConnectorArea* area, const QSet<GConnector*>& connectors)
{
    for (GConnector* member : area->gConnectors()) {
        if (connectors.contains(member))
            return true;
    }
    return false;
}

// Expects the links to have been moved already by this offset; it moves only what hangs on them.
// Connectors come first and areas after, so that an area is united from members already in their
// new places.
void CopyTools::refitConnectorsOfMovedLinks(const QList<GLink*>& movedLinks, QPointF offset)
{
    const QSet<GLink*> moved(movedLinks.begin(), movedLinks.end());
    const QList<GConnector*> connectors = connectorsOfLinks(movedLinks);
    for (GConnector* connector : connectors)
        moveOrRefitConnector(connector, moved, offset);
    if (!gpScene)
        return;
    const QSet<GConnector*> refitted(connectors.begin(), connectors.end());
    for (GConnectorArea* area : QList<GConnectorArea*>(gpScene->mlGConnectorArea)) {
        if (holdsAny(area, refitted))
            area->unitGConnectors();
    }
}

void CopyTools::handConnectorTo(GConnector* connector, GLink* from)
{
    if (!connector || !from || !from->mpLink)
        return;
    // Taking the connector out comes before adding it, so handing it to the link it already starts
    // from leaves it there once.
    if (GLink* former = connector->fromGLink())
        former->mlToGConnector.removeAll(connector);
    if (!from->mlToGConnector.contains(connector))
        from->mlToGConnector.append(connector);
    connector->setFromGLink(from);
    Connector* record = connector->connectorRecord();
    record->mpFromLink = from->mpLink;
    const QList<Lane*>& lanes = from->mpLink->mlLane;
    for (LaneConnector* lc : record->mlLaneConnector) {
        // Serial numbers count from 1 and the list from 0, so serial 2 picks lanes.at(1). A
        // missing lane gives 0, which the range check turns away.
        const int serial = lc->mpFromLane ? lc->mpFromLane->serialNumber : 0;
        if (serial >= 1 && serial <= lanes.size())
            lc->mpFromLane = lanes.at(serial - 1);
    }
    // Comes after the record has its new link and lanes, as the lane connector items are built
    // anew here and then fitted.
    connector->buildGLaneConnectors();
    connector->adjust();
}

void CopyTools::moveGLinks(const QList<GLink*>&, QPointF, bool) {}

// Creating links and connectors through the network interface. The creations that go through
// the window library's editors (the plain link, the 3D links with lane widths or lane points,
// the plain connector) have no body here; the variants here convert and check their input and
// end in those, called through the interface so that the window library's versions run.
#include "NetInterfaceBaseImpl.h"

#include <algorithm>

#include "Connector.h"
#include "CustomerNet.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "NetCallees.h"
#include "NetUnits.h"

namespace {
// Keys of the three point lists in a LanePoints map. updateLinkV3z spells out the same words, so a
// change here must be made there too.
const QString kCenter = QStringLiteral("center");
const QString kLeft = QStringLiteral("left");
const QString kRight = QStringLiteral("right");
// Lane width that the interface gives a link made from a lane count (scene pixels, unscaled).
constexpr double kDefaultLaneWidth = 3.5;
// Item type of a link, as the plug-in's minimum-distance callback is asked.
constexpr int kLinkItemType = 65538;

void scalePoints(QList<QVector3D>& points, double factor)
{
    for (QVector3D& p : points)
        p *= float(factor);
}

// Scales the lists under whatever keys a lane holds, so the edges keep their distance ratio to the
// centre.
void scaleLanePoints(QList<NetInterfaceBaseImpl::LanePoints>& lanes, double factor)
{
    for (NetInterfaceBaseImpl::LanePoints& lane : lanes) {
        for (auto it = lane.begin(); it != lane.end(); ++it)
            scalePoints(it.value(), factor);
    }
}

// Measures in the plane and ignores height: (0, 0, 0) and (0, 0, 9) are 0 apart and count as too
// close.
double planeDistance(const QVector3D& a, const QVector3D& b)
{
    return gGeometryTools.distanceTwoPoint(a.toPointF(), b.toPointF());
}

// Walks a copy of the list from its end, dropping the earlier point of every pair closer than
// minDist, for the later index k down to lowestK; appends each dropped index to `dropped`.
void thinFromEnd(QList<QVector3D> points, int lowestK, double minDist, QList<int>& dropped)
{
    // Thins a copy, so the caller's list stays whole and just the indexes are reported. Points
    // before k have not shifted yet, so for k of 2 or more a dropped index also fits the full
    // list. With x at 0, 5, 5.4 and 10 and minDist 1, the pair (2, 1) is 0.4 apart and index 1 is
    // dropped; 5.4 is then compared with 0 and stays.
    for (int k = points.size() - 1; k >= lowestK && k >= 1; --k) {
        if (k >= points.size())
            continue;
        if (planeDistance(points.at(k), points.at(k - 1)) < minDist) {
            // The pair (1, 0) keeps the first point: point 1 goes.
            const int removed = k >= 2 ? k - 1 : 1;
            points.removeAt(removed);
            if (!dropped.contains(removed))
                dropped.append(removed);
            if (removed == k) // nothing before to compare with any more
                break;
        }
    }
}
} // namespace

// Smallest allowed distance between neighbouring break points, in scene pixels. It is 1.0 unless
// the plug-in's callback returns true with a value of its own, and is then divided by the scale:
// at a scale of 0.5 it becomes 2 pixels.
double NetInterfaceBaseImpl::minBreakPointDistance()
{
    double minDist = 1.0;
    if (CustomerNet* net = NetCallees::pluginNet()) {
        double answered = 1.0;
        if (net->curvatureMinDist(kLinkItemType, 0, answered))
            minDist = answered;
    }
    return minDist / NetUnits::scale();
}

void NetInterfaceBaseImpl::checkBreakPointsForCreateGLink(QList<QVector3D>& centerLine,
                                                          QList<LanePoints>& lanesWithPoints)
{
    // Also protects first() and last() below, which need at least one lane. The centre line is
    // then left unthinned as well.
    if (lanesWithPoints.isEmpty())
        return;
    const double minDist = minBreakPointDistance();
    // Collects the indexes from the centre line, the first lane's right edge and the last lane's
    // left edge in one list. Points with the same index belong to one cross-section, so an index
    // that is too close in one of them is dropped from the centre line and from the lanes.
    QList<int> dropped;
    thinFromEnd(centerLine, 1, minDist, dropped);
    thinFromEnd(lanesWithPoints.first().value(kRight), 2, minDist, dropped);
    thinFromEnd(lanesWithPoints.last().value(kLeft), 2, minDist, dropped);
    // From high to low, so that a removal does not shift the indexes still to come: for 1 and 3,
    // point 3 goes first and 1 still means the same point.
    std::sort(dropped.begin(), dropped.end(), std::greater<int>());

    for (int i : qAsConst(dropped)) {
        // The bound spares the last point, so the link keeps its end.
        if (i >= 0 && i < centerLine.size() - 1)
            centerLine.removeAt(i);
    }
    for (LanePoints& lane : lanesWithPoints) {
        QList<QVector3D>& c = lane[kCenter];
        QList<QVector3D>& l = lane[kLeft];
        QList<QVector3D>& r = lane[kRight];
        for (int i : qAsConst(dropped)) {
            // The index must lie before the last point in all three lists, otherwise none of them
            // is touched; this keeps centre, left and right matched point by point.
            if (i >= 0 && i < c.size() - 1 && i < l.size() - 1 && i < r.size() - 1) {
                c.removeAt(i);
                l.removeAt(i);
                r.removeAt(i);
            }
        }
    }
}

// Thins each lane connector by its own centre line, in place, unlike the link check, which shares
// its indexes among lanes.
void NetInterfaceBaseImpl::checkBreakPointsForCreateGConnector(QList<LanePoints>& laneConnectorsWithPoints)
{
    const double minDist = minBreakPointDistance();
    for (LanePoints& geometry : laneConnectorsWithPoints) {
        QList<QVector3D>& c = geometry[kCenter];
        QList<QVector3D>& l = geometry[kLeft];
        QList<QVector3D>& r = geometry[kRight];
        // The first and the last point stay; the pair (1, 0) is not checked.
        for (int k = c.size() - 1; k >= 2; --k) {
            if (k >= c.size() || planeDistance(c.at(k), c.at(k - 1)) >= minDist)
                continue;
            // The point goes from the centre and from the edges that reach it, or from the centre
            // alone when there are no edges. With one edge missing, or a left edge too short, the
            // pair is left as it is.
            if (l.size() > k && !r.isEmpty()) {
                c.removeAt(k - 1);
                if (l.size() > k - 1)
                    l.removeAt(k - 1);
                if (r.size() > k - 1)
                    r.removeAt(k - 1);
            } else if (l.isEmpty() && r.isEmpty()) {
                c.removeAt(k - 1);
            }
        }
    }
}

// Makes a link of laneCount equally wide lanes. It returns null for fewer than two points or less
// than one lane.
ILink* NetInterfaceBaseImpl::createLink3D(QList<QVector3D> lCenterV3, int laneCount, QString linkName, bool bAddToScene,
                                          UnitOfMeasure unit)
{
    scalePoints(lCenterV3, inputFactor(unit));
    if (lCenterV3.size() < 2 || laneCount < 1)
        return nullptr;
    // The width is already in scene pixels and so is not multiplied by the unit factor, unlike the
    // points.
    const QList<double> widths = QVector<double>(laneCount, kDefaultLaneWidth).toList();
    return createLink3DWithLaneWidth(lCenterV3, widths, linkName, bAddToScene, Default);
}

namespace {
// Turns plane points into scaled points at height 0. The product is formed in double and narrowed
// to float afterwards.
QList<QVector3D> lifted(const QList<QPointF>& points, double factor)
{
    QList<QVector3D> result;
    for (const QPointF& p : points)
        result.append(QVector3D(float(p.x() * factor), float(p.y() * factor), 0));
    return result;
}

QList<double> scaled(QList<double> values, double factor)
{
    for (double& v : values)
        v *= factor;
    return values;
}
} // namespace

// Points and widths get the same factor and go on as Default, so they are not scaled again: with a
// factor of 2, the point (10, 5) becomes (20, 10, 0) and a width of 3 becomes 6.
ILink* NetInterfaceBaseImpl::createLinkWithLaneWidth(QList<QPointF> lCenterPoint, QList<double> lLaneWidth,
                                                     QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    const double f = inputFactor(unit);
    return createLink3DWithLaneWidth(lifted(lCenterPoint, f), scaled(lLaneWidth, f), linkName, bAddToScene, Default);
}

ILink* NetInterfaceBaseImpl::createLinkWithLanesWidth(QList<QPointF> lCenterPoint, QList<double> lLaneWidth,
                                                      QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    const double f = inputFactor(unit);
    return createLink3DWithLanesWidth(lifted(lCenterPoint, f), scaled(lLaneWidth, f), linkName, bAddToScene, Default);
}

ILink* NetInterfaceBaseImpl::createLink3DWithLanesWidth(QList<QVector3D>, QList<double>, QString, bool, UnitOfMeasure)
{
    return nullptr; // built by the window library's link editor
}

ILink* NetInterfaceBaseImpl::createLink3DWithLaneWidth(QList<QVector3D>, QList<double>, QString, bool, UnitOfMeasure)
{
    return nullptr; // built by the window library's link editor
}

ILink* NetInterfaceBaseImpl::createLink3DWithLanePoints(QList<QVector3D>, QList<LanePoints>, QString, bool,
                                                        UnitOfMeasure)
{
    return nullptr; // built by the window library's link editor
}

// Types and attributes are set after the link exists, and are passed on without comparing their
// number with the number of lanes.
ILink* NetInterfaceBaseImpl::createLink3DWithLanePointsAndAttrs(QList<QVector3D> lCenterLineV3,
                                                                QList<LanePoints> lanesWithPoints,
                                                                QList<QString> lLaneType, QList<QJsonObject> lAttr,
                                                                QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    const double f = inputFactor(unit);
    scalePoints(lCenterLineV3, f);
    scaleLanePoints(lanesWithPoints, f);
    ILink* link = createLink3DWithLanePoints(lCenterLineV3, lanesWithPoints, linkName, bAddToScene, Default);
    if (!link)
        return nullptr;
    link->setLaneTypes(lLaneType);
    link->setLaneOtherAtrrs(lAttr);
    return link;
}

IConnector* NetInterfaceBaseImpl::createConnector(long, long, QList<int>, QList<int>, QString, bool)
{
    return nullptr; // built by the window library's connector editor
}

IConnector* NetInterfaceBaseImpl::createConnector3DWithPoints(long fromLinkId, long toLinkId,
                                                              QList<int> lFromLaneNumber, QList<int> lToLaneNumber,
                                                              QList<LanePoints> laneConnectorWithPoints,
                                                              QString connName, bool bAddToScene, UnitOfMeasure unit)
{
    // Scaled before the distance check further down, which compares with a minimum in scene
    // pixels.
    scaleLanePoints(laneConnectorWithPoints, inputFactor(unit));
    IConnector* created = createConnector(fromLinkId, toLinkId, lFromLaneNumber, lToLaneNumber, connName, bAddToScene);
    // The connector has been made by now, so lists of unequal length do not make the call fail:
    // with two lane pairs and three geometries the caller gets the connector with the shape
    // createConnector gave it, and the points are ignored.
    if (lFromLaneNumber.size() != lToLaneNumber.size() || lFromLaneNumber.size() != laneConnectorWithPoints.size())
        return created;
    GConnector* connector = GConnector::iToGConnector(created);
    if (!connector)
        return nullptr;
    checkBreakPointsForCreateGConnector(laneConnectorWithPoints);
    const QList<GLaneConnector*> lcs = connector->gLaneConnectors();
    // Geometries are matched to lane connectors by position, so they must come in the order in
    // which the connector lists them. The loop ends with the shorter of the two lists.
    for (int i = 0; i < laneConnectorWithPoints.size() && i < lcs.size(); ++i) {
        lcs.at(i)->reBuildPoints(laneConnectorWithPoints.at(i));
        lcs.at(i)->buildJsonPoints();
    }
    // Needed after the points were replaced, so that the connector as a whole follows its rebuilt
    // lane connectors.
    connector->adjust();
    return connector;
}

// Adds one lane pair to an existing connector. It returns null, before anything is created, when
// the pair is already there, a lane is unknown, or a lane does not lie on the connector's own from
// or to link.
ILaneConnector* NetInterfaceBaseImpl::createLaneConnector(IConnector* pIConnector, long fromLaneId, long toLaneId)
{
    GConnector* connector = GConnector::iToGConnector(pIConnector);
    if (!connector || !gpScene)
        return nullptr;
    for (GLaneConnector* lc : connector->gLaneConnectors()) {
        if (lc->fromGLane() && lc->toGLane() && lc->fromGLane()->id() == fromLaneId && lc->toGLane()->id() == toLaneId)
            return nullptr;
    }
    GLane* fromLane = gpScene->findGLaneByLaneID(fromLaneId);
    GLane* toLane = gpScene->findGLaneByLaneID(toLaneId);
    if (!fromLane || !toLane || fromLane->gLink() != connector->fromGLink() || toLane->gLink() != connector->toGLink())
        return nullptr;
    // The record is made and listed first, because the graphics item is built on it. The item must
    // then be entered with both the connector and the scene: removeLaneConnector looks it up in
    // the scene's list and counts the connector's.
    auto* record = new LaneConnector(connector->connectorRecord(), fromLane->laneRecord(), toLane->laneRecord());
    connector->connectorRecord()->mlLaneConnector.append(record);
    auto* item = new GLaneConnector(connector, record);
    connector->appendGLaneConnector(item);
    gpScene->mlGLaneConnector.append(item);
    connector->adjust();
    // Places the item under the first area that holds its connector; if no area does, no parent is
    // set here.
    for (GConnectorArea* area : qAsConst(gpScene->mlGConnectorArea)) {
        if (area->gConnectors().contains(connector)) {
            item->setParentItem(area);
            break;
        }
    }
    return item;
}

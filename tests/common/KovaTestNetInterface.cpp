/*
 * Creates links and connectors for tests through gNetBuilder, with ids from the current
 * IdAllocator. The link variants bring points to scene pixels and widths to metres and end in
 * buildLink, which makes the record, enters it in gNet and returns it wrapped. createConnector
 * takes the same three steps itself. Input that cannot be built gives null, and the builder's
 * error text goes no further.
 */
#include "KovaTestNetInterface.h"

#include <QLineF>

#include "Connector.h"
#include "DBTools.h"
#include "GConnector.h"
#include "GLink.h"
#include "IdAllocator.h"
#include "Link.h"
#include "Net.h"
#include "NetBuilder.h"
#include "NetUnits.h"

namespace kovatest {

namespace {
// The record is in gNet.mhLink before wrapLink runs; a failed creation enters nothing.
ILink* buildLink(const QList<QVector3D>& points, const QList<double>& widths, const QString& name, bool addToScene)
{
    if (points.size() < 2 || widths.isEmpty())
        return nullptr;
    QString error;
    Link* record = gNetBuilder.createLink(IdAllocator::current(), name, points, widths, error);
    if (!record)
        return nullptr;
    gNet.mhLink.insert(record->linkID, record);
    return gNetBuilder.wrapLink(record, addToScene);
}

// Works on its own copy, so the caller's points keep their unit. With a factor of 2, (10, 4, 0)
// becomes (5, 2, 0).
QList<QVector3D> toPixels(QList<QVector3D> points, UnitOfMeasure unit)
{
    for (QVector3D& p : points)
        p /= float(NetUnits::factor(unit));
    return points;
}
} // namespace

ILink* BuilderNetInterface::createLink(QList<QPointF> lCenterPoint, int laneCount, QString linkName, bool bAddToScene,
                                       UnitOfMeasure unit)
{
    QList<QVector3D> points;
    for (const QPointF& p : lCenterPoint)
        points.append(QVector3D(float(p.x()), float(p.y()), 0));
    // The points are pixels by now, so Default goes along instead of unit, whose factor would
    // otherwise be applied to them twice. A negative laneCount becomes an empty width list, for
    // which buildLink returns null.
    return createLink3DWithLaneWidth(toPixels(points, unit), QVector<double>(qMax(laneCount, 0), 3.5).toList(),
                                     linkName, bAddToScene, Default);
}

ILink* BuilderNetInterface::createLink3DWithLanesWidth(QList<QVector3D> lCenterV3, QList<double> lLaneWidth,
                                                       QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    return createLink3DWithLaneWidth(lCenterV3, lLaneWidth, linkName, bAddToScene, unit);
}

ILink* BuilderNetInterface::createLink3DWithLaneWidth(QList<QVector3D> lCenterV3, QList<double> lLaneWidth,
                                                      QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    // Widths arrive in the unit (scene pixels unless Metric); lane records hold metres.
    for (double& w : lLaneWidth)
        w = NetUnits::pixelsToMetres(w / NetUnits::factor(unit));
    return buildLink(toPixels(lCenterV3, unit), lLaneWidth, linkName, bAddToScene);
}

ILink* BuilderNetInterface::createLink3DWithLanePoints(QList<QVector3D> lCenterLineV3,
                                                       QList<LanePoints> lanesWithPoints, QString linkName,
                                                       bool bAddToScene, UnitOfMeasure unit)
{
    lCenterLineV3 = toPixels(lCenterLineV3, unit);
    for (LanePoints& lane : lanesWithPoints) {
        for (auto it = lane.begin(); it != lane.end(); ++it)
            it.value() = toPixels(it.value(), unit);
    }
    if (lCenterLineV3.size() < 2 || lanesWithPoints.isEmpty())
        return nullptr;
    // The size test is repeated and count is taken after this call, so both go by the centre line
    // as the call leaves it.
    checkBreakPointsForCreateGLink(lCenterLineV3, lanesWithPoints);
    if (lCenterLineV3.size() < 2)
        return nullptr;
    QList<double> widths;
    const int count = lCenterLineV3.size();
    for (const LanePoints& lane : qAsConst(lanesWithPoints)) {
        // A missing key reads as an empty list and is refused like a wrong length, so first()
        // below has a point to return.
        for (const QString& key : {QStringLiteral("center"), QStringLiteral("left"), QStringLiteral("right")}) {
            if (lane.value(key).size() != count)
                return nullptr;
        }
        const QVector3D l = lane.value(QStringLiteral("left")).first();
        const QVector3D r = lane.value(QStringLiteral("right")).first();
        // Measured at the lane's first points and in plan, since toPointF drops the height: left
        // (0, 0, 2) and right (3, 4, 9) are 5 pixels apart.
        widths.append(NetUnits::pixelsToMetres(QLineF(l.toPointF(), r.toPointF()).length()));
    }
    ILink* link = buildLink(lCenterLineV3, widths, linkName, bAddToScene);
    // The widths describe just the start of each lane, so the full lane points are handed over
    // once the link exists.
    if (GLink* item = GLink::iToGLink(link))
        item->reBuildGLanes(lanesWithPoints);
    return link;
}

IConnector* BuilderNetInterface::createConnector(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber,
                                                 QList<int> lToLaneNumber, QString connName, bool bAddToScene)
{
    QString error;
    Connector* record = gNetBuilder.createConnector(IdAllocator::current(), connName, fromLinkId, toLinkId,
                                                    lFromLaneNumber, lToLaneNumber, error);
    if (!record)
        return nullptr;
    gNet.mhConnector.insert(record->connID, record);
    return gNetBuilder.wrapConnector(record, bAddToScene);
}

} // namespace kovatest

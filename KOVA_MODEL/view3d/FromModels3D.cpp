/*
 * Turns one model row into the places where its models stand, and each place into a world matrix.
 * The row's key is parsed first and picks a lane, a connector or a pedestrian area; for each
 * number in the row's side list a helper then builds the matching line or grid and spaces models
 * over it. Placements are in scene pixels with the height in z, while areas arrive in world units
 * with the height in y, so the area helper converts on the way in and the matrix converts back on
 * the way out. Nothing is kept between calls.
 */
#include "FromModels3D.h"

#include <algorithm>

#include <QQuaternion>
#include <QtMath>

#include "GBaseSurface.h"
#include "GConnector.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILink.h"
#include "NetInterface.h"

namespace FromModels3D {

RowKey parseKey(const QString& key)
{
    RowKey parsed;
    const QStringList parts = key.split(QLatin1Char('_'));
    const bool area = parts.value(0) == QLatin1String("PedAresID");
    // The part count depends on the kind: "PedAresID_12_1_0" gives id 12, flag 1 and side 0, while
    // "PedAresID_12_0" is refused because its flag or part is absent.
    if (parts.size() != (area ? 4 : 3))
        return parsed;
    bool ok = false, sideOk = false, flagOk = true;
    const long id = parts.at(1).toLong(&ok);
    const int side = parts.last().toInt(&sideOk);
    const int flag = area ? parts.at(2).toInt(&flagOk) : 0;
    if (!ok || !sideOk || !flagOk)
        return parsed;
    if (!area && parts.at(0) != QLatin1String("LaneID") && parts.at(0) != QLatin1String("Connector"))
        return parsed;
    // Fields are filled only after every check has passed, so a refused key comes back with the
    // defaults and callers need to test only for an empty kind.
    parsed.kind = parts.at(0);
    parsed.id = id;
    parsed.obstacleFlag = flag;
    parsed.side = side;
    return parsed;
}

namespace {

QList<ModelPlacement> alongLane(const FromModelRow& row, ILane* lane, int side,
                                const QHash<long, QList<QPointF>>& gaps)
{
    QList<QVector3D> line;
    if (side == 0)
        line = lane->leftBreakPoint3Ds();
    else if (side == 1)
        line = lane->centerBreakPoint3Ds();
    else if (side == 2)
        line = lane->rightBreakPoint3Ds();
    else
        return {};
    QList<ModelPlacement> placed =
        ModelRowPlacement::placeAlongPolyline(line, row.startDistance, row.endDistance, row.modelDistance);
    // Only a row along the left line leaves the stretch a reconstruction opens.
    const QList<QPointF> gap = side == 0 && lane->link() ? gaps.value(lane->link()->id()) : QList<QPointF>();
    if (gap.size() >= 2)
        placed = ModelRowPlacement::withoutGap(placed, gap.at(0), gap.at(1));
    return placed;
}

// A connector has no centre line here, so side 1 yields nothing. The heights come from the links
// at its two ends.
QList<ModelPlacement> alongConnector(const FromModelRow& row, IConnector* connector, int side)
{
    GConnector* item = GConnector::iToGConnector(connector);
    if (!item || (side != 0 && side != 2))
        return {};
    const QList<QVector3D> from =
        connector->fromLink() ? connector->fromLink()->centerBreakPoint3Ds() : QList<QVector3D>();
    const QList<QVector3D> to = connector->toLink() ? connector->toLink()->centerBreakPoint3Ds() : QList<QVector3D>();
    // The border starts at the height where the incoming link ends and finishes where the outgoing
    // link begins. Without an outgoing height it stays level at zFrom; without an incoming one it
    // starts at 0.
    const float zFrom = from.isEmpty() ? 0 : from.last().z();
    const float zTo = to.isEmpty() ? zFrom : to.first().z();
    const auto sides = ModelRowPlacement::connectorSides(item->leftPoints(), item->rightPoints(), zFrom, zTo);
    return ModelRowPlacement::placeAlongPolyline(side == 0 ? sides.first : sides.second, row.startDistance,
                                                 row.endDistance, row.modelDistance);
}

QList<ModelPlacement> onArea(const FromModelRow& row, const PedestrianSurface3D& area, int part, float f)
{
    QList<ModelPlacement> placed;
    if (part == 0) {
        // Along the closed outline, the spacing left free at both ends of the ring.
        QList<QVector3D> ring;
        // World units to scene pixels, with y and z exchanged: at f = 10 the world point (10, 2,
        // 5) becomes (100, 50, 20).
        for (const QVector3D& p : area.outline)
            ring << QVector3D(p.x() * f, p.z() * f, p.y() * f);
        if (ring.size() < 2)
            return placed;
        // The first point is repeated so that the edge from the last corner back to the first gets
        // models too.
        ring << ring.first();
        return ModelRowPlacement::placeAlongPolyline(ring, row.modelDistance, row.modelDistance, row.modelDistance);
    }
    if (part == 1) {
        // A grid over the inside, x every spacing and z every end distance (world units on the
        // ground), turned nowhere.
        for (const QVector3D& p :
             GBaseSurface::gridPointsInPolygon(area.outline, row.scaleX, row.scaleZ, f, row.modelDistance,
                                               row.endDistance)) {
            ModelPlacement at;
            at.position = QVector3D(p.x() * f, p.z() * f, p.y() * f);
            placed << at;
        }
    }
    return placed;
}

} // namespace

QList<ModelPlacement> placements(const FromModelRow& row, NetInterface* net, const QHash<long, QList<QPointF>>& gaps,
                                 const QList<PedestrianSurface3D>& areas, float f)
{
    QList<ModelPlacement> placed;
    const RowKey key = parseKey(row.objectKey);
    if (key.kind.isEmpty() || !net)
        return placed;
    // The sides come from the row's list; the side parsed from the key is not used here.
    for (int side : row.kinds) {
        if (key.kind == QLatin1String("LaneID")) {
            if (ILane* lane = net->findLane(key.id))
                placed << alongLane(row, lane, side, gaps);
        } else if (key.kind == QLatin1String("Connector")) {
            if (IConnector* connector = net->findConnector(key.id))
                placed << alongConnector(row, connector, side);
        } else {
            for (const PedestrianSurface3D& area : areas)
                if (area.regionId == key.id && int(area.obstacle) == key.obstacleFlag) {
                    placed << onArea(row, area, side, f);
                    // One area per side is enough: going on would stack a second set of models if
                    // another entry had the same id and flag.
                    break;
                }
        }
    }
    return placed;
}

bool objectExists(const FromModelRow& row, NetInterface* net, const QList<PedestrianSurface3D>& areas)
{
    const RowKey key = parseKey(row.objectKey);
    if (key.kind.isEmpty() || !net)
        return false;
    if (key.kind == QLatin1String("LaneID"))
        return net->findLane(key.id) != nullptr;
    if (key.kind == QLatin1String("PedAresID"))
        return std::any_of(areas.cbegin(), areas.cend(),
                           [&](const PedestrianSurface3D& area) { return area.regionId == key.id; });
    // parseKey lets only three kinds through, so what remains here is a connector.
    return net->findConnector(key.id) != nullptr;
}

QMatrix4x4 instanceMatrix(const FromModelRow& row, const ModelPlacement& placement, float f, float factor)
{
    const QVector3D& p = placement.position;
    QMatrix4x4 matrix;
    // Undoes the pixel scale and the axis order: at f = 10 the placement (100, 50, 20) stands at
    // (10, 2, 5). Each later call multiplies on the right, so a vertex meets the steps from the
    // bottom up: Euler angles, heading, pitch, scales, then this shift.
    matrix.translate(p.x() / f, p.z() / f, p.y() / f);
    matrix.scale(row.scale > 0 ? row.scale : factor);
    matrix.scale(row.scaleX, row.scaleY, row.scaleZ);
    // The pitch about the horizontal side axis, after the heading has turned the model along its
    // segment: on a slope the model leans with the road instead of standing plumb.
    if (!placement.sideAxis.isNull())
        matrix.rotate(QQuaternion::fromAxisAndAngle(placement.sideAxis.normalized(),
                                                    float(qRadiansToDegrees(double(placement.rotation.y())))));
    // Negative because plan y becomes world z: a turn from plan x towards plan y runs from world x
    // towards world z, which is a negative angle about the upward y axis.
    matrix.rotate(float(-qRadiansToDegrees(double(placement.rotation.z()))), 0, 1, 0);
    matrix.rotate(QQuaternion::fromEulerAngles(row.euler));
    return matrix;
}

} // namespace FromModels3D

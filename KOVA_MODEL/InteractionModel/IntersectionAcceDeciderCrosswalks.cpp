// The interaction model's crosswalk side: where lane connectors cross pedestrian crosswalks
// (found at run start, GUI thread) and the rule that stops a vehicle short of a crosswalk while a
// pedestrian on it walks into its way (simulation manager thread, inside the decider's step).
// Scene units unless said otherwise.
#include <QLineF>
#include <QVector2D>
#include <algorithm>
#include <cmath>
#include <limits>

#include "GLaneConnector.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "ILaneConnector.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "IntersectionAcceDecider.h"
#include "KovaGlobals.h"
#include "NetUnits.h"
#include "Pedestrian.h"
#include "PedestrianModel.h"
#include "PedestriansManager.h"
#include "TGraphicsCrossWalkItem.h"
#include "VehicleDriving.h"

namespace {
double toScene(double metres)
{
    return NetUnits::metresToPixels(metres);
}

// Distance in which the vehicle stops from speed at its comfortable (desired) deceleration, or
// at its hardest when it has none (scene units).
double stoppingDistance(IVehicle* vehicle, double speed)
{
    double decel = std::abs(vehicle->desireDece());
    if (!(decel > 0))
        decel = std::abs(vehicle->maxDece());
    return decel > 0 ? speed * speed / (2 * decel) : 0;
}
} // namespace

void IntersectionAcceDecider::buildCrosswalkCrossings()
{
    mhLcCrosswalkCrossings.clear();
    mhCrosswalkVehis.clear();
    mpPedestriansManager = PedestrianModel::activeManager();
    if (!gpScene)
        return;
    GeometryTools tools;
    for (TGraphicsCrossWalkItem* crosswalk : qAsConst(gpScene->mlCrossWalkRegion)) {
        if (!crosswalk)
            continue;
        const QList<QPointF> centre = crosswalk->getCenterPoints();
        for (GLaneConnector* item : qAsConst(gpScene->mlGLaneConnector)) {
            auto* laneConnector = dynamic_cast<ILaneConnector*>(item);
            if (!laneConnector || !item->collidesWithItem(crosswalk, Qt::IntersectsItemShape))
                continue;
            // Bridges and tunnels pass over or under the crosswalk.
            const QList<QVector3D> points3d = laneConnector->centerBreakPoint3Ds(Default);
            if (points3d.isEmpty() || points3d.first().z() >= toScene(1) || points3d.last().z() >= toScene(1))
                continue;
            const QList<QPointF> line = laneConnector->centerBreakPoints(Default);
            const QList<QPointF> crossings = tools.lPointTwoLine(line, centre);
            if (crossings.size() != 1)
                continue;
            CrosswalkCrossing crossing;
            crossing.point = crossings.first();
            crossing.laneConnector = laneConnector;
            crossing.crosswalk = crosswalk;
            crossing.crosswalkId = crosswalk->IGraphicsRegionItem::getId();
            crossing.crosswalkWidth = crosswalk->getWidth();
            crossing.distOnLaneConnector = tools.distToFirstPoint(crossing.point, line);
            crossing.distOnCrosswalk = tools.distToFirstPoint(crossing.point, centre);
            mhLcCrosswalkCrossings[laneConnector].append(crossing);
        }
    }
    for (QList<CrosswalkCrossing>& list : mhLcCrosswalkCrossings)
        std::stable_sort(list.begin(), list.end(), [](const CrosswalkCrossing& a, const CrosswalkCrossing& b) {
            return a.distOnLaneConnector < b.distOnLaneConnector;
        });
}

void IntersectionAcceDecider::yieldAtCrosswalks(IVehicle* vehicle, ILaneConnector* laneConnector,
                                                const QString& areaKey)
{
    const auto found = mhLcCrosswalkCrossings.constFind(laneConnector);
    if (!vehicle || found == mhLcCrosswalkCrossings.constEnd() || !mpPedestriansManager)
        return;
    const double x = vehiPosInLaneObj(vehicle);
    const double length = vehicle->length(Default);
    const double front = x + length / 2;
    const double rear = x - length / 2;
    const double speed = vehicle->currSpeed(Default);
    // A moving vehicle looks ahead farther by the distance it needs to stop in comfort, so that it
    // brakes in time for a pedestrian it could not stop for at the last moment.
    const double stopping = stoppingDistance(vehicle, speed);
    const double lookAhead = toScene(5) + stopping;
    const double pedestrianReach = toScene(8) + stopping;
    const QList<CrosswalkCrossing>& crossings = found.value();
    for (int i = 0; i < crossings.size(); ++i) {
        const CrosswalkCrossing& crossing = crossings.at(i);
        const double d = crossing.distOnLaneConnector;
        const double h = toScene(crossing.crosswalkWidth) / 2;
        if (front > d - h && rear < d + h)
            mhCrosswalkVehis[crossing.crosswalkId].append(vehicle);
        if (i == crossings.size() - 1 && d - front - h > lookAhead)
            return;
        if (front > d + toScene(crossing.crosswalkWidth / 2 - 2))
            continue;
        if (front > d && speed > toScene(3))
            continue;
        if (isLeaderOnSameApproach(vehicle) && front + gapToLeader(vehicle) < d - h)
            continue;
        const QList<Pedestrian*> pedestrians = mpPedestriansManager->getPedestriansOnCrossWalk(crossing.crosswalkId);
        if (pedestrians.isEmpty())
            continue;
        const QList<QPointF> centre = crossing.crosswalk->getCenterPoints();
        if (centre.size() != 2)
            continue;
        // The vehicle's axis, from its rear point to its front point.
        const QPointF middle = vehicle->pos(Default);
        QLineF ahead(middle, middle + QPointF(1, 0));
        ahead.setAngle(90 - vehicle->angle());
        ahead.setLength(length / 2);
        const QPointF frontPoint = ahead.p2();
        const QPointF rearPoint = middle - (frontPoint - middle);
        bool conflict = false;
        for (Pedestrian* pedestrian : pedestrians) {
            const QPointF p = pedestrian->getPos() / NetUnits::scale();
            const QPointF foot = GeometryTools::getProofByThreePoint(p, rearPoint, frontPoint);
            const double distance = QLineF(p, foot).length();
            const QVector2D walking = pedestrian->getSpeed().normalized();
            if (QVector2D::dotProduct(walking, QVector2D(foot - p)) > 0) {
                const double fromFront = QLineF(frontPoint, foot).length();
                if (fromFront + length / 3 > QLineF(rearPoint, foot).length() || fromFront > pedestrianReach)
                    continue;
                conflict = distance <= toScene(5);
            } else {
                conflict = distance <= vehicle->width();
            }
            if (conflict)
                break;
        }
        if (!conflict)
            continue;
        // One step of travel short of the near edge: a step in which the vehicle is not decided
        // for (the one in which it passes onto the lane connector) must not carry it onto the
        // crosswalk.
        const double dd = d - front - h - speed * mrStepSeconds;
        const double decel = dd <= 0 ? -20.0 : -speed * speed / (2 * dd);
        recordOf(areaKey, vehicle).yieldTargets.append({-1, decel});
        return;
    }
}

void IntersectionAcceDecider::yieldAtCrosswalksFromAfar(LaneConnectorEntry& entry, const QString& areaKey)
{
    if (!entry.fromLane || !entry.laneConnector)
        return;
    // The first vehicle of the from-lane, wherever it is: the rule itself ends for it while the
    // crosswalk lies beyond its look-ahead.
    IVehicle* first = nullptr;
    double firstToEnd = std::numeric_limits<double>::infinity();
    for (IVehicle* vehicle : vehiclesOnLane(entry)) {
        IVehicleDriving* driving = vehicle->vehicleDriving();
        if (!driving)
            continue;
        const double toEnd = entry.fromLaneLength - driving->currDistanceInRoad(Default);
        if (toEnd < firstToEnd) {
            firstToEnd = toEnd;
            first = vehicle;
        }
    }
    if (!first || first->vehicleDriving()->tracingType() != 0 || !headedFor(entry, first))
        return;
    // Within the candidate list's reach the area walk decides for it.
    if (candidatesOf(entry).approaching.contains(first))
        return;
    yieldAtCrosswalks(first, entry.laneConnector, areaKey);
}

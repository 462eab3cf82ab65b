// The rules of ObstaclesAhead: the lamp to stop at and the distance to it, the decision point of
// the link, the reduced-speed area around the vehicle and the next slower one ahead, from the
// lamps, points and areas the run's image holds on the vehicle's lane object.
#include "ObstaclesAhead.h"

#include <QLineF>
#include <QVarLengthArray>
#include <QVector>

#include "DrivingShorthands.h"
#include "GDecisionPoint.h"
#include "GLaneConnector.h"
#include "GReduceSpeedArea.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GeometryTools.h"
#include "ILaneObject.h"
#include "ISection.h"
#include "MotionState.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "SignalLamp.h"
#include "SpeedRules.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VirtualLane.h"

namespace {
// The interval's speed for the type into speed (true), or speed unchanged without a row for it.
bool intervalSpeed(const ObstaclesAhead::AreaInput& in, const ReduceSpeedInterval* interval, double& speed)
{
    for (ReduceSpeedVehiType* entry : interval->vehiTypes)
        if (entry && entry->vehicleTypeCode == in.typeCode) {
            speed = ObstaclesAhead::entrySpeed(entry->avgSpeed, entry->speedSD, in.randomNumber, in.metresPerPixel);
            return true;
        }
    return false;
}

// Half the vehicle's length (px; 0 without a record).
double halfLengthOf(const VehicleDriving& vehicle)
{
    const Vehicle* record = vehicle.vehicleRecord();
    return record ? record->mLength / 2 : 0;
}

bool inForce(const ObstaclesAhead::AreaInput& in, const ReduceSpeedInterval* interval)
{
    return interval && interval->startTime <= in.simuSeconds && in.simuSeconds <= interval->endTime;
}

// The areas of the run's image on the lane object; the scene is asked for one the image does not
// hold (into asked).
const QVector<GReduceSpeedArea*>& areasOn(ILaneObject* object, QVector<GReduceSpeedArea*>& asked)
{
    return object ? runimage::reduceSpeedAreasOn(object, asked) : asked;
}
} // namespace

double ObstaclesAhead::entrySpeed(double averageKmh, double deviationKmh, long randomNumber, double metresPerPixel)
{
    return SpeedRules::reduceAreaEntrySpeed(randomNumber, averageKmh, deviationKmh, metresPerPixel);
}

bool ObstaclesAhead::takeAreaAround(const AreaInput& in)
{
    QVector<GReduceSpeedArea*> asked;
    for (GReduceSpeedArea* area : areasOn(in.laneObject, asked)) {
        ReduceSpeedArea* record = area ? area->record() : nullptr;
        if (!record ||
            !(record->location < in.distanceInRoad && in.distanceInRoad < record->location + record->areaLength))
            continue;
        for (ReduceSpeedInterval* interval : record->intervals) {
            if (!inForce(in, interval))
                continue;
            setReduceArea(area);
            double speed = in.laneMaxSpeed;
            intervalSpeed(in, interval, speed);
            setReduceAreaSpeed(speed);
            return true;
        }
        break;
    }
    return false;
}

void ObstaclesAhead::takeSlowerAreaAhead(const AreaInput& in)
{
    QVector<GReduceSpeedArea*> asked;
    for (GReduceSpeedArea* area : areasOn(in.laneObject, asked)) {
        ReduceSpeedArea* record = area ? area->record() : nullptr;
        if (!record || record->location <= in.distanceInRoad)
            continue;
        for (ReduceSpeedInterval* interval : record->intervals) {
            if (!inForce(in, interval))
                continue;
            double speed = reduceAreaSpeed();
            intervalSpeed(in, interval, speed);
            setReduceAreaSpeed(speed);
            if (in.speed > reduceAreaSpeed()) {
                setReduceAreaDistance(record->location - in.distanceInRoad);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Signal lamps
// ---------------------------------------------------------------------------------------------

double ObstaclesAhead::toLamp(GSignalLamp* lamp, bool onCentreLine, const Place& place)
{
    using drivingshorthands::m2p;
    const RoadAndSegmIndex& index = place.index;
    ILaneObject* lampObject = lamp ? lamp->laneObject() : nullptr;
    if (!lampObject || !index.mpRoad)
        return m2p(1000);
    const double e = place.vehicle.distToEndpoint(false, onCentreLine, Default);
    const double d = lamp->distToEnd();
    const double half = halfLengthOf(place.vehicle);
    const bool lampOnLane = lampObject->isLane();
    if (index.mpRoad->isLink())
        return lampOnLane ? e - d - half : lampObject->length(Default) - d + e - half;
    if (lampOnLane)
        return e + (lampObject->length(Default) - d) - half;
    // On a virtual lane connector the lamp's foot on it is measured.
    if (const VirtualLaneConnector* path = index.mpVirtualLaneConnector) {
        const SignalLamp* record = lamp->signalLamp();
        QPointF foot;
        int footIndex = -1;
        if (record)
            gGeometryTools.getNearestProofFromPointToPoints(QPointF(record->x, record->y), path->mlPoint, foot,
                                                            footIndex, index.mSegmIndex);
        if (footIndex < 0)
            return m2p(1000);
        int ownIndex = index.mSegmIndex;
        return path->distToFirstPoint(foot, footIndex, true) -
               path->distToFirstPoint(QPointF(place.vehicle.motion().x(), place.vehicle.motion().y()), ownIndex, true) -
               half;
    }
    return e - d - half;
}

bool ObstaclesAhead::keptLampsHold(std::uint64_t imageSerial, const ILaneObject* first,
                                   const ILaneObject* second) const
{
    const KeptLamps& kept = mKeptLamps;
    if (!imageSerial || kept.imageSerial != imageSerial || kept.first != first || kept.second != second)
        return false;
    // A lamp moved along its lane object while the image stood would sort differently.
    for (const KeptLamp& entry : kept.ordered)
        if (!(entry.lamp->distToEnd() == entry.distanceToEnd))
            return false;
    return true;
}

void ObstaclesAhead::findLamp(const Place& place)
{
    using drivingshorthands::m2p;
    const RoadAndSegmIndex& index = place.index;
    if (!index.mpRoad)
        return;
    setLamp(nullptr);
    setDistanceToLamp(m2p(10000));
    const MotionState& motion = place.vehicle.motion();
    const int laneNumber = motion.laneNumber();
    // The lane objects whose lamps count: the lane and the lane connector ahead of it on a link,
    // the lane connector and the lane it leads to on a connector.
    ILaneObject* first = nullptr;
    ILaneObject* second = nullptr;
    bool anyObject = false;
    if (runimage::hasNetwork()) {
        if (index.mpRoad->isLink()) {
            GLink* link = runimage::gLink(index.mpRoad);
            if (!link || laneNumber < 0 || laneNumber >= link->mlGLane.size())
                return;
            first = link->mlGLane.at(laneNumber);
            second = index.mpLaneConnector;
            anyObject = true;
        } else if (index.mpLaneConnector) {
            first = index.mpLaneConnector;
            second = index.mpLaneConnector->toGLane();
            anyObject = true;
        }
    }
    // The same objects in the same image give the same lamps in the same order.
    const runimage::Image* image = runimage::current();
    const std::uint64_t serial = image ? image->serial() : 0;
    KeptLamps& kept = mKeptLamps;
    if (!anyObject) {
        kept.ordered.clear();
    } else if (!keptLampsHold(serial, first, second)) {
        // The lamps of the run's snapshot, without a list made per vehicle and step.
        QVarLengthArray<KeptLamp, 2>& candidates = kept.ordered;
        candidates.clear();
        QVector<GSignalLamp*> asked;
        bool allHeld = true;
        auto addLampsOf = [&candidates, &asked, &allHeld](ILaneObject* object) {
            const QVector<GSignalLamp*>& lamps = runimage::lampsOn(object, asked);
            allHeld = allHeld && &lamps != &asked;
            for (GSignalLamp* lamp : lamps)
                candidates.append(KeptLamp{lamp, lamp->distToEnd()});
        };
        addLampsOf(first);
        if (second)
            addLampsOf(second);
        // Farthest from its lane object's end first, lamps at the same distance in list order (a
        // stable insertion sort: the lists hold a lamp or two, and no buffer is allocated).
        for (int i = 1; i < candidates.size(); ++i) {
            const KeptLamp entry = candidates[i];
            int j = i;
            for (; j > 0 && entry.distanceToEnd > candidates[j - 1].distanceToEnd; --j)
                candidates[j] = candidates[j - 1];
            candidates[j] = entry;
        }
        kept.imageSerial = allHeld ? serial : 0;
        kept.first = first;
        kept.second = second;
    }
    GSignalLamp* chosen = nullptr;
    double chosenDist = 0;
    for (const KeptLamp& entry : kept.ordered) {
        GSignalLamp* lamp = entry.lamp;
        const double d = toLamp(lamp, true, place);
        if (!(d > 0.0001 && d < m2p(30)) || lamp->shade() == GSignalLamp::Shade::Gray) // out of service
            continue;
        if (!chosen || d < chosenDist) {
            chosen = lamp;
            chosenDist = d;
        }
    }
    if (chosen && RunContext::plugin() &&
        QLineF(QPointF(motion.x(), motion.y()), chosen->scenePos()).length() - halfLengthOf(place.vehicle) > m2p(30))
        chosen = nullptr;
    if (chosen) {
        setLamp(chosen);
        setDistanceToLamp(chosenDist);
    } else {
        setLamp(nullptr);
        setLampColorCode(0);
        setDistanceToLamp(m2p(1000));
    }
}

// ---------------------------------------------------------------------------------------------
// The decision point and the areas' start
// ---------------------------------------------------------------------------------------------

double ObstaclesAhead::decisionPointBeforeEnd(ISection* section, GRouting* routing)
{
    GLink* link = runimage::gLink(section);
    if (!link)
        return -1;
    // The link's road in the run's image: the one of the section gLink just answered for.
    const runimage::Road* road = runimage::roadOfSection(section);
    if (!road || road->link != link)
        road = runimage::roadOf(link);
    GDecisionPoint* point = nullptr;
    if (routing) {
        point = routing->decisionPoint();
    } else if (road) {
        point = road->decisionPoint;
    } else {
        for (GDecisionPoint* candidate : runimage::decisionPoints())
            if (candidate && candidate->link() == link) {
                point = candidate;
                break;
            }
    }
    if (!point || point->link() != link)
        return -1;
    // The run's image keeps what distance() answers for the points on its links.
    const double* kept = road ? road->fromStartOf(point) : nullptr;
    const double fromStart = kept ? *kept : point->distance();
    if (fromStart < 0)
        return -1;
    return link->length() - fromStart;
}

bool ObstaclesAhead::startAreaLook(const RoadAndSegmIndex& index, int laneNumber, ILaneObject*& laneObject)
{
    setReduceArea(nullptr);
    setReduceAreaDistance(drivingshorthands::m2p(1000));
    // Runs in every full refresh: a network without areas costs nothing, and the lane is taken
    // from the link's own list rather than a copied one.
    if (!index.mpRoad || !runimage::hasNetwork() || runimage::reduceSpeedAreas().isEmpty())
        return false;
    laneObject = nullptr;
    if (index.mpRoad->isLink()) {
        GLink* link = runimage::gLink(index.mpRoad);
        if (!link || laneNumber < 0 || laneNumber >= link->mlGLane.size())
            return false;
        laneObject = link->mlGLane.at(laneNumber);
    } else if (index.mpLaneConnector) {
        laneObject = index.mpLaneConnector;
    }
    return true;
}

// The distances along the lane object: the measure, the kept answer of the stepping thread and
// the distance to the end on the reference line. Runs on the thread that asks (see the header).
#include "LaneObjectDistances.h"

#include <QPointF>

#include "DrivingShorthands.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GeometryTools.h"
#include "ILaneObject.h"
#include "ISection.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VirtualLane.h"

ILaneObject* LaneObjectDistances::laneObjectAt(const RoadAndSegmIndex& position, int laneNumber, GLane** lane)
{
    if (!position.mpRoad)
        return nullptr;
    if (!position.mpRoad->isLink())
        return position.mpLaneConnector;
    GLane* found = drivingshorthands::laneOfLink(position.mpRoad->castToLink(), laneNumber);
    if (lane)
        *lane = found;
    return found;
}

double LaneObjectDistances::halfLength() const
{
    return mpRecord ? mpRecord->mLength / 2 : 0;
}

ILaneObject* LaneObjectDistances::along(bool onCentreLine, double& along)
{
    if (!stepping())
        return measure(mMotion.road(), false, onCentreLine, along);
    // The stepping thread: the answer kept since the vehicle last moved, without the measuring
    // path's frame.
    if (const Kept* kept = keptFor(onCentreLine)) {
        along = kept->along;
        return kept->object;
    }
    return measure(mMotion.own(), true, onCentreLine, along);
}

ILaneObject* LaneObjectDistances::along(bool onCentreLine, double& along, double& length)
{
    if (stepping()) {
        const Kept* kept = keptFor(onCentreLine);
        if (!kept && measure(mMotion.own(), true, onCentreLine, along))
            kept = &mKept; // the answer just measured
        if (!kept)
            return nullptr;
        along = kept->along;
        length = kept->length;
        return kept->object;
    }
    ILaneObject* laneObject = measure(mMotion.road(), false, onCentreLine, along);
    if (laneObject)
        length = laneObject->length(Default);
    return laneObject;
}

ILaneObject* LaneObjectDistances::measure(const RoadAndSegmIndex& position, bool stepping, bool onCentreLine,
                                          double& along)
{
    const int laneNumber = mMotion.laneNumber();
    const double x = mMotion.x(), y = mMotion.y();
    const long batch = RunContext::batchNumber();
    GLane* lane = nullptr;
    ILaneObject* laneObject = laneObjectAt(position, laneNumber, &lane);
    if (!laneObject) {
        mOwner.stopVehicle();
        return nullptr;
    }
    // On a lane what its distToStartPointWithSegmIndex answers: the step from a copy of the index.
    int segment = position.mSegmIndex;
    along = lane ? lane->distToFirstPoint(QPointF(x, y), segment, onCentreLine, Default)
                 : laneObject->distToStartPointWithSegmIndex(QPointF(x, y), position.mSegmIndex, onCentreLine, Default);
    // The stepping thread measures at its own position as it stands (no write since it read it).
    if (stepping) {
        Kept& kept = mKept;
        kept.object = laneObject;
        kept.positionWrites = mMotion.ownWrites();
        kept.laneNumber = laneNumber;
        kept.onCentreLine = onCentreLine;
        kept.x = x;
        kept.y = y;
        kept.batch = batch;
        kept.along = along;
        kept.length = laneObject->length(Default);
    }
    return laneObject;
}

double LaneObjectDistances::fromStart(bool fromFront, bool onCentreLine)
{
    double d = 0;
    if (!along(onCentreLine, d))
        return 0;
    if (fromFront)
        d -= halfLength();
    return d;
}

double LaneObjectDistances::toEndpoint(bool fromFront, bool onCentreLine)
{
    double alongIt = 0, length = 0;
    if (!along(onCentreLine, alongIt, length))
        return 0;
    double d = length - alongIt;
    if (fromFront)
        d -= halfLength();
    return d;
}

double LaneObjectDistances::toEndOnReferenceLine(bool exact, bool drivesAlongLane, const GeometryTools& geometry,
                                                 double* correctedInRoad)
{
    const RoadAndSegmIndex position = mOwner.roadAndSegm();
    ILaneObject* laneObject = laneObjectAt(position, mMotion.laneNumber());
    if (!laneObject) {
        mOwner.stopVehicle();
        return 0;
    }
    // A measure inside the reference line of length: the distance to its end, with the distance in
    // road it implies; otherwise the length less the distance in road.
    const auto measured = [this, correctedInRoad](double toEnd, double length) {
        if (toEnd >= 0 && toEnd < length) {
            *correctedInRoad = length - toEnd;
            return toEnd;
        }
        return length - mMotion.distanceInRoad();
    };
    const QPointF point(mMotion.x(), mMotion.y());
    if (position.mpRoad->isLink()) {
        GLane* lane = drivingshorthands::laneOfLink(position.mpRoad->castToLink(), mMotion.laneNumber());
        if (!lane)
            return mMotion.roadLength() - mMotion.distanceInRoad();
        // On a virtual lane the virtual lane is the reference line.
        const VirtualLane* strip =
            mMotion.virtualLaneIndex() >= 0 ? lane->virtualLane(mMotion.virtualLaneIndex()) : nullptr;
        if (strip && strip->mlPoint.size() < 2)
            strip = nullptr;
        const double length = strip ? strip->mLength : lane->length(Default);
        if (!exact)
            return length - mMotion.distanceInRoad();
        QPointF from = point;
        int segment = position.mSegmIndex;
        if (!drivesAlongLane) {
            QPointF foot;
            int footIndex = -1;
            if (strip)
                geometry.getNearestProofFromPointToPoints(from, strip->mlPoint, foot, footIndex, segment);
            else
                geometry.getNearestProofFromPointToPoints(from, lane->centerPoints(), foot, footIndex, segment);
            if (footIndex >= 0)
                from = foot;
        }
        return measured(strip ? strip->distToLastPoint(from, segment, true) : lane->distToLastPoint(from, segment, true),
                        length);
    }
    GLaneConnector* lc = position.mpLaneConnector;
    if (!lc)
        return 0;
    // The virtual lane connector of the position is the reference line when there is one. The
    // search for one is left to the movement, which keeps what it finds: other vehicles ask this
    // distance too, and the search may change the vehicle's strip and draw from its random stream.
    const VirtualLaneConnector* path = position.mpVirtualLaneConnector;
    if (path && path->mlPoint.size() < 2)
        path = nullptr;
    const double length = path ? path->mLength : lc->length(Default);
    if (!exact)
        return length - mMotion.distanceInRoad();
    int segment = position.mSegmIndex;
    return measured(path ? path->distToLastPoint(point, segment, true)
                         : length - lc->distToStartPointWithSegmIndex(point, segment, true, Default),
                    length);
}

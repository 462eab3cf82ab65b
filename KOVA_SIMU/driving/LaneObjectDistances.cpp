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

ILaneObject* LaneObjectDistances::along(const MotionState& motion, bool stepping, bool onCentreLine, double& along)
{
    if (!stepping)
        return measure(motion, motion.road(), false, onCentreLine, along);
    // The stepping thread: the answer kept since the vehicle last moved, without the measuring
    // path's frame.
    if (const Kept* kept = keptFor(motion, onCentreLine)) {
        along = kept->along;
        return kept->object;
    }
    return measure(motion, motion.own(), true, onCentreLine, along);
}

ILaneObject* LaneObjectDistances::along(const MotionState& motion, bool stepping, bool onCentreLine, double& along,
                                        double& length)
{
    if (stepping) {
        const Kept* kept = keptFor(motion, onCentreLine);
        if (!kept && measure(motion, motion.own(), true, onCentreLine, along))
            kept = &mKept; // the answer just measured
        if (!kept)
            return nullptr;
        along = kept->along;
        length = kept->length;
        return kept->object;
    }
    ILaneObject* laneObject = measure(motion, motion.road(), false, onCentreLine, along);
    if (laneObject)
        length = laneObject->length(Default);
    return laneObject;
}

ILaneObject* LaneObjectDistances::measure(const MotionState& motion, const RoadAndSegmIndex& position, bool stepping,
                                          bool onCentreLine, double& along)
{
    const int laneNumber = motion.laneNumber();
    const double x = motion.x(), y = motion.y();
    const long batch = RunContext::batchNumber();
    GLane* lane = nullptr;
    ILaneObject* laneObject = laneObjectAt(position, laneNumber, &lane);
    if (!laneObject)
        return nullptr;
    // On a lane what its distToStartPointWithSegmIndex answers: the step from a copy of the index.
    int segment = position.mSegmIndex;
    along = lane ? lane->distToFirstPoint(QPointF(x, y), segment, onCentreLine, Default)
                 : laneObject->distToStartPointWithSegmIndex(QPointF(x, y), position.mSegmIndex, onCentreLine, Default);
    // The stepping thread measures at its own position as it stands (no write since it read it).
    if (stepping) {
        Kept& kept = mKept;
        kept.object = laneObject;
        kept.positionWrites = motion.ownWrites();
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

double LaneObjectDistances::toEndOnReferenceLine(const MotionState& motion, const RoadAndSegmIndex& position,
                                                 bool exact, bool drivesAlongLane, const GeometryTools& geometry,
                                                 double* correctedInRoad, ILaneObject** laneObject)
{
    *laneObject = laneObjectAt(position, motion.laneNumber());
    if (!*laneObject)
        return 0;
    // A measure inside the reference line of length: the distance to its end, with the distance in
    // road it implies; otherwise the length less the distance in road.
    const auto measured = [&motion, correctedInRoad](double toEnd, double length) {
        if (toEnd >= 0 && toEnd < length) {
            *correctedInRoad = length - toEnd;
            return toEnd;
        }
        return length - motion.distanceInRoad();
    };
    const QPointF point(motion.x(), motion.y());
    if (position.mpRoad->isLink()) {
        GLane* lane = drivingshorthands::laneOfLink(position.mpRoad->castToLink(), motion.laneNumber());
        if (!lane)
            return motion.roadLength() - motion.distanceInRoad();
        // On a virtual lane the virtual lane is the reference line.
        const VirtualLane* strip =
            motion.virtualLaneIndex() >= 0 ? lane->virtualLane(motion.virtualLaneIndex()) : nullptr;
        if (strip && strip->mlPoint.size() < 2)
            strip = nullptr;
        const double length = strip ? strip->mLength : lane->length(Default);
        if (!exact)
            return length - motion.distanceInRoad();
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
        return length - motion.distanceInRoad();
    int segment = position.mSegmIndex;
    return measured(path ? path->distToLastPoint(point, segment, true)
                         : length - lc->distToStartPointWithSegmIndex(point, segment, true, Default),
                    length);
}

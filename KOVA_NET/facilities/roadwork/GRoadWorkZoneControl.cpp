// The control areas of a road-work zone: their lengths from the speed limit, cut to the room the
// section leaves, the cognition coefficient of edge zones, and the control points and polygons.
#include <cmath>

#include "GLane.h"
#include "GRoadWorkZone.h"
#include "GeometryTools.h"
#include "ISection.h"
#include "NetUnits.h"
#include "RoadWorkZone.h"

namespace roadwork_zone_control {

// Lengths in metres of caution, up-transition, buffer, down-transition and termination for
// speed limits (km/h) up to `upTo`; `inclusive` tells whether upTo itself belongs to the row.
struct ControlLengthRow
{
    // Rows are tried from the lowest limit up, and this bound closes the row.
    double upTo;
    bool inclusive;
    double caution, upTransition, buffer, downTransition, termination;
};

// The first matching row wins, so the limits must ascend. The 40 row excludes its own bound: a
// limit of exactly 40 falls into the 50 row and gets a buffer of 40 m instead of 15 m.
constexpr ControlLengthRow kControlLengthRows[] = {
    {20, true, 40, 20, 15, 20, 10},   {30, true, 40, 25, 15, 25, 10},  {40, false, 40, 30, 15, 30, 10},
    {50, true, 40, 35, 40, 35, 10},   {60, true, 40, 40, 110, 40, 30}, {70, true, 40, 70, 110, 70, 30},
    {80, true, 100, 85, 160, 85, 30},
};
// Used above 80 km/h, when no row matches. Its upTo is not read.
constexpr ControlLengthRow kControlLengthFastest = {0, false, 300, 100, 160, 100, 35};

} // namespace roadwork_zone_control

using namespace roadwork_zone_control;

// Overwrites the five lengths with full table values in pixels, so adjustControlLength has to cut
// them afterwards, not before.
void GRoadWorkZone::generateControlAreaLength()
{
    RoadWorkZone* r = mpRoadWorkZone;
    const double v = limitSpeed(Metric);
    // Without a usable speed limit there are no control areas.
    if (v < 1) {
        r->upCautionLength = r->upTransitionLength = r->upBufferLength = 0;
        r->downTransitionLength = r->downTerminationLength = 0;
        return;
    }
    const ControlLengthRow* row = &kControlLengthFastest;
    for (const ControlLengthRow& candidate : kControlLengthRows) {
        if (candidate.inclusive ? v <= candidate.upTo : v < candidate.upTo) {
            row = &candidate;
            break;
        }
    }
    r->upCautionLength = NetUnits::metresToPixels(row->caution);
    r->upTransitionLength = NetUnits::metresToPixels(row->upTransition);
    r->upBufferLength = NetUnits::metresToPixels(row->buffer);
    r->downTransitionLength = NetUnits::metresToPixels(row->downTransition);
    r->downTerminationLength = NetUnits::metresToPixels(row->termination);
}

// Works outwards from the zone: buffer and up-transition first, then caution, then
// down-transition, then termination. Each later step reads lengths already cut by the earlier
// ones.
void GRoadWorkZone::adjustControlLength()
{
    RoadWorkZone* r = mpRoadWorkZone;
    const double b = r->location;
    // Without a section the length is 0, so the areas behind the zone find no room and drop to 0.
    const double sectionLength = mpSection ? mpSection->length() : 0;
    const double zone = r->zoneLength;
    const double m10 = NetUnits::metresToPixels(10);
    const double m20 = NetUnits::metresToPixels(20);
    const double m19_9 = NetUnits::metresToPixels(19.9);

    const double d = b - r->upBufferLength - r->upTransitionLength;
    // Buffer and up-transition are scaled to fill the distance before the zone, then lose 10 m
    // each, which leaves 20 m at the start. With a location of 60 m, a buffer of 40 m and a
    // transition of 35 m, d is -15 and they become 32 and 28, then 22 and 18.
    if (d <= m20) {
        const double sum = r->upTransitionLength + r->upBufferLength;
        // Both 0: the ratio is undefined and both stay 0.
        double e = sum > 0 ? r->upBufferLength / sum * d + r->upBufferLength : 0;
        double f = sum > 0 ? r->upTransitionLength / sum * d + r->upTransitionLength : 0;
        e = e > m10 ? e - m10 : 0;
        f = f > m10 ? f - m10 : 0;
        // The two stand or fall together: if either is used up, both become 0.
        if (e > 0 && f > 0) {
            r->upBufferLength = e;
            r->upTransitionLength = f;
        } else {
            r->upBufferLength = r->upTransitionLength = 0;
        }
    }
    const double g = b - r->upBufferLength - r->upTransitionLength - r->upCautionLength;
    if (g < 0) {
        const double caution = r->upCautionLength + g;
        // Caution takes what is left before the transition. Comparing with 19.9 m lets a remainder
        // of 20 m pass in spite of rounding.
        r->upCautionLength = caution < m19_9 ? 0 : caution;
    }
    const double h = sectionLength - (zone + b + r->downTransitionLength);
    if (h <= m20) {
        const double cut = m20 - h;
        // Leaves 20 m behind the down-transition. In a 300 m section with the zone ending at 250
        // m, a length of 40 m leaves 10 m, so it is cut to 30 m.
        r->downTransitionLength = r->downTransitionLength < cut ? 0 : r->downTransitionLength - cut;
    }
    const double k = sectionLength - (zone + b + r->downTransitionLength + r->downTerminationLength);
    if (k < 0) {
        const double termination = r->downTerminationLength + k;
        r->downTerminationLength = termination < m19_9 ? 0 : termination;
    }
    // A NaN length counts as not 0.
    r->dispUpCautionLogo = r->upCautionLength != 0;
    // The flags follow the final lengths, so they have to be set after the cuts.
    r->dispUpTransitionLogo = r->upTransitionLength != 0;
    r->dispBufferLogo = r->upBufferLength != 0;
    r->dispDownTransitionLogo = r->downTransitionLength != 0;
    r->dispTerminationLogo = r->downTerminationLength != 0;
}

// Needs mbEdgeZone and the up-transition length in their final state. Other zones keep 1.0.
void GRoadWorkZone::adjustCognitionCoefficient()
{
    mCognitionCoefficient = 1.0;
    if (!mbEdgeZone)
        return;
    const double t = mpRoadWorkZone->upTransitionLength;
    const struct
    {
        double upTo;
        double coefficient;
    } steps[] = {{150, 2.0 / 3}, {200, 3.0 / 4}, {300, 4.0 / 5}, {400, 5.0 / 6}, {500, 6.0 / 7}};
    // The first bound that is not exceeded decides, so the steps must ascend: 120 m gives 2/3.
    // Above 500 m the coefficient stays 1.0.
    for (const auto& step : steps) {
        if (t <= NetUnits::metresToPixels(step.upTo)) {
            mCognitionCoefficient = step.coefficient;
            return;
        }
    }
}

double GRoadWorkZone::getCognitionLength() const
{
    // The coefficient shortens the up-transition but not the buffer: 150 m at 2/3 plus a buffer of
    // 40 m gives 140 m.
    return mpRoadWorkZone->upTransitionLength * mCognitionCoefficient + mpRoadWorkZone->upBufferLength;
}

double GRoadWorkZone::getControlLength()
{
    return length() + getCognitionLength() + mpRoadWorkZone->downTransitionLength;
}

QList<QPointF> GRoadWorkZone::controlPoints() const
{
    // Start and end points in pairs, as last set by calcControlAreaStartEndPoints.
    return {mBufferStart, mBufferEnd, mUpTransitionStart, mUpTransitionEnd, mDownTransitionStart, mDownTransitionEnd};
}

// Measures the points along the zone's middle lane, so it has to run again once the location or
// the lengths change. Without that lane the earlier points stay.
void GRoadWorkZone::calcControlAreaStartEndPoints()
{
    GLane* lane = laneOfNumber(middleLaneNumber());
    if (!lane)
        return;
    const RoadWorkZone* r = mpRoadWorkZone;
    const double b = r->location;
    lane->getPointByDist(b - r->upBufferLength, mBufferStart);
    lane->getPointByDist(b, mBufferEnd);
    lane->getPointByDist(b - r->upBufferLength - r->upTransitionLength, mUpTransitionStart);
    // The same distance as the buffer's start, as the two areas adjoin.
    lane->getPointByDist(b - r->upBufferLength, mUpTransitionEnd);
    lane->getPointByDist(b + r->zoneLength, mDownTransitionStart);
    lane->getPointByDist(b + r->zoneLength + r->downTransitionLength, mDownTransitionEnd);
}

// The area spans the covered lanes from the left border of the last to the right border of the
// first, between the two given points. A hidden area or a zone off a link gives an empty polygon.
QPolygonF GRoadWorkZone::boundingPolygonControl(const QPointF& from, const QPointF& to, bool show)
{
    if (!show || !onLinkSection())
        return QPolygonF();
    GLane* firstLane = laneOfNumber(firstLaneNumber());
    GLane* lastLane = laneOfNumber(lastLaneNumber());
    if (!firstLane || !lastLane)
        return QPolygonF();
    return polygonBetween(lastLane->leftBreakPoints(), firstLane->rightBreakPoints(), from, to);
}

// GLane: lane-change limits and the solid lines they draw, the lane-line dashes and the
// turn-direction category.
#include <QLineF>

#include <algorithm>
#include <cmath>

#include <mutex>
#include <utility>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "Lane.h"
#include "Link.h"
#include "NetUnits.h"

namespace LaneMarkingsDetail {

// Directions are bit masks, tested with &: 1 closes the left side, 2 the right, so 3 closes both
// and 0 neither.
constexpr int kLeftSideClosed = 1;
constexpr int kRightSideClosed = 2;
constexpr double kInsideBorderMetres = 0.2;
constexpr double kDashMetres = 6.0;
// At most this many dashes per lane: 20,000 periods of 15 m are 300 km, longer than any real lane.
constexpr int kMaxLaneLineDashes = 20000;
constexpr double kGapMetres = 9.0;

// Both ends are excluded: with location 10 and length 20, 10.5 lies inside while 10 and 30 do not.
bool inOpenInterval(const _LaneLimitChange& limit, double x)
{
    return x > limit.location && x < limit.location + limit.length;
}

// The link's lane with the serial number, or null.
GLane* laneBySerial(GLink* link, int serial)
{
    // Lanes without a record are skipped. A serial past either edge of the link, such as 0,
    // normally matches no lane, so callers must expect null.
    for (GLane* lane : std::as_const(link->mlGLane))
        if (lane->laneRecord() && lane->laneRecord()->serialNumber == serial)
            return lane;
    return nullptr;
}

} // namespace LaneMarkingsDetail
using namespace LaneMarkingsDetail;

// --- Questions of the driving logic ---
// The record's lists are read through const references so that no shared storage detaches
// while the driving threads scan them.

int GLane::getCurLocalLimitDirection(double x)
{
    // The first match in list order decides, so a full-lane limit hides the entries behind it at
    // every x. 0 means that no limit applies.
    const QList<_LaneLimitChange>& limits = mpLane->mlLimitChange;
    for (const _LaneLimitChange& limit : limits)
        if (limit.fullLane || inOpenInterval(limit, x))
            return limit.direction;
    return 0;
}

// Unlike getCurLocalLimitDirection(), this passes over a full-lane limit of direction 0, unless x
// also lies inside its stretch. The pointer leads into the record's own list, so it must not be
// kept across a change of that list.
const _LaneLimitChange* GLane::getLaneLimitChange(double x)
{
    const QList<_LaneLimitChange>& limits = mpLane->mlLimitChange;
    for (const _LaneLimitChange& limit : limits)
        if ((limit.fullLane && limit.direction != 0) || inOpenInterval(limit, x))
            return &limit;
    return nullptr;
}

// Finds the first speed entry of the vehicle type. On false neither output is written, so the
// caller has to set its own defaults beforehand.
bool GLane::getLimtSpeed(int vehicleTypeCode, double& maxSpeed, double& minSpeed)
{
    const QList<LaneLimitSpeed>& speeds = mpLane->mlLimitSpeed;
    for (const LaneLimitSpeed& speed : speeds) {
        if (speed.vehicleTypeCode == vehicleTypeCode) {
            maxSpeed = speed.maxSpeed;
            minSpeed = speed.minSpeed;
            return true;
        }
    }
    return false;
}

// --- Limit-change lines ---

bool GLane::closesSide(int bit) const
{
    // Scanned from the back, so the last full-lane limit decides and earlier ones are overridden.
    // Limits on a part of the lane do not count, and a lane without full-lane limits closes
    // neither side.
    const QList<_LaneLimitChange>& limits = mpLane->mlLimitChange;
    for (int i = limits.size() - 1; i >= 0; --i)
        if (limits.at(i).fullLane)
            return (limits.at(i).direction & bit) != 0;
    return false;
}

// Cuts out the stretch of border a that the limit covers and shifts it offsetMetres towards border
// b. Passing the lane's own two borders in either order therefore moves the line into the lane.
// The result is empty when a border has fewer than two points.
QList<QPointF> GLane::limitPiece(const _LaneLimitChange& limit, const QList<QPointF>& a, const QList<QPointF>& b,
                                 double offsetMetres) const
{
    QList<QPointF> piece;
    if (a.size() < 2 || b.size() < 2)
        return piece;
    const double location = NetUnits::metresToPixels(limit.location);
    const double length = NetUnits::metresToPixels(limit.length);
    QPointF startA = a.first(), endA = a.last(), startB = b.first(), endB = b.last();
    int index = 0;
    // Location is walked from the border's start and length from the point found. A limit at 10 m
    // of 20 m length thus runs from 10 m to 30 m. A walk that fails falls back to the border's
    // first or last point.
    if (!gGeometryTools.getPointAndIndexByPointAndDist(a.first(), location, a, startA, index))
        startA = a.first();
    if (!gGeometryTools.getPointAndIndexByPointAndDist(startA, length, a, endA, index))
        endA = a.last();
    // iS and iE are the segments of b that hold the start and the end. Their fallbacks, 0 and size
    // - 2, are the first and the last segment.
    int iS = 0, iE = b.size() - 2;
    if (!gGeometryTools.getPointAndIndexByPointAndDist(b.first(), location, b, startB, iS)) {
        startB = b.first();
        iS = 0;
    }
    if (!gGeometryTools.getPointAndIndexByPointAndDist(startB, length, b, endB, iE)) {
        endB = b.last();
        iE = b.size() - 2;
    }
    QList<QPointF> onA{startA};
    QList<QPointF> onB{startB};
    // The vertices between the two cut points are added in pairs of equal index, which keeps onA
    // and onB the same length for the shift below. With iS = 1 and iE = 3 these are vertices 2 and
    // 3. The indices come from b, hence the bound on both sizes.
    for (int i = iS + 1; i <= iE && i < a.size() && i < b.size(); ++i) {
        onA.append(a.at(i));
        onB.append(b.at(i));
    }
    onA.append(endA);
    onB.append(endB);
    // Offsets below a centimetre draw on the border itself.
    if (int(offsetMetres * 100) <= 0)
        return onA;
    const double shift = NetUnits::metresToPixels(offsetMetres);
    for (int i = 0; i < onA.size(); ++i)
        piece.append(gGeometryTools.pointOnLine(onA.at(i), onB.at(i), shift));
    return piece;
}

// Makes the solid lines of the lane's limits in a local list and swaps it in at the end, so a
// reader under the lock sees the old set or the new one, not a half-built one. Without a link or a
// record the list ends up empty. Neighbours' limits are read too, so a change on one lane can
// alter the lines of the next.
void GLane::buildLimitChangeLines()
{
    QVector<QList<QPointF>> lines;
    if (mpGLink && mpLane) {
        const int serial = mpLane->serialNumber;
        const int count = mpGLink->laneCount();
        // Serial numbers grow from right to left: serial 1 is the right-most lane and serial count
        // the left-most.
        GLane* leftNeighbour = laneBySerial(mpGLink, serial + 1);
        GLane* rightNeighbour = laneBySerial(mpGLink, serial - 1);
        const double inside = NetUnits::metresToPixels(kInsideBorderMetres);
        const QList<_LaneLimitChange>& limits = mpLane->mlLimitChange;
        for (const _LaneLimitChange& limit : limits) {
            if (limit.fullLane) {
                // The link's outer edge gets no line from a full-lane limit, hence the tests for
                // serial 1 here and for the last serial below.
                if ((limit.direction & kRightSideClosed) && serial != 1) {
                    // When the neighbour closes the same border from its side, the line lies on
                    // the border itself. Otherwise it is drawn 0.2 m inside this lane, which shows
                    // the side that may not cross. Negative offsets go left and positive ones
                    // right, so the signs differ for the two borders.
                    if (rightNeighbour && rightNeighbour->closesSide(kLeftSideClosed)) {
                        lines.append(mlRightBreakPoint);
                    } else {
                        QList<QPointF> line;
                        gGeometryTools.borderlineBreakPoints(mlRightBreakPoint, -inside, line);
                        lines.append(line);
                    }
                }
                if ((limit.direction & kLeftSideClosed) && serial != count) {
                    if (leftNeighbour && leftNeighbour->closesSide(kRightSideClosed)) {
                        lines.append(mlLeftBreakPoint);
                    } else {
                        QList<QPointF> line;
                        gGeometryTools.borderlineBreakPoints(mlLeftBreakPoint, inside, line);
                        lines.append(line);
                    }
                }
            } else {
                // A partial limit brings its own distance from the border, and the opposite border
                // is passed second to give the direction of the shift.
                if (limit.direction & kRightSideClosed)
                    lines.append(limitPiece(limit, mlRightBreakPoint, mlLeftBreakPoint, limit.distToRight));
                if (limit.direction & kLeftSideClosed)
                    lines.append(limitPiece(limit, mlLeftBreakPoint, mlRightBreakPoint, limit.distToLeft));
            }
        }
    }
    // The lock covers the swap alone, so painting does not wait for the geometry work above.
    std::unique_lock<std::shared_mutex> lock(mLimitLineLock);
    mlLimitChangeLine = std::move(lines);
}

// Returns a copy taken under the shared lock, so the caller can go through it without holding the
// lock.
QVector<QList<QPointF>> GLane::limitChangeLines() const
{
    std::shared_lock<std::shared_mutex> lock(mLimitLineLock);
    return mlLimitChangeLine;
}

// --- Lane-line dashes ---

void GLane::buildLaneLineDashes()
{
    // The pattern is a 6 m dash and a 9 m gap along the right border, carried across the vertices
    // so that a bend does not restart it.
    mlLaneLineDash.clear();
    const QList<QPointF>& line = mlRightBreakPoint;
    if (line.size() < 2)
        return;
    const double dash = NetUnits::metresToPixels(kDashMetres);
    const double gap = NetUnits::metresToPixels(kGapMetres);
    const double period = dash + gap;
    auto addPiece = [this](QPointF from, QPointF to, double start, double end) {
        mlLaneLineDash.append(
            QLineF(gGeometryTools.pointOnLine(from, to, start), gGeometryTools.pointOnLine(from, to, end)));
    };
    // carried: where the pattern stands at the segment's start; above the gap, a dash of
    // carried - gap is still unfinished.
    double carried = 0;
    for (int i = 0; i + 1 < line.size(); ++i) {
        const QPointF from = line.at(i);
        const QPointF to = line.at(i + 1);
        const double g = gGeometryTools.distanceTwoPoint(from, to);
        // A lane of absurd length (a vertex a million kilometres away in a damaged file) would
        // take one dash per 9 m without end: the marking stops at a bound no real lane reaches.
        if (!std::isfinite(g) || mlLaneLineDash.size() >= kMaxLaneLineDashes)
            return;
        // Finishes the dash that the previous segment cut off: with carried at 11 m, 2 m of dash
        // are still due. A shorter segment takes what fits.
        if (carried > gap)
            addPiece(from, to, 0, std::min(g, carried - gap));
        // The segment ends before the next dash begins, so its length is used up from the carried
        // part and nothing else is drawn on it.
        if (carried > g) {
            carried -= g;
            continue;
        }
        // In metres, a first segment of 40 has whole = 2: dashes at 0 to 6 and 15 to 21, with a
        // rest of 10 that starts at 30.
        const double whole = std::max(0.0, std::floor((g - carried) / period));
        // The bound is applied while the count is still a double, since a huge value would not fit
        // an int.
        const int k = int(std::min(whole, double(kMaxLaneLineDashes - mlLaneLineDash.size())));
        for (int j = 0; j < k; ++j)
            addPiece(from, to, carried + j * period, carried + j * period + dash);
        const double rest = g - carried - k * period;
        const double start = carried + k * period;
        // A rest of 10 holds the full dash from 30 to 36 and 4 of gap, so 5 of gap are carried. A
        // rest of 4 holds a dash from 30 to 34, and 2 + 9 = 11 are carried.
        if (rest > dash) {
            addPiece(from, to, start, start + dash);
            carried = gap - (rest - dash);
        } else {
            addPiece(from, to, start, g);
            carried = dash - rest + gap;
        }
    }
}

// --- Turn direction ---

GLane::DirectionType GLane::directTo(GLane* next)
{
    const QList<QPointF>& mine = *centerPoints();
    if (!next || mine.size() < 2)
        return Straight;
    const QList<QPointF>& theirs = *next->centerPoints();
    if (theirs.size() < 2)
        return Straight;
    // Compares the heading of this lane's last segment with that of the next lane's first one; the
    // shape of the connector between them plays no part.
    const QLineF a(mine.at(mine.size() - 2), mine.last());
    const QLineF b(theirs.at(0), theirs.at(1));
    // The angle runs counter-clockwise from the next heading to this one. Going right on the
    // screen and then up gives 270, a left turn; then down gives 90, a right turn. Up to 45
    // degrees either way counts as straight, and so does exactly 180.
    const double x = b.angleTo(a);
    if (x > 180 && x < 315)
        return Left;
    if (x > 45 && x < 180)
        return Right;
    return Straight;
}

// Gathers the turns of the lane connectors that leave this lane and folds them into one category:
// one straight on and one to the left give StraightLeft. A lane that leads nowhere counts as
// Straight.
void GLane::calcDirectionType()
{
    bool straight = false, left = false, right = false;
    if (mpGLink) {
        for (GConnector* connector : std::as_const(mpGLink->mlToGConnector)) {
            for (GLaneConnector* laneConnector : connector->gLaneConnectors()) {
                if (laneConnector->fromGLane() != this)
                    continue;
                switch (directTo(laneConnector->toGLane())) {
                case Left:
                    left = true;
                    break;
                case Right:
                    right = true;
                    break;
                default:
                    straight = true;
                    break;
                }
            }
        }
    }
    if (left && right)
        mDirectionType = straight ? StraightLeftRight : LeftRight;
    else if (left)
        mDirectionType = straight ? StraightLeft : Left;
    else if (right)
        mDirectionType = straight ? StraightRight : Right;
    else
        mDirectionType = Straight;
}

void GLane::setShowLaneNumber(bool atStart, bool atEnd)
{
    mbShowNumberAtStart = atStart;
    mbShowNumberAtEnd = atEnd;
    update();
}

/*
 * Tests the stored numbers of an area against fixed limits and words the first failure as a text.
 * Each areaFault overload starts a fresh Checks, chains the common fields and then those of its
 * own kind, and returns the collected text. All the checks end in Checks::value, so the finite and
 * range test exists once. An empty text means that nothing failed.
 */
#include "PedestrianAreaBounds.h"

#include <QPolygonF>
#include <QRectF>

#include <cmath>

#include "PedestrianCrossWalk.h"
#include "PedestrianEllipseArea.h"
#include "PedestrianFanShapeArea.h"
#include "PedestrianPolygonArea.h"
#include "PedestrianQueueRegion.h"
#include "PedestrianRectArea.h"
#include "PedestrianRegion.h"
#include "PedestrianSideWalk.h"
#include "PedestrianTriangleArea.h"
#include "RecordChecks.h"

namespace PedestrianAreaBounds {

const double kMaxExtent = RecordChecks::kMaxCoordinate;

namespace {

// Checks run in order; the first one that fails names the field.
class Checks
{
public:
    // Both limits are accepted: a length of exactly 0 or kMaxExtent passes. NaN and the infinities
    // fail through isfinite. Once mFault holds a text, later calls leave it alone, so the order of
    // the chain decides which field is reported. Returning the object itself is what allows the
    // chain.
    Checks& value(const char* field, double v, double low, double high, const char* unit)
    {
        if (mFault.isEmpty() && !(std::isfinite(v) && v >= low && v <= high))
            mFault = QStringLiteral("%1 = %2 is not a finite value from %3 to %4 %5")
                         .arg(QLatin1String(field))
                         .arg(v, 0, 'g', 17)
                         .arg(low, 0, 'g')
                         .arg(high, 0, 'g')
                         .arg(QLatin1String(unit));
        return *this;
    }
    // Coordinates may be negative, lengths may not: -5 passes here and fails in length.
    Checks& coordinate(const char* field, double v) { return value(field, v, -kMaxExtent, kMaxExtent, "px"); }
    Checks& length(const char* field, double v) { return value(field, v, 0, kMaxExtent, "px"); }
    Checks& angle(const char* field, double v) { return value(field, v, -kMaxAngle, kMaxAngle, "degrees"); }
    Checks& point(const char* x, const char* y, const QPointF& p) { return coordinate(x, p.x()).coordinate(y, p.y()); }
    Checks& rect(const QRectF& r)
    {
        point("rect x", "rect y", r.topLeft());
        return length("rect width", r.width()).length("rect height", r.height());
    }
    // An empty polygon passes. The loop stops at the first bad point, or at once if an earlier
    // check in the chain has failed, and x and y are reported under the same field name.
    Checks& polygon(const char* field, const QPolygonF& points)
    {
        for (const QPointF& p : points) {
            if (!mFault.isEmpty())
                break;
            point(field, field, p);
        }
        return *this;
    }
    Checks& region(const PedestrianRegion& area)
    {
        return point("pos x", "pos y", area.pos)
            .coordinate("elevation", area.elevation)
            .angle("rotation", area.rotation);
    }
    QString fault() const { return mFault; }

private:
    QString mFault;
};

} // namespace

// Uses the same length check as the overloads with a width, so a setter and a reader agree on the
// limits.
bool widthFits(double width)
{
    return Checks().length("width", width).fault().isEmpty();
}

// Covers the common fields only. The kinds with geometry of their own have an overload, chosen by
// the static type of the argument.
QString areaFault(const PedestrianRegion& area)
{
    return Checks().region(area).fault();
}

QString areaFault(const PedestrianRectArea& area)
{
    return Checks().region(area).rect(area.rect).fault();
}

QString areaFault(const PedestrianEllipseArea& area)
{
    return Checks().region(area).rect(area.rect).fault();
}

QString areaFault(const PedestrianTriangleArea& area)
{
    return Checks().region(area).rect(area.rect).fault();
}

// The sweep has a tighter limit than the start angle: 400 degrees passes as a start angle but
// fails as a sweep.
QString areaFault(const PedestrianFanShapeArea& area)
{
    return Checks()
        .region(area)
        .length("r1", area.r1)
        .length("r2", area.r2)
        .angle("startAngle", area.startAngle)
        .value("sweepAngle", area.sweepAngle, -360, 360, "degrees")
        .fault();
}

QString areaFault(const PedestrianPolygonArea& area)
{
    return Checks().region(area).polygon("polygon point", area.polygon).fault();
}

QString areaFault(const PedestrianSideWalk& area)
{
    return Checks()
        .region(area)
        .length("width", area.width)
        .polygon("centre line point", area.mainControlPoints)
        .polygon("left edge point", area.leftControlPoints)
        .polygon("right edge point", area.rightControlPoints)
        .fault();
}

QString areaFault(const PedestrianCrossWalk& area)
{
    return Checks()
        .region(area)
        .point("start x", "start y", area.startPoint)
        .point("end x", "end y", area.endPoint)
        .length("width", area.width)
        .angle("crossWalkAngle", area.crossWalkAngle)
        .fault();
}

// The two connection lengths call value directly because their text has to say metres, where
// length would say px.
QString areaFault(const PedestrianQueueRegion& area)
{
    return Checks()
        .region(area)
        .point("start x", "start y", area.startPoint)
        .point("end x", "end y", area.endPoint)
        .length("width", area.width)
        .value("startConnectionAreaLength", area.startConnectionAreaLength, 0, kMaxExtent, "m")
        .value("endConnectionAreaLength", area.endConnectionAreaLength, 0, kMaxExtent, "m")
        .fault();
}

} // namespace PedestrianAreaBounds

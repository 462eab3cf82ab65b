/*
 * Turns a stall's position and arrangement codes into the stretch of lane edge it takes, and rests
 * the layout check and the default count on that figure. arrangement() holds the trigonometry;
 * stallFitError() and defaultStallCount() read only its `along`. Nothing is kept between calls.
 */
#include "ParkingStallGeometry.h"

#include <QObject>
#include <QSet>
#include <QtMath>

namespace parkingstall {

Arrangement arrangement(int position, int arrange, double length, double width)
{
    Arrangement a;
    if (position == InLane) {
        a.along = length;
        a.depth = width;
        return a;
    }
    switch (arrange) {
    case Parallel:
        a.along = length;
        a.depth = width;
        break;
    case Angled30:
    case Angled45:
    case Angled60: {
        a.theta = arrange == Angled30 ? 30 : arrange == Angled45 ? 45 : 60;
        const double t = qDegreesToRadians(a.theta);
        // The slanted width is projected onto the edge: a stall 2.5 m wide at 30 degrees takes 2.5
        // / 0.5 = 5 m of it.
        a.along = width / std::sin(t);
        a.depth = length + 0.5 * width * std::cos(t) / std::sin(t);
        break;
    }
    default: // perpendicular, and any unknown code
        a.along = width;
        a.depth = length;
        break;
    }
    return a;
}

QList<QPointF> bezier(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, int count)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        // A count of 1 would divide by zero, so it yields p0 alone.
        const double t = count > 1 ? double(i) / (count - 1) : 0;
        const double u = 1 - t;
        points.append(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
    return points;
}

QString stallFitError(const QVector<StallGroup>& rows, int position, int arrange, double regionLength)
{
    QSet<int> types;
    double sum = 0;
    for (const StallGroup& row : rows) {
        if (types.contains(row.type))
            return QObject::tr("车位规格，车位类型不能重复!");
        types.insert(row.type);
        const double extent =
            arrange == Parallel ? row.length : arrangement(position, arrange, row.length, row.width).along;
        // A negative count adds nothing, so it cannot make room for other rows.
        sum += std::max(row.count, 0) * extent;
    }
    if (sum > regionLength)
        return QObject::tr("车位规格，所有车位长度总和大于停车区域长度请修改后重试!");
    return {};
}

int defaultStallCount(double regionLength, int position, int arrange)
{
    // A 20 m region holds 20 / 2.5 = 8 perpendicular stalls, or 20 / 6 = 3 parallel ones.
    const double extent = arrangement(position, arrange, 6, 2.5).along;
    return extent > 0 ? int(regionLength / extent) : 0;
}

} // namespace parkingstall

/*
 * Reads the open network's scale and multiplies point lists by it for Metric; for the other units
 * the lists come back unscaled.
 */
#include "NetUnits.h"

#include <cmath>

#include "Configuration.h"
#include "Net.h"

namespace NetUnits {

double scale()
{
    const Configuration* config = gNet.config();
    const double s = config ? config->scale : 1.0;
    // NaN fails s > 0 and infinity fails isfinite, so both give 1, as do zero and negative scales.
    return (s > 0 && std::isfinite(s)) ? s : 1.0;
}

QList<QPointF> toUnit(const QList<QPointF>& points, UnitOfMeasure unit)
{
    if (unit != Metric)
        return points;
    const double f = scale();
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QPointF& p : points)
        out.append(p * f);
    return out;
}

QList<QVector3D> toUnit(const QList<QVector3D>& points, UnitOfMeasure unit)
{
    if (unit != Metric)
        return points;
    // QVector3D holds floats, so the factor is narrowed once here.
    const float f = float(scale());
    QList<QVector3D> out;
    out.reserve(points.size());
    for (const QVector3D& p : points)
        out.append(p * f);
    return out;
}

} // namespace NetUnits

double withLM(UnitOfMeasure unit)
{
    if (unit != Metric || !gNet.config())
        return 1.0;
    return gNet.config()->scale;
}

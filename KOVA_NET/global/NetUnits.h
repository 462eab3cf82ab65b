// The one boundary between scene pixels and metres inside the network library. Items hold
// every point and length in scene pixels; metres enter through the open network's scale
// (gNet's Configuration::scale, metres per pixel). Accessors that take a UnitOfMeasure call
// the helpers here to answer in metres for Metric and in pixels for Default and Pixel.
// Read from the GUI thread and the simulation threads; they only read the scale.
#pragma once
#include <QList>
#include <QPointF>
#include <QVector3D>

#include "KovaNetGlobal.h"
#include "UnitOfMeasure.h"

namespace NetUnits {

// Metres per scene pixel of the open network; 1 when it has no configuration or a scale that
// is not a positive finite number, so that no conversion divides by zero.
KOVA_NET_EXPORT double scale();
// v metres in scene pixels (v / scale).
inline double metresToPixels(double metres)
{
    return metres / scale();
}
// v scene pixels in metres (v * scale).
inline double pixelsToMetres(double pixels)
{
    return pixels * scale();
}

// Factor that turns a pixel length into the given unit: the scale for Metric, else 1.
inline double factor(UnitOfMeasure unit)
{
    return unit == Metric ? scale() : 1.0;
}
// A pixel length (or pixels per second) reported in the unit (metres for Metric).
inline double toUnit(double pixels, UnitOfMeasure unit)
{
    return pixels * factor(unit);
}
// A length given in the unit (metres for Metric) in scene pixels.
inline double fromUnit(double value, UnitOfMeasure unit)
{
    return value / factor(unit);
}
// A point given in the unit (metres for Metric) in scene pixels.
inline QPointF fromUnit(const QPointF& p, UnitOfMeasure unit)
{
    return p / factor(unit);
}
inline QPointF toUnit(const QPointF& p, UnitOfMeasure unit)
{
    return p * factor(unit);
}
// Pixel point lists reported in the unit: every coordinate (z included) times the factor.
KOVA_NET_EXPORT QList<QPointF> toUnit(const QList<QPointF>& points, UnitOfMeasure unit);
KOVA_NET_EXPORT QList<QVector3D> toUnit(const QList<QVector3D>& points, UnitOfMeasure unit);

} // namespace NetUnits

// Length multiplier for reporting pixel lengths: the network scale for Metric when the open
// network has a configuration, else 1.0.
KOVA_NET_EXPORT double withLM(UnitOfMeasure unit);

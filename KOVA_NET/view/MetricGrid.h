// The metric grid under the network: a red axis cross through the origin, grey lines every 50 m
// out to the configured scene size and four corner labels with the extent in metres (y pointing
// up). Built by the view when the scene size changes and by the scene when the grid display is
// switched; both fill a QGraphicsItemGroup through these helpers. GUI thread only.
//
// The configuration's sceneWidth and sceneHeight are scene units (pixels); its scale is metres
// per scene unit. Every answer here is in scene units unless it says metres.
#pragma once
#include <QRectF>

#include "KovaNetGlobal.h"

class Configuration;
class QGraphicsItemGroup;

namespace MetricGrid {

// Depth of the grid group, one above the background map.
constexpr double GroupZValue = -99999;
// Grid step in metres.
constexpr double StepMetres = 50;

// Metres per scene unit of the configuration; 1 for a value that is not a positive finite number.
KOVA_NET_EXPORT double scaleOf(const Configuration& config);
// Number of grid steps from the origin to the edge on one axis: ceil(half size / step), 0 for a
// size that is not a positive finite number.
KOVA_NET_EXPORT int stepCount(double sceneSize, const Configuration& config);
// The scene rectangle of the configuration, centred on the origin: each half size rounded out
// to whole steps and always at least one step beyond half the configured size.
KOVA_NET_EXPORT QRectF sceneRect(const Configuration& config);
// Adds the grid of the configuration to the group as child items. The label font is 12 points
// times sceneRectWidth / widgetWidth (12 points when either is not positive).
KOVA_NET_EXPORT void fill(QGraphicsItemGroup* group, const Configuration& config, double sceneRectWidth,
                          double widgetWidth);

} // namespace MetricGrid

// The heat map of an evaluation area as the main window shows it, drawn into an image: the roads
// under the area, the area's heat layer and the colour scale of the heat-map settings. The same
// colour scale is painted by the heat-map settings window. QPainter on a QImage only, so a run
// without a window draws it too. GUI thread (or any thread while no run draws the area).
#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

#include "KovaModelGlobal.h"

class GEvaluateArea;
class QPainter;
class QRect;
struct EmissionsHeatMapConfig;

// The scale's three texts from top to bottom: the top, the middle and the bottom of the colour
// range, in kilograms with two decimals ("1.00kg", "0.50kg", "0.00kg" for 0 to 1000 g).
KOVA_MODEL_EXPORT QStringList heatLegendTexts(const EmissionsHeatMapConfig& config);

// The colour bar filled red (top) through yellow, green and cyan to blue (bottom), and the three
// texts in black with their baselines at the bar's top, centre and bottom, starting at textX.
KOVA_MODEL_EXPORT void paintHeatLegend(QPainter& painter, const QRect& bar, int textX, const QStringList& texts);

// The saved picture of the area's heat map of a gas: on white, every road of the scene within the
// area's rectangle, then (with the heat map on) the area's current heat image, one image pixel
// per scene pixel from the area's rounded first corner; the colour scale to the right of it.
KOVA_MODEL_EXPORT QImage heatMapPicture(GEvaluateArea& area, const QString& gas, const EmissionsHeatMapConfig& config);

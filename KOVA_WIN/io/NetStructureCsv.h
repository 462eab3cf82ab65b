// The network structure as CSV files for other tools: links, lanes, connectors, lane connectors
// and pedestrian areas of the scene, one file per kind, written into a folder of their own. The
// files are UTF-8, fields are separated by "," and quoted where the text needs it (a comma, a
// double quote or a line break), so that a name never shifts the fields after it. Nothing here
// reads them back. GUI thread only (it reads the scene's items).
//
// Units: lengths and coordinates of links, lanes, connectors and lane connectors are metres
// (scene pixels times the network scale); heights (z) are written as stored; pedestrian-area
// outlines are scene pixels.
#pragma once
#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector3D>

#include "KovaWinGlobal.h"

namespace NetStructureCsv {

// The field as CSV needs it: unchanged, or in double quotes with inner quotes doubled when it
// holds a comma, a double quote, a carriage return or a line feed.
KOVA_WIN_EXPORT QString field(const QString& text);
// Point lists: "(x y)" or "(x y z)" with 3 decimals, separated by one space; empty for none.
KOVA_WIN_EXPORT QString points(const QList<QPointF>& points, double factor);
KOVA_WIN_EXPORT QString points(const QList<QVector3D>& points, double factor);

// The folder of an export made at `now` of the network stored under `databaseName`:
// "RoadStructure/<file name>/<yyyyMMddhhmmss>" below the application base folder, each level
// made when missing. A file name that is no plain name (empty, "." or "..") becomes "_".
KOVA_WIN_EXPORT QString exportFolder(const QDateTime& now, const QString& databaseName);

// Writes the five files of the scene's network into `folder` with `scale` metres per scene
// pixel. Returns the paths of the files that could not be written (empty when all were).
KOVA_WIN_EXPORT QStringList exportScene(const QString& folder, double scale);

} // namespace NetStructureCsv

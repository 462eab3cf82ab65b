// Second stage of the road processing: projects the nodes to EPSG:3857 metres through PROJ, numbers
// the way ends as graph nodes and the ways as graph edges, and writes the intermediate road file.
// A plain value made and dropped inside one processing, on the thread that runs it.
#pragma once
#include <QHash>
#include <QPointF>
#include <QString>
#include <QVector>

#include "TileNetRawData.h"

class KOVA_WIN_EXPORT TileNetGraph
{
public:
    TileNetGraph(const OsmArea& area, std::map<qint64, OsmNode> nodes, std::map<qint64, OsmWay> ways);

    // Projects, sets centre, move and size, and builds the graph. False with the reason when PROJ
    // gives no transformation from "EPSG:4326" to "EPSG:3857" or fails on a point.
    bool build(QString* error);
    // Writes the intermediate road file whole (through a temporary file); false with the reason.
    bool write(const QString& path, QString* error) const;

    QString createdTime; // local time of the processing
    std::map<qint64, OsmNode> nodes;
    std::map<qint64, OsmWay> ways;
    std::map<qint64, OsmNode> graphNodes;             // by graph id, from 1
    std::map<qint64, OsmWay> graphEdges;              // by graph id, from 1
    QHash<qint64, QVector<qint64>> adjacency;         // graph node id to graph edge ids
    QHash<qint64, QVector<QPointF>> geometry;         // graph edge id to points, metres
    QVector<std::pair<QString, double>> moveDistance; // "x_move", "y_move" (metres)
    QVector<std::pair<QString, double>> sceneCenter;  // "lat_0", "lon_0" (degrees)
    QVector<std::pair<QString, double>> sceneSize;    // "height", "width" (metres)

private:
    OsmArea mArea;
};

// The whole processing of one Overpass answer: parse once, read, split, project, number and write
// the road file. False with the reason (an answer above `sizeLimit` bytes, empty, no JSON, PROJ
// failing, a file that cannot be written, or `cancel` set). The answer's bytes are let go once read
// (freed when the caller moved them in). Runs on any thread.
KOVA_WIN_EXPORT bool processOverpassAnswer(QByteArray answer, const OsmArea& area, int roadClass, qint64 sizeLimit,
                                           const QString& roadFilePath, QString* error,
                                           const std::atomic_bool* cancel = nullptr);

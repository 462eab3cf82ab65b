// The records of an imported road graph and the polyline operations the analysis needs.
// Points are projected metres (x east, y north); headings are compass bearings in degrees in
// [0, 360), 0 north and 90 east. Plain values: the analyser owns them; any one thread at a time.
#pragma once
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <utility>

#include "KovaWinGlobal.h"

struct KOVA_WIN_EXPORT RoadNode
{
    QString id;
    double x = 0; // metres
    double y = 0; // metres
    QStringList adjacentEdgeIds;
};

// A piece of a way between two graph nodes. The derived fields (length, headings) follow the
// geometry: call updateShape() after changing it.
class KOVA_WIN_EXPORT RoadEdge
{
public:
    RoadEdge(QString id, QString name, QString highway, QPolygonF geometry, QString startNodeId, QString endNodeId,
             bool isOneWay, int numLanes);

    // Length and headings again from the geometry; a heading is NaN without a segment of length > 0.
    void updateShape();
    // Shortens the geometry by at most 45 % at one end (the split point becomes the new end point).
    // Throws std::invalid_argument for a geometry of fewer than two points.
    void cutBack(double distance, bool atStart);

    QString id;
    QString name;
    QString highway;
    QPolygonF geometry; // metres
    QString startNodeId;
    QString endNodeId;
    bool isOneWay = false;
    int numLanes = 0;
    double length = 0;   // metres
    double startHeading; // degrees, first segment of length > 0
    double endHeading;   // degrees, last segment of length > 0
};
using RoadEdgePtr = std::shared_ptr<RoadEdge>;

// Lane connection between two edges at a junction; element k of the two lists pair up (lanes from 1).
struct KOVA_WIN_EXPORT RoadConnection
{
    QString fromLinkId;
    QString toLinkId;
    QList<int> fromLaneNumbers;
    QList<int> toLaneNumbers;
    bool operator==(const RoadConnection& o) const
    {
        return fromLinkId == o.fromLinkId && toLinkId == o.toLinkId && fromLaneNumbers == o.fromLaneNumbers &&
               toLaneNumbers == o.toLaneNumbers;
    }
};

namespace roadgeo {

constexpr double kLaneWidth = 3.5; // metres

// Bearing of the segment a -> b in degrees, [0, 360).
KOVA_WIN_EXPORT double heading(const QPointF& a, const QPointF& b);
KOVA_WIN_EXPORT double polylineLength(const QPolygonF& p);

// Parallel line at distance d (metres; positive to the left of the direction of travel), with as
// many points as p. A segment of length 0 takes the direction of its nearest neighbour of length > 0.
// Throws std::invalid_argument "Too few points!" below two points or when every segment has length 0.
KOVA_WIN_EXPORT QPolygonF offset(const QPolygonF& p, double d);

// The two one-way halves of a two-way edge, "L[id]" (end to start) and "R[id]" (start to end), each
// on the right of its own direction; d = 0 means half the edge's width at 3.5 m a lane.
// Throws std::invalid_argument "A polyline requires at least two points!".
KOVA_WIN_EXPORT std::pair<RoadEdgePtr, RoadEdgePtr> splitTwoWay(const RoadEdge& e, double d = 0);

struct SplitRecord
{
    int segment;     // index of the segment's first point, or of the point hit exactly
    double fraction; // along the segment, three decimals; NaN when a point was hit exactly
};
struct SplitResult
{
    QVector<QPolygonF> pieces;
    QVector<SplitRecord> records;
};
// Splits p (at least two points) at the given distances from its start (metres, negative ones as 0).
KOVA_WIN_EXPORT SplitResult split(const QPolygonF& p, QVector<double> distances);
// Mode 0 cuts d from the start, mode 1 from the end, at most 45 % of the line either way; any other
// mode keeps the piece before d. Warns when d reaches the length.
KOVA_WIN_EXPORT QPolygonF shorten(const QPolygonF& p, double d, int mode);

} // namespace roadgeo

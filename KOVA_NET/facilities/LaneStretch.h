// A stretch of one lane or lane connector between two distances along its centre line, as the
// bus stations and the reduced-speed areas keep it: placing its two ends, fitting them back on
// the line after a handle was dragged, and its outline between the object's border lines.
// Plain functions; GUI thread. Units: points, distances and lengths in scene pixels.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QPointF>

#include <functional>

#include "KovaNetGlobal.h"

class QGraphicsItem;
class GVertex;
class Vertex;

namespace LaneStretch {

// Where a stretch lies: its ends on the centre line and its start distance and length.
struct Placement
{
    QPointF start;
    QPointF end;
    double startDist = 0;
    double length = 0;
};

// The ends of the stretch [startDist, startDist + length] on the centre line, kept on it and at
// least minLength long: an end past the line's end is cut there, a stretch shorter than
// minLength grows backwards from its end, and one that then starts before the line starts at
// its first point. A start beyond the line counts as the first point. Below two points the ends
// are the first point (or the origin) and the values stay.
KOVA_NET_EXPORT Placement place(const QList<QPointF>& centre, double startDist, double length, double minLength);

// The foot of p on the line and its distance from the line's first point (-1 when the line has
// fewer than two points).
KOVA_NET_EXPORT double footDistance(const QList<QPointF>& line, QPointF p, QPointF* foot = nullptr,
                                    int* segment = nullptr);

// The point `dist` along the line, the distance held within [0, length of the line] (a point
// before the start or past the end would land on the origin); the origin below two points.
KOVA_NET_EXPORT QPointF pointAt(const QList<QPointF>& line, double dist);

// The closed outline between the borders from the foot of s to the foot of e (feet taken on the
// right border, whose segment indexes also pick the left border's inner points; both borders have
// as many points as the centre line). Empty when a foot is missing or the indexes fall outside
// the borders.
KOVA_NET_EXPORT QPainterPath outline(const QList<QPointF>& left, const QList<QPointF>& right, QPointF s, QPointF e);

// The right border's stretch from the foot of s to the foot of e: the foot of s, the border
// points after it up to e's segment, the foot of e. Empty when a foot is missing.
KOVA_NET_EXPORT QList<QPointF> borderPiece(const QList<QPointF>& border, QPointF s, QPointF e);

// The two end handles of a stretch item with their Vertex records (both owned). While the item
// moves them itself `fitting` is raised, so that the item ignores their position changes.
class KOVA_NET_EXPORT StretchHandles
{
public:
    StretchHandles() = default;
    StretchHandles(const StretchHandles&) = delete;
    StretchHandles& operator=(const StretchHandles&) = delete;
    // Deletes the handles, then their records.
    ~StretchHandles();

    // Handles and records at s and e; a missing handle is made by `make` around a new record,
    // an existing one becomes the owner's child again.
    void place(QPointF s, QPointF e, QGraphicsItem* owner, const std::function<GVertex*(Vertex*)>& make);
    // Records only, or records and handle items.
    void moveRecords(QPointF s, QPointF e);
    void moveItems(QPointF s, QPointF e);
    void setVisible(bool visible);
    bool complete() const { return start && end; }
    // The records' positions (pixels); the origin without records.
    QPointF startPoint() const;
    QPointF endPoint() const;

    GVertex* start = nullptr;
    GVertex* end = nullptr;
    Vertex* startRecord = nullptr;
    Vertex* endRecord = nullptr;
    bool fitting = false;
};

} // namespace LaneStretch

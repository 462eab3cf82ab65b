// Common part of the zone items that cover neighbouring lanes of one section between two end
// handles (accident and limited zones): the section, the two end handles with their records,
// the last accepted end points and the outline kept for shape(). The concrete item owns its
// zone record and says how to reach its lane entries, location and length.
// Owned by the toolkit scene (a child of its link or connector item). GUI thread only.
// Units: points, locations and lengths in scene pixels.
#pragma once
#include <QPointF>
#include <QPolygonF>

#include "CustomerGraphicsObject.h"
#include "KovaNetGlobal.h"

class GVertex;
class ISection;
struct ZoneLane;

class KOVA_NET_EXPORT GZoneItem : public CustomerGraphicsObject
{
    Q_OBJECT

public:
    explicit GZoneItem(QGraphicsItem* parent = nullptr);
    // Frees the two handles' records (the handles go with the item as its children).
    ~GZoneItem() override;

    GVertex* startVertex() const { return mpStartVertex; }
    GVertex* endVertex() const { return mpEndVertex; }
    QPointF startPoint() const { return mStartPoint; }
    QPointF endPoint() const { return mEndPoint; }
    // The stored outline (recomputed by construction and adjust()).
    QPolygonF storedOutline() const { return mOutline; }
    // A closed path of the stored outline.
    QPainterPath shape() const override;
    // The handle records' positions (pixels); the start and end points when a handle is missing.
    QPointF startHandlePoint() const;
    QPointF endHandlePoint() const;
    // Shows or hides both handles and makes them (un)selectable.
    void setHandlesVisible(bool visible);

protected:
    // Zone record access of the concrete item.
    virtual const QList<ZoneLane*>& zoneLanes() const = 0;
    virtual double zoneLocation() const = 0;
    virtual double zoneLengthPixels() const = 0;
    virtual void setZoneExtent(double location, double length) = 0;

    // Clamps the record's extent on the line and puts both handles there (created as children
    // when missing). Nothing for a line of fewer than two points.
    void placeOnLine(const QList<QPointF>& line);
    // Both handles and their records at s and e; the points remembered.
    void placeHandles(QPointF s, QPointF e);
    // The feet of both handles on a link's centre line; unless the view moves a group, the
    // record's extent follows them (a zone starting before the line starts at 0, an end beyond
    // it is cut, a zone shorter than 1 m keeps its old extent).
    void followHandlesOnLink(const QList<QPointF>& centre, QPointF& fs, QPointF& fe);
    // Both handles back at the last accepted points.
    void cancelMove();
    // Makes `section` the section and its item the parent (z just above it); null clears the
    // section and leaves the parent alone.
    void attachTo(ISection* section);
    // Whether the view is moving items as a group (the record then wins over the handles).
    static bool viewMovesGroup();
    // Whether the view's last press was a left press.
    static bool viewLeftPress();

    ISection* mpSection = nullptr;
    GVertex* mpStartVertex = nullptr; // child
    GVertex* mpEndVertex = nullptr;   // child
    QPointF mStartPoint;
    QPointF mEndPoint;
    QPolygonF mOutline;
    bool mbPlacing = false; // set while the item moves its own handles (their moves re-enter adjust)
};

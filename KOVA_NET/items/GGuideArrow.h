// The scene item of a guide arrow: the turn arrow painted on a lane a given distance before the
// lane's end. It owns its GuideArrow record, places and turns itself on the lane's centre line,
// can be dragged along the lane (never nearer than 9 m to either end) and answers IGuidArrow.
// The glyph is drawn by GuideArrowPainter. GUI thread only.
// Units: positions are scene pixels; the record's length and distance to the lane end are
// metres; the rotation is a compass bearing in degrees (0 up the screen, clockwise).
#pragma once
#include <QGraphicsObject>

#include "IGuidArrow.h"
#include "KovaNetGlobal.h"

class GuideArrow;
class GLane;
class Lane;

class KOVA_NET_EXPORT GGuideArrow : public QGraphicsObject, public IGuidArrow
{
public:
    // Takes the record (owned); child of the lane's link 0.01 m above it; placed at once.
    GGuideArrow(GuideArrow* record, GLane* lane);
    // Deletes the record, taking it out of its lane record's arrow list first (the lane record
    // frees the arrows still listed when it goes). The lane record must outlive the item, as
    // the scene releases its items before the network's records.
    ~GGuideArrow() override;

    enum { Type = 65552 };
    int type() const override { return Type; }
    // The 10 m square around the origin (item coordinates).
    QRectF boundingRect() const override;
    // The 4 m square around the origin.
    QPainterPath shape() const override;
    // The glyph, while the display shows details and lane arrows.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IGuidArrow ---
    long id() override;
    ILane* lane() override;
    double length(UnitOfMeasure unit = Default) override;         // metres for Metric, else pixels
    double distToTerminal(UnitOfMeasure unit = Default) override; // metres for Metric, else pixels
    Online::GuideArrowType arrowType() override;
    // Empty: an arrow has no outline of its own for the interfaces.
    QPolygonF polygon() override { return QPolygonF(); }

    static GGuideArrow* iToGGuideArrow(IGuidArrow* arrow);

    // Places the arrow on its lane from the record.
    void init();
    // init(), then announces the geometry change.
    void adjust();
    // At least 9 m from the lane's end and from its start.
    bool validate() const;
    // The release of a drag at a scene point (pixels): the record takes the distance of the
    // point's foot on the lane's centre line to the lane's end, unless validate() refuses it.
    void dropAt(QPointF scenePoint);
    // The press of a drag at a scene point.
    void pressAt(QPointF scenePoint);

    GuideArrow* guideArrow() const { return mpGuideArrow; }
    GLane* gLane() const { return mpGLane; }
    // Points the arrow at another lane: its record moves to that lane record's arrow list.
    void setGLane(GLane* lane);

    GuideArrow* mpGuideArrow = nullptr; // owned
    GLane* mpGLane = nullptr;           // not owned
    QPointF mArrowPos;                  // scene pixels
    int mSegmIndex = -1;
    double mArrowAngle = 0; // degrees
    QPointF mPressPos;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    Lane* mpLaneRecord = nullptr; // the lane record whose arrow list may hold the record
};

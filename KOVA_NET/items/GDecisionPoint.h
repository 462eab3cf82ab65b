// The scene item of a decision point: the place on a link where vehicles are given one of
// several routes. It sits on its link between two vertex handles, keeps its place when the
// link moves or is reshaped, owns its DecisionPoint record, lists the routes leaving from it
// (GRouting, not owned) and answers IDecisionPoint for plug-ins, scripts and the simulation.
//
// An item whose construction found no place or no id has no record (mpDecisionPoint null):
// creators test for the record; every answer of such an item is defined (0, empty, null).
// Threads: GUI thread; during a run the simulation manager reads and reshapes the record's
// flow-ratio intervals and sets the dynamic flag, so editing must not overlap a run.
// Units: positions and distances in scene pixels; distance(Metric) answers metres; the marker
// size is fixed in metres.
#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPainterPath>

#include "IDecisionPoint.h"
#include "KovaNetGlobal.h"
#include "Proof.h"

class DecisionPoint;
class GLink;
class GRouting;
class GVertex;

class KOVA_NET_EXPORT GDecisionPoint : public QGraphicsObject, public IDecisionPoint
{
public:
    // A new point `dist` pixels along the link's centre points; without record when the link
    // ends first or no id is granted for "DecisionPoint".
    GDecisionPoint(double dist, GLink* link);
    // The item of a loaded or copied record (taken over when placed; see init).
    explicit GDecisionPoint(DecisionPoint* record);
    // A new point at a foot point found by a map tool; child of the link.
    GDecisionPoint(Proof proof, GLink* link);
    // Deletes the record; the routes are removed and destroyed by the scene.
    ~GDecisionPoint() override;
    GDecisionPoint(const GDecisionPoint&) = delete;
    GDecisionPoint& operator=(const GDecisionPoint&) = delete;

    enum { Type = 65542 };
    int type() const override { return Type; }
    QRectF boundingRect() const override; // (-5, -5)..(5, 5) m around the origin
    // The marker as last painted; before the first paint, the marker triangle.
    QPainterPath shape() const override;
    // The marker triangle, red-edged, yellow when selected; only with detail shown and no run.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IDecisionPoint ---
    long id() override;
    QString name() override;
    ILink* link() override;
    // Along the link from its start (pixels; metres for Metric); -1 without link or lanes.
    double distance(UnitOfMeasure unit = Default) override;
    QList<IRouting*> routings() override;
    QList<_RoutingFLowRatio> routingFLowRatios() override;
    void setDynaModified(bool modified) override { mbDynaSetted = modified; }
    // The marker triangle in scene pixels; empty without record or on a segment of no length.
    QPolygonF polygon() override;

    // Takes the record when its link and a foot point on the link are found, then loads its
    // routes (routes of no length are dropped from the record) and adjusts.
    void init(DecisionPoint* record);
    // Keeps the point on its link after the link changed.
    void adjust();
    // Relative place on the segment between the two vertex handles (0 on a segment of no length).
    void calculateScaleFromToPos();
    // Takes the route out of its point's list and its record, and detaches its flow ratios.
    void removeGRouting(GRouting* routing);
    double locate() const { return mrLocate; }
    bool isDynaSetted() const { return mbDynaSetted; }
    void setDynaSetted(bool value) { mbDynaSetted = value; }
    static GDecisionPoint* iToGDecisionPoint(IDecisionPoint* point);

    GVertex* fromGVertex() const { return mpFromGVertex; }
    GVertex* toGVertex() const { return mpToGVertex; }
    void setFromGVertex(GVertex* v) { mpFromGVertex = v; }
    void setToGVertex(GVertex* v) { mpToGVertex = v; }
    double scaleFromToPos() const { return mrScaleFromToPos; }

    GLink* mpGLink = nullptr;                 // not owned
    DecisionPoint* mpDecisionPoint = nullptr; // owned; null when the item was not placed
    QList<GRouting*> mlGRouting;              // not owned

    // --- Run-time route choice (written by the driving threads without a lock) ---
    // One counter per route share, filled with zeros when a vehicle first chooses here.
    QList<int> mlRoutingCounter;
    // How many vehicles a route may be ahead of its share and still be chosen by lane.
    int mTolerance = 2;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Takes a new record at the proof's foot point; false (no record) without a granted id
    // when `needId` is set.
    bool place(const Proof& proof, GLink* link, bool needId);
    // Moves the item and its record to the foot point of the proof and takes its handles.
    void takeFoot(const Proof& proof);
    // Marker triangle around `origin` (pixels) for the record's segment; empty when the segment
    // has no length.
    QPolygonF marker(QPointF origin) const;

    GVertex* mpFromGVertex = nullptr;
    GVertex* mpToGVertex = nullptr;
    double mrLocate = 0; // pixels along the link's centre points
    double mrScaleFromToPos = 0;
    QPainterPath mPath;
    QPointF mPressPos;
    bool mbDynaSetted = false;
    QPointF mPressScenePos;
};

// The scene item of a bus stop: a stretch of one lane of a link where buses halt, either a
// roadside stop drawn over the lane or a bay, a lay-by beyond the lane's right border with
// tapered entry and exit. Two end handles stretch or move it; it answers IBusStation.
//
// Owns its BusStation record (deleted with the item), and the two handles with their Vertex
// records. Child of its link item, 0.01 above it.
// Threads: built and edited in the GUI thread; the driving threads read it during a run.
// Units: points, distances and lengths in scene pixels; accessors taking a UnitOfMeasure give
// metres for Metric.
#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPointF>

#include "IBusStation.h"
#include "KovaNetGlobal.h"
#include "LaneStretch.h"

class BusStation;
class GLink;
class GLane;
class GVertex;
class Vertex;

class KOVA_NET_EXPORT GBusStation : public QGraphicsObject, public IBusStation
{
public:
    // Places the stop on its lane at once; a record without a link item in gpScene or with a
    // lane number outside 1..lane count leaves it unplaced (no link, lane or handles).
    explicit GBusStation(BusStation* record);
    // Deletes the handles and their records, and the BusStation record.
    ~GBusStation() override;

    enum { Type = 65550 };
    int type() const override { return Type; }
    // shape() grown by 1 m on every side.
    QRectF boundingRect() const override;
    // Roadside: the lane between the ends; bay: the lay-by; other type words: empty.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IBusStation ---
    long id() override;
    // The name, or the id in decimal when the name is empty.
    QString name() override;
    int laneNumber() override;
    double distance(UnitOfMeasure unit = Default) override;
    double x(UnitOfMeasure unit = Default) override;
    double y(UnitOfMeasure unit = Default) override;
    double length(UnitOfMeasure unit = Default) override;
    // 1 roadside, 2 otherwise.
    int stationType() override;
    ILink* link() override;
    ILane* lane() override;
    void setName(QString name) override;
    // A distance or length the stop cannot have on its lane (see distToStartRefusal) is not taken:
    // the refusal goes to the log and the stop stays as it was.
    void setDistToStart(double dist, UnitOfMeasure unit = Default) override;
    void setLength(double length, UnitOfMeasure unit = Default) override;
    // 1 roadside, 2 bay (another type is refused); then re-fits.
    void setType(int type) override;
    QPolygonF polygon() override;
    // From the start handle to the end handle; a null line without both.
    QLineF directionLine() override;

    static GBusStation* iToGBusStation(IBusStation* station);

    // What is wrong with a start distance or a length given in unit for the stop on its lane: the
    // stop lies on the lane (a bay 10 m inside either end, where its tapers go) and is 1 m long at
    // least, its length or start as they are ("out of range: give 0 to 335.5 m"); empty when it
    // fits, or when the stop has no lane.
    QString distToStartRefusal(double dist, UnitOfMeasure unit) const;
    QString lengthRefusal(double length, UnitOfMeasure unit) const;

    // Places both ends on the lane's centre line from the record (see LaneStretch::place) and
    // announces the geometry change; nothing without a lane.
    void calcTeminalVertex();
    void calcTeminalVertex(const QList<QPointF>& points);
    // Fits the stop back on its lane after a handle moved or the lane was rebuilt.
    void adjust();
    // Bay only: the line a bus follows inside the bay, 1.75 m right of the lane's right border.
    void buildCenterPoint();

    BusStation* record() const { return mpBusStation; }
    GLink* gLink() const { return mpGLink; }
    GLane* gLane() const { return mpGLane; }
    // Rebinds the stop to another lane item (the scene does this after lanes were rebuilt).
    void setGLane(GLane* lane) { mpGLane = lane; }
    GVertex* startVertex() const { return mHandles.start; }
    GVertex* endVertex() const { return mHandles.end; }
    double startDistance() const { return mrDistance; } // pixels
    const QList<QPointF>& bayCenterLine() const { return mlBayCenterPoint; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool isBay() const;
    bool isRoadside() const;
    QList<QPointF> laneCentre() const;
    // The part of the lane's centre line a stop may cover (scene pixels): [0, lane length], a bay's
    // 10 m inside either end. False without a lane.
    bool coverableStretch(double* from, double* to) const;
    void cancelMove();
    void setTeminalVertexVisible(bool visible);
    void drawLabel(QPainter* painter, const QColor& colour, double distance, const QString& text);

    BusStation* mpBusStation = nullptr;
    LaneStretch::StretchHandles mHandles;
    GLink* mpGLink = nullptr;
    GLane* mpGLane = nullptr;
    double mrDistance = 0;
    QList<QPointF> mlBayCenterPoint;
    QPointF mStartPoint;
    QPointF mEndPoint;
};

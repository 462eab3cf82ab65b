// The scene item of a reduced-speed area: a stretch of one lane, or of one lane connector, on
// which vehicles of chosen types slow to a given speed during given time intervals. Two end
// handles move its ends; it owns the rules for adding, changing and removing its intervals and
// answers IReduceSpeedArea.
//
// Owns its ReduceSpeedArea record with the record's intervals and their vehicle-type entries
// (deleted with the item), and the handles with their Vertex records. Child of the link or connector item that carries
// it. Threads: built and edited in the GUI thread; the driving threads read it during a run. Units: points, location
// and length in scene pixels; Metric accessors give metres. Interval times are whole seconds of simulated time.
#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPointF>
#include <cstdint>

#include "IReduceSpeedArea.h"
#include "KovaNetGlobal.h"
#include "LaneStretch.h"

class GraphicsScene;
class GVertex;
class ILaneObject;
class ReduceSpeedArea;
class ReduceSpeedInterval;
class Vertex;

class KOVA_NET_EXPORT GReduceSpeedArea : public QGraphicsObject, public IReduceSpeedArea
{
public:
    // On a picked lane (child of its link) or lane connector (child of its connector), 0.01 above
    // the parent; the ends are placed from the record at once.
    GReduceSpeedArea(ILaneObject* laneObject, ReduceSpeedArea* record);
    // Finds its lane object in the scene (null: gpScene) from the record: the link's lane with
    // the record's lane number, or the connector's lane connector from lane number to to-lane
    // number. A missing one leaves the area unplaced (no lane object, no handles).
    explicit GReduceSpeedArea(ReduceSpeedArea* record, GraphicsScene* scene = nullptr);
    // Deletes the handles and their records, and the area record (see deleteRecord).
    ~GReduceSpeedArea() override;
    // Deletes an area record with its intervals and their vehicle-type entries (null: nothing).
    static void deleteRecord(ReduceSpeedArea* record);
    // Deletes the record's intervals with their vehicle-type entries and empties its list (the
    // record's own delete and releaseSpeedInterval leave the entries, which copies may share).
    static void releaseIntervals(ReduceSpeedArea* record);

    enum { Type = 65549 };
    int type() const override { return Type; }
    // shape() grown by 1 m at the left and top and by 2 m at the right and bottom.
    QRectF boundingRect() const override;
    // The lane object between the two ends, border to border; empty when unplaced.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IReduceSpeedArea ---
    long id() override;
    QString name() override;
    double location(UnitOfMeasure unit = Default) override;
    double areaLength(UnitOfMeasure unit = Default) override;
    long sectionId() override;
    int laneNumber() override;
    int toLaneNumber() override;
    // A new interval after the others (id from the database's "ReduceSpeedInterval" counter);
    // null when refused: start not before end, end not after 0, start before the last
    // interval's end, no id, or a refused vehicle-type entry. A negative start counts as 0.
    IReduceSpeedInterval* addReduceSpeedInterval(Online::DynaReduceSpeedIntervalParam param) override;
    void removeReduceSpeedInterval(long id) override;
    // New times and vehicle-type entries for the interval with the parameter's id; false when
    // refused (as add, with the times checked against the neighbouring intervals, or another
    // area's id, or no such interval). A refused entry keeps the entries added before it.
    bool updateReduceSpeedInterval(Online::DynaReduceSpeedIntervalParam param) override;
    QList<IReduceSpeedInterval*> reduceSpeedIntervals() override;
    IReduceSpeedInterval* findReduceSpeedIntervalById(long id) override;
    IReduceSpeedInterval* findReduceSpeedIntervalByStartTime(long startTime) override;
    QPolygonF polygon() override;

    static GReduceSpeedArea* iToGReduceSpeedArea(IReduceSpeedArea* area);

    // Places both ends on the lane object's centre line from the record's location and length
    // (see LaneStretch::place) and announces the geometry change.
    void calcTeminalVertex();
    void calcTeminalVertex(const QList<QPointF>& points);
    // Fits the area back on its lane object after a handle moved or the object was rebuilt; a
    // drag leaving less than 1 m puts both handles back.
    void adjust();
    void setTeminalVertexVisible(bool visible);

    ReduceSpeedArea* record() const { return mpReduceSpeedArea; }
    ILaneObject* laneObject() const { return mpLaneObject; }
    // Rebinds the area to another lane object (its link rebuilt its lanes).
    void setLaneObject(ILaneObject* laneObject);
    // How many times an area of this process was given a lane object: a reader that kept the
    // areas' lane objects compares this number before it compares every area.
    static std::uint64_t laneObjectChanges();
    GVertex* startVertex() const { return mHandles.start; }
    GVertex* endVertex() const { return mHandles.end; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void placeOn(ILaneObject* laneObject, QGraphicsItem* parent, double dz);
    QList<QPointF> centre() const;
    double laneObjectLength() const;
    // Refused times give false; a negative start becomes 0. `self` is the interval being
    // updated (null when adding).
    bool checkTimes(long& start, long end, ReduceSpeedInterval* self) const;
    ReduceSpeedInterval* intervalById(long id) const;
    void cancelMove();
    void drawLabel(QPainter* painter, const QColor& colour);

    ReduceSpeedArea* mpReduceSpeedArea = nullptr;
    ILaneObject* mpLaneObject = nullptr;
    LaneStretch::StretchHandles mHandles;
    QPointF mStartPoint;
    QPointF mEndPoint;
};

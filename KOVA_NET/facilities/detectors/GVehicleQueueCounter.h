// The scene item of a queue counter: a point of a lane or lane connector from which the
// kernel measures the queue upstream. Owns its record and the per-run tables its thread
// fills (SafeHash, each under its own lock; the table by period owns the samples). GUI
// thread otherwise; see LanePointDetector for placement and units.
#pragma once
#include <QGraphicsObject>
#include <QList>

#include "IVehicleQueueCounter.h"
#include "KovaNetGlobal.h"
#include "LanePointDetector.h"
#include "SafeHash.h"
#include "VehicleQueueCounter.h"

class ISection;
class IVehicle;
struct VehiQueue;

class KOVA_NET_EXPORT GVehicleQueueCounter : public LanePointDetector<VehicleQueueCounter>, public IVehicleQueueCounter
{
public:
    enum { Type = NetItemType::GVehicleQueueCounterType };

    // Takes the record (deleted with the item); `parent` is not used.
    explicit GVehicleQueueCounter(VehicleQueueCounter* record, QGraphicsObject* parent = nullptr);
    ~GVehicleQueueCounter() override;

    static GVehicleQueueCounter* iToGVehicleQueueCounter(IVehicleQueueCounter* counter);

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The link or connector the counter stands on; null when neither was found.
    ISection* section() const;
    void adjust();
    // Empties both per-run tables (deleting the samples) and the queued vehicles.
    void releaseVehiQueue();

    // --- IVehicleQueueCounter ---
    long id() override { return mpRecord ? mpRecord->queueCounterID : 0; }
    QString counterName() override { return mpRecord ? mpRecord->name : QString(); }
    bool onLink() override { return mpRecord && mpRecord->isOnLink(); }
    ILink* link() override { return recordLink(); }
    IConnector* connector() override { return recordConnector(); }
    ILane* lane() override { return recordLane(); }
    ILaneConnector* laneConnector() override { return recordLaneConnector(); }
    double distToStart(UnitOfMeasure unit = Default) override { return recordDistance(unit); }
    QPointF point(UnitOfMeasure unit = Default) override { return recordPoint(unit); }
    long fromTime() override { return mpRecord ? mpRecord->startTime : 0; }
    long toTime() override { return mpRecord ? mpRecord->endTime : 0; }
    long aggregateInterval() override { return mpRecord ? mpRecord->dataInterval : 0; }
    void setName(QString name) override { setRecordName(name); }
    void setDistToStart(double dist, UnitOfMeasure unit = Default) override;
    void setFromTime(long time) override { setRecordStart(int(time)); }
    void setToTime(long time) override { setRecordEnd(int(time)); }
    void setAggregateInterval(int interval) override { setRecordInterval(interval); }
    QPolygonF polygon() override { return markerPolygon(); }
    double angle() override { return mrAngle; }

    // Run data (kernel's queue counter thread during a run).
    QList<IVehicle*> mlQueuedVehicle;          // not owned; replaced at each detection
    SafeHash<int, VehiQueue*> mhQueueByPeriod; // owns its values
    SafeHash<int, VehiQueue*> mhQueueBySecond;
};

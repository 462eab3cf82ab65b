// The scene item of a data collector: records every vehicle passing one point of a lane or
// lane connector. Owns its record and the per-run tables the kernel's collector thread
// fills (SafeHash, each under its own lock; the table by vehicle owns the records).
// GUI thread for everything else; see LanePointDetector for placement and units.
#pragma once
#include "IVehicleDrivInfoCollector.h"
#include "KovaNetGlobal.h"
#include "LanePointDetector.h"
#include "SafeHash.h"
#include "VehicleDrivInfoCollector.h"

class VehicleStatus;

class KOVA_NET_EXPORT GVehicleDrivInfoCollector : public LanePointDetector<VehicleDrivInfoCollector>,
                                                  public IVehicleDrivInfoCollector
{
public:
    enum { Type = NetItemType::GVehicleDrivInfoCollecterType };

    // Takes the record (deleted with the item) and places the collector on its road.
    explicit GVehicleDrivInfoCollector(VehicleDrivInfoCollector* record);
    ~GVehicleDrivInfoCollector() override;

    static GVehicleDrivInfoCollector* iToGVehicleDrivInfoCollector(IVehicleDrivInfoCollector* collector);

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Re-places the collector at its distance after its lane or lane connector changed.
    void adjust();
    // Binds the collector to the place its record names now, its speed cap with it.
    void moveToRecordPlace();
    // Empties the three per-run tables and deletes the records (never while a run goes on).
    void relaeseVehiStatus();
    // Cap of measured speeds, pixels per second.
    double limitSpeed() const { return mrLimitSpeed; }

    // --- IVehicleDrivInfoCollector ---
    long id() override { return mpRecord ? mpRecord->collecterID : 0; }
    QString collName() override { return mpRecord ? mpRecord->name : QString(); }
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

    // Per-run tables (kernel's collector thread during a run).
    SafeHash<int, VehicleStatus*> mhStatusByVehicle; // owns its values
    SafeHash<qint64, VehicleStatus*> mhStatusByTime;
    SafeHash<int, VehicleStatus*> mhStatusByPeriod;

private:
    void calcLimitSpeed();

    double mrLimitSpeed = 0; // pixels per second
};

// The scene item of a departure point: a band across the start of its link where the
// simulation puts new vehicles into the network, owning its DeparturePoint record with the
// departure intervals, and answering IDispatchPoint for plug-ins and scripts. It also carries the
// generation state that the simulation keeps per departure point during a run.
//
// Threads: built, edited and painted in the GUI thread; the simulation's manager thread uses
// the generation fields and the not-started list (the list under mLock) during a run.
// Units: the shape is scene pixels; interval durations are seconds.
#pragma once
#include <QGraphicsObject>
#include <QList>

#include <shared_mutex>

#include "IDispatchPoint.h"
#include "KovaNetGlobal.h"
#include "MemPool.h"
#include "VehicleComposition.h"

class DeparturePoint;
class GLink;
class GVehicle;

class KOVA_NET_EXPORT GDeparturePoint : public QGraphicsObject, public IDispatchPoint
{
public:
    // Takes the record (owned), points it at the link's record, child of the link 0.01 m above it.
    GDeparturePoint(GLink* link, DeparturePoint* record);
    ~GDeparturePoint() override;

    enum { Type = 65543 };
    int type() const override { return Type; }
    // shape() grown by 2 m on every side.
    QRectF boundingRect() const override;
    // The band across the link between 1 m and 2 m from its start.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IDispatchPoint ---
    long id() override;
    QString name() override;
    ILink* link() override;
    void setDynaModified(bool modified) override { mbDynaModified = modified; }
    // A new interval after the others (ids from the database's "DepartureInterval" counter);
    // its id, or 0 when no id can be had. Nothing is written to the database.
    long addDispatchInterval(long vehiCompId, int interval, int vehiCount) override;
    // New count (the planned total follows) and, when the table has it, composition; false for
    // an interval the record lacks.
    bool updateDispatchInterval(long departureIntervald, int vehiCount, long vehiCompId = 0) override;
    void removeDispatchIntervals() override;
    // Whole seconds from 1, each interval's both ends included.
    QList<Online::DispatchInterval> dispatchIntervals() override;
    QPolygonF polygon() override;

    static GDeparturePoint* iToGDeparturePoint(IDispatchPoint* point);

    // The not-started list (under mLock).
    void appendNotStarted(MemCache::MemNode<GVehicle>* node);
    void removeNotStarted(MemCache::MemNode<GVehicle>* node);
    // Vehicles made here that have not entered the network yet (read under mLock).
    int notStartedCount() const;
    // Stops the departure timer of the item.
    void stopDeparture();
    bool isDynaSetted() const { return mbDynaModified; }
    void setDynaSetted(bool set) { mbDynaModified = set; }
    // The vehicle-attribute random number at position mCreatedCount (the position is not advanced).
    long getRandomNumber() const;

    DeparturePoint* mpDeparturePoint = nullptr; // owned
    GLink* mpGLink = nullptr;                   // not owned; the parent item
    QList<MemCache::MemNode<GVehicle>*> mlNotStarted;
    int mVehiSerial = 0;
    int mCreatedCount = 0;
    int mLastCreateTime = 0; // milliseconds of simulated time
    VehicleComposition mCurrComposition;
    GVehicle* mpLastGVehicle = nullptr;
    int mPlannedCount = 0;
    double mArrivalClock = 0; // seconds
    int mTimerState = 0;
    int mTimerId = 0;
    mutable std::shared_mutex mLock; // guards mlNotStarted
    bool mbDynaModified = false;
};

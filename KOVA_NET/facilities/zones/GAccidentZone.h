// The scene item of an accident zone: a stretch of lanes of a link where an accident blocks
// traffic for a time, with a limited speed, a control length and time intervals whose values
// replace the zone's while they run. It owns its AccidentZone record (which owns its intervals
// and lane entries), is a child of its link item, lets the user drag its two end handles,
// answers IAccidentZone, writes its rows and switches interval when the simulation asks.
// Threads: GUI thread; sigSwitchAccidentZoneInterval is emitted by the simulation manager's
// thread and its slot runs queued in the GUI thread. The kernel reads the record during a run.
// Units: record location and length in pixels, speeds in pixels per second.
#pragma once
#include <QList>

#include "GZoneItem.h"
#include "GeometryBaseInfo.h"
#include "IAccidentZone.h"

class AccidentZone;
class AccidentZoneInterval;
class ILaneObject;

class KOVA_NET_EXPORT GAccidentZone : public GZoneItem, public IAccidentZone
{
    Q_OBJECT

public:
    // Takes the record over; places the handles on a link (a connector section comes through
    // setRoad).
    GAccidentZone(AccidentZone* record, QGraphicsItem* parent = nullptr);
    ~GAccidentZone() override;

    static GAccidentZone* iToGAccidentZone(IAccidentZone* zone);
    AccidentZone* record() const { return mpRecord; }

    // --- CustomerGraphicsObject ---
    long long identification() override { return id(); }
    QString tableName() override { return QStringLiteral("AccidentZone"); }
    double distToStartPoint() override; // pixels
    double length() override;           // pixels
    // The zone row, one row per lane entry and per interval; every statement is checked.
    bool insertRecord(QSqlDatabase& db) override;
    ISection* road() override { return mpSection; }
    void adjust() override;

    // --- QGraphicsItem ---
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override;

    // --- IAccidentZone ---
    long id() override;
    QString name() override;
    double location(UnitOfMeasure unit = Default) override;
    double zoneLength(UnitOfMeasure unit = Default) override;
    ISection* section() override { return mpSection; }
    long roadId() override;
    QString roadType() override;
    QList<ILaneObject*> laneObjects() override { return mlLaneObjects; }
    double limitedSpeed(UnitOfMeasure unit = Default) override;
    double controlLength(UnitOfMeasure unit = Default) override;
    // Parameters in metres and seconds; null when refused (see the interval rules).
    IAccidentZoneInterval* addAccidentZoneInterval(Online::DynaAccidentZoneIntervalParam param) override;
    void removeAccidentZoneInterval(long intervalId) override;
    bool updateAccidentZoneInterval(Online::DynaAccidentZoneIntervalParam param) override;
    QList<IAccidentZoneInterval*> accidentZoneIntervals() override;
    IAccidentZoneInterval* findAccidentZoneIntervalById(long intervalId) override;
    IAccidentZoneInterval* findAccidentZoneIntervalByStartTime(long startTime) override;

    int level() const;
    long duration() const; // the stored duration, seconds
    int needRescue() const;
    int rescueTime() const;
    int waitTimeBeforeRescue() const;
    qint64 startTimeMs() const { return mStartTimeMs; }
    // Simulated ms from which the zone counts (the network interface stamps zones made during a run).
    void setStartTimeMs(qint64 ms) { mStartTimeMs = ms; }
    bool removableInSimu() const { return mbRemovableInSimu; }
    void setRemovableInSimu(bool removable) { mbRemovableInSimu = removable; }
    void setRoad(ISection* section) { mpSection = section; }

    void calcTeminalVertex(bool prepare);
    QPolygonF boundingPolygon() const;
    QPolygonF geometry() const { return boundingPolygon(); }
    QPolygonF polygon() const { return boundingPolygon(); }
    QList<QPointF> baseGeometry() const;
    void calcRoadCenterLeftRightV3List(QList<QVector3D>& centre, QList<QVector3D>& left, QList<QVector3D>& right) const;
    // Mesh between location and location + length, kept and returned.
    GeometryBaseInfo calcGeometryBaseInfo();

signals:
    void sigSwitchAccidentZoneInterval(int intervalNumber);

public slots:
    void onSwitchAccidentZoneInterval(int intervalNumber);

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    const QList<ZoneLane*>& zoneLanes() const override;
    double zoneLocation() const override;
    double zoneLengthPixels() const override;
    void setZoneExtent(double location, double length) override;

private:
    void drawLabel(QPainter* painter, const QColor& colour);
    // The checks shared by add and update: times ordered and not negative, positive extent,
    // speed and control length, some lanes, and a window that overlaps neither neighbour of the
    // interval: the last one for an added interval (updated null), the ones before and after
    // `updated` for an update.
    bool acceptable(const Online::DynaAccidentZoneIntervalParam& param,
                    const AccidentZoneInterval* updated = nullptr) const;

    AccidentZone* mpRecord = nullptr; // owned
    qint64 mStartTimeMs = 0;
    QList<ILaneObject*> mlLaneObjects;
    bool mbRemovableInSimu = true;
    GeometryBaseInfo mGeometryBaseInfo;
};

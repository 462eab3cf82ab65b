// The scene item of a limited zone: a stretch of lanes of a link, or of lane connectors of a
// connector, with a speed limit, a control length and a cognition length upstream. It owns its
// LimitedZone record, is a child of its section's item, lets the user drag its two end handles,
// answers ILimitedZone and writes its rows into the network database.
// Threads: built, edited and painted in the GUI thread; the driving logic reads it through
// ILimitedZone and the record during a run without a lock.
// Units: record location and length in pixels, limit speed in pixels per second; accessors
// with a UnitOfMeasure answer metres (km/h for the speed) for Metric.
#pragma once
#include <QList>

#include "GZoneItem.h"
#include "ILimitedZone.h"

class LimitedZone;
class ILaneObject;

class KOVA_NET_EXPORT GLimitedZone : public GZoneItem, public ILimitedZone
{
    Q_OBJECT

public:
    // Takes the record over; the parent becomes the section's item when it is found.
    GLimitedZone(LimitedZone* record, QGraphicsItem* parent = nullptr);
    ~GLimitedZone() override;

    static GLimitedZone* iToGLimitedZone(ILimitedZone* zone);
    LimitedZone* record() const { return mpRecord; }

    // --- CustomerGraphicsObject ---
    long long identification() override { return id(); }
    QString tableName() override { return QStringLiteral("LimitedZone"); }
    double distToStartPoint() override; // metres
    double length() override;           // metres
    // The zone row and one row per lane entry; false for an id of 0 or less or on the first
    // statement that fails (logged); rows written before stay (the caller owns the transaction).
    bool insertRecord(QSqlDatabase& db) override;
    ISection* road() override { return mpSection; }
    // Follows a dragged end handle (see the zone geometry rules).
    void adjust() override;

    // --- QGraphicsItem ---
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override;

    // --- ILimitedZone ---
    long id() override;
    QString name() override;
    double location(UnitOfMeasure unit = Default) override;
    double zoneLength(UnitOfMeasure unit = Default) override;
    double limitSpeed(UnitOfMeasure unit = Default) override;
    long sectionId() override;
    QString sectionName() override;
    QString sectionType() override;
    QList<ILaneObject*> laneObjects() override { return mlLaneObjects; }
    long duration() override;

    // Resolves the section from the record and places both handles; prepare also announces a
    // geometry change.
    void calcTeminalVertex(bool prepare);
    QPolygonF boundingPolygon() const;
    QPolygonF geometry() const { return boundingPolygon(); }
    QPolygonF polygon() const { return boundingPolygon(); }
    QList<QPointF> baseGeometry() const;
    void calcRoadCenterLeftRightV3List(QList<QVector3D>& centre, QList<QVector3D>& left, QList<QVector3D>& right) const;

    // Pixels; never below the zone's length.
    double getControlLength() const { return mrControlLength; }
    void setControlLength(double length);
    // Pixels; never below 50 m.
    double getCoginitionLength() const { return mrCognitionLength; }
    void setCoginitionLength(double length);
    // Milliseconds of simulated time from which the zone counts (0 unless a reconstruction or
    // the network interface made it during a run).
    qint64 simuStartStamp() const { return mSimuStartStamp; }
    void setSimuStartStamp(qint64 ms) { mSimuStartStamp = ms; }

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    const QList<ZoneLane*>& zoneLanes() const override;
    double zoneLocation() const override;
    double zoneLengthPixels() const override;
    void setZoneExtent(double location, double length) override;

private:
    void drawLabel(QPainter* painter, const QColor& colour);
    // The lane connector of the connector section matching the first (or middle) entry.
    class GLaneConnector* entryLaneConnector(bool middle) const;

    LimitedZone* mpRecord = nullptr; // owned
    qint64 mSimuStartStamp = 0;      // ms
    QList<ILaneObject*> mlLaneObjects;
    double mrControlLength = 0;   // pixels
    double mrCognitionLength = 0; // pixels
};

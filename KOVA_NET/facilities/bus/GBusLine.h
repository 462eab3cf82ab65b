// The scene item of a bus line: the links a bus travels in order, the stops it serves on them
// and the passengers waiting for it during a run. In the editor it is an invisible, selectable
// outline over the links and lane connectors of the route; it answers IBusLine.
//
// Owns its BusLine record and the record's stops, listed or parked (deleted with the item); the
// stations and links are the scene's.
// Threads: built and edited in the GUI thread while no run goes on. During a run the manager
// thread writes the passenger tables and the run fields, the driving threads read the passenger
// tables; both tables carry their own read-write locks.
// Units: lengths in scene pixels and speeds in pixels per second; accessors taking a
// UnitOfMeasure give metres (per second) for Metric.
#pragma once
#include <QDateTime>
#include <QGraphicsObject>
#include <QList>
#include <QPainterPath>

#include "IBusLine.h"
#include "KovaNetGlobal.h"
#include "SafeHash.h"

class BusLine;
class BusStationLine;
class GBusStation;
class GLink;
class GraphicsScene;
class ISection;
class IVehicle;
class Passenger;

class KOVA_NET_EXPORT GBusLine : public QGraphicsObject, public IBusLine
{
public:
    // Takes the record; the scene argument is not used (the outline is built on gpScene).
    explicit GBusLine(BusLine* record, GraphicsScene* scene = nullptr);
    // Empties the lists and the passenger tables (the passengers still in them stay alive) and
    // deletes the record with its stops (mlStationLine and mlStationLine2, each once).
    ~GBusLine() override;

    enum { Type = 65551 };
    int type() const override { return Type; }
    // shape() grown by 1 m on every side.
    QRectF boundingRect() const override;
    QPainterPath shape() const override { return mPath; }
    // Draws nothing: the links and lane connectors show the line.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IBusLine ---
    long id() override;
    QString name() override;
    // Sum of the link records' lengths and of the connectors joining consecutive links.
    double length(UnitOfMeasure unit = Default) override;
    int dispatchFreq() override;
    int dispatchStartTime() override;
    int dispatchEndTime() override;
    double desirSpeed(UnitOfMeasure unit = Default) override;
    int passCountAtStartTime() override;
    QList<ILink*> links() override;
    // The stops in driving order (listed first when the list is empty).
    QList<IBusStation*> stations() override;
    QList<IBusStationLine*> stationLines() override;
    void setName(QString name) override;
    void setDispatchFreq(int freq) override;
    void setDispatchStartTime(int startTime) override;
    void setDispatchEndTime(int endTime) override;
    void setDesirSpeed(double desirSpeed, UnitOfMeasure unit = Default) override;
    void setPassCountAtStartTime(int count) override;

    static GBusLine* iToBusLine(IBusLine* line);

    // Rebuilds the path links and the outline from the record over the scene (null: gpScene):
    // the links, and between two consecutive links the lane connectors from their bus-only lanes
    // (all lane connectors of the joining connector when there are none).
    QPainterPath buildPath(GraphicsScene* scene = nullptr);
    // Rebuilds the stop list: the scene stations of the record's stops, link by link in route
    // order, each link's by distance from the lane start.
    void listGBusStation();
    // Sorts the record's stops into driving order.
    void sortGBusStation();
    BusStationLine* busStationLine(GBusStation* station) const;
    QList<GBusStation*> busStationOnLink(GLink* link) const;
    // The stop after the given one; null for the last or for a station not on the line.
    GBusStation* nextStation(GBusStation* station) const;
    // For a link of the line: the connector leaving it towards the next link of the line (null
    // for the last link or a link off the line); for a connector: its to-link; else null.
    ISection* nextRoad(ISection* section) const;
    // The scene link of the record's first link; null without links.
    GLink* firstGLink() const;

    // Passengers. Read by the driving threads, written by the manager thread.
    QList<Passenger*> passengerOnStation(GBusStation* station) const;
    // Deletes every waiting and boarded passenger; both tables end empty.
    void releasePassenger();

    // The record's special-application text ("公交" when it has none).
    QString specialApplication() const;
    void setSpecialApplication(const QString& text);

    BusLine* record() const { return mpBusLine; }
    const QList<GLink*>& pathLinks() const { return mlGLink; }
    const QList<GBusStation*>& gBusStations() const { return mlGBusStation; }

    // Run fields of the bus simulation.
    QList<IVehicle*> mlBus;                        // every bus of the current run
    QList<IVehicle*> mlBusWaiting;                 // created, not yet on the network
    SafeHash<long, Passenger*> mhPassengerWaiting; // station-line id -> passenger
    SafeHash<long, Passenger*> mhPassengerOnBus;   // station-line id -> passenger
    int miVehiIdPrefix = 0;                        // the n-th bus of a run gets the id prefix * 100000 + n
    int miDispatchedCount = 0;
    QDateTime mRunStamp;
    qint64 mCounter1 = 0;
    qint64 mCounter2 = 0;
    qint64 mCounter3 = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // The scene stations of the record's stops in the order listGBusStation keeps.
    QList<GBusStation*> stationsAlongTheLine() const;
    // Distance of the station's centre from the first centre point of its lane (pixels).
    static double stationDistance(long stationId);

    BusLine* mpBusLine = nullptr;
    QList<GBusStation*> mlGBusStation;
    QList<GLink*> mlGLink;
    QPainterPath mPath;
};

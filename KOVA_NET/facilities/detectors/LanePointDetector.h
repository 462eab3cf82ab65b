// What the data collector and the queue counter share: an item at one point of a lane of a
// link, or of a lane connector of a connector, that wraps its record (owned), places itself
// from the record's road, lane numbers and distance, draws a small marker across the lane and
// can be dragged along it. Record is VehicleDrivInfoCollector or VehicleQueueCounter (same
// field names). The scene keeps the items; a child of the link or connector item, 0.01 above.
//
// Threads: the GUI thread builds, places, paints and moves the item; the kernel's detector
// thread reads the record and the lane pointers during a run (they do not change then).
// Units: points and distances scene pixels, angles degrees.
#pragma once
#include <QGraphicsObject>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include "DetectorPlacement.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "KovaDbGlobals.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "NetDisplayConfig.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "ScriptValueBounds.h"

// How the two kinds differ where they share code.
struct LanePointStyle
{
    double halfLengthMetres;   // half the marker's length along the lane
    bool rightIndexForBoth;    // the lane marker uses the right boundary's segment on both sides
    double penWidthMetres;     // outline pen
    bool connectorWithoutLane; // a connector without a matching lane connector still holds the item
};

// Where a record lies: its link and lane, or its connector and lane connector; null where the
// scene has none.
struct LanePointPlace
{
    GLink* link = nullptr;
    GLane* lane = nullptr;
    GConnector* connector = nullptr;
    GLaneConnector* laneConnector = nullptr;
};

template <typename Record> class LanePointDetector : public QGraphicsObject
{
public:
    // The place the record names: a lane of its road (a link unless its to-lane number is 1 or
    // more) by the lane number, or the lane connector between its two lane numbers.
    static LanePointPlace placeOf(const Record& record)
    {
        LanePointPlace place;
        if (!gpScene)
            return place;
        if (record.isOnLink()) {
            place.link = gpScene->findGLinkByLinkID(record.roadID);
            const int index = record.laneNumber - 1;
            if (place.link && index >= 0 && index < place.link->mlGLane.size())
                place.lane = place.link->mlGLane.at(index);
        } else {
            place.connector = gpScene->findGConnectorByConnID(record.roadID);
            place.laneConnector =
                DetectorPlacement::laneConnectorByNumbers(place.connector, record.laneNumber, record.toLaneNumber);
        }
        return place;
    }
    // True when place is another lane or lane connector than the item's.
    bool isElsewhere(const LanePointPlace& place) const
    {
        return place.lane != mpLane || place.laneConnector != mpLaneConnector;
    }
    // Binds the item to the place its record names now (an update moved it to another road or
    // lane); adjust() then re-places it at its distance.
    void moveToRecordPlace()
    {
        if (mpRecord && bindTo(placeOf(*mpRecord)))
            mpRecord->z = zValue();
    }

    ~LanePointDetector() override
    {
        mpLane = nullptr;
        mpLaneConnector = nullptr;
        delete mpRecord;
    }
    LanePointDetector(const LanePointDetector&) = delete;
    LanePointDetector& operator=(const LanePointDetector&) = delete;

    Record* record() const { return mpRecord; }
    GLane* gLane() const { return mpLane; }
    GLaneConnector* gLaneConnector() const { return mpLaneConnector; }
    GLink* gLink() const { return mpLink; }
    GConnector* gConnector() const { return mpConnector; }
    int segmentIndex() const { return miSegmentIndex; }
    // Points the item at a rebuilt lane (its link with it) or lane connector (the scene's
    // re-fitting); the record follows at the next adjust().
    void setGLane(GLane* lane)
    {
        mpLane = lane;
        if (lane && lane->gLink())
            mpLink = lane->gLink();
    }
    void setGLaneConnector(GLaneConnector* laneConnector)
    {
        mpLaneConnector = laneConnector;
        if (laneConnector && laneConnector->gConnector())
            mpConnector = laneConnector->gConnector();
    }
    QPointF initialPosition() const { return mInitialPos; }
    int reportedPeriod() const { return miReportedPeriod; }
    void setReportedPeriod(int period) { miReportedPeriod = period; }

    // True when the record's point is no longer the one it had at construction.
    bool isMoved() const { return !mpRecord || mpRecord->x != mInitialPos.x() || mpRecord->y != mInitialPos.y(); }

    // Segment index and angle from the record's distance along the lane connector.
    void calcAngle()
    {
        if (!mpLaneConnector) {
            mrAngle = 0;
            return;
        }
        mrAngle = DetectorPlacement::angleAtDistance(mpLaneConnector->centerPoints().toList(), mpRecord->distance,
                                                     miSegmentIndex);
    }

    QPainterPath shape() const override
    {
        const double half = NetUnits::metresToPixels(mStyle.halfLengthMetres);
        if (mpLane) {
            return DetectorPlacement::laneCrossing(QPointF(mpRecord->x, mpRecord->y), mpLane->leftBreakPoints(Default),
                                                   mpLane->rightBreakPoints(Default), half, mStyle.rightIndexForBoth);
        }
        if (mpLaneConnector && miSegmentIndex >= 0 && miSegmentIndex < mpLaneConnector->centerPoints().size())
            return DetectorPlacement::axisRect(half, NetUnits::metresToPixels(1.75));
        return {};
    }

    QRectF boundingRect() const override
    {
        const double m = NetUnits::metresToPixels(1.0);
        return shape().boundingRect().adjusted(-m, -m, m, m);
    }

    // The marker in scene coordinates; on a lane connector turned with its segment.
    QPolygonF markerPolygon()
    {
        if (mpLane)
            return shape().toFillPolygon();
        if (!mpLaneConnector)
            return {};
        const QVector<QPointF>& line = mpLaneConnector->centerPoints();
        if (miSegmentIndex < 0 || miSegmentIndex + 1 >= line.size())
            return {};
        return DetectorPlacement::turnedRect(
            QPointF(mpRecord->x, mpRecord->y), line.at(miSegmentIndex), line.at(miSegmentIndex + 1),
            NetUnits::metresToPixels(mStyle.halfLengthMetres), NetUnits::metresToPixels(1.75));
    }

    // The record's road as the interfaces report it (looked up in the scene at each call).
    ILink* recordLink() const
    {
        if (!mpRecord || !mpRecord->isOnLink() || !gpScene)
            return nullptr;
        return gpScene->findGLinkByLinkID(mpRecord->roadID);
    }
    IConnector* recordConnector() const
    {
        if (!mpRecord || mpRecord->isOnLink() || !gpScene)
            return nullptr;
        return gpScene->findGConnectorByConnID(mpRecord->roadID);
    }
    ILane* recordLane() const
    {
        ILink* road = recordLink();
        if (!road)
            return nullptr;
        const QList<ILane*> lanes = road->lanes();
        const int index = mpRecord->laneNumber - 1;
        return index >= 0 && index < lanes.size() ? lanes.at(index) : nullptr;
    }
    ILaneConnector* recordLaneConnector() const
    {
        IConnector* road = recordConnector();
        if (!road)
            return nullptr;
        for (ILaneConnector* lc : road->laneConnectors()) {
            if (lc && lc->fromLane() && lc->toLane() && lc->fromLane()->number() == mpRecord->laneNumber - 1 &&
                lc->toLane()->number() == mpRecord->toLaneNumber - 1)
                return lc;
        }
        return nullptr;
    }
    // Unchecked setters of the name and of the time window (seconds).
    void setRecordName(const QString& name)
    {
        if (mpRecord)
            mpRecord->name = name;
    }
    void setRecordStart(int seconds)
    {
        if (mpRecord)
            mpRecord->startTime = seconds;
    }
    void setRecordEnd(int seconds)
    {
        if (mpRecord)
            mpRecord->endTime = seconds;
    }
    void setRecordInterval(int seconds)
    {
        if (mpRecord)
            mpRecord->dataInterval = seconds;
    }
    // Why the item does not take a distance from its lane's or lane connector's start, in unit
    // ("out of range: give 0 to 120 m"); empty when it lies on it.
    QString distToStartRefusal(double dist, UnitOfMeasure unit) const
    {
        if (!mpLane && !mpLaneConnector)
            return QStringLiteral("lies on no lane or lane connector");
        const double length = mpLane ? mpLane->length(Default) : mpLaneConnector->length(Default);
        return ScriptValueBounds::alongRefusal(dist, 0, length, unit);
    }
    // Takes a distance from the start that lies on the item's lane (re-placing the item); else the
    // refusal goes to the log under method and the item keeps its place.
    bool takeDistToStart(const char* method, double dist, UnitOfMeasure unit)
    {
        if (!mpRecord)
            return false;
        const QString refused = distToStartRefusal(dist, unit);
        if (!refused.isEmpty()) {
            qWarning("%s", qPrintable(ScriptValueBounds::refusalLine(QLatin1String(method), 0, refused, dist)));
            return false;
        }
        mpRecord->distance = NetUnits::fromUnit(dist, unit);
        return true;
    }
    // The distance along the centre line and the point, in the unit.
    double recordDistance(UnitOfMeasure unit) const
    {
        return mpRecord ? NetUnits::toUnit(mpRecord->distance, unit) : 0;
    }
    QPointF recordPoint(UnitOfMeasure unit) const
    {
        return mpRecord ? NetUnits::toUnit(QPointF(mpRecord->x, mpRecord->y), unit) : QPointF();
    }

protected:
    LanePointDetector(Record* record, const LanePointStyle& style) : mpRecord(record), mStyle(style)
    {
        setFlag(QGraphicsItem::ItemIsSelectable, true);
        if (record && bindTo(placeOf(*record))) {
            mInitialPos = QPointF(record->x, record->y);
            record->z = zValue();
        }
    }

    // Points the item at place and hangs it under its link or connector; true when the item holds
    // its point there (a connector without its lane connector holds it only for the queue counter).
    bool bindTo(const LanePointPlace& place)
    {
        mpLink = place.link;
        mpLane = place.lane;
        mpConnector = place.connector;
        mpLaneConnector = place.laneConnector;
        QGraphicsItem* holder = nullptr;
        if (mpRecord->isOnLink()) {
            holder = mpLink;
            setPos(0, 0);
            miSegmentIndex = -1;
            mrAngle = 0;
        } else if (mpLaneConnector) {
            holder = mpConnector;
            calcAngle();
            setPos(mpRecord->x, mpRecord->y);
        } else if (mStyle.connectorWithoutLane) {
            holder = mpConnector;
        } else {
            mpConnector = nullptr;
        }
        setParentItem(holder);
        // Only the holder that carries the marker lifts it; a connector without its lane
        // connector keeps the item at the toolkit's default height.
        if (holder && (mpLane || mpLink || mpLaneConnector))
            setZValue(holder->zValue() + 0.01);
        return holder || !mStyle.connectorWithoutLane;
    }

    // Re-places the item at its distance (the caller asks the scene to re-bind lanes first).
    void replace()
    {
        if (mpLane) {
            const QList<QPointF>* line = mpLane->centerPoints();
            if (!line || line->isEmpty())
                return;
            QPointF point;
            int index = -1;
            DetectorPlacement::walkFromStart(*line, mpRecord->distance, point, index);
            mpRecord->x = point.x();
            mpRecord->y = point.y();
            if (mpLane->laneRecord())
                mpRecord->laneNumber = mpLane->laneRecord()->serialNumber;
        } else if (mpLaneConnector) {
            const QList<QPointF> line = mpLaneConnector->centerPoints().toList();
            if (line.isEmpty())
                return;
            QPointF point;
            int index = -1;
            DetectorPlacement::walkFromStart(line, mpRecord->distance, point, index);
            mpRecord->x = point.x();
            mpRecord->y = point.y();
            calcAngle();
            setPos(point);
            LaneConnector* lc = mpLaneConnector->laneConnectorRecord();
            if (lc && lc->mpFromLane && lc->mpToLane) {
                mpRecord->laneNumber = lc->mpFromLane->serialNumber;
                mpRecord->toLaneNumber = lc->mpToLane->serialNumber;
            }
        }
    }

    void paintMarker(QPainter* painter, bool runSwitch)
    {
        if (!NetworkSettings::ofOpenNetwork().display.detailVisible ||
            (NetworkSettings::ofOpenNetwork().display.simuRunning && !runSwitch))
            return;
        QPen pen(Qt::white, NetUnits::metresToPixels(mStyle.penWidthMetres), Qt::SolidLine, Qt::RoundCap,
                 Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(isSelected() ? Qt::yellow : Qt::gray);
        const QPainterPath path = shape();
        if (mpLaneConnector || (mpConnector && !mpLane))
            calcAngle();
        painter->drawPath(path);
    }

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        update();
        mPressPos = event->scenePos();
        QGraphicsObject::mousePressEvent(event);
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        if ((flags() & QGraphicsItem::ItemIsMovable) && (mpLane || mpLaneConnector || mpConnector)) {
            const QPointF s = event->scenePos();
            QPointF foot;
            int index = -1;
            if (mpLane) {
                const QList<QPointF>* line = mpLane->centerPoints();
                if (line && DetectorPlacement::footOnLine(s, *line, foot, index) && s != mPressPos) {
                    mpRecord->x = foot.x();
                    mpRecord->y = foot.y();
                    mpRecord->distance = gGeometryTools.distToFirstPoint(foot, *line);
                }
                setPos(0, 0);
            } else {
                const QList<QPointF> line =
                    mpLaneConnector ? mpLaneConnector->centerPoints().toList() : QList<QPointF>();
                const bool found = DetectorPlacement::footOnLine(s, line, foot, index);
                if (found) {
                    mpRecord->x = foot.x();
                    mpRecord->y = foot.y();
                    mpRecord->distance = gGeometryTools.distToFirstPoint(foot, line);
                }
                if (found || !mStyle.connectorWithoutLane) {
                    calcAngle();
                    setPos(mpRecord->x, mpRecord->y);
                }
            }
        }
        update();
        QGraphicsObject::mouseReleaseEvent(event);
    }

    Record* mpRecord = nullptr; // owned
    LanePointStyle mStyle;
    GLink* mpLink = nullptr;
    GConnector* mpConnector = nullptr;
    GLane* mpLane = nullptr;
    GLaneConnector* mpLaneConnector = nullptr;
    int miReportedPeriod = 1;
    QPointF mInitialPos;
    QPointF mPressPos;
    double mrAngle = 0;
    int miSegmentIndex = -1;
};

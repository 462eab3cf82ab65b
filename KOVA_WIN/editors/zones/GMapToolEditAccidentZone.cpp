/*
 * Turns right-button drags on the map into accident zones. The press stores the lane and the point
 * and shows a rubber band, the move stretches it, and the release hides it and decides: open the
 * zone found there, give up, or build a record with one lane and one interval and pass it to the
 * editor. Press and release share mpPressedLane and mPressPoint, so a drag has an effect only when
 * both ends lie on the same lane.
 */
#include "GMapToolEditAccidentZone.h"

#include <QAction>
#include <QMouseEvent>

#include <cmath>

#include "AccidentZone.h"
#include "AccidentZoneEditor.h"
#include "AccidentZoneInterval.h"
#include "DBTools.h"
#include "DetectorWindows.h"
#include "GAccidentZone.h"
#include "GEdge.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaWinGlobals.h"
#include "NetItemType.h"
#include "SimuInterface.h"
#include "Vertex.h"
#include "ZoneLane.h"

GMapToolEditAccidentZone::GMapToolEditAccidentZone(QAction* action)
{
    setAction(action);
    setCursor(QCursor(Qt::ArrowCursor));
    mpStartHandle = new GVertex(0, 0, false, nullptr);
    mpEndHandle = new GVertex(0, 0, false, nullptr);
    mpEdge = new GEdge(mpStartHandle, mpEndHandle);
    if (!gpAccidentZoneEditor)
        gpAccidentZoneEditor = new AccidentZoneEditor(nullptr);
    if (gpView) {
        // With this as context the connection ends when the tool is destroyed. The type test is
        // what makes the static_cast valid.
        connect(gpView, &GraphicsView::forCustomerObjectEditor, this, [](CustomerGraphicsObject* object) {
            if (object && object->type() == NetItemType::GAccidentZoneType && gpAccidentZoneEditor)
                gpAccidentZoneEditor->openWindow(static_cast<GAccidentZone*>(object), false);
        });
    }
}

GMapToolEditAccidentZone::~GMapToolEditAccidentZone()
{
    // The items leave the scene before they are deleted, and the edge then goes before the two
    // handles it was built on.
    hidePreview();
    // Free-standing handles: each frees the record it made.
    delete mpEdge;
    delete mpStartHandle;
    delete mpEndHandle;
}

int GMapToolEditAccidentZone::type()
{
    return NetItemType::GAccidentZoneType;
}

void GMapToolEditAccidentZone::hidePreview()
{
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpStartHandle), static_cast<QGraphicsItem*>(mpEndHandle),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setVisible(false);
        if (gpScene)
            gpScene->removeItem(item);
    }
}

void GMapToolEditAccidentZone::mousePressEvent(QMouseEvent* event)
{
    // Forgets the previous press first, so a press that hits no lane cannot leave the old lane
    // behind for the release to match.
    mpPressedLane = nullptr;
    mbPressedOnLaneObject = false;
    if (event->button() != Qt::RightButton) {
        hidePreview();
        return;
    }
    if (!gpView || !gpScene)
        return;
    const QPointF point = gpView->mapToScene(event->pos());
    GLane* lane = gpScene->identifyGLane(point);
    // A connector is looked up only where no lane lies. It starts the rubber band, but
    // mpPressedLane stays null, so the release makes no zone.
    GLaneConnector* laneConnector = lane ? nullptr : gpScene->identifyGLaneConnector(point);
    if (!lane && !laneConnector)
        return;
    mpPressedLane = lane;
    mbPressedOnLaneObject = true;
    mPressPoint = point;
    for (GVertex* handle : {mpStartHandle, mpEndHandle}) {
        handle->setPos(point);
        handle->setZValue(10000);
        handle->setEdge(mpEdge);
        handle->setVisible(true);
        gpScene->addItem(handle);
    }
    mpEdge->setZValue(10000);
    mpEdge->setVisible(true);
    gpScene->addItem(mpEdge);
    mpEdge->adjust();
}

void GMapToolEditAccidentZone::mouseMoveEvent(QMouseEvent* event)
{
    if (!mbPressedOnLaneObject || !gpView)
        return;
    mpEndHandle->setPos(gpView->mapToScene(event->pos()));
    mpEdge->adjust();
}

void GMapToolEditAccidentZone::mouseReleaseEvent(QMouseEvent* event)
{
    hidePreview();
    if (event->button() != Qt::RightButton || !gpView || !gpScene)
        return;
    const QPointF point = gpView->mapToScene(event->pos());
    GLane* lane = gpScene->identifyGLane(point);
    if (!lane || lane != mpPressedLane)
        return;
    const QList<QPointF>* line = lane->centerPoints();
    if (!line || line->size() < 2)
        return;
    QPointF releaseFoot;
    int releaseIndex = -1;
    // Projects the release point onto the lane's centre line; the foot serves the zone lookup, and
    // foot and index the distance further down.
    gGeometryTools.getNearestProofFromPointToPoints(point, line, releaseFoot, releaseIndex, 0);
    // Tested before the drag length, so a click without movement can open a zone. A drag along the
    // lane that ends on a zone opens it too and draws nothing.
    if (auto* zone = dynamic_cast<GAccidentZone*>(gpScene->identifyItem(releaseFoot, NetItemType::GAccidentZoneType))) {
        if (gpAccidentZoneEditor)
            gpAccidentZoneEditor->openWindow(zone, false);
        return;
    }
    QPointF pressFoot;
    int pressIndex = -1;
    gGeometryTools.getNearestProofFromPointToPoints(mPressPoint, line, pressFoot, pressIndex, 0);
    const double d1 = gGeometryTools.distToFirstPoint(pressFoot, *line, pressIndex);
    const double d2 = gGeometryTools.distToFirstPoint(releaseFoot, *line, releaseIndex);
    // One metre in scene pixels: at a scale of 0.1 metres per pixel, drags shorter than 10 pixels
    // are dropped.
    if (std::fabs(d1 - d2) < 1.0 / DetectorWindows::scale())
        return;

    long zoneId = 0;
    if (!IdAllocator::current().next(QStringLiteral("AccidentZone"), zoneId))
        return;
    auto* record = new AccidentZone();
    record->accidentZoneId = zoneId;
    record->name = QString::number(zoneId);
    record->roadId = lane->gLink() ? lane->gLink()->id() : 0;
    // The smaller distance is the start, so the drag direction does not matter: 300 and 120 give
    // location 120 and length 180 either way.
    record->location = float(std::min(d1, d2));
    record->zoneLength = float(std::fabs(d1 - d2));
    record->lanes.append(new ZoneLane(int(zoneId), lane->number(), -1));
    long intervalId = 0;
    if (!IdAllocator::current().next(QStringLiteral("AccidentZoneInterval"), intervalId)) {
        // The record has not been handed to a graphics item yet, so it must be freed here.
        delete record;
        return;
    }
    auto* interval = new AccidentZoneInterval();
    interval->mIntervalId = int(intervalId);
    interval->mAccidentZoneId = int(zoneId);
    interval->mStartTime = 0;
    interval->mEndTime = 3600;
    record->insertInterval(interval, true);

    auto* zone = new GAccidentZone(record, nullptr);
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    // During a run the zone enters the scene only once the editor confirms it.
    if ((!simu || !simu->isRunning()) && !zone->scene())
        gpScene->addItem(zone);
    zone->setFlag(QGraphicsItem::ItemIsMovable, false);
    if (gpAccidentZoneEditor)
        gpAccidentZoneEditor->openWindow(zone, true);
}

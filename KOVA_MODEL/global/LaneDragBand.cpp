/*
 * Keeps two handles and the edge between them for the tool's whole life and moves them in and out
 * of the network scene. showAt puts both handles at one point and adds the items, follow moves the
 * far handle, and hide takes all three out again. Each move of a handle is followed by adjust,
 * which brings the edge in line.
 */
#include "LaneDragBand.h"

#include <QGraphicsScene>

#include "GEdge.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "KovaNetGlobals.h"
#include "Vertex.h"

namespace {
constexpr double kBandZ = 10000;
} // namespace

LaneDragBand::LaneDragBand()
    : mpFrom(new GVertex(0, 0, false, nullptr)), mpTo(new GVertex(0, 0, false, nullptr)),
      mpEdge(new GEdge(mpFrom, mpTo))
{
    mpFrom->setEdge(mpEdge);
    mpTo->setEdge(mpEdge);
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpFrom), static_cast<QGraphicsItem*>(mpTo),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setZValue(kBandZ);
        item->setVisible(false);
    }
}

// A scene deletes the items it still holds, so hide takes these out first to keep them from being
// freed twice. The handles let go of the edge before it is deleted, so neither is left with a
// dangling pointer.
LaneDragBand::~LaneDragBand()
{
    hide();
    mpFrom->setEdge(nullptr);
    mpTo->setEdge(nullptr);
    // Free handles: each frees the record it made.
    delete mpEdge;
    delete mpFrom;
    delete mpTo;
}

void LaneDragBand::showAt(const QPointF& point)
{
    mpFrom->setPos(point);
    mpTo->setPos(point);
    mpEdge->adjust();
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpFrom), static_cast<QGraphicsItem*>(mpTo),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setVisible(true);
        // Items already in this scene are not added again, so showAt may be called twice without
        // hide.
        if (gpScene && gpScene->scene() && item->scene() != gpScene->scene())
            gpScene->addItem(item);
    }
}

void LaneDragBand::follow(const QPointF& point)
{
    mpTo->setPos(point);
    mpEdge->adjust();
}

void LaneDragBand::hide()
{
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpFrom), static_cast<QGraphicsItem*>(mpTo),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setVisible(false);
        if (QGraphicsScene* scene = item->scene())
            scene->removeItem(item);
    }
}

QGraphicsItem* LaneDragBand::laneOrConnectorAt(const QPointF& point)
{
    if (!gpScene)
        return nullptr;
    if (GLane* lane = gpScene->identifyGLane(point))
        return lane;
    return gpScene->identifyGLaneConnector(point);
}

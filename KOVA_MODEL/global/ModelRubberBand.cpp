/*
 * Keeps two handles and an edge alive for the whole life of the band and only moves them in and
 * out of the scene. A press picks a lane object and calls start, follow moves the second handle
 * while a pick exists, and hide ends the display.
 */
#include "ModelRubberBand.h"

#include <QMouseEvent>

#include "GEdge.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "Vertex.h"

ModelRubberBand::ModelRubberBand()
    : mpFirst(new GVertex(0, 0, false, nullptr)), mpSecond(new GVertex(0, 0, false, nullptr)),
      mpEdge(new GEdge(mpFirst, mpSecond))
{
    mpFirst->setEdge(mpEdge);
    mpSecond->setEdge(mpEdge);
}

ModelRubberBand::~ModelRubberBand()
{
    // Taking the items out first means that none is deleted while the scene still holds it.
    hide();
    // Free handles: each frees the record it made.
    delete mpEdge;
    delete mpFirst;
    delete mpSecond;
}

void ModelRubberBand::start(const QPointF& point, double z)
{
    for (GVertex* handle : {mpFirst, mpSecond}) {
        handle->setPos(point);
        handle->setZValue(z);
        handle->setVisible(true);
        // The scene check lets start run again on a band already shown without adding an item
        // twice.
        if (gpScene && !handle->scene())
            gpScene->addItem(handle);
    }
    mpEdge->setZValue(z);
    mpEdge->setVisible(true);
    if (gpScene && !mpEdge->scene())
        gpScene->addItem(mpEdge);
    mpEdge->adjust();
}

void ModelRubberBand::moveEnd(const QPointF& point)
{
    mpSecond->setPos(point);
    mpEdge->adjust();
}

void ModelRubberBand::hide()
{
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpFirst), static_cast<QGraphicsItem*>(mpSecond),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setVisible(false);
        // removeItem hands ownership back, so the destructor can delete the items. The pick is
        // left alone here and stays readable after hide.
        if (gpScene && item->scene())
            gpScene->removeItem(item);
    }
}

bool ModelRubberBand::pressOnLaneObject(QMouseEvent* event, const std::function<double(GLane*)>& zOf)
{
    // Clearing the last pick first means that each early return leaves nothing picked, and follow
    // then does nothing.
    mpPickedLane = nullptr;
    mpPickedConnector = nullptr;
    if (event->button() != Qt::RightButton) {
        hide();
        return false;
    }
    if (!gpView || !gpScene)
        return false;
    const QPointF point = gpView->mapToScene(event->pos());
    mpPickedLane = gpScene->identifyGLane(point);
    if (!mpPickedLane)
        mpPickedConnector = gpScene->identifyGLaneConnector(point);
    if (!picked())
        return false;
    mPressPoint = point;
    start(point, zOf(mpPickedLane));
    return true;
}

void ModelRubberBand::follow(QMouseEvent* event)
{
    if (picked() && gpView)
        moveEnd(gpView->mapToScene(event->pos()));
}

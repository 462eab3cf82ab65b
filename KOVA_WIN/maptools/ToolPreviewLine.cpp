/*
 * Keeps two handles and their edge for the whole life of the object and only moves them into and
 * out of the scene. start() collapses the line to one point and adds the items, moveEnd()
 * stretches it and hide() takes it off again. The edge has adjust() called after each handle move.
 */
#include "ToolPreviewLine.h"

#include <QGraphicsScene>

#include "GEdge.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "Vertex.h"
#include "KovaGlobals.h"

namespace {
constexpr double kPreviewZ = 10000;
}

ToolPreviewLine::ToolPreviewLine()
{
    mpStart = new GVertex(0, 0, false, nullptr);
    mpEnd = new GVertex(0, 0, false, nullptr);
    mpEdge = new GEdge(mpStart, mpEnd);
    mpStart->setEdge(mpEdge);
    mpEnd->setEdge(mpEdge);
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpStart), static_cast<QGraphicsItem*>(mpEnd),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setZValue(kPreviewZ);
        item->setVisible(false);
    }
}

ToolPreviewLine::~ToolPreviewLine()
{
    // removeItem() gives ownership back from the scene, so the deletes below are the only ones.
    hide();
    mpStart->setEdge(nullptr);
    mpEnd->setEdge(nullptr);
    // Free-standing handles: each frees the record it made.
    delete mpEdge;
    delete mpStart;
    delete mpEnd;
}

void ToolPreviewLine::start(QPointF anchor)
{
    mpStart->setPos(anchor);
    mpEnd->setPos(anchor);
    mpEdge->adjust();
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpStart), static_cast<QGraphicsItem*>(mpEnd),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setVisible(true);
        // A second start() without hide() finds the items already in the scene and only moves
        // them.
        if (gpScene && gpScene->scene() && item->scene() != gpScene->scene())
            gpScene->addItem(item);
    }
}

void ToolPreviewLine::moveEnd(QPointF point)
{
    mpEnd->setPos(point);
    mpEdge->adjust();
}

void ToolPreviewLine::hide()
{
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpStart), static_cast<QGraphicsItem*>(mpEnd),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setVisible(false);
        if (QGraphicsScene* scene = item->scene())
            scene->removeItem(item);
    }
}

bool ToolPreviewLine::isShown() const
{
    // A visible flag alone is not enough: start() sets it even when there is no scene to join.
    return mpEdge->isVisible() && mpEdge->scene();
}

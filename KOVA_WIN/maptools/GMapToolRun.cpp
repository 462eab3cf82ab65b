/*
 * Each switch of the tool goes through the base class first and then requests a repaint of every
 * scene item, which Qt carries out later.
 */
#include "GMapToolRun.h"

#include <QGraphicsItem>

#include "GraphicsScene.h"
#include "KovaGlobals.h"

namespace {
void repaintEveryItem()
{
    if (!gpScene)
        return;
    for (QGraphicsItem* item : gpScene->items())
        item->update();
}
} // namespace

GMapToolRun::GMapToolRun() = default;

GMapToolRun::~GMapToolRun() = default;

void GMapToolRun::activate()
{
    GMapTool::activate();
    repaintEveryItem();
}

void GMapToolRun::deactivate()
{
    GMapTool::deactivate();
    repaintEveryItem();
}

// The scene's extent and metric grid (the view keeps its own grid builder, which replaces the
// group instead of refilling it).
#include "GraphicsScene.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QMainWindow>

#include "Configuration.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "MetricGrid.h"
#include "Net.h"

void GraphicsScene::setSceneRect(const QRectF& rect)
{
    if (mpScene)
        mpScene->setSceneRect(rect);
}

// Without a toolkit scene or a loaded configuration the extent stays as it was.
void GraphicsScene::setSceneRectByConfig()
{
    if (mpScene && gNet.config())
        mpScene->setSceneRect(MetricGrid::sceneRect(*gNet.config()));
}

void GraphicsScene::viewShowGrid()
{
    if (!mpScene || !gNet.config())
        return;
    // The group is made once and kept; later calls find it and only renew its children.
    if (!mpItemGroup) {
        mpItemGroup = new QGraphicsItemGroup();
        mpItemGroup->setZValue(MetricGrid::GroupZValue);
        mpScene->addItem(mpItemGroup);
    }
    // childItems returns a list of its own, so taking children out and deleting them does not
    // disturb the loop.
    const QList<QGraphicsItem*> children = mpItemGroup->childItems();
    for (QGraphicsItem* child : children) {
        mpScene->removeItem(child);
        delete child;
    }
    // The main window's width goes before the view's; with neither, fill gets a width of 0.
    double width = 0;
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    if (QMainWindow* window = gui ? gui->mainWindow() : nullptr)
        width = window->width();
    else if (mpView)
        width = mpView->width();
    MetricGrid::fill(mpItemGroup, *gNet.config(), mpScene->sceneRect().width(), width);
}

/*
 * Passes the kernel's drawing requests on to the global scene, checking first that there is one.
 */
#include "RunDrawing.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QThread>

namespace rundrawing {

bool onSceneThread()
{
    return !gpScene || QThread::currentThread() == gpScene->thread();
}

std::shared_lock<std::shared_mutex> handOverLock()
{
    if (onSceneThread())
        return {};
    // gpScene is not null here, since onSceneThread() answers true without a scene.
    return gpScene->handOverLock();
}

bool hasToolkitScene()
{
    return gpScene && gpScene->scene();
}

bool addOnToolkitThread(QGraphicsItem* item)
{
    // The scene check comes first because the thread comparison dereferences both scenes.
    if (!hasToolkitScene() || QThread::currentThread() != gpScene->scene()->thread())
        return false;
    gpScene->addItem(item);
    return true;
}

void changeOnSceneThread(CustomerGraphicsObject* item, GraphicsScene::Shown shown,
                         const std::function<void(CustomerGraphicsObject*)>& change)
{
    if (gpScene)
        gpScene->changeOnSceneThread(item, shown, change);
}

void redrawForRunningLook()
{
    if (!gpScene)
        return;
    // The scene's update alone would repaint these items from their cached pictures; an item's own
    // update() discards its picture.
    for (QGraphicsItem* item : gpScene->items())
        if (item->cacheMode() != QGraphicsItem::NoCache)
            item->update();
    gpScene->update();
}

} // namespace rundrawing

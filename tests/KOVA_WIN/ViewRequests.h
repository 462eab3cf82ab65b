// The user's way to an item's editor or property window in the main window's view: the item
// becomes the view's key target (nothing else selected, the item current) and Ctrl+E or Ctrl+I
// is released on the view, which asks the window's item editor registry.
#pragma once
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QKeyEvent>

#include "GraphicsView.h"

namespace wintest {

inline void releaseOnItem(GraphicsView* view, QGraphicsItem* item, Qt::Key key)
{
    if (QGraphicsScene* scene = view->scene())
        scene->clearSelection();
    view->mpCurrentItem = item;
    QKeyEvent event(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(view, &event);
}

// Ctrl+E: the item's editor (nothing while a run locks editing).
inline void editFromView(GraphicsView* view, QGraphicsItem* item)
{
    releaseOnItem(view, item, Qt::Key_E);
}

// Ctrl+I: the item's property window.
inline void showPropertiesFromView(GraphicsView* view, QGraphicsItem* item)
{
    releaseOnItem(view, item, Qt::Key_I);
}

} // namespace wintest

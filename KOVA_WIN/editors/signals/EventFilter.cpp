/*
 * Wraps a callable as a Qt event filter, and builds on it a ready-made filter that passes a
 * table's usable width to a callback on each resize.
 */
#include "EventFilter.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QTableView>

EventFilter::EventFilter(Callable callable, QObject* parent) : QObject(parent), mCallable(std::move(callable)) {}

bool EventFilter::eventFilter(QObject* watched, QEvent* event)
{
    // An empty std::function would throw when called, so the base class answers instead.
    if (mCallable)
        return mCallable(watched, event);
    return QObject::eventFilter(watched, event);
}

EventFilter* EventFilter::onTableResize(QTableView* table, std::function<void(int width)> size)
{
    auto* filter = new EventFilter(
        [table, size](QObject*, QEvent* event) {
            if (event->type() == QEvent::Resize) {
                int width = static_cast<QResizeEvent*>(event)->size().width();
                // A table 400 wide with a visible bar of 17 reports 383.
                if (table->verticalScrollBar()->isVisible())
                    width -= table->verticalScrollBar()->width();
                size(width);
            }
            return false;
        },
        table);
    table->installEventFilter(filter);
    return filter;
}

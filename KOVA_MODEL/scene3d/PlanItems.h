// What the 2D items of 3D objects share: the network scale as they use it (metres per scene
// pixel, 1 while the scale is unset or not positive), the press rule that leaves a right
// press to the map tools, and the change mark of a reshape by a dragged handle. GUI thread.
#pragma once
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

#include "NetUnits.h"
#include "NetworkChanges.h"

inline double planMetresPerPixel()
{
    const double s = NetUnits::scale();
    return s > 0 ? s : 1.0;
}

// True (the event ignored) for a right press: it neither selects the item nor reaches the base,
// so that it stays free for the map tools.
inline bool leaveRightPressToMapTools(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return false;
    event->ignore();
    return true;
}

// Whether the mouse holds the handle: the user drags it (a press without a move holds it too,
// but moves nothing, so no adjust() runs for it).
inline bool heldByMouse(const QGraphicsItem* handle)
{
    return handle && handle->scene() && handle->scene()->mouseGrabberItem() == handle;
}

// Called from an item's adjust(): a reshape by one of its handles dragged on the plan is a
// change of the open network (the handles' places are saved with it); building, reading and
// repainting the item are not.
template <typename Handles> void markReshapedByDrag(const Handles& handles)
{
    for (const auto* handle : handles)
        if (heldByMouse(handle)) {
            NetworkChanges::ofOpenNetwork().markChanged();
            return;
        }
}

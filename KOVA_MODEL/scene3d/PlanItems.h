// What the 2D items of 3D objects share: the network scale as they use it (metres per scene
// pixel, 1 while the scale is unset or not positive) and the press rule that leaves a right
// press to the map tools. GUI thread.
#pragma once
#include <QGraphicsSceneMouseEvent>

#include "NetUnits.h"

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

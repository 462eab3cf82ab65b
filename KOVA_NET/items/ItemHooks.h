// What the road items ask of their surroundings while they paint and edit, in one place: the
// plug-in's network callbacks and the view that shows them.
#pragma once
#include <QGraphicsItem>

#include "CustomerNet.h"
#include "NetCallees.h"

namespace ItemHooks {
// The network callbacks of the loaded plug-in, or null without a plug-in or callbacks.
inline CustomerNet* pluginNet()
{
    return NetCallees::pluginNet();
}

// The zoom factor of the network view (screen pixels per scene pixel); 1 without a view.
// Items drawn at a fixed screen size (edge arrows and labels, edge-end handles) divide by it.
double zoomFactor();

// The view's current item (the one its editors show), or null without a view or current item.
QGraphicsItem* viewCurrentItem();

// Whether the item is selected or is the view's current item.
inline bool selectedOrCurrent(QGraphicsItem* item)
{
    return item && (item->isSelected() || item == viewCurrentItem());
}
} // namespace ItemHooks

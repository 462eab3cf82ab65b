// Tells the script layer that network objects left the network while the scene keeps them for
// undo (they are not destroyed, so their interface destructors do not say it): a Python object
// around one must raise instead of reaching an object that is no longer part of the network, and
// an undo that brings the item back hands out a new Python object. GUI thread.
#pragma once

#include <QList>

#include "KovaNetGlobal.h"

class QGraphicsItem;

namespace script_objects {

// Calls the object-gone hook for every network-object interface the item implements (link,
// lane, connector, detector, zone, toll, parking and junction objects, ...); nothing for other
// items or null.
KOVA_NET_EXPORT void leftNetwork(QGraphicsItem* item);

template <typename Item> void leftNetwork(const QList<Item*>& items)
{
    for (Item* item : items)
        leftNetwork(item);
}

} // namespace script_objects

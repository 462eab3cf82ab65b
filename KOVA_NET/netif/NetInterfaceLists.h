// Small helpers of the network interface's lists and finds: the interface parts of a scene
// list, and the first item of a list that satisfies a test. GUI thread only (scene lists).
#pragma once
#include <QList>

namespace netif {

// The interface parts of the items, in the list's order.
template <typename Interface, typename Item> QList<Interface*> asInterfaces(const QList<Item*>& items)
{
    QList<Interface*> result;
    result.reserve(items.size());
    for (Item* item : items)
        result.append(item);
    return result;
}

// The first item for which the test holds, or null.
template <typename Item, typename Test> Item* firstWhere(const QList<Item*>& items, Test test)
{
    for (Item* item : items) {
        if (item && test(item))
            return item;
    }
    return nullptr;
}

} // namespace netif

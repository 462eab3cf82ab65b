// Helpers shared by the copy tools' source files (not exported).
#pragma once
#include <QList>

#include "GConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"

namespace copy_tools_support {

// Appends a new item to the scene's kind list and enters it in the scene's toolkit scene (a
// child of an item there is in it already).
template <typename Item> void enter(GraphicsScene* scene, QList<Item*>& list, Item* item)
{
    list.append(item);
    if (!item->scene() || item->scene() != scene->scene())
        scene->addItem(item);
}

// A connector item around the record between the two link items, with its lane connectors,
// entered in both links' connector lists (once) and fitted.
inline GConnector* joinedConnector(Connector* record, GLink* from, GLink* to)
{
    auto* item = new GConnector(record, from, to);
    item->buildGLaneConnectors();
    if (!from->mlToGConnector.contains(item))
        from->mlToGConnector.append(item);
    if (!to->mlFromGConnector.contains(item))
        to->mlFromGConnector.append(item);
    item->adjust();
    return item;
}

} // namespace copy_tools_support

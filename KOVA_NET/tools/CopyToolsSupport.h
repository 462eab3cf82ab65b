// Helpers shared by the copy tools' source files (not exported).
#pragma once
#include <QList>
#include <QObject>

#include "GConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"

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

// A reduced-speed area record with its intervals and their vehicle-type entries.
inline void freeAreaRecord(ReduceSpeedArea* area)
{
    if (!area)
        return;
    for (ReduceSpeedInterval* interval : qAsConst(area->intervals))
        if (interval)
            interval->releaseVehiType();
    area->releaseSpeedInterval();
    delete area;
}

// Bus stop and reduced-speed area items leave their records to whoever made them: the record of
// a copy is made here, so it goes when its item goes.
template <typename Record, typename Release> void recordGoesWithItem(QObject* item, Record* record, Release release)
{
    QObject::connect(item, &QObject::destroyed, [record, release]() { release(record); });
}

} // namespace copy_tools_support

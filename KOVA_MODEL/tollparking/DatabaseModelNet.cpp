/*
 * Ties the host's load and save hooks to the subclass's loadFrom and writeTo on gDB, and gives
 * subclasses static helpers for undo entries, scene clean-up and link lookup. Without a scene or
 * host interface the helpers do nothing or answer false.
 */
#include "DatabaseModelNet.h"

#include <algorithm>

#include "CustomerGraphicsObject.h"
#include "DBTools.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "NetInterface.h"
#include "OneOper.h"

void DatabaseModelNet::afterLoadNet()
{
    loadFrom(gDB);
}

void DatabaseModelNet::deleteCustomerData()
{
    writeTo(gDB);
}

void DatabaseModelNet::recordRemovalUndo(const QString& text, int type, long long id)
{
    if (gpScene)
        gpScene->mlOneOper.append(
            new OneOper(text, new ModifiedItem(type, static_cast<long>(id), ModifiedItem::Removed)));
}

void DatabaseModelNet::removeSceneItemsOfTypes(std::initializer_list<int> types)
{
    if (!gpScene)
        return;
    // The loop walks its own copy of the list, so removals that change mlCustomerItem cannot
    // disturb the iteration.
    const QList<CustomerGraphicsObject*> items = gpScene->mlCustomerItem;
    for (CustomerGraphicsObject* item : items)
        if (std::find(types.begin(), types.end(), item->type()) != types.end())
            gpScene->removeCustomerItem(item, nullptr, false);
}

bool DatabaseModelNet::linkStillInNetwork(long linkId)
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    return net && net->findLink(linkId);
}

/*
 * Keeps the emissions state in step with the network: filled after a load, trimmed when an area is
 * removed, written on a save.
 */
#include "EmissionsModelNet.h"

#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "GraphicsScene.h"

EmissionsModelNet::~EmissionsModelNet() = default;

void EmissionsModelNet::afterLoadNet()
{
    emissionsState().sql.initGlobalData();
    emit sendLoadNetEnd();
}

bool EmissionsModelNet::removeItemFromScene(QGraphicsItem* pItem)
{
    if (!pItem || pItem->type() != GEvaluateArea::Type)
        return false;
    auto* area = static_cast<GEvaluateArea*>(pItem);
    if (gpScene && gpScene->mlCustomerItem.contains(area))
        gpScene->removeCustomerItem(area, nullptr, true);
    // The registry entry goes even without a scene or when the scene does not list the area.
    emissionsState().areas.remove(area->id());
    return true;
}

void EmissionsModelNet::deleteCustomerData()
{
    emissionsState().configFile.saveWithNetwork();
    emissionsState().sql.saveWithNetwork();
}

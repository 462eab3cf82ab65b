#include "ToolsModelNet.h"

#include <spdlog/spdlog.h>

#include "GImageItem.h"
#include "GLane.h"
#include "GLimitLane.h"
#include "GLink.h"
#include "GTextItem.h"
#include "GraphicsScene.h"
#include "NetItemType.h"
#include "NetTextImageTables.h"
#include "DbConnections.h"
#include "NetworkLayout.h"

ToolsModelNet::~ToolsModelNet() = default;

bool ToolsModelNet::tablesAllowed()
{
    return gDB.isOpen() && !NetworkLayout::holdsSeveralNetworks(gDB);
}

void ToolsModelNet::afterLoadNet()
{
    if (!tablesAllowed() || !gpScene)
        return;
    netTextImageTables::createTables(gDB);
    // Restrictions live in the lanes; those over a whole lane get no item.
    for (GLink* link : gpScene->mlGLink)
        for (GLane* lane : link->mlGLane)
            for (const _LaneLimitChange& record : lane->limitChanges())
                if (!record.fullLane)
                    gpScene->addCustomerItem(new GLimitLane(record, lane));
    for (const NetTextRecord& record : netTextImageTables::loadNetTextRecords(gDB))
        gpScene->addCustomerItem(new GTextItem(record));
    for (const NetImageRecord& record : netTextImageTables::loadNetImageRecords(gDB))
        gpScene->addCustomerItem(new GImageItem(record));
}

bool ToolsModelNet::removeItemFromScene(QGraphicsItem* pItem)
{
    if (!pItem)
        return false;
    switch (pItem->type()) {
    case NetItemType::GLimitLane:
        static_cast<GLimitLane*>(pItem)->clearData();
        if (gpScene)
            gpScene->removeCustomerItem(static_cast<CustomerGraphicsObject*>(pItem), nullptr, true);
        return true;
    case NetItemType::GNetText:
    case NetItemType::GNetImage:
        if (gpScene)
            gpScene->removeCustomerItem(static_cast<CustomerGraphicsObject*>(pItem), nullptr, true);
        return true;
    default:
        // A link item holds nothing of this model (its restrictions live in the lane items):
        // answering true would report a removal nothing made.
        return false;
    }
}

void ToolsModelNet::deleteCustomerData()
{
    if (!gDB.isOpen())
        return;
    if (NetworkLayout::holdsSeveralNetworks(gDB)) {
        spdlog::warn("network texts and pictures are kept in single-network files only: not saved in {}",
                     gDB.databaseName().toStdString());
        return;
    }
    QList<NetTextRecord> texts;
    QList<NetImageRecord> images;
    // In the scene's customer-item order (the order they were made or read in): the running "ID"
    // then gives a reopened file the same rows at its next save, where the scene's stacking order
    // (items(), topmost first) would reverse them at every save.
    if (gpScene)
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem)) {
            if (auto* text = dynamic_cast<GTextItem*>(item))
                texts.append(text->record());
            else if (auto* image = dynamic_cast<GImageItem*>(item))
                images.append(image->record());
        }
    netTextImageTables::createTables(gDB);
    netTextImageTables::saveNetTextAndImageRecords(gDB, texts, images);
}

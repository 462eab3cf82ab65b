/*
 * Keeps the ordered list of layers and the region items that each one holds. A layer's position in
 * the list is also the z value of its items, so reordering the list restacks the scene. A hash
 * from layer id to position serves the lookups and has to change together with the list. Items
 * enter, move and leave through three notification methods, while replacing the whole list
 * rebuilds the hash, removes the items of dropped layers and applies the layer settings again.
 * Stairs join two layers, so their z value and heights are worked out separately, after the plain
 * layer values are set.
 */
#include "LayerManager.h"

#include <QGraphicsItem>

#include <algorithm>

#include "DBTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IGraphicsRegionItem.h"
#include "IHelperDotControllee.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "NetItemType.h"
#include "TGraphicsQueueRegionItem.h"

LayerManager* gpLayerManager = nullptr;

namespace {
constexpr double kStairLift = 0.01; // a stair lies just above the layer it is drawn on

void setItemZ(IGraphicsRegionItem* item, double z)
{
    if (QGraphicsItem* graphics = item->graphicsItem())
        graphics->setZValue(z);
}

// The edit handles of a region item, null for an item without them.
IHelperDotControllee* helperDotsOf(IGraphicsRegionItem* item)
{
    // The cast goes across to another interface of the same object, hence dynamic_cast.
    return dynamic_cast<IHelperDotControllee*>(item);
}

TGraphicsQueueRegionItem* stairOf(IGraphicsRegionItem* item)
{
    QGraphicsItem* graphics = item ? item->graphicsItem() : nullptr;
    // The type() test is what makes the static_cast valid.
    return graphics && graphics->type() == NetItemType::GStairRegionAreaType
               ? static_cast<TGraphicsQueueRegionItem*>(graphics)
               : nullptr;
}
} // namespace

LayerManager::LayerManager(QObject* parent) : QObject(parent) {}

LayerManager::~LayerManager()
{
    // Another manager may have become the global one in the meantime; it is then left in place.
    if (gpLayerManager == this)
        gpLayerManager = nullptr;
}

long LayerManager::drawLayerId()
{
    // The layer is made whatever the allocator answers: with the id it wrote, or 0.
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("LayerId"), id))
        id = 0;
    return id;
}

// List and hash grow together. Appending leaves the earlier positions valid, and the returned
// position serves as the z value of the new layer.
int LayerManager::appendLayer(const LayerInfo& layer)
{
    mlLayerInfo.append(layer);
    const int position = mlLayerInfo.size() - 1;
    mhLayerIndex.insert(layer.id, position);
    return position;
}

LayerInfo LayerManager::addLayerInfo(QString name, double height, bool visible, bool locked)
{
    LayerInfo layer;
    layer.id = drawLayerId();
    layer.name = name;
    layer.height = height;
    layer.visible = visible;
    layer.locked = locked;
    appendLayer(layer);
    emit sigRefreshLayerInfo(false);
    return layer;
}

// The id and the layer's item list stay as they are. Only the record changes here;
// refreshLayerInfo brings lock, visibility and height to the items.
bool LayerManager::updateLayerInfo(long id, QString name, double height, bool visible, bool locked)
{
    const auto found = mhLayerIndex.constFind(id);
    if (found == mhLayerIndex.constEnd())
        return false;
    LayerInfo& layer = mlLayerInfo[found.value()];
    layer.name = name;
    layer.height = height;
    layer.visible = visible;
    layer.locked = locked;
    emit sigRefreshLayerInfo(false);
    return true;
}

// An unknown id adds a layer, a known one has its entry replaced whole at the same position. No
// signal is sent in either case.
void LayerManager::updateLayerInfo(long id, const LayerDbInfo& record)
{
    const auto found = mhLayerIndex.constFind(id);
    if (found == mhLayerIndex.constEnd()) {
        appendLayer(LayerInfo(record));
        return;
    }
    mlLayerInfo[found.value()] = LayerInfo(record);
}

// The position must be valid in the list, as it is used both to read the layer and as the z value.
void LayerManager::applyLayerTo(IGraphicsRegionItem* item, int position)
{
    const LayerInfo& layer = mlLayerInfo.at(position);
    item->restrictModify(layer.locked);
    if (IHelperDotControllee* editable = helperDotsOf(item))
        editable->suppressShowHelperPoints(layer.locked);
    if (QGraphicsItem* graphics = item->graphicsItem()) {
        graphics->setZValue(position);
        graphics->setVisible(layer.visible);
    }
    item->setLayerHeight(layer.height);
}

void LayerManager::refreshStair(TGraphicsQueueRegionItem* stair) const
{
    if (!stair)
        return;
    const long start = stair->getStartLayerId();
    const long end = stair->getEndLayerId();
    stair->setZValue(getStairZValue(start, end, stair->isShowOnTop()));
    // A height is written only for a valid layer id; otherwise the stair keeps the height it has.
    if (validLayerId(start))
        stair->setStartHeight(getLayerHeightById(start));
    if (validLayerId(end))
        stair->setEndHeight(getLayerHeightById(end));
}

void LayerManager::setLayersInfo(const QList<LayerInfo>& layers)
{
    // A copy first: refreshLayerInfo hands in the manager's own list.
    const QList<LayerInfo> previous = mlLayerInfo;
    const QList<LayerInfo> given = layers;
    mlLayerInfo = given;
    mhLayerIndex.clear();
    for (int i = 0; i < mlLayerInfo.size(); ++i)
        mhLayerIndex.insert(mlLayerInfo.at(i).id, i); // of two equal ids the later position wins

    for (const LayerInfo& old : previous) {
        // The hash already describes the new list, so an id missing from it marks a dropped layer.
        // With ids 1, 2, 3 before and 3, 1 now, the items of layer 2 are removed, layer 3 moves to
        // z 0 and layer 1 to z 1.
        if (mhLayerIndex.contains(old.id))
            continue;
        if (gpScene)
            for (IGraphicsRegionItem* item : old.mlRegionItem) {
                // The view's point picking keeps no record of a deleted item.
                if (gpView && item)
                    gpView->removeItemInRecentItemList(item->graphicsItem());
                gpScene->removeGPedestrianArea(item);
            }
        // The current item may be one of those just removed, so the view must not keep the
        // pointer.
        if (gpView)
            gpView->mpCurrentItem = nullptr;
    }

    // This waits until the removals are done, so settings go only to items of layers that remain.
    for (int i = 0; i < mlLayerInfo.size(); ++i)
        for (IGraphicsRegionItem* item : std::as_const(mlLayerInfo.at(i).mlRegionItem))
            if (item)
                applyLayerTo(item, i);

    // Stairs come last: the loop above gives items the bare layer position, and a stair's own
    // value has to replace it.
    if (gpScene)
        for (TGraphicsQueueRegionItem* stair : std::as_const(gpScene->mlQueueRegion))
            refreshStair(stair);
}

void LayerManager::refreshLayerInfo()
{
    // The list is replaced by itself, so no layer is dropped and the call only applies the
    // settings to the items again.
    setLayersInfo(mlLayerInfo);
    emit sigRefreshLayerInfo(false);
}

// Only the records are forgotten. The items stay in the scene, and no signal is sent.
void LayerManager::clearLayerInfo()
{
    mhLayerIndex.clear();
    mlLayerInfo.clear();
}

double LayerManager::getLayerHeightById(long id) const
{
    const auto found = mhLayerIndex.constFind(id);
    return found == mhLayerIndex.constEnd() ? 0.0 : mlLayerInfo.at(found.value()).height;
}

double LayerManager::getZValueByLayerId(long id) const
{
    // An unknown id gives 0, the same value as the first layer.
    return mhLayerIndex.value(id, 0);
}

double LayerManager::getStairZValue(long startLayerId, long endLayerId, bool showOnTop) const
{
    const double start = getZValueByLayerId(startLayerId);
    if (!showOnTop)
        return start + kStairLift;
    // With the start layer at position 1 and the end layer at 3, the stair gets 3.01 on top and
    // 1.01 otherwise. Positions are whole numbers, so the lift never reaches the next layer.
    return std::max(start, getZValueByLayerId(endLayerId)) + kStairLift;
}

void LayerManager::regionItemAdded(IGraphicsRegionItem* item, bool refresh)
{
    if (!item)
        return;
    long layerId = item->getLayerId();
    // An id of -1 stands for an item without a layer. It goes to the current layer if that is
    // valid, else to the first one; with no layers at all the id stays -1 and the lookup below
    // leads to a new layer.
    if (layerId == -1) {
        if (validLayerId(mCurrentLayerId))
            layerId = mCurrentLayerId;
        else if (!mlLayerInfo.isEmpty())
            layerId = mlLayerInfo.first().id;
    }

    const auto found = mhLayerIndex.constFind(layerId);
    if (found != mhLayerIndex.constEnd()) {
        const int position = found.value();
        LayerInfo& layer = mlLayerInfo[position];
        // An item that is already listed is left alone and causes no signal, so adding it twice
        // does no harm.
        if (!layer.mlRegionItem.contains(item)) {
            layer.mlRegionItem.append(item);
            item->setLayerId(layer.id);
            setItemZ(item, position);
            if (refresh)
                emit sigRefreshLayerInfo(false);
        }
    } else {
        // No layer has that id (or there are none yet): a default layer is made for the item.
        // The layer exists before the item takes its id, which an item checks.
        LayerInfo layer;
        layer.id = drawLayerId();
        layer.mlRegionItem.append(item);
        const int position = appendLayer(layer);
        item->setLayerId(layer.id);
        setItemZ(item, position);
        // This is the one place that sends true: a layer was made here to take the item.
        if (refresh)
            emit sigRefreshLayerInfo(true);
    }

    if (auto* stair = stairOf(item)) {
        // The end layer has to be settled before refreshStair, which takes the z value and the end
        // height from it. This runs for stairs that were already listed too.
        if (!validLayerId(stair->getEndLayerId()))
            stair->setEndLayerId(mCurrentLayerId);
        refreshStair(stair);
    }
}

// The item must carry its new layer id already. One pass takes it out of every other layer and
// puts it into the one with that id; if no layer has the id, the item ends up in none.
void LayerManager::onRegionLayerInfoUpdated(IGraphicsRegionItem* item)
{
    if (!item)
        return;
    const long layerId = item->getLayerId();
    bool changed = false;
    for (int i = 0; i < mlLayerInfo.size(); ++i) {
        LayerInfo& layer = mlLayerInfo[i];
        if (layer.id != layerId) {
            if (layer.mlRegionItem.removeAll(item) > 0)
                changed = true;
            continue;
        }
        if (layer.mlRegionItem.contains(item)) {
            // Membership is unchanged, but a stair also depends on its end layer and its on-top
            // flag, so it is worked out again.
            refreshStair(stairOf(item));
            continue;
        }
        layer.mlRegionItem.append(item);
        item->setLayerHeight(layer.height);
        item->restrictModify(layer.locked);
        if (IHelperDotControllee* editable = helperDotsOf(item))
            editable->suppressShowHelperPoints(layer.locked);
        if (QGraphicsItem* graphics = item->graphicsItem()) {
            graphics->setZValue(i);
            graphics->setVisible(layer.visible);
        }
        // This must follow setZValue, which has just given the stair the bare layer position.
        refreshStair(stairOf(item));
        changed = true;
    }
    // A move touches two layers but sends a single signal.
    if (changed)
        emit sigRefreshLayerInfo(false);
}

// The layer is found through the item's present id, so that id must still name the layer that
// lists it. The item is only taken off the list, not deleted, and a layer left empty remains.
void LayerManager::onPedestrianRegionItemRemoved(IGraphicsRegionItem* item)
{
    if (!item)
        return;
    const auto found = mhLayerIndex.constFind(item->getLayerId());
    if (found == mhLayerIndex.constEnd())
        return;
    mlLayerInfo[found.value()].mlRegionItem.removeAll(item);
    emit sigRefreshLayerInfo(false);
}

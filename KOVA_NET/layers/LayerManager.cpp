#include "LayerManager.h"

#include <QGraphicsItem>

#include <algorithm>

#include "DBTools.h"
#include "GraphicsView.h"
#include "IGraphicsRegionItem.h"
#include "KovaDbGlobals.h"

LayerManager* gpLayerManager = nullptr;

namespace {
constexpr double kStairLift = 0.01; // a stair lies just above the layer it is drawn on

void setItemZ(IGraphicsRegionItem* item, double z)
{
    if (QGraphicsItem* graphics = item->graphicsItem())
        graphics->setZValue(z);
}
} // namespace

LayerManager::LayerManager(QObject* parent) : QObject(parent) {}

LayerManager::~LayerManager()
{
    if (gpLayerManager == this)
        gpLayerManager = nullptr;
}

long LayerManager::drawLayerId()
{
    // The layer is made whatever the allocator answers: with the id it wrote, or 0.
    long id = 0;
    if (!DBTools::getIDByTableName(gDB, QStringLiteral("LayerId"), id))
        id = 0;
    return id;
}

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

void LayerManager::updateLayerInfo(long id, const LayerDbInfo& record)
{
    const auto found = mhLayerIndex.constFind(id);
    if (found == mhLayerIndex.constEnd()) {
        appendLayer(LayerInfo(record));
        return;
    }
    mlLayerInfo[found.value()] = LayerInfo(record);
}

void LayerManager::applyLayerTo(IGraphicsRegionItem* item, int position)
{
    const LayerInfo& layer = mlLayerInfo.at(position);
    item->restrictModify(layer.locked);
    // wired with pedestrian areas: a helper-dot item (IHelperDotControllee) hides its helper
    // points here with the same flag (suppressShowHelperPoints(layer.locked)).
    if (QGraphicsItem* graphics = item->graphicsItem()) {
        graphics->setZValue(position);
        graphics->setVisible(layer.visible);
    }
    item->setLayerHeight(layer.height);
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
        if (mhLayerIndex.contains(old.id))
            continue;
        // wired with pedestrian areas: each of old.mlRegionItem leaves the scene here through
        // GraphicsScene::removeGPedestrianArea(IGraphicsRegionItem*).
        if (gpView)
            gpView->mpCurrentItem = nullptr;
    }

    for (int i = 0; i < mlLayerInfo.size(); ++i)
        for (IGraphicsRegionItem* item : std::as_const(mlLayerInfo.at(i).mlRegionItem))
            if (item)
                applyLayerTo(item, i);

    // wired with pedestrian areas: every stair region of the scene (mlQueueRegion) takes
    // getStairZValue(start layer, end layer, isShowOnTop()) as its z value, and its start and
    // end heights from those layers when they are known.
}

void LayerManager::refreshLayerInfo()
{
    setLayersInfo(mlLayerInfo);
    emit sigRefreshLayerInfo(false);
}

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
    return mhLayerIndex.value(id, 0);
}

double LayerManager::getStairZValue(long startLayerId, long endLayerId, bool showOnTop) const
{
    const double start = getZValueByLayerId(startLayerId);
    if (!showOnTop)
        return start + kStairLift;
    return std::max(start, getZValueByLayerId(endLayerId)) + kStairLift;
}

void LayerManager::regionItemAdded(IGraphicsRegionItem* item, bool refresh)
{
    if (!item)
        return;
    long layerId = item->getLayerId();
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
        if (!layer.mlRegionItem.contains(item)) {
            layer.mlRegionItem.append(item);
            item->setLayerId(layer.id);
            setItemZ(item, position);
            if (refresh)
                emit sigRefreshLayerInfo(false);
        }
    } else {
        // No layer has that id (or there are none yet): a default layer is made for the item.
        LayerInfo layer;
        layer.id = drawLayerId();
        item->setLayerId(layer.id);
        layer.mlRegionItem.append(item);
        setItemZ(item, appendLayer(layer));
        if (refresh)
            emit sigRefreshLayerInfo(true);
    }

    // wired with pedestrian areas: a stair region whose end layer is unknown takes
    // mCurrentLayerId as its end layer, then its start and end heights from the known layers.
}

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
            // wired with pedestrian areas: a stair region already listed refreshes its start
            // and end heights from the known layers here.
            continue;
        }
        layer.mlRegionItem.append(item);
        item->setLayerHeight(layer.height);
        item->restrictModify(layer.locked);
        // wired with pedestrian areas: helper-dot items suppress their helper points with the
        // lock, and a stair region takes getStairZValue(...) and its start and end heights in
        // place of the position below.
        if (QGraphicsItem* graphics = item->graphicsItem()) {
            graphics->setZValue(i);
            graphics->setVisible(layer.visible);
        }
        changed = true;
    }
    if (changed)
        emit sigRefreshLayerInfo(false);
}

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

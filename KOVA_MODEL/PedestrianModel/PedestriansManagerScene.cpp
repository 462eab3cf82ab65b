// The scene side of a pedestrian run: the items of the walking pedestrians, made and moved in the
// GUI thread from the step's queued signals, and the run accessors the 3D view and plug-ins read.
#include <QGraphicsScene>
#include <QSet>

#include "GraphicsScene.h"
#include "NetUnits.h"
#include "Pedestrian.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianItem.h"

void PedestriansManager::prepareSceneItems()
{
    removePedestrianItems();
    {
        std::lock_guard<std::mutex> guard(mSceneMailLock);
        mSceneMail.clear();
    }
    mbShowItems = gpScene && gpScene->scene() && !gpScene->scene()->views().isEmpty();
    // Connected only while shown: the mail waits for the GUI thread's event loop, which a run
    // without a view may never give it. The two signals are taken where they are emitted (the
    // manager thread) and posted.
    disconnect(mItemCreations);
    disconnect(mItemUpdates);
    if (!mbShowItems)
        return;
    mItemCreations = connect(
        this, &PedestriansManager::sigCreateGPedestrian, this,
        [this](long pedestrianId, QPointF scenePos, QColor color, double radius) {
            SceneLetter letter;
            letter.creation = true;
            letter.pedestrianId = pedestrianId;
            letter.scenePos = scenePos;
            letter.color = color;
            letter.radius = radius;
            postSceneLetter(std::move(letter));
        },
        Qt::DirectConnection);
    mItemUpdates = connect(
        this, &PedestriansManager::sigUpdatePedestrianInfos, this,
        [this](const QList<PedestrianStatusInfo>& statuses) {
            SceneLetter letter;
            letter.statuses = statuses;
            postSceneLetter(std::move(letter));
        },
        Qt::DirectConnection);
}

void PedestriansManager::postSceneLetter(SceneLetter letter)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(mSceneMailLock);
        wake = mSceneMail.isEmpty();
        mSceneMail.append(std::move(letter));
    }
    // One call wakes the GUI thread for all that is posted before it runs; it is queued before the
    // end-of-run reset, which therefore finds the mail delivered.
    if (wake)
        QMetaObject::invokeMethod(this, "deliverSceneMail", Qt::QueuedConnection);
}

void PedestriansManager::deliverSceneMail()
{
    QList<SceneLetter> mail;
    {
        std::lock_guard<std::mutex> guard(mSceneMailLock);
        mail.swap(mSceneMail);
    }
    for (const SceneLetter& letter : qAsConst(mail)) {
        if (letter.creation)
            onCreateGPedestrian(letter.pedestrianId, letter.scenePos, letter.color, letter.radius);
        else
            onUpdatePedestrianInfos(letter.statuses);
    }
}

void PedestriansManager::announcePedestrian(Pedestrian* pedestrian)
{
    if (!mbShowItems || !pedestrian)
        return;
    const QPointF pos = pedestrian->current().pos;
    emit sigCreateGPedestrian(pedestrian->id(),
                              QPointF(NetUnits::metresToPixels(pos.x()), NetUnits::metresToPixels(pos.y())),
                              QColor(pedestrian->getColor()), pedestrian->radius());
}

void PedestriansManager::onCreateGPedestrian(long pedestrianId, QPointF scenePos, QColor color, double radius)
{
    if (!gpScene || !gpScene->scene())
        return;
    if (TGraphicsPedestrianItem* old = mhPedestrianItems.take(pedestrianId))
        old->removeLater();
    auto* item = new TGraphicsPedestrianItem(color, radius, nullptr);
    // The item may outlive its pedestrian by a few letters: the switch is asked for by id and
    // taken by the next step, never written into a pedestrian from here.
    connect(item, &TGraphicsPedestrianItem::shouldDebug, item,
            [this, pedestrianId](bool on) { requestDebugTrace(pedestrianId, on); });
    gpScene->addItem(item);
    item->setPos(scenePos);
    mhPedestrianItems.insert(pedestrianId, item);
}

void PedestriansManager::onUpdatePedestrianInfos(QList<PedestrianStatusInfo> statuses)
{
    QSet<long> walking;
    walking.reserve(statuses.size());
    for (const PedestrianStatusInfo& status : qAsConst(statuses)) {
        walking.insert(status.id);
        TGraphicsPedestrianItem* item = mhPedestrianItems.value(status.id);
        if (!item)
            continue;
        item->setPos(NetUnits::metresToPixels(status.pos.x()), NetUnits::metresToPixels(status.pos.y()));
        item->setRotation(status.angle);
        item->setZValue(status.zValue);
        item->updateGoalPath(QPointF(NetUnits::metresToPixels(status.targetPoint.x()),
                                     NetUnits::metresToPixels(status.targetPoint.y())));
        item->setInfoString(status.infoText);
    }
    // Each list holds every pedestrian still walking after its step, and every item made before
    // it was posted: an item the list lacks belongs to a pedestrian that finished.
    for (auto it = mhPedestrianItems.begin(); it != mhPedestrianItems.end();) {
        if (walking.contains(it.key())) {
            ++it;
            continue;
        }
        if (*it)
            (*it)->removeLater();
        it = mhPedestrianItems.erase(it);
    }
}

void PedestriansManager::removePedestrianItems()
{
    for (const QPointer<TGraphicsPedestrianItem>& item : qAsConst(mhPedestrianItems))
        if (item)
            item->removeLater();
    mhPedestrianItems.clear();
}

TGraphicsCrossWalkItem* PedestriansManager::getCrossWalkItemById(long id) const
{
    return mhCrossWalkItems.value(id, nullptr);
}

double PedestriansManager::getMeshWidth() const
{
    return NetUnits::metresToPixels(mrMeshWidth);
}

void PedestriansManager::storeRoutesInPaths()
{
    for (PedestrianPath* path : qAsConst(mlPedestrianPaths)) {
        if (!path)
            continue;
        const auto routed = mhPathsById.constFind(path->getId());
        if (routed == mhPathsById.constEnd()) {
            path->setRoughPath({});
            path->setMustPassIndex({});
            path->setQueueIndex({});
            continue;
        }
        QList<QPointF> rough;
        rough.reserve(routed->points.size());
        for (const QPointF& p : routed->points)
            rough.append(QPointF(NetUnits::metresToPixels(p.x()), NetUnits::metresToPixels(p.y())));
        path->setRoughPath(rough);
        path->setMustPassIndex(routed->middleTargetIndices);
        path->setQueueIndex(routed->stairEntryIndices);
        path->setIsBoardingPath(routed->waitsForVehicle);
    }
}

/*
 * Places one point per right press. Each handler asks pointArea() for a usable area, lets that
 * area create the point, then adds it to the matching scene list and connects its removal signal
 * to the manager. The base class supplies the manager between activate() and deactivate(), and a
 * null at any stage of the chain ends the press without a point.
 */
#include "GMapToolPedestrianPoints.h"

#include <QGraphicsScene>
#include <QMouseEvent>

#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IGraphicsRegionItem.h"
#include "NetItemType.h"
#include "PedestrianItemCast.h"
#include "PedestrianModel.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"

namespace {
// The area a point can go into at a right press: none on stairs and obstacles.
IGraphicsRegionItem* pointArea(GraphicsView* view, QMouseEvent* event, QPointF& scenePos)
{
    // On an early return scenePos is left untouched; callers use it only when they get an area.
    if (!event || event->button() != Qt::RightButton || !view || !gpScene)
        return nullptr;
    scenePos = view->mapToScene(event->pos());
    IGraphicsRegionItem* area = gpScene->identifyGPedestrianArea(scenePos);
    // The getItem() test also lets callers use the area's item without checking it again.
    if (!area || !area->getItem() || area->getItem()->type() == NetItemType::GStairRegionAreaType || area->isObstacle())
        return nullptr;
    return area;
}
} // namespace

void GMapToolPedestrianBase::activate()
{
    mpManager = PedestrianModel::activeManager();
    GMapTool::activate();
}

void GMapToolPedestrianBase::deactivate()
{
    // The QPointer turns null by itself if the manager was destroyed while the tool was active.
    if (mpManager)
        mpManager->hideAllPedestrianPath();
    mpManager = nullptr;
    GMapTool::deactivate();
}

int GMapToolAddPedestrianGenerator::type()
{
    return NetItemType::GPedestrianPathStartPointType;
}

void GMapToolAddPedestrianGenerator::mousePressEvent(QMouseEvent* event)
{
    QPointF at;
    // Without a manager pointArea() is not even called, and the null area carries through to the
    // test below.
    IGraphicsRegionItem* area = mpManager ? pointArea(view(), event, at) : nullptr;
    TGraphicsPedestrianPathStartPoint* point = area ? area->addPedestrianPathStartPoint(mpManager, at) : nullptr;
    if (!point)
        return;
    mpManager->onNewPdPathStartPointAdd(point);
    gpScene->mlPathStartPoint.append(point);
    connect(point, &TGraphicsPedestrianPathPoint::sigStartPointRemoved, mpManager,
            &PedestriansManager::onPedestrianPathStartPointRemoved);
}

int GMapToolAddPedestrianPathEndPoint::type()
{
    return NetItemType::GPedestrianPathEndPointType;
}

void GMapToolAddPedestrianPathEndPoint::mousePressEvent(QMouseEvent* event)
{
    QPointF at;
    IGraphicsRegionItem* area = mpManager ? pointArea(view(), event, at) : nullptr;
    TGraphicsPedestrianPathEndPoint* point = area ? area->addPedestrianPathEndPoint(mpManager, at) : nullptr;
    if (!point)
        return;
    // Unlike start and decision points, a new end point is not announced to the manager, which is
    // connected to its removal only.
    gpScene->mlPathEndPoint.append(point);
    connect(point, &TGraphicsPedestrianPathPoint::sigEndPointRemoved, mpManager,
            &PedestriansManager::onPedestrianPathEndPointRemoved);
}

int GMapToolAddPedestrianDecisionPoint::type()
{
    return NetItemType::GPedestrianPathStartPointType;
}

void GMapToolAddPedestrianDecisionPoint::mousePressEvent(QMouseEvent* event)
{
    QPointF at;
    IGraphicsRegionItem* area = mpManager ? pointArea(view(), event, at) : nullptr;
    if (!area)
        return;
    // Looks before creating, so a refused press leaves no point to take back. Only direct children
    // of the area's item are searched.
    for (QGraphicsItem* child : area->getItem()->childItems())
        if (child->type() == NetItemType::GPedestrianDecisionPointType)
            return; // one decision point per area
    TGraphicsPedestrianDecisionPoint* point = area->addPedestrianDecisionPoint(mpManager, at);
    if (!point)
        return;
    // Announced through a call of its own, yet removal uses the same signal and slot as for a
    // start point.
    mpManager->onNewPdDecitionPointAdd(point);
    gpScene->mlPedestrianDecisionPoint.append(point);
    connect(point, &TGraphicsPedestrianPathPoint::sigStartPointRemoved, mpManager,
            &PedestriansManager::onPedestrianPathStartPointRemoved);
}

#include "GMapToolEditRoadside.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <cmath>

#include "DBTools.h"
#include "GEdge.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GParkingRegion.h"
#include "GParkingStall.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "NetItemType.h"
#include "ParkingRegionEditor.h"
#include "TollStrip.h"
#include "Vertex.h"

namespace {

constexpr double kRubberBandZ = 10000;
constexpr double kShortestRegion = 8; // metres

double alongCentre(const QPointF& point, const QList<QPointF>& centre)
{
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(point, centre, foot, index, 0);
    return gGeometryTools.distToFirstPoint(foot, centre);
}

} // namespace

GMapToolEditRoadside::GMapToolEditRoadside() : mpEditor(std::make_unique<ParkingRegionEditor>())
{
    // Activation fixes the regions and frees their handles instead (dealActive).
    setMovesOwnKind(false);
    mpFrom = new GVertex(0, 0, false, nullptr);
    mpTo = new GVertex(0, 0, false, nullptr);
    mpEdge = new GEdge(mpFrom, mpTo);
    mpFrom->setEdge(mpEdge);
    mpTo->setEdge(mpEdge);
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpFrom), static_cast<QGraphicsItem*>(mpTo),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setZValue(kRubberBandZ);
        item->setVisible(false);
    }
    if (GraphicsView* v = view()) {
        v->setCursor(Qt::ArrowCursor);
        connect(v, &GraphicsView::forCustomerObjectEditor, this, [this](CustomerGraphicsObject* object) {
            if (!object)
                return;
            if (object->type() == NetItemType::GParkingRegion)
                mpEditor->editRegion(static_cast<GParkingRegion*>(object), false);
            else if (object->type() == NetItemType::GParkingStall)
                mpEditor->editRegion(static_cast<GParkingStall*>(object)->regionItem(), false);
        });
    }
}

GMapToolEditRoadside::~GMapToolEditRoadside()
{
    hideRubberBand();
    mpFrom->setEdge(nullptr);
    mpTo->setEdge(nullptr);
    Vertex* fromRecord = mpFrom->vertex();
    Vertex* toRecord = mpTo->vertex();
    delete mpEdge;
    delete mpFrom;
    delete mpTo;
    delete fromRecord;
    delete toRecord;
}

int GMapToolEditRoadside::type()
{
    return NetItemType::GParkingRegion;
}

void GMapToolEditRoadside::activate()
{
    GMapTool::activate();
    dealActive(true);
}

void GMapToolEditRoadside::deactivate()
{
    GMapTool::deactivate();
    dealActive(false);
}

void GMapToolEditRoadside::dealActive(bool active)
{
    if (!gpScene || !gpScene->scene())
        return;
    for (QGraphicsItem* item : gpScene->scene()->items()) {
        if (item->type() != NetItemType::GParkingRegion)
            continue;
        auto* region = static_cast<GParkingRegion*>(item);
        region->setFlag(QGraphicsItem::ItemIsMovable, false);
        for (GVertex* handle : {region->startHandle(), region->endHandle()})
            if (handle)
                handle->setFlag(QGraphicsItem::ItemIsMovable, active);
    }
}

void GMapToolEditRoadside::hideRubberBand()
{
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpFrom), static_cast<QGraphicsItem*>(mpTo),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setVisible(false);
        if (QGraphicsScene* scene = item->scene())
            scene->removeItem(item);
    }
}

void GMapToolEditRoadside::mousePressEvent(QMouseEvent* event)
{
    mpPressed = nullptr;
    if (!view() || !gpScene)
        return;
    if (event->button() != Qt::RightButton) {
        hideRubberBand();
        return;
    }
    const QPointF point = view()->mapToScene(event->pos());
    if (GLane* lane = gpScene->identifyGLane(point))
        mpPressed = lane;
    else if (GLaneConnector* connector = gpScene->identifyGLaneConnector(point))
        mpPressed = connector;
    if (!mpPressed)
        return;
    mPress = point;
    mpFrom->setPos(point);
    mpTo->setPos(point);
    mpEdge->adjust();
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpFrom), static_cast<QGraphicsItem*>(mpTo),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setVisible(true);
        if (gpScene->scene() && item->scene() != gpScene->scene())
            gpScene->addItem(item);
    }
}

void GMapToolEditRoadside::mouseMoveEvent(QMouseEvent* event)
{
    if (!mpPressed || !view())
        return;
    mpTo->setPos(view()->mapToScene(event->pos()));
    mpEdge->adjust();
}

void GMapToolEditRoadside::mouseReleaseEvent(QMouseEvent* event)
{
    dealRoadsideParkingGarage(event);
}

void GMapToolEditRoadside::dealRoadsideParkingGarage(QMouseEvent* event)
{
    hideRubberBand();
    QGraphicsItem* pressed = mpPressed;
    mpPressed = nullptr;
    if (!pressed || event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    GLane* lane = gpScene->identifyGLane(point);
    // A press on a lane connector never makes a region.
    if (!lane || lane != pressed)
        return;
    const QList<QPointF> centre = lane->centerBreakPoints();
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(point, centre, foot, index, 0);
    if (auto* region = dynamic_cast<GParkingRegion*>(gpScene->identifyItem(foot, NetItemType::GParkingRegion))) {
        mpEditor->editRegion(region, false);
        return;
    }
    const double d1 = alongCentre(mPress, centre);
    const double d2 = alongCentre(point, centre);
    const double start = std::min(d1, d2);
    const double length = std::abs(d1 - d2);
    if (length * tollstrip::sceneScale() < kShortestRegion) {
        KovaDialogService::instance()->critical(nullptr, tr("错误信息"), tr("一个停车区域长度不能小于8m"),
                                                QMessageBox::Yes);
        return;
    }
    if (GParkingRegion* region = newRegion(lane, start, length))
        mpEditor->editRegion(region, true);
}

GParkingRegion* GMapToolEditRoadside::newRegion(QGraphicsItem* laneItem, double start, double length)
{
    auto* lane = static_cast<GLane*>(laneItem);
    GLink* link = lane->gLink();
    long id = 0;
    if (!link || !DBTools::getIDByTableName(gDB, QStringLiteral("ParkingRegion"), id)) {
        GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
        KovaDialogService::instance()->critical(gui ? gui->mainWindow() : nullptr, tr("错误信息"),
                                                tr("在获取 ParkingRegion ID时发生错误！"), QMessageBox::Yes);
        return nullptr;
    }
    const double s = tollstrip::sceneScale();
    auto record = std::make_unique<ParkingRegion>();
    record->ID = id;
    record->name = QString::number(id);
    record->linkID = link->id();
    record->laneNumber = lane->number();
    record->location = start * s;
    record->length = length * s;
    return new GParkingRegion(std::move(record));
}

/*
 * Turns a finished mouse drag into a parking region record or opens an existing region. A release
 * goes through endDrag() to find the lane, then the release point is projected onto the lane's
 * centre line and tested for a region there. Only when none is found is the dragged stretch
 * measured, checked and given to newRegion(). Both outcomes end in the one ParkingRegionEditor,
 * which the view's customer object signal also reaches.
 */
#include "GMapToolEditRoadside.h"

#include <QMouseEvent>

#include "DBTools.h"
#include "GLane.h"
#include "GLink.h"
#include "GParkingRegion.h"
#include "GParkingStall.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "HostWindow.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "LaneStrip.h"
#include "NetItemType.h"
#include "ParkingRegionEditor.h"

namespace {
// Compared after conversion from scene units; a stretch of exactly this length is accepted.
constexpr double kShortestRegion = 8; // metres
} // namespace

GMapToolEditRoadside::GMapToolEditRoadside() : mpEditor(std::make_unique<ParkingRegionEditor>())
{
    if (GraphicsView* v = view()) {
        connect(v, &GraphicsView::forCustomerObjectEditor, this, [this](CustomerGraphicsObject* object) {
            if (!object)
                return;
            // The type tag decides the static_cast, so the two must stay in step. A stall has no
            // editor of its own here and opens the region it belongs to.
            if (object->type() == NetItemType::GParkingRegion)
                mpEditor->editRegion(static_cast<GParkingRegion*>(object), false);
            else if (object->type() == NetItemType::GParkingStall)
                mpEditor->editRegion(static_cast<GParkingStall*>(object)->regionItem(), false);
        });
    }
}

GMapToolEditRoadside::~GMapToolEditRoadside() = default;

int GMapToolEditRoadside::type()
{
    return NetItemType::GParkingRegion;
}

void GMapToolEditRoadside::dealActive(bool active)
{
    lanedragband::setHandlesMovable<GParkingRegion>(NetItemType::GParkingRegion, active);
}

void GMapToolEditRoadside::mouseReleaseEvent(QMouseEvent* event)
{
    dealRoadsideParkingGarage(event);
}

void GMapToolEditRoadside::dealRoadsideParkingGarage(QMouseEvent* event)
{
    QPointF point;
    GLane* lane = nullptr;
    QGraphicsItem* pressed = endDrag(event, point, lane);
    // A press on a lane connector never makes a region.
    if (!pressed || !lane || lane != pressed)
        return;
    const QList<QPointF> centre = lane->centerBreakPoints();
    QPointF foot;
    alongCentre(point, centre, &foot);
    // The search uses the foot on the centre line, not the cursor, so a release off the centre
    // line still finds the region beside it. The dynamic_cast also covers a search without a
    // result.
    if (auto* region = dynamic_cast<GParkingRegion*>(gpScene->identifyItem(foot, NetItemType::GParkingRegion))) {
        mpEditor->editRegion(region, false);
        return;
    }
    double start = 0;
    double length = 0;
    stretchTo(point, centre, start, length);
    // With 0.5 m per scene unit, 15 units make 7.5 m and are refused, while 16 units make 8 m and
    // pass.
    if (length * lanestrip::sceneScale() < kShortestRegion) {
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
    // The link is tested first, so a lane without one uses up no id; both failures show the same
    // box.
    if (!link || !IdAllocator::current().next(QStringLiteral("ParkingRegion"), id)) {
        KovaDialogService::instance()->critical(hostMainWindow(), tr("错误信息"),
                                                tr("在获取 ParkingRegion ID时发生错误！"), QMessageBox::Yes);
        return nullptr;
    }
    const double s = lanestrip::sceneScale();
    auto record = std::make_unique<ParkingRegion>();
    record->ID = id;
    record->name = QString::number(id);
    record->linkID = link->id();
    record->laneNumber = lane->number();
    // The drag is measured in scene units, the record holds metres.
    record->location = start * s;
    record->length = length * s;
    return new GParkingRegion(std::move(record));
}

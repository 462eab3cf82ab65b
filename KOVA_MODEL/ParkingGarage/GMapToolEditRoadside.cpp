/*
 * Mouse tool that creates and opens parking regions along a lane with a right-button drag. The
 * press remembers the item and the point, moving stretches the band, and the release projects both
 * points onto the lane's centre line to get the region's start and length. A release on an
 * existing region opens that one instead. Distances are measured in scene units and become metres
 * through tollstrip::sceneScale() before they are compared or stored. Regions go to the
 * ParkingRegionEditor, with true for a new one and false for an existing one.
 */
#include "GMapToolEditRoadside.h"

#include <QMouseEvent>
#include <cmath>

#include "DBTools.h"
#include "GLane.h"
#include "GLink.h"
#include "GParkingRegion.h"
#include "GParkingStall.h"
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

namespace {

constexpr double kShortestRegion = 8; // metres

// Position of a point along the lane in scene units: the point is projected onto the centre line
// and the distance runs from the line's first point to that foot. Points beside the centre line
// thus become comparable.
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
    if (GraphicsView* v = view()) {
        v->setCursor(Qt::ArrowCursor);
        // Connected once for the tool's lifetime, not per activation; with this as context the
        // connection ends with the tool. A stall opens the region it belongs to.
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

// Defined here because the unique_ptr needs the complete ParkingRegionEditor type to delete it.
GMapToolEditRoadside::~GMapToolEditRoadside() = default;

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
    lanedragband::setHandlesMovable<GParkingRegion>(NetItemType::GParkingRegion, active);
}

void GMapToolEditRoadside::mousePressEvent(QMouseEvent* event)
{
    // Forgetting the old press first means that pressing another button during a drag cancels it:
    // the later right release finds no pressed item and does nothing.
    mpPressed = nullptr;
    if (!view() || !gpScene)
        return;
    if (event->button() != Qt::RightButton) {
        mBand.hide();
        return;
    }
    const QPointF point = view()->mapToScene(event->pos());
    mpPressed = LaneDragBand::laneOrConnectorAt(point);
    if (!mpPressed)
        return;
    // mPress has a meaning only while mpPressed is set.
    mPress = point;
    mBand.showAt(point);
}

void GMapToolEditRoadside::mouseMoveEvent(QMouseEvent* event)
{
    if (mpPressed && view())
        mBand.follow(view()->mapToScene(event->pos()));
}

void GMapToolEditRoadside::mouseReleaseEvent(QMouseEvent* event)
{
    dealRoadsideParkingGarage(event);
}

void GMapToolEditRoadside::dealRoadsideParkingGarage(QMouseEvent* event)
{
    mBand.hide();
    // The press is taken over and cleared before any check, so every early return leaves the tool
    // ready for the next drag.
    QGraphicsItem* pressed = mpPressed;
    mpPressed = nullptr;
    if (!pressed || event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    // The drag has to end on the lane it began on. The pressed item is only compared here, never
    // dereferenced.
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
    // Taking the smaller position as the start makes both drag directions equal. At 0.5 m per
    // scene unit, a drag from 40 to 20 gives start 20 and length 20, which is 10 m and passes; 16
    // units are exactly 8 m and pass too, while 15 are refused.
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

// The item must be a GLane, since the cast is unchecked. Returns null after a message when the
// lane has no link or no ID can be had; no record has been built by then.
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
    // The record holds metres, while start and length arrive in scene units.
    record->location = start * s;
    record->length = length * s;
    return new GParkingRegion(std::move(record));
}

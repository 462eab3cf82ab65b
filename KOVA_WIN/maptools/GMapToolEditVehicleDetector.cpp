/*
 * Opens the vehicle detector under a right click or builds a new one on the lane there. The foot
 * of the click on the centre line gives the new record its place, and the lamps and detectors
 * already in the scene give it its signal group, phase and maximum green. Those lookups only read
 * the scene, and run before the new item exists, so a new detector never takes values from itself.
 */
#include "GMapToolEditVehicleDetector.h"

#include <QMouseEvent>

#include "DBTools.h"
#include "EditorBoxes.h"
#include "GLane.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "LaneObjectClick.h"
#include "NetItemType.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "VehicleDetector.h"
#include "VehicleDetectorEditor.h"

namespace {

// The number a phase goes by: its stored number, else its place in its plan.
int phaseNumberOf(const SignalPhase* phase)
{
    // A positive stored number wins. Without a plan there is no list to search, so the stored
    // value is returned even when it is zero or less.
    if (phase->phaseNumber > 0 || !phase->plan())
        return phase->phaseNumber;
    // indexOf counts from 0, so the third phase gives 2 + 1 = 3, and a phase absent from its own
    // plan gives -1 + 1 = 0. The const_cast only matches the element type of the list; the phase
    // is not changed.
    return phase->plan()->getPhases().indexOf(const_cast<SignalPhase*>(phase)) + 1;
}

// Signal group, phase and maximum green from the first lamp standing on the lane.
void takeSignalGroup(GLane* lane, VehicleDetector& record)
{
    for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp)) {
        if (!lamp || lamp->laneObject() != lane)
            continue;
        const SignalPhase* phase = lamp->signalLamp() ? lamp->signalLamp()->signalPhase : nullptr;
        // The first lamp on the lane decides alone: if it has no phase or plan, later lamps are
        // not tried and the record keeps its values.
        if (!phase || !phase->plan())
            return;
        record.phaseNumber = phaseNumberOf(phase);
        record.signalGroupID = phase->plan()->id();
        // Detectors of the same group and phase share a maximum green. The loop does not stop at a
        // match, so the last one in the list counts: 30 followed by 45 gives 45.
        for (GVehicleDetector* other : qAsConst(gpScene->mlGVehicleDetector)) {
            const VehicleDetector* r = other ? other->record() : nullptr;
            if (r && r->signalGroupID == record.signalGroupID && r->phaseNumber == record.phaseNumber)
                record.maxGreen = r->maxGreen;
        }
        return;
    }
}

} // namespace

GMapToolEditVehicleDetector::GMapToolEditVehicleDetector(std::function<VehicleDetectorEditor*()> editor)
    : mEditor(std::move(editor))
{}

GMapToolEditVehicleDetector::~GMapToolEditVehicleDetector() = default;

GVehicleDetector* GMapToolEditVehicleDetector::createDetector(GLane* lane, QPointF point)
{
    const LaneObjectClick click = LaneObjectClick::on(lane, point);
    // Tested before the id is drawn, so a click without a usable segment uses up no id.
    if (click.segment < 0)
        return nullptr;
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("VehicleDetector"), id) || id <= 0) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取检测器ID时发生错误！"));
        return nullptr;
    }
    auto* record = new VehicleDetector();
    record->vehicleDetectorId = id;
    record->name = QString::number(id);
    record->roadId = click.roadId;
    record->laneNumber = click.laneNumber;
    // Measured from the foot on the centre line, not from the mouse point, to the last point of
    // that line.
    record->distToTerminal = gGeometryTools.distToLastPoint(click.foot, click.centreLine);
    takeSignalGroup(lane, *record);
    auto* item = new GVehicleDetector(record);
    // setFlags replaces the whole set of flags, so movable is the only one on after this.
    item->setFlags(QGraphicsItem::ItemIsMovable);
    return item;
}

void GMapToolEditVehicleDetector::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene || !mEditor)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    // The cast gives null both for no item and for an item of another class; either way the click
    // goes on to the lane test.
    if (auto* detector =
            dynamic_cast<GVehicleDetector*>(gpScene->identifyItem(point, NetItemType::GVehicleDetectorType))) {
        if (VehicleDetectorEditor* editor = mEditor())
            editor->openWindow(detector, false);
        return;
    }
    GLane* lane = gpScene->identifyGLane(point);
    if (!lane)
        return;
    if (GVehicleDetector* detector = createDetector(lane, point))
        if (VehicleDetectorEditor* editor = mEditor())
            editor->openWindow(detector, true);
}

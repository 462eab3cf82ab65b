/*
 * Handles a right-button release in two ways: a hit on an existing counter opens it, otherwise the
 * point is resolved to a lane object and a record with its scene item is built there. For a new
 * counter the id is drawn first, then the limits and times come from a template, and last the
 * identity and place are written from the click. The window is told through its second argument
 * whether the counter is new.
 */
#include "GMapToolEditQueueCounter.h"

#include <QMouseEvent>

#include "DBTools.h"
#include "EditorBoxes.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "LaneObjectClick.h"
#include "NetItemType.h"
#include "VehicleQueueCounter.h"
#include "VehicleQueueCounterEditor.h"

namespace {

// The counter copied with Ctrl+C (the copy mark is then cleared), else the one with the highest id.
const VehicleQueueCounter* templateCounter()
{
    // The type check has to come before the static_cast, which checks nothing itself. The mark
    // serves one new counter only; the next one falls back to the highest id unless the user
    // copies again.
    if (gpView && gpView->mpCopyItem && gpView->mpCopyItem->type() == NetItemType::GVehicleQueueCounterType) {
        auto* copied = static_cast<GVehicleQueueCounter*>(gpView->mpCopyItem);
        gpView->mpCopyItem = nullptr;
        return copied->record();
    }
    const VehicleQueueCounter* best = nullptr;
    for (GVehicleQueueCounter* counter : qAsConst(gpScene->mlGVehicleQueueCounter)) {
        const VehicleQueueCounter* record = counter ? counter->record() : nullptr;
        // With ids 3, 9 and 5 the choice goes to 3, then 9, and stays at 9. With no counters the
        // result is null and the new record keeps the values its constructor gave it.
        if (record && (!best || record->queueCounterID > best->queueCounterID))
            best = record;
    }
    return best;
}

} // namespace

GMapToolEditQueueCounter::GMapToolEditQueueCounter(std::function<VehicleQueueCounterEditor*()> editor)
    : mEditor(std::move(editor))
{}

GMapToolEditQueueCounter::~GMapToolEditQueueCounter() = default;

GVehicleQueueCounter* GMapToolEditQueueCounter::createCounter(const LaneObjectClick& click, QPointF point)
{
    if (!gpScene || !click.isValid())
        return nullptr;
    long id = 0;
    // Drawn before anything is allocated or the template is asked for, so a failure leaves no
    // record to undo and the copy mark still set.
    if (!IdAllocator::current().next(QStringLiteral("VehicleQueueCounter"), id) || id <= 0) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取排队计数器ID时发生错误！"));
        return nullptr;
    }
    auto* record = new VehicleQueueCounter(point);
    if (const VehicleQueueCounter* model = templateCounter()) {
        record->speedLowLimit = model->speedLowLimit;
        record->speedUpLimit = model->speedUpLimit;
        record->maxDistInterval = model->maxDistInterval;
        record->maxQueueLength = model->maxQueueLength;
        record->startTime = model->startTime;
        record->endTime = model->endTime;
        record->dataInterval = model->dataInterval;
        record->countInterval = model->countInterval;
    }
    record->queueCounterID = id;
    record->name = QString::number(id);
    record->distance = click.distance;
    record->roadID = click.roadId;
    record->laneNumber = click.laneNumber;
    record->toLaneNumber = click.toLaneNumber;
    auto* item = new GVehicleQueueCounter(record, nullptr);
    gpScene->addItem(item);
    return item;
}

void GMapToolEditQueueCounter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene || !mEditor)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    // An existing counter wins over the lane beneath it, so clicking one does not stack a second
    // on top.
    if (GVehicleQueueCounter* counter = gpScene->identifyGVehicleQueueCounter(point)) {
        if (VehicleQueueCounterEditor* editor = mEditor())
            editor->openWindow(counter, false);
        return;
    }
    LaneObjectClick click;
    if (!LaneObjectClick::at(point, click))
        return;
    if (GVehicleQueueCounter* counter = createCounter(click, point))
        if (VehicleQueueCounterEditor* editor = mEditor())
            editor->openWindow(counter, true);
}

/*
 * Follows a right drag from press to release and turns it into a reduced-speed area. The press
 * remembers the lane object and the scene point, moves only stretch the preview, and the release
 * does the rest: it checks that both ends are on the same object, opens an area already there, or
 * measures the stretch and creates one. A null mpPressed means that no drag is under way.
 */
#include "GMapToolEditReduceSpeedArea.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "DBTools.h"
#include "EditorBoxes.h"
#include "GReduceSpeedArea.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ILaneObject.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "LaneObjectClick.h"
#include "NetUnits.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedAreaEditor.h"

GMapToolEditReduceSpeedArea::GMapToolEditReduceSpeedArea(std::function<ReduceSpeedAreaEditor*()> editor)
    : mEditor(std::move(editor))
{}

GMapToolEditReduceSpeedArea::~GMapToolEditReduceSpeedArea() = default;

void GMapToolEditReduceSpeedArea::mousePressEvent(QMouseEvent* event)
{
    // Cleared before any check, so a press with another button or off the lanes cancels the drag
    // and the following release finds nothing to finish.
    mpPressed = nullptr;
    if (!event || !view() || !gpScene)
        return;
    if (event->button() != Qt::RightButton) {
        mPreview.hide();
        return;
    }
    const QPointF point = view()->mapToScene(event->pos());
    LaneObjectClick click;
    if (!LaneObjectClick::at(point, click))
        return;
    mpPressed = click.laneObject();
    mPressPoint = point;
    mPreview.start(point);
}

void GMapToolEditReduceSpeedArea::mouseMoveEvent(QMouseEvent* event)
{
    if (mpPressed && event && view())
        mPreview.moveEnd(view()->mapToScene(event->pos()));
}

void GMapToolEditReduceSpeedArea::mouseReleaseEvent(QMouseEvent* event)
{
    // Hidden ahead of the checks, so that none of the early returns leaves the band on screen.
    mPreview.hide();
    if (!event || event->button() != Qt::RightButton || !mpPressed || !view() || !gpScene || !mEditor)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    LaneObjectClick release;
    // Both distances are measured along one lane object; on two different objects their difference
    // would mean nothing.
    if (!LaneObjectClick::at(point, release) || release.laneObject() != mpPressed)
        return;
    // An area under the release point is opened whatever the length of the drag, so no new area
    // can be started by a drag that ends on an existing one.
    if (GReduceSpeedArea* area = gpScene->identifyGReduceSpeedArea(point)) {
        if (ReduceSpeedAreaEditor* editor = mEditor())
            editor->openWindow(area, false);
        return;
    }
    const LaneObjectClick press = LaneObjectClick::on(mpPressed, mPressPoint);
    if (press.segment < 0 || release.segment < 0)
        return;
    const double length = std::fabs(release.distance - press.distance);
    if (length < NetUnits::metresToPixels(1.0))
        return;
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedArea"), id) || id <= 0) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取减速区ID时发生错误！"));
        return;
    }
    auto* record = new ReduceSpeedArea();
    record->reduceSpeedAreaID = id;
    record->name = QString::number(id);
    record->roadID = release.roadId;
    record->laneNumber = release.laneNumber;
    record->toLaneNumber = release.toLaneNumber;
    // The smaller distance is the start, so the drag direction does not matter: a press at 80 and
    // a release at 30 give location 30 and areaLength 50.
    record->location = std::min(press.distance, release.distance);
    record->areaLength = length;
    auto* area = new GReduceSpeedArea(mpPressed, record);
    gpScene->mlGReduceSpeedArea.append(area);
    gpScene->addItem(area);
    if (ReduceSpeedAreaEditor* editor = mEditor())
        editor->openWindow(area, true);
}

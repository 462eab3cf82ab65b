/*
 * Creates a bus station from a right-button drag along one lane, or opens the editor for a station
 * under the release point. The press remembers the lane and starts a preview line, moves stretch
 * it, and the release turns both points into distances along the lane's centre line. Their
 * difference gives the station's length and their mean its position. While the tool is active it
 * shows the stations as selected.
 */
#include "GMapToolEditBusStation.h"

#include <QMouseEvent>

#include <cmath>

#include "BusStation.h"
#include "BusStationEditor.h"
#include "DBTools.h"
#include "GBusStation.h"
#include "GLane.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "LaneObjectClick.h"
#include "NetUnits.h"
#include "SpecialWords.h"

// The editor is fetched through this function only when one is needed; the function and its result
// may both be empty.
GMapToolEditBusStation::GMapToolEditBusStation(std::function<BusStationEditor*()> editor) : mEditor(std::move(editor))
{}

GMapToolEditBusStation::~GMapToolEditBusStation() = default;

void GMapToolEditBusStation::selectStations(bool selected)
{
    if (!gpScene)
        return;
    for (GBusStation* station : qAsConst(gpScene->mlGBusStation))
        station->setSelected(selected);
}

void GMapToolEditBusStation::activate()
{
    if (gpScene)
        gpScene->clearSelection();
    selectStations(true);
    GMapTool::activate();
}

void GMapToolEditBusStation::deactivate()
{
    selectStations(false);
    GMapTool::deactivate();
}

void GMapToolEditBusStation::mousePressEvent(QMouseEvent* event)
{
    // Reset first, so that a press beside any lane or with another button makes the following
    // release do nothing.
    mpPressedLane = nullptr;
    if (!event || !view() || !gpScene)
        return;
    if (event->button() != Qt::RightButton) {
        mPreview.hide();
        return;
    }
    const QPointF point = view()->mapToScene(event->pos());
    GLane* lane = gpScene->identifyGLane(point);
    if (!lane)
        return;
    mpPressedLane = lane;
    mPressPoint = point;
    mPreview.start(point);
}

void GMapToolEditBusStation::mouseMoveEvent(QMouseEvent* event)
{
    if (mpPressedLane && event && view())
        mPreview.moveEnd(view()->mapToScene(event->pos()));
}

void GMapToolEditBusStation::mouseReleaseEvent(QMouseEvent* event)
{
    // Hidden before any check, so that no early return leaves the preview on the map.
    mPreview.hide();
    if (!event || event->button() != Qt::RightButton || !mpPressedLane || !view() || !gpScene || !mEditor)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    // A drag that ends on another lane or off the road is dropped.
    if (gpScene->identifyGLane(point) != mpPressedLane)
        return;
    if (GBusStation* station = gpScene->identifyGBusStation(point)) {
        if (BusStationEditor* editor = mEditor())
            editor->openWindow(station, false);
        return;
    }
    const LaneObjectClick press = LaneObjectClick::on(mpPressedLane, mPressPoint);
    const LaneObjectClick release = LaneObjectClick::on(mpPressedLane, point);
    if (press.segment < 0 || release.segment < 0 || !mpPressedLane->gLink())
        return;
    // The drag may go either way: distances of 12 m and 42 m give a length of 30 m and a middle at
    // 27 m in both directions.
    const double length = std::fabs(release.distance - press.distance);
    // Drags under 1 m count as plain clicks and create nothing; no id has been drawn yet.
    if (length < NetUnits::metresToPixels(1.0))
        return;
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("BusStation"), id) || id <= 0) {
        notifyError(tr("在获取公交站点ID时产生错误！"));
        return;
    }
    auto* record = new BusStation(mpPressedLane->gLink()->mpLink, release.laneNumber);
    record->busStationID = id;
    record->name = QString::number(id);
    record->type = gSpecialWords.trZhToEn(QStringLiteral("路侧式"));
    // The middle is taken along the centre line, so on a curved lane the station still lies on the
    // lane.
    const QPointF middle = gGeometryTools.pointOnLine(release.centreLine, (press.distance + release.distance) / 2);
    record->x = middle.x();
    record->y = middle.y();
    record->length = length;
    auto* station = new GBusStation(record);
    gpScene->addItem(station);
    // The flag is true for a station just made and false for an existing one.
    if (BusStationEditor* editor = mEditor())
        editor->openWindow(station, true);
}

/*
 * Turns a right-button release into a request to the collector window. The point is mapped to the
 * scene and tested against collectors, then lanes, then lane connectors, and the first hit picks
 * the openWindow overload. No record or item is made here, so a click that hits none of them has
 * no effect.
 */
#include "GMapToolEditDrivInfoCollecter.h"

#include <QMouseEvent>

#include "GLane.h"
#include "GLaneConnector.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "VehicleDrivInfoCollecterEditor.h"

GMapToolEditDrivInfoCollecter::GMapToolEditDrivInfoCollecter(std::function<VehicleDrivInfoCollecterEditor*()> editor)
    : mEditor(std::move(editor))
{}

GMapToolEditDrivInfoCollecter::~GMapToolEditDrivInfoCollecter() = default;

void GMapToolEditDrivInfoCollecter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene || !mEditor)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    // Existing collectors are tested before lanes; the other order would offer a new collector
    // where the user clicked one already standing on the lane.
    if (GVehicleDrivInfoCollector* collector = gpScene->identifyGVehicleDrivInfoCollector(point)) {
        if (VehicleDrivInfoCollecterEditor* editor = mEditor())
            editor->openWindow(collector);
        return;
    }
    if (GLane* lane = gpScene->identifyGLane(point)) {
        if (VehicleDrivInfoCollecterEditor* editor = mEditor())
            editor->openWindow(point, lane);
    } else if (GLaneConnector* laneConnector = gpScene->identifyGLaneConnector(point)) {
        if (VehicleDrivInfoCollecterEditor* editor = mEditor())
            editor->openWindow(point, laneConnector);
    }
}

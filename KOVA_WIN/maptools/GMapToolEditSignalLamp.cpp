/*
 * Sends a right-button release to one of two windows by testing what lies under the point, from
 * the most specific item to the least: crosswalk light, crosswalk, lamp, then lane or lane
 * connector. The first hit ends the search, even when the getter yields no window. Nothing is
 * created here; for a new lamp the window receives the lane object, the foot of the click and its
 * segment.
 */
#include "GMapToolEditSignalLamp.h"

#include <QMouseEvent>

#include "CreatSignalLamp.h"
#include "CreateCrossWalkSignalLamp.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "LaneObjectClick.h"
#include "NetItemType.h"
#include "PedestrianItemCast.h"
#include "TGraphicsCrossWalkItem.h"

// The crosswalk getter may be left empty: crosswalk tests are then skipped and the click goes on
// to lamps and lanes. The lamp window getter is needed for every click, crosswalk ones included.
GMapToolEditSignalLamp::GMapToolEditSignalLamp(std::function<CreatSignalLamp*()> window,
                                               std::function<CreateCrossWalkSignalLamp*()> crossWalkWindow)
    : mWindow(std::move(window)), mCrossWalkWindow(std::move(crossWalkWindow))
{}

GMapToolEditSignalLamp::~GMapToolEditSignalLamp() = default;

void GMapToolEditSignalLamp::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene || !mWindow)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    // Crosswalk lights and new lights on crosswalks come first.
    if (mCrossWalkWindow) {
        if (auto* light = PedestrianItemCast::trafficLight(
                gpScene->identifyItem(point, NetItemType::GCrossWalkTrafficLightType))) {
            if (CreateCrossWalkSignalLamp* dialog = mCrossWalkWindow())
                dialog->openWindow(light);
            return;
        }
        QGraphicsItem* crossWalk = gpScene->identifyItem(point, NetItemType::GCrossWalkPedestrianAreaType);
        if (crossWalk) {
            // The unchecked cast relies on identifyItem returning only items of the type it was
            // asked for.
            if (CreateCrossWalkSignalLamp* dialog = mCrossWalkWindow())
                dialog->openWindow(static_cast<TGraphicsCrossWalkItem*>(crossWalk), point);
            return;
        }
    }
    if (GSignalLamp* lamp = gpScene->identifyGSignalLamp(point)) {
        if (CreatSignalLamp* window = mWindow())
            window->openWindow(lamp);
        return;
    }
    LaneObjectClick click;
    if (!LaneObjectClick::at(point, click) || click.segment < 0)
        return;
    if (CreatSignalLamp* window = mWindow())
        window->openWindow(click.laneObject(), click.foot, click.segment);
}

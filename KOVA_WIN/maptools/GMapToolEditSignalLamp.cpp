#include "GMapToolEditSignalLamp.h"

#include <QMouseEvent>

#include "CreatSignalLamp.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "LaneObjectClick.h"

GMapToolEditSignalLamp::GMapToolEditSignalLamp(std::function<CreatSignalLamp*()> window) : mWindow(std::move(window)) {}

GMapToolEditSignalLamp::~GMapToolEditSignalLamp() = default;

void GMapToolEditSignalLamp::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene || !mWindow)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    // Crosswalk lights and new lights on crosswalks come first; wired with the pedestrian
    // crosswalk items.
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

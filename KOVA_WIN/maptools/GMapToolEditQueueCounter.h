// The map tool for queue counters: a right click on a counter opens it in the counter window; on
// a lane or lane connector it makes a new counter there (speeds, distances and times from a
// template counter) and hands it to the window as new. Built once by the main window, which hands
// it the getter of its single counter window; keeps nothing between clicks. GUI thread only.
#pragma once
#include <functional>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class GVehicleQueueCounter;
class VehicleQueueCounterEditor;
struct LaneObjectClick;

class KOVA_WIN_EXPORT GMapToolEditQueueCounter : public GMapTool
{
    Q_OBJECT

public:
    explicit GMapToolEditQueueCounter(std::function<VehicleQueueCounterEditor*()> editor);
    ~GMapToolEditQueueCounter() override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65547; }

private:
    // A new counter at `point` (scene pixels) on the clicked lane object, in the scene but not in
    // its counter list; null when no id could be drawn (the user has been told).
    GVehicleQueueCounter* createCounter(const LaneObjectClick& click, QPointF point);

    std::function<VehicleQueueCounterEditor*()> mEditor;
};

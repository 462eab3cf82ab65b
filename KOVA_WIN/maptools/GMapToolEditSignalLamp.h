// The map tool for signal lamps: a right click on a crosswalk light opens it in the crosswalk-light
// dialog, on a crosswalk the dialog offers new lights at the click; on a lamp it opens the lamp
// window; on a lane or lane connector the window opens for a new lamp at the foot of the click on
// its centre line. Built once by the main window, which hands it the getters of its single lamp
// window and crosswalk-light dialog; keeps nothing between clicks. GUI thread only.
#pragma once
#include <functional>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class CreatSignalLamp;
class CreateCrossWalkSignalLamp;

class KOVA_WIN_EXPORT GMapToolEditSignalLamp : public GMapTool
{
    Q_OBJECT

public:
    explicit GMapToolEditSignalLamp(std::function<CreatSignalLamp*()> window,
                                    std::function<CreateCrossWalkSignalLamp*()> crossWalkWindow = {});
    ~GMapToolEditSignalLamp() override;

    void mouseMoveEvent(QMouseEvent*) override {}
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65545; }

private:
    std::function<CreatSignalLamp*()> mWindow;
    std::function<CreateCrossWalkSignalLamp*()> mCrossWalkWindow;
};

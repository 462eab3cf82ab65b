// The map tool for signal lamps: a right click on a lamp opens it in the lamp window; on a lane
// or lane connector the window opens for a new lamp at the foot of the click on its centre line.
// Built once by the main window, which hands it the getter of its single lamp window; keeps
// nothing between clicks. GUI thread only.
#pragma once
#include <functional>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class CreatSignalLamp;

class KOVA_WIN_EXPORT GMapToolEditSignalLamp : public GMapTool
{
    Q_OBJECT

public:
    explicit GMapToolEditSignalLamp(std::function<CreatSignalLamp*()> window);
    ~GMapToolEditSignalLamp() override;

    void mouseMoveEvent(QMouseEvent*) override {}
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65545; }

private:
    std::function<CreatSignalLamp*()> mWindow;
};

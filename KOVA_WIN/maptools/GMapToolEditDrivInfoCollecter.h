// The map tool for data collectors: a right click on a collector opens it in the collector
// window; on a lane or lane connector the window opens for a new collector at the click (the
// window draws its id and makes it). Built once by the main window, which hands it the getter of
// its single collector window; keeps nothing between clicks. GUI thread only.
#pragma once
#include <functional>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class VehicleDrivInfoCollecterEditor;

class KOVA_WIN_EXPORT GMapToolEditDrivInfoCollecter : public GMapTool
{
    Q_OBJECT

public:
    explicit GMapToolEditDrivInfoCollecter(std::function<VehicleDrivInfoCollecterEditor*()> editor);
    ~GMapToolEditDrivInfoCollecter() override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65546; }

private:
    std::function<VehicleDrivInfoCollecterEditor*()> mEditor;
};

// The map tool for vehicle detectors (the ones that drive signal control): a right click on a
// detector opens it in the detector window; on a lane it makes a 1 m detector there, in the
// signal group and phase of the first lamp on that lane, and hands it to the window as new.
// Built once by the main window, which hands it the getter of its single detector window; keeps
// nothing between clicks. GUI thread only.
#pragma once
#include <functional>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class GLane;
class GVehicleDetector;
class VehicleDetectorEditor;

class KOVA_WIN_EXPORT GMapToolEditVehicleDetector : public GMapTool
{
    Q_OBJECT

public:
    explicit GMapToolEditVehicleDetector(std::function<VehicleDetectorEditor*()> editor);
    ~GMapToolEditVehicleDetector() override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65555; }

private:
    // The new detector's item at the foot of `point` (scene pixels) on the lane; null when no
    // id could be drawn (the user has been told).
    GVehicleDetector* createDetector(GLane* lane, QPointF point);

    std::function<VehicleDetectorEditor*()> mEditor;
};

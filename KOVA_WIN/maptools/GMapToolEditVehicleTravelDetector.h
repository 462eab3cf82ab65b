// The map tool for travel-time detectors, placed by two right clicks: the first on a lane or lane
// connector places the start item, the second the end item, which then opens in the detector
// window as new; a right click on a detector item opens it without disturbing the alternation.
// Built once by the main window, which hands it the getter of its single detector window. Owns
// its working record (the detector being placed). GUI thread only.
#pragma once
#include <functional>
#include <memory>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class GVehicleTravelDetector;
class VehicleTravelDetector;
class VehicleTravelDetectorEditor;
struct LaneObjectClick;

class KOVA_WIN_EXPORT GMapToolEditVehicleTravelDetector : public GMapTool
{
    Q_OBJECT

public:
    explicit GMapToolEditVehicleTravelDetector(std::function<VehicleTravelDetectorEditor*()> editor);
    ~GMapToolEditVehicleTravelDetector() override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65548; }
    // A placed vehicle start survives (de)activation. The pedestrian pairs (the model's manager
    // taken at activation, a half-placed pair dropped at deactivation) are wired with the
    // pedestrian model.

    // True when the next vehicle click places an end item.
    bool expectsEnd() const { return mbStartPlaced; }

private:
    // The start (or end) item of the working record at the click; null for a failed id draw.
    GVehicleTravelDetector* place(const LaneObjectClick& click, QPointF point, bool start);

    bool mbStartPlaced = false;
    std::unique_ptr<VehicleTravelDetector> mpWorking;
    std::function<VehicleTravelDetectorEditor*()> mEditor;
};

// The map tool for travel-time detectors, placed by two right clicks: the first on a lane or lane
// connector places the start item, the second the end item, which then opens in the detector
// window as new; a right click on a detector item opens it without disturbing the alternation.
// Two right clicks in walkable pedestrian areas place a pedestrian travel detector instead: its
// start end, then its end end, after which the pedestrian model's manager takes the pair.
// Built once by the main window, which hands it the getter of its single detector window. Owns
// its working record (the detector being placed) and a half-placed pedestrian detector (through
// its start end). GUI thread only.
#pragma once
#include <QPointer>
#include <functional>
#include <memory>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class GVehicleTravelDetector;
class PedestrianTravelDetector;
class PedestriansManager;
class TGraphicsPedestrianTravelDetector;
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
    // A placed vehicle start survives (de)activation; a half-placed pedestrian detector is
    // dropped at deactivation. The pedestrian model's manager is taken at activation.
    void activate() override;
    void deactivate() override;

    // True when the next vehicle click places an end item.
    bool expectsEnd() const { return mbStartPlaced; }
    // The start end of a pedestrian detector whose end is not placed yet, or null.
    TGraphicsPedestrianTravelDetector* pendingPedestrianStart() const { return mpPendingStart; }

private:
    // The start (or end) item of the working record at the click; null for a failed id draw.
    GVehicleTravelDetector* place(const LaneObjectClick& click, QPointF point, bool start);

    // A right click at a point of a walkable pedestrian area; false when the click is not for
    // the pedestrian detectors (no area there, an obstacle, no pedestrian model).
    bool placePedestrianEnd(QPointF point);
    void dropPendingPedestrianStart();

    bool mbStartPlaced = false;
    std::unique_ptr<VehicleTravelDetector> mpWorking;
    std::function<VehicleTravelDetectorEditor*()> mEditor;
    QPointer<PedestriansManager> mpPedestriansManager;
    TGraphicsPedestrianTravelDetector* mpPendingStart = nullptr; // owns the pending record
    PedestrianTravelDetector* mpPendingRecord = nullptr;
};

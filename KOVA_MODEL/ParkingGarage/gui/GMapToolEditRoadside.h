// The roadside parking drawing tool: a right-button drag along a lane makes a region of the
// dragged stretch (at least 8 m) and opens it in the region editor, which decides whether it
// stays; a right release inside an existing region opens that one. While the tool is active the
// regions' end handles can be dragged. Created once by the parking model's GUI part and kept,
// with its editor; GUI thread only. Refusals are boxes through the dialog service.
#pragma once
#include <memory>

#include "KovaModelGlobal.h"
#include "LaneDragTool.h"

class GParkingRegion;
class ParkingRegionEditor;
class QGraphicsItem;

class KOVA_MODEL_EXPORT GMapToolEditRoadside : public LaneDragTool
{
    Q_OBJECT
public:
    GMapToolEditRoadside();
    ~GMapToolEditRoadside() override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    int type() override;

    ParkingRegionEditor* editor() const { return mpEditor.get(); }
    // Region items stay fixed; their handles can be dragged exactly while active.
    void dealActive(bool active) override;
    // The release: makes or opens a region.
    void dealRoadsideParkingGarage(QMouseEvent* event);

private:
    // A region record for the stretch [start, start + length] (scene units) of the lane; null
    // after a box when no id can be drawn.
    GParkingRegion* newRegion(QGraphicsItem* lane, double start, double length);

    std::unique_ptr<ParkingRegionEditor> mpEditor;
};

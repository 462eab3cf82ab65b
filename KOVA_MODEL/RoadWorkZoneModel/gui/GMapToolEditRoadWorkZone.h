// The road-work-zone tool of the road-work-zone model ("actionRoadWorkZone"): a right-button drag
// along one lane places a new zone on that lane and opens it in the road-work-zone editor; a drag
// ending on a zone opens that zone. While the tool is active the user drags a zone's end vertices,
// not the zone. Made once by the model's GUI part; owns its rubber band and the one road-work-zone
// editor (gpRoadWorkZoneEditor). GUI thread only. Scene units; the 1 m minimum converted with the
// network scale.
#pragma once
#include <memory>

#include "GMapTool.h"
#include "KovaModelGlobal.h"

class CustomerGraphicsObject;
class ModelRubberBand;

class KOVA_MODEL_EXPORT GMapToolEditRoadWorkZone : public GMapTool
{
    Q_OBJECT
public:
    GMapToolEditRoadWorkZone();
    ~GMapToolEditRoadWorkZone() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void activate() override;
    void deactivate() override;
    int type() override;

private:
    void setZoneEndsMovable(bool movable);

    std::unique_ptr<ModelRubberBand> mpBand; // with the lane or lane connector the drag started on
};

// The lane-change restriction tool of the tools model ("addLimitLane"): a right-button drag along
// one lane opens the restriction editor for a new restriction over the dragged stretch; a drag
// ending on a restriction opens that one. Other buttons cancel the rubber band. Made once by the
// tools model's GUI part; owns its rubber band and its editor window. GUI thread only. Points in
// scene units; the 10 m minimum converted with the network scale.
#pragma once
#include <memory>

#include "GMapTool.h"
#include "KovaModelGlobal.h"

class CustomerGraphicsObject;
class LimitLaneEditWin;
class ModelRubberBand;

class KOVA_MODEL_EXPORT GMapToolLimitLane : public GMapTool
{
    Q_OBJECT
public:
    GMapToolLimitLane();
    ~GMapToolLimitLane() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    // Restriction items become selectable with movable handles while the tool is active.
    void activate() override;
    void deactivate() override;
    int type() override;

    LimitLaneEditWin* editor() const { return mpEditor.get(); }

private:
    void dealActive(bool on);
    void editFromView(CustomerGraphicsObject* item);

    std::unique_ptr<ModelRubberBand> mpBand; // with the lane or lane connector the drag started on
    std::unique_ptr<LimitLaneEditWin> mpEditor;
};

// The map tool for reduced-speed areas: a right drag along one lane or lane connector makes an
// area over the dragged stretch (at least 1 m) and hands it to the area window as new; a right
// click on an area opens it. Built once by the main window, which hands it the getter of its
// single area window; owns the rubber band shown while dragging. GUI thread only. Points and
// distances are scene pixels.
#pragma once
#include <functional>

#include <QPointF>

#include "GMapTool.h"
#include "KovaWinGlobal.h"
#include "ToolPreviewLine.h"

class ILaneObject;
class ReduceSpeedAreaEditor;

class KOVA_WIN_EXPORT GMapToolEditReduceSpeedArea : public GMapTool
{
    Q_OBJECT

public:
    explicit GMapToolEditReduceSpeedArea(std::function<ReduceSpeedAreaEditor*()> editor);
    ~GMapToolEditReduceSpeedArea() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65549; }

private:
    QPointF mPressPoint;
    ILaneObject* mpPressed = nullptr; // lane or lane connector under the last right press; not owned
    ToolPreviewLine mPreview;
    std::function<ReduceSpeedAreaEditor*()> mEditor;
};

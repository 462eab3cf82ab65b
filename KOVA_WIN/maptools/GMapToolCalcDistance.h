// The measuring tool: while the right button drags, a line follows the mouse and the view shows its length in metres;
// nothing is stored. Built once by the main window (createMapTools) and kept until it is released; GUI thread only.
#pragma once
#include <QPointF>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

#include <memory>

class ToolPreviewLine;
class KOVA_WIN_EXPORT GMapToolCalcDistance : public GMapTool
{
    Q_OBJECT

public:
    GMapToolCalcDistance();
    ~GMapToolCalcDistance() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void deactivate() override;
    int type() override { return 65745; }
    GEdge* edge() override;

private:
    std::unique_ptr<ToolPreviewLine> mpPreview;
};

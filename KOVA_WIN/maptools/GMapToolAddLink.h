// The map tool that draws the centre line of a new link with a right drag and hands its two ends to the link creation
// window (lines of 1 m or less open nothing). Built once by the main window (createMapTools) and kept until it is
// released; GUI thread only.
#pragma once
#include <QPointF>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

#include <memory>

class ToolPreviewLine;
class KOVA_WIN_EXPORT GMapToolAddLink : public GMapTool
{
    Q_OBJECT

public:
    GMapToolAddLink();
    ~GMapToolAddLink() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void deactivate() override;
    int type() override { return 65743; }
    GEdge* edge() override;

private:
    QPointF mAnchor; // scene pixels, the last right press
    std::unique_ptr<ToolPreviewLine> mpPreview;
};

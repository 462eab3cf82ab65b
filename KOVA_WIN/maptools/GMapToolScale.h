// The scale tool: the user drags along something of known length and types that length; the scene scale (metres per
// pixel) follows and every link and connector is rebuilt. Not undoable. Built once by the main window (createMapTools)
// and kept until it is released; GUI thread only.
#pragma once
#include <QPointF>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

#include <memory>

class ToolPreviewLine;
class KOVA_WIN_EXPORT GMapToolScale : public GMapTool
{
    Q_OBJECT

public:
    GMapToolScale();
    ~GMapToolScale() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Sets the scene scale so that `pixels` scene pixels measure `metres`, then rebuilds every
    // link and connector for it (vertex heights, held in pixels, keep their height in metres).
    static void applyScale(double pixels, double metres);

private:
    void dropPreview();
    QPointF mAnchor;                            // scene pixels
    std::unique_ptr<ToolPreviewLine> mpPreview; // only during a drag
};

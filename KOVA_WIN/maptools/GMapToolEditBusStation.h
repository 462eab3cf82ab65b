// The map tool for bus stations: a right drag along one lane makes a station over the dragged
// stretch (at least 1 m, centred on its middle) and hands it to the station window as new; a
// right click on a station opens it. While the tool is active every station is selected. Built
// once by the main window, which hands it the getter of its single station window; owns the
// rubber band shown while dragging. GUI thread only. Points and distances are scene pixels.
#pragma once
#include <functional>

#include <QPointF>

#include "GMapTool.h"
#include "KovaWinGlobal.h"
#include "ToolPreviewLine.h"

class BusStationEditor;
class GLane;

class KOVA_WIN_EXPORT GMapToolEditBusStation : public GMapTool
{
    Q_OBJECT

public:
    explicit GMapToolEditBusStation(std::function<BusStationEditor*()> editor);
    ~GMapToolEditBusStation() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void activate() override;
    void deactivate() override;
    int type() override { return 65749; }

private:
    void selectStations(bool selected);

    QPointF mPressPoint;
    GLane* mpPressedLane = nullptr; // not owned
    ToolPreviewLine mPreview;
    std::function<BusStationEditor*()> mEditor;
};

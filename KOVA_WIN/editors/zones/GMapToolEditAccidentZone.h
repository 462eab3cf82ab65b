// The accident zone map tool: a right-drag along one lane draws a new zone over that lane (0 to
// 3600 s) and hands it to the accident zone editor as new; a right click on a zone opens it. It
// makes the one accident zone editor (gpAccidentZoneEditor, released by the main window) and
// opens it too when the view asks to edit an accident zone, whichever tool is active. Owned by
// the main window's tool list; owns its two drag handles and the rubber-band edge. GUI thread.
// Units: scene pixels; the 1 m minimum drag converted with the network scale.
#pragma once
#include <QPointF>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class GEdge;
class GLane;
class GVertex;

class KOVA_WIN_EXPORT GMapToolEditAccidentZone : public GMapTool
{
    Q_OBJECT

public:
    // action: the tool-bar action that selects the tool (may be null).
    explicit GMapToolEditAccidentZone(QAction* action = nullptr);
    ~GMapToolEditAccidentZone() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;

private:
    void hidePreview();

    QPointF mPressPoint;
    GVertex* mpStartHandle = nullptr;   // owned
    GVertex* mpEndHandle = nullptr;     // owned
    GEdge* mpEdge = nullptr;            // owned
    GLane* mpPressedLane = nullptr;     // the lane under the last right press
    bool mbPressedOnLaneObject = false; // a lane or a lane connector
};

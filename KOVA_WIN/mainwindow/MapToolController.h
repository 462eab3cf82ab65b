// The main window's map tools and their mode commands: makes the tools in tool-bar order (the
// run walks them in that order) and binds each to its action, installs on the view the tool of
// the mode action that was triggered, and releases the tools with the window. The mode slots
// keep the window's names; the window connects its form's mode actions to them. Owned by the
// main window (a child object made before its form is wired); GUI thread only.
#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include "KovaWinGlobal.h"

class QAction;
class GMapTool;
class KOVA;

class KOVA_WIN_EXPORT MapToolController : public QObject
{
    Q_OBJECT

public:
    explicit MapToolController(KOVA& window);
    // Releases the tools (releaseMapTools).
    ~MapToolController() override;

    // Tools 1 to 34, each bound to its action of the form (once, at the window's construction).
    void createMapTools();
    // The map tools in creation order.
    const QList<GMapTool*>& mapTools() const { return mlMapTool; }
    // The tool bound to the action, or null.
    GMapTool* mapToolFor(const QAction* action) const;
    // The status bar's line for the map tool of the action: its name, how it is used (every tool
    // acts on the right mouse button) and that Esc leaves it.
    static QString mapToolHint(const QAction* action);
    // Installs the tool on the view; uncheckAfter unchecks the mode buttons after the view took
    // the tool instead of before. The status hint names the command that sender is. A null tool
    // (not built yet) changes nothing.
    void switchMapTool(GMapTool* tool, bool uncheckAfter, Qt::CursorShape cursor, QObject* sender,
                       bool withStatusHint = true);
    // Leaves the view's tool: the mode buttons unchecked, no drag mode, the arrow cursor, and the
    // status line of the command that sender is.
    void leaveMapTool(QObject* sender);
    // Takes the current tool off the view and deletes every tool.
    void releaseMapTools();

public slots:
    // The mode commands of the form's actions.
    void calcDistanceMode();
    void addLinkMode();
    void cutLinkMode();
    void addVertexMode();
    void editVertex();
    void addConnectorMode();
    void addDeciPointMode();
    void addRouteMode();
    void editGuideArrowMode();
    void deleteRouteMode();
    void calculateSaceMode();
    void addDeparturePointMode();
    void editSignalLampMode();
    void editDrivInfoCollecterMode();
    void editQueueCounterMode();
    void editTravelDetectorMode();
    void editDetectorMode();
    void editReduceSpeedAreaMode();
    void editAccidentZoneMode();
    void addPedestrianRectArea();
    void addPedestrianEllipseArea();
    void addPedestrianTriangleArea();
    void addPedestrianFanShapeArea();
    void addPedestrianPolygonArea();
    void addPedestrianSideWalkArea();
    void addPedestrianCrossWalkArea();
    void addPedestrianQueueRegionArea();
    void addPedestrianGenerator();
    void addPedestrianPathEndPoint();
    void addPedestrianPath();
    void addPedestrianDecisionPoint();
    void editBusStationMode();
    void editBusLineMode();

private:
    // The tool of the form's action installed as a mode command does it.
    void switchTo(QAction* action, bool uncheckAfter, Qt::CursorShape cursor, bool withStatusHint = true);

    KOVA& mWindow;
    QList<GMapTool*> mlMapTool; // owned
};

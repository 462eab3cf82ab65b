// The two-dimensional network view: shows the toolkit scene held by the network scene (gpScene),
// zooms with the wheel about the view centre, pans with Ctrl/Alt+wheel and the hand, draws the
// metric grid, shares mouse input with the active map tool and announces an item's editor and
// property requests with the item (forItemEditor, forItemProperties; customer objects of the
// models and plug-ins through forCustomerObjectEditor). It opens no window itself and knows no
// editor. The main window creates exactly one and publishes it in gpView.
// GUI thread only.
//
// Units: points and rectangles are scene units (pixels); the grid, the pans and the status texts
// speak metres through the open network's scale (gNet's Configuration::scale, metres per unit).
#pragma once
#include <QCursor>
#include <QGraphicsView>
#include <QList>
#include <QMutex>
#include <QPointF>
#include <QString>

#include "KovaNetGlobal.h"

class QShortcut;
class GuiInterface;
class CustomerNet;
class GMapTool;
class CustomerGraphicsObject;
class GVertex;
class TGraphicsPedestrianPathPoint;
class OneOper;
class GLink;
class GConnector;
class GDecisionPoint;
class GDeparturePoint;
class GSignalLamp;
class GVehicleDrivInfoCollector;
class GVehicleQueueCounter;
class GVehicleTravelDetector;
class GVehicleDetector;
class GReduceSpeedArea;
class GBusStation;
class GBusLine;
class GGuideArrow;
class IVehicle;
class IGraphicsRegionItem;
class TGraphicsTrafficLightItem;
class TGraphicsPedestrianPathStartPoint;
class TGraphicsPedestrianDecisionPoint;

class KOVA_NET_EXPORT GraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    // One candidate of the last point pick.
    struct RecentItem
    {
        QGraphicsItem* item = nullptr;
        bool selectable = false; // the item's ItemIsSelectable before the pick changed it
        double distance = 0;     // scene units from the item's centre to the picked point
        double weight = 1;       // at least 1
        double score = 0;
    };

    // Map-tool kind of the interaction-setting tool, the one tool that sees moves after a left press.
    static constexpr int ToolInteractionSettingType = 65741;

    // Mouse tracking and antialiasing on, the Ctrl+D shortcut, the pickable kinds; zoom anchored
    // at the view centre.
    explicit GraphicsView(GuiInterface* app, QWidget* parent = nullptr);
    // Deletes the shortcut; deletes no item.
    ~GraphicsView() override;

    GuiInterface* app() const { return mpApp; }
    // For a newly opened network: no copy source, current item or tool (the tool is not
    // deactivated), zoom 1, centre point (0, 0), recent candidates forgotten without restoring
    // their flags.
    void initView();

    // --- Zoom and centre ---
    // Multiplies the zoom by f (no signal, no limit).
    void scaleBy(double f);
    // Identity transformation and zoom 1.
    void updateScale();
    double scaleValue() const { return mScaleValue; }
    void setScaleValue(double value) { mScaleValue = value; } // the number only
    double baseScaleValue() const { return mBaseScaleValue; }
    void setBaseScaleValue(double value) { mBaseScaleValue = value; }
    QPointF centerPoint() const { return mCenterPoint; } // scene units
    void setCenterPoint(const QPointF& point) { mCenterPoint = point; }
    void centerOnTargetPoint();
    void updateFullExtent() {}
    // The whole network in view: zoom 1, then the zoom at which the bounding box of the scene's
    // links fills 80 % of `room` (viewport pixels) in its tighter direction, centred on the box.
    // Without links the zoom stays 1 and the centre is the origin. The window's whole-network
    // command, and the view a headless program stores with a network it built.
    void fitWholeNetwork(const QSizeF& room);

    // --- Scene extent and grid ---
    // Doubles the configured scene size (scene units) when the links and connector areas reach
    // outside the scene rectangle or fill more than half of it; keeps zoom and centre.
    void adaptiveSceneSize();
    // Replaces the scene's grid group by a new one with the metric grid of the configuration.
    void viewShowGrid();
    // Area of the item's outline in square metres (0 for an empty outline).
    double getPolygonArea(QGraphicsItem* item) const;

    bool isLeftButton() const { return mbLeftButton; }
    bool isMovingItems() const { return mbCtrlPress || mbBackgroundArmed; }

    // --- Map tools ---
    GMapTool* mapTool() const { return mpMapTool; }
    // Deactivates the current tool, activates t (when not null) and emits mapToolSet(t), also
    // when t is already current.
    void setMapTool(GMapTool* t);
    // Only for the current tool: deactivates it, emits mapToolSet(nullptr), arrow cursor.
    void unsetMapTool(GMapTool* t);

    // --- Point picking among overlapping items ---
    // Ranks the items of the given kinds at p (scene units) in the recent item list and leaves
    // only the best-placed candidates selectable.
    void quickSelect(QPointF p, const QList<int>& kinds);
    // Drops the items that never take part in picking (areas of the models).
    void itemsSelectCheck(QList<QGraphicsItem*>& items) const;
    // Gives every candidate its selectable flag back (newest first) and forgets them.
    void clearRecentItemList();
    // Forgets every record of the item without touching its flags (before it goes away).
    void removeItemInRecentItemList(QGraphicsItem* item);
    const QList<RecentItem>& recentItems() const { return mlRecentItem; }
    const QList<int>& quickSelectTypes() const { return mlQuickSelectType; }

    // End of a link vertex drag: emits forVertexMouseRelease with the vertex's index in its link.
    void vertexMouseRelease(GVertex* vertex, QPointF from, QPointF to);

    // Public state read and written by items and the window library.
    bool mbMoveDrag = false;                // a drag of outlines (Ctrl, or of a selected link) goes on
    QGraphicsItem* mpCopyItem = nullptr;    // copy source remembered by Ctrl+C
    QGraphicsItem* mpCurrentItem = nullptr; // item last double-clicked, edited or singly selected
    // Copy and move tools: raised by bulk moves and undo (BulkEditScope); while it is set a moved
    // vertex handle updates only its record and does not re-fit its link.
    bool mbBulkEdit = false;

signals:
    void mapToolSet(GMapTool* pMapTool);
    void forScrollContents(qint64&);
    void forItemSelected(QList<QGraphicsItem*>& lItem);
    void forShowViewScale(double scale);
    // An item's editor request by its kind (a double click, Ctrl+E; never while a run locks
    // editing), each with the item as its class; sent before forItemEditor with the same item.
    // For plug-ins that listen to one kind: the main window opens its editors from forItemEditor.
    void forDeparturePointEditorOpen(GDeparturePoint* pItem);
    void forDecisionPointModifyOpen(GDecisionPoint* pItem);
    void forSignalLampEditor(GSignalLamp* pItem);
    void forTGraphicsTrafficLightEditor(TGraphicsTrafficLightItem* pItem);
    void forConnectorEditor(GConnector* pItem);
    void forLinkModify(GLink* pItem);
    void forVehicleDrivInfoCollecterEditor(GVehicleDrivInfoCollector* pItem);
    void forVehicleQueueCounterEditor(GVehicleQueueCounter* pItem);
    void forVehicleTravelDetectorEditor(GVehicleTravelDetector* pItem);
    void forVehicleDetectorEditor(GVehicleDetector* pItem);
    void forReduceSpeedAreaEditor(GReduceSpeedArea* pItem);
    void forBusStationEditor(GBusStation* pItem);
    void forBusLineEditor(GBusLine* pItem);
    void forPedestrianPathStartPointEditor(TGraphicsPedestrianPathStartPoint* pItem);
    void forPedestrianDecisionPointEditor(TGraphicsPedestrianDecisionPoint* pItem);
    void forPedestrianRegionEditor(IGraphicsRegionItem* pItem);
    void forPedestrianTravelDetectorEditor(QGraphicsItem* pItem);
    // Only for a vertex of a link.
    void forVertexEditor(GVertex* pItem);
    void forGuideArrowEditor(GGuideArrow* pItem);
    void forCustomerObjectEditor(CustomerGraphicsObject* pObj);
    void forCustomerObjectDelete(CustomerGraphicsObject* pObj);
    void forShowMouseXY(QString& xy);
    // An item's property request by its kind (Ctrl+I, also during a run), sent before
    // forItemProperties with the same item; the other kinds have none.
    void forConnectorProperties(GConnector* pItem);
    void forLinkProperties(GLink* pItem);
    void forBusLineProperties(GBusLine* pItem);
    void forDecisionPointProperties(GDecisionPoint* pItem);
    void forVehicleDrivingProperties(IVehicle* pItem);
    void forVehicleDrivInfoCollecterProperties(GVehicleDrivInfoCollector* pItem);
    void forVehicleQueueCounterProperties(GVehicleQueueCounter* pItem);
    void forVehicleTravelDetectorProperties(GVehicleTravelDetector* pItem);
    void forRemovePedestrianPathPoint(TGraphicsPedestrianPathPoint* point);
    void forKeyReleased(Qt::Modifier, Qt::Key);
    void doubleClickEventTriggered();
    void forMousePressEvent(double, double);
    void forMouseReleaseEvent(double x, double y);
    void forVertexMouseRelease(long linkId, int index, double x1, double y1, double x2, double y2);
    // An item asks for its editor or its property window, whatever its kind (after the request
    // of its kind above). The receiver chooses the window by the item's kind (the main window's
    // item editor registry); kinds without one open nothing.
    void forItemEditor(QGraphicsItem* pItem);
    void forItemProperties(QGraphicsItem* pItem);
    // A 3D model path handed to the 3D view for placing (the model library's drops).
    void loadModelSignals(QString modelPath);

public slots:
    void zoomIn();
    void zoomOut();

private slots:
    // The Ctrl+D shortcut: forKeyReleased(Ctrl, D).
    void keySlotFunction();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    // --- Key input and deletion (GraphicsViewKeys.cpp) ---
    // Shift+B after a left press arms the background move; other presses go to the plug-in's
    // hook and the graphics view.
    void keyPressEvent(QKeyEvent* event) override;
    // The edit commands on the target item (Delete, Ctrl+E, Ctrl+I, Ctrl+C) and the undo keys.
    void keyReleaseEvent(QKeyEvent* event) override;
    // The only selected item of the scene, else the current item; null when neither exists.
    QGraphicsItem* keyTarget() const;
    // Removes the target through the scene's removal of its kind (a run must not be going on).
    void deleteTarget(QGraphicsItem* target);
    // Removes a middle vertex of its link with an undo step of its own, or tells the user why not.
    void deleteVertex(GVertex* vertex);

    // Emits the editor request of the item's kind, then forItemEditor with the item
    // (forCustomerObjectEditor alone for a customer object); nothing for null or while editing is
    // locked (a run is going).
    void editItem(QGraphicsItem* item);
    // Emits the property request of the item's kind when it has one, then forItemProperties
    // with the item (also during a run); nothing for null.
    void requestItemProperties(QGraphicsItem* item);

private:
    // The user plug-in's network callbacks, or null; their answers never stop the view.
    static CustomerNet* pluginNet();
    // The display settings' run flag: no editor and no point picking while it is set.
    static bool editingLocked();
    // Kinds whose items stay selectable while they are pick candidates.
    static bool isPedestrianOrZone(int type);
    // The Delete key on a pedestrian item: regions ask first, the rest go at once.
    void deletePedestrianTarget(QGraphicsItem* target);
    // The pickable kinds less bus lines (bus lines are picked by their own tool).
    QList<int> pickKindsWithoutBusLines() const;
    // The editor and property requests of the item's kind (none for kinds without one).
    void emitEditorRequestOfKind(QGraphicsItem* item);
    void emitPropertyRequestOfKind(QGraphicsItem* item);

    QPointF mCenterPoint;              // scene units
    QPointF mPressPoint;               // scene units
    QList<QGraphicsItem*> mlGhostItem; // outlines of a Ctrl-drag
    GuiInterface* mpApp = nullptr;     // not owned
    QShortcut* mpShortcut = nullptr;   // Ctrl+D, owned
    bool mbLeftButton = false;
    bool mbCtrlPress = false;
    // A plain left press on a link with the select tool: a drag from it beyond the desktop's drag
    // distance moves that link, or the selected links when it is one of them, as the Ctrl-drag does.
    bool mbLinkDragArmed = false;
    QPoint mLinkDragPress;                     // viewport pixels
    QList<QGraphicsItem*> mlLinkDragSelection; // the links it moves; during a press only
    bool mbBackgroundArmed = false;
    double mScaleValue = 1.0;
    double mBaseScaleValue = 1.0;
    GMapTool* mpMapTool = nullptr; // not owned
    QMutex mReleaseMutex;
    QList<RecentItem> mlRecentItem;
    QList<int> mlQuickSelectType;
    QCursor mSavedCursor;
    int mSavedDragMode = NoDrag;

    // Ctrl-drag of the selection, and the plain left drag of a selected link (GraphicsViewDrag.cpp):
    // outlines that follow the cursor, then a move (left press, undoable as "移动路网") or a copy
    // (other buttons, Ctrl only) of what they stand for.
    // The link a plain left press at the viewport point may drag, or null: the select tool (no map
    // tool, no hand or other drag mode), editing not locked, no run, and the topmost network item
    // there a link or a part of one (not one of its vertex handles).
    class GLink* linkStartingDrag(QPoint viewportPoint) const;
    // Outlines of the selected links, connectors, guide arrows, departure points and decision
    // points at the cursor (scene units); with a left press also the move's undo step.
    void makeDragOutlines(QPointF cursor);
    // Link and connector outlines follow the cursor.
    void followDragOutlines(QPointF cursor);
    // Moves or copies the outlined items by d (scene units), then drops the outlines.
    void finishDrag(QPointF d);
    // Takes every outline out of the scene and deletes it.
    void discardDragOutlines();
    // The undo step of the move in progress (owned by the scene's undo list), or null.
    OneOper* mpDragOper = nullptr;
};

// The network view; set by the main window (tests set their own).
extern KOVA_NET_EXPORT GraphicsView* gpView;

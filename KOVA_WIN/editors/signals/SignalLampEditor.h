// The lamp window organised around signal groups and phases: the plans of every controller as
// groups, the chosen group's phases, the fields of one new lamp and a table that applies it to
// further lanes of its link (normal mode) or to one or both walking directions of a crosswalk
// (crosswalk mode). Saving with a chosen phase places the lamps on the checked lanes (or one on a
// lane connector), or the lights of the checked directions, of that phase's controller, each
// joined to the phase; saving without a phase places nothing. New lamps are one undo step each,
// new lights none; ids come from the "SignalLamp" allocator.
// One instance, made by the main window at its first use (no parent) and kept until it releases
// its edit windows. GUI thread only. Points are scene pixels; the form shows metres.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QPointF>
#include <QPointer>

#include "KovaWinGlobal.h"
#include "SignalPhase.h" // complete for the QPointer accessor below

class CrossWalkSignalLampTableModel;
class GSignalLamp;
class ILaneObject;
class LaneSignalLampItemDelegate;
class LaneSignalLampTableModel;
class QAbstractItemModel;
class QGraphicsPathItem;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTableView;
class QTableWidget;
class SignalPhase;
class SignalPlan;
class TGraphicsCrossWalkItem;
class TGraphicsTrafficLightItem;

class KOVA_WIN_EXPORT SignalLampEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit SignalLampEditor(QWidget* parent = nullptr);
    ~SignalLampEditor() override;

    // Show the window as it is; nothing is loaded.
    void openWindow(GSignalLamp* lamp);
    void openWindow(TGraphicsTrafficLightItem* light);
    // A new lamp at `point` (on the centre line) of the lane or lane connector, whose centre-line
    // segment `segmentIndex` holds the point. Stays hidden when no lamp id can be drawn.
    void openWindow(ILaneObject* laneObject, QPointF point, int segmentIndex);
    // New lights of the crosswalk at the scene point. Stays hidden when no id can be drawn.
    void openWindow(TGraphicsCrossWalkItem* crossWalk, QPointF point);

    void init();
    void empty();
    void initForNormalSignallamp();
    void initForCrossWalkTrafficLight();
    // Choose the group (plan) or the phase of the chosen group by id; false when it is not listed.
    bool selectGroup(int planId);
    bool selectPhase(int phaseId);
    void drawDirectionArrow(bool positive);
    // The lamp made last: the view's remembered copied item when it is a lamp (the view forgets
    // it), else with at least two lamps on the scene the one of the highest id, else null.
    GSignalLamp* createdRecently() const;

    bool crossWalkMode() const { return mbCrossWalkMode; }
    SignalPhase* chosenPhase() const { return mpPhase; }
    QGraphicsPathItem* directionArrow() const { return mpArrow; }
    LaneSignalLampTableModel* laneTable() const { return mpLaneModel; }
    CrossWalkSignalLampTableModel* directionTable() const { return mpDirectionModel; }

public slots:
    void closeWindow();
    void saveData();
    void signalGroupSelectionChanged();
    void signalPhaseSelectionChanged();
    void doDistEdited(const QString& text);
    void onDirectionTableChangeCurrent(const QModelIndex& current, const QModelIndex& previous);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    // The plans of every controller of the scene, in controller and plan order.
    void fillGroups();
    SignalPlan* chosenPlan() const;
    // Puts the model on the lane table view; the previous model and its selection go.
    void setLaneViewModel(QAbstractItemModel* model);
    void removeArrow();
    void placeAtFirstOpening();
    void showLaneFields(bool shown);
    // The lane object and crosswalk are found again by id when saving: the scene may have
    // changed since the window was loaded.
    ILaneObject* currentLaneObject() const;
    TGraphicsCrossWalkItem* currentCrossWalk() const;
    // False when a further id could not be drawn (the window stays open).
    bool saveLamps(SignalPhase* phase);
    bool saveLights(SignalPhase* phase);

    // Form.
    QLabel* mpTitle = nullptr;
    QTableWidget* mpGroups = nullptr;
    QTableWidget* mpPhases = nullptr;
    QLabel* mpGroupId = nullptr;
    QLabel* mpGroupName = nullptr;
    QLabel* mpLampId = nullptr;
    QLineEdit* mpName = nullptr;
    QLineEdit* mpDistance = nullptr;
    QLabel* mpPhaseId = nullptr;
    QLabel* mpPhaseNumber = nullptr;
    QLabel* mpPhaseName = nullptr;
    QLabel* mpLaneId = nullptr;
    QLabel* mpToLaneId = nullptr;
    QLabel* mpX = nullptr;
    QLabel* mpY = nullptr;
    QLabel* mpZ = nullptr;
    QList<QWidget*> mlLaneFields; // the lane, position and distance rows, hidden for a crosswalk
    QGroupBox* mpLaneBox = nullptr;
    QTableView* mpLaneView = nullptr;
    LaneSignalLampItemDelegate* mpLaneDelegate = nullptr;
    LaneSignalLampTableModel* mpLaneModel = nullptr;           // normal mode; owned by this window
    CrossWalkSignalLampTableModel* mpDirectionModel = nullptr; // crosswalk mode; owned by this window

    // The loaded lamp.
    QPointer<SignalPhase> mpPhase; // the phase the lamp is to join
    long mLaneId = 0;              // the clicked lane, or the lane connector's from-lane
    long mToLaneId = 0;            // the lane connector's to-lane; 0 for a lane
    bool mbOnLane = false;
    long mCrossWalkId = 0;
    bool mbCrossWalkMode = false;
    int miSegmentIndex = 0;
    double mrSegmentRatio = 0;
    QPointF mPoint;                       // the new lamp's point, moved by a distance edit
    QGraphicsPathItem* mpArrow = nullptr; // in the scene while a direction is shown; owned
    int miOpenCount = 0;
};

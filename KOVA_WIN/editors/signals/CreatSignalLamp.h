// The "新建信号灯" window: places a signal lamp of a controller on a lane (copied in one step to
// further lanes of the same link) or on a lane connector (copied in one step to further lane
// connectors of the same connector), and changes an existing lamp's
// controller, name and distance to the lane end. "所属相位" gives the lamps the phase of the
// controller that drives them (or none, "无"), so that a lamp made here shows its colour in a run. Works on the live
// scene: new lamps are scene items, each change is one undo step; the database is touched only to draw lamp ids. One
// instance, made by the main window at the first opening and kept until it releases its edit windows (no parent). GUI
// thread only. Points are scene pixels; the form shows metres.
#pragma once
#include <QMainWindow>
#include <QPointF>
#include <QPointer>

#include "KovaWinGlobal.h"

class GLink;
#include "GSignalLamp.h"
class ILaneObject;
class LaneSignalLampItemDelegate;
class LaneSignalLampTableModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

class KOVA_WIN_EXPORT CreatSignalLamp : public QMainWindow
{
    Q_OBJECT

public:
    explicit CreatSignalLamp(QWidget* parent = nullptr);

    // A new lamp at `point` (scene pixels, on the centre line) of the lane or lane connector,
    // whose centre-line segment `segmentIndex` holds the point. Stays hidden when no lamp id can
    // be drawn.
    void openWindow(ILaneObject* laneObject, QPointF point, int segmentIndex);
    // Loads an existing lamp for editing.
    void openWindow(GSignalLamp* lamp);

    LaneSignalLampTableModel* laneTable() const { return mpLaneModel; }
    QComboBox* phaseChoice() const { return mpPhase; }

public slots:
    void closeWindow();
    void saveData();
    void signalLaneSelectionChanged();
    void doDistEdited_(const QString& text);

private:
    // The point at `distToEnd` (pixels) before the end of the centre line; its first point for a
    // distance at least the length, the remembered position when the line has no such point.
    QPointF pointBeforeEnd(ILaneObject* laneObject, double distToEnd) const;
    void fillControllers(const QString& keepName, bool lastMatch);
    // The phases of the controller the combo names (plan / phase), "无" first; `phaseId` chosen.
    void fillPhases(long phaseId);
    class SignalPhase* chosenPhase() const;
    void fillLaneTable(GLink* link, long checkedLaneId, bool selectable);
    // Makes the scene item of a new record and enters it in the scene (one undo step).
    void addLamp(ILaneObject* laneObject, class SignalLamp* record, QPointF position);

    QLineEdit* mpId = nullptr;
    QLineEdit* mpLinkId = nullptr;
    QLineEdit* mpName = nullptr;
    QLineEdit* mpLane = nullptr;
    QComboBox* mpController = nullptr;
    QComboBox* mpPhase = nullptr;
    QLineEdit* mpDist = nullptr;
    QTableView* mpLaneView = nullptr;
    QPushButton* mpSelectAll = nullptr;
    LaneSignalLampTableModel* mpLaneModel = nullptr;
    LaneSignalLampItemDelegate* mpLaneDelegate = nullptr;

    QPointer<GSignalLamp> mpLamp; // cleared when the lamp goes
    ILaneObject* mpLaneObject = nullptr;
    int miSegmentIndex = 0;
    double mrSegmentRatio = 0;
    GLink* mpLaneLink = nullptr;
    class GConnector* mpLaneConnectorOwner = nullptr; // the connector of a new lamp's lane connector
    QPointF mRememberedPos; // scene pixels
    QPointF mLampPoint;     // scene pixels
    bool mbCreateSingle = false;
};

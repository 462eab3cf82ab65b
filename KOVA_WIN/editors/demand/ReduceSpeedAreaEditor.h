// The reduced-speed area editor: name, time intervals and the slowed vehicle types of each
// interval of one area on a lane or lane connector; a new area on a lane can be copied to further
// lanes of its link. Interval and vehicle-type changes reach the record as they are made; the
// name waits for OK, which records one undo step (plus one per copy). Child of the main window,
// made at its first opening; GUI thread only.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class GReduceSpeedArea;
class LaneSignalLampItemDelegate;
class LaneSignalLampTableModel;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;
class QWidget;
class ReduceSpeedArea;
class ReduceSpeedInterval;
class ReduceSpeedIntervalDelegate;
class ReduceSpeedIntervalTableModel;
class ReduceSpeedVehiTypeDelegate;
class ReduceSpeedVehiTypeTableModel;

class KOVA_WIN_EXPORT ReduceSpeedAreaEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit ReduceSpeedAreaEditor(QWidget* parent = nullptr);
    ~ReduceSpeedAreaEditor() override;

    // `isNew` for an area the map tool has just drawn (closing without OK removes it again).
    void openWindow(GReduceSpeedArea* area, bool isNew);
    GReduceSpeedArea* currentArea() const { return mpArea; }
    ReduceSpeedInterval* currentInterval() const { return mpCurrentInterval; }
    ReduceSpeedIntervalTableModel* intervalModel() const { return mpIntervalModel; }
    ReduceSpeedVehiTypeTableModel* vehiTypeModel() const { return mpVehiTypeModel; }
    LaneSignalLampTableModel* laneModel() const { return mpLaneModel; }

public slots:
    void onIntervalDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void onIntervalDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void addInterval();
    void removeInterval();
    void addVehiType();
    void removeVehiType();
    void closeWindow();
    void save();
    void doIntervalSelectionChanged(const QModelIndex& index);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void emptyUi();
    void fillUi();
    void fillObject();
    // The vehicle-type rows into the current interval (new records, new ids); false when an id
    // cannot be drawn (the records written so far stay).
    bool fillObjVehiTypeSpeed();
    void fillVehiTypeTable(const ReduceSpeedInterval* interval);
    void appendIntervalRow(long start, long end);
    ReduceSpeedInterval* findInterval(long endTime) const;
    GReduceSpeedArea* createdRecently() const;
    void createOne(int laneNumber, int toLaneNumber);
    // The current interval when it never joined the area's list.
    void dropLooseInterval();

    QLabel* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QLabel* mpAreaLength = nullptr;
    QLabel* mpDistToStart = nullptr;
    QTableView* mpIntervals = nullptr;
    QTableView* mpLanes = nullptr;
    QWidget* mpLanePanel = nullptr;
    QTableView* mpVehiTypes = nullptr;
    QPushButton* mpAddInterval = nullptr;
    QPushButton* mpRemoveInterval = nullptr;
    QPushButton* mpAddVehiType = nullptr;
    QPushButton* mpRemoveVehiType = nullptr;
    QPushButton* mpSave = nullptr;
    QPushButton* mpCancel = nullptr;
    ReduceSpeedIntervalTableModel* mpIntervalModel = nullptr;
    ReduceSpeedIntervalDelegate* mpIntervalDelegate = nullptr;
    ReduceSpeedVehiTypeTableModel* mpVehiTypeModel = nullptr;
    ReduceSpeedVehiTypeDelegate* mpVehiTypeDelegate = nullptr;
    LaneSignalLampTableModel* mpLaneModel = nullptr;
    LaneSignalLampItemDelegate* mpLaneDelegate = nullptr;

    GReduceSpeedArea* mpArea = nullptr; // not owned
    bool mbNew = false;
    ReduceSpeedInterval* mpCurrentInterval = nullptr;
    int mRememberedRow = 0;
    ReduceSpeedArea* mpBackup = nullptr; // owned until an undo step takes it
};

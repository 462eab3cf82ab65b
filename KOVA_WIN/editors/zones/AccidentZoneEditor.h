// The accident zone editor: a zone's name, where it lies on its link, how vehicles react, its
// accident intervals (each with its own parameters and blocked lanes) and the lanes of the link.
// One per main window, made by the accident zone tool (gpAccidentZoneEditor) and deleted with
// the main window's editors. Interval changes reach the zone record at once; the zone's own
// parameters, name, times and lanes change on confirmation, which records one undo step. Owns
// its models and, for an existing zone, the record copy taken at opening until a confirmation
// hands it to the undo step. GUI thread. Units: records scene pixels and pixels per second, the
// window metres and km/h; times whole seconds.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class AccidentZone;
class AccidentZoneInterval;
class AccidentZoneIntervalDelegate;
class AccidentZoneIntervalTableModel;
class AccidentZoneTableModel;
class GAccidentZone;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTableView;

class KOVA_WIN_EXPORT AccidentZoneEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit AccidentZoneEditor(QWidget* parent = nullptr);
    ~AccidentZoneEditor() override;

    // isNew: the tool has just drawn the zone (in the graphics scene, not yet a network object).
    void openWindow(GAccidentZone* zone, bool isNew);
    GAccidentZone* zone() const { return mpZone; }
    AccidentZoneInterval* currentInterval() const { return mpInterval; }
    AccidentZoneIntervalTableModel* intervalModel() const { return mpIntervalModel; }
    AccidentZoneTableModel* laneModel() const { return mpLaneModel; }

public slots:
    void save();
    void closeWindow();
    GAccidentZone* createdRecently();
    void createConnection();
    void addInterval();
    void removeInterval();
    void doIntervalSelectionChanged(const QModelIndex& index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillUi();
    void fillIntervalUi();
    bool fillObject();
    // The lane rows of the zone's link; selected: the lane numbers (serial - 1) to tick.
    void fillLaneRows(const QList<int>& selected);
    // A new zone drawn with a template takes copies of the template's intervals (with ids of their
    // own), so that the table and the zone hold the same intervals.
    void copyTemplateIntervals(const AccidentZone* model);
    void warn(const QString& text);

    GAccidentZone* mpZone = nullptr; // not owned
    bool mbNew = true;
    AccidentZone* mpUndoCopy = nullptr;         // owned
    AccidentZoneInterval* mpInterval = nullptr; // the zone's
    int miCurrentRow = -1;

    AccidentZoneTableModel* mpLaneModel = nullptr;
    AccidentZoneIntervalTableModel* mpIntervalModel = nullptr;
    AccidentZoneIntervalDelegate* mpIntervalDelegate = nullptr;
    QLabel* lbId = nullptr;
    QLineEdit* leName = nullptr;
    QTableView* tvInterval = nullptr;
    QTableView* tvLane = nullptr;
    QLineEdit* leZoneLength = nullptr;
    QLineEdit* leLocation = nullptr;
    QLineEdit* leLimitedSpeed = nullptr;
    QLineEdit* leControlLength = nullptr;
    class QPushButton* btnAddInterval = nullptr;
    class QPushButton* btnDeleteInterval = nullptr;
    class QPushButton* btnSave = nullptr;
    class QPushButton* btnCancel = nullptr;
};

// The bus station editor: name, length and type of one bus station and, for each line stopping
// there, the stop parameters and the passenger arrivals by period. Works on records in memory;
// OK records one undo step with the station as it was. An arrival id that cannot be drawn is
// reported ("错误信息") and the line's arrivals stay as they were. One instance
// (gpBusStationEditor), child of the main window, made at its first opening; GUI thread only.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"
#include "KovaWinGlobals.h"

class BusStation;
class BusStationLine;
class BusStationPassCountDelegate;
class BusStationPassCountModel;
class GBusLine;
class GBusStation;
class QCloseEvent;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

class KOVA_WIN_EXPORT BusStationEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit BusStationEditor(QWidget* parent = nullptr);
    ~BusStationEditor() override;

    void openWindow(GBusStation* station, bool isNew);
    void setLblTitleText(QString text);
    void setLblPassengerUpOffText(QString text);
    GBusStation* currentStation() const { return mpStation; }
    BusStationPassCountModel* passCountModel() const { return mpModel; }

public slots:
    void onSelectBusLine();
    void addPassCount();
    void removePassCount();
    void save();
    void closeWindow();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void init();
    // The first station link of the line for this station, or null.
    BusStationLine* stationLineOf(GBusLine* line) const;
    // The four stop fields and the arrival rows into the station link; false (after a box, with
    // the arrivals unchanged) when an arrival id cannot be drawn.
    bool commitTo(BusStationLine* stop);
    void setLineInputsEnabled(bool enabled);

    QLabel* mpTitle = nullptr;
    QLabel* mpId = nullptr;
    QLineEdit* mpLength = nullptr;
    QLineEdit* mpName = nullptr;
    QComboBox* mpType = nullptr;
    QTableWidget* mpLines = nullptr;
    QTableView* mpPassCount = nullptr;
    QLabel* mpPassengerUpOff = nullptr;
    QLineEdit* mpStoppedTime = nullptr;
    QLineEdit* mpLeavingPercent = nullptr;
    QLineEdit* mpGetOnTime = nullptr;
    QLineEdit* mpGetOutTime = nullptr;
    QPushButton* mpAddPassCount = nullptr;
    QPushButton* mpRemovePassCount = nullptr;
    QPushButton* mpSave = nullptr;
    QPushButton* mpCancel = nullptr;
    BusStationPassCountModel* mpModel = nullptr;       // owned
    BusStationPassCountDelegate* mpDelegate = nullptr; // owned

    GBusStation* mpStation = nullptr; // not owned
    GBusLine* mpSelectedLine = nullptr;
    bool mbNewStation = true;
    bool mbCancelled = false;
    BusStation* mpBackup = nullptr; // owned until an undo step takes it
};

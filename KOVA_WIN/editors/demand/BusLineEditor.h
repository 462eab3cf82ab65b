// The bus line editor: dispatch settings, desired speed and the stations at which one bus line
// stops, in stop order along its route. Works on the line's record in memory; OK rebuilds the
// station links (a station listed twice gets one) after every new station-link id has been drawn,
// so a failed draw changes nothing, and records one undo step holding the line as it was. One
// instance (gpBusLineEditor), child of the main window, made at its first opening; GUI thread.
#pragma once
#include <QList>
#include <QMainWindow>

#include "KovaWinGlobal.h"
#include "KovaWinGlobals.h"

class BusLine;
class GBusLine;
class GBusStation;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWheelEvent;

class KOVA_WIN_EXPORT BusLineEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit BusLineEditor(QWidget* parent = nullptr);
    ~BusLineEditor() override;

    // Opens the window for the line; `isNew` for a line made just before (Cancel takes it out of
    // the scene again, OK records it as created).
    void openWindow(GBusLine* line, bool isNew);
    void setLblTitle(QString text);
    GBusLine* currentLine() const { return mpLine; }

    // The deleter of undo copies of bus lines: the copy's station links go with it.
    static void deleteLineCopy(void* copy);

public slots:
    void doIntervalChanged(const QString& text);
    void listAllStation();
    void remoneOneStation();
    void closeWindow();
    void save();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fillUi();
    void appendStationRow(GBusStation* station);

    QLabel* mpTitle = nullptr;
    QLabel* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QLabel* mpLength = nullptr;
    QLineEdit* mpInterval = nullptr;
    QLineEdit* mpStartTime = nullptr;
    QLineEdit* mpEndTime = nullptr;
    QLineEdit* mpStartPassCount = nullptr;
    QLineEdit* mpDesirSpeed = nullptr;
    QLineEdit* mpSpeedSD = nullptr;
    QTableWidget* mpStations = nullptr;
    QToolButton* mpListAll = nullptr;
    QToolButton* mpRemoveOne = nullptr;
    QPushButton* mpSave = nullptr;
    QPushButton* mpCancel = nullptr;

    GBusLine* mpLine = nullptr; // not owned
    bool mbNewLine = true;
    QList<GBusStation*> mlCandidate;
    QList<GBusStation*> mlListed;
    BusLine* mpBackup = nullptr; // owned until an undo step takes it
};

// The read-only properties of one bus line: its settings, its stations in stop order and its
// links in route order; a click on a row selects that object in the network and centres the
// view on it. Child of the main window, made at its first opening; writes nothing. GUI thread.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class GBusLine;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTabWidget;
class QTableWidget;

class KOVA_WIN_EXPORT BusLineProperties : public QMainWindow
{
    Q_OBJECT

public:
    explicit BusLineProperties(QWidget* parent = nullptr);

    void display(GBusLine* line);
    GBusLine* shownLine() const { return mpLine; }

public slots:
    void closeWindow();
    void doSelectBusStation(const QModelIndex& index);
    void doSelectLink(const QModelIndex& index);

private:
    QLabel* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QLabel* mpLength = nullptr;
    QLineEdit* mpInterval = nullptr;
    QLineEdit* mpStartTime = nullptr;
    QLineEdit* mpEndTime = nullptr;
    QLineEdit* mpStartPassCount = nullptr;
    QLineEdit* mpDesirSpeed = nullptr;
    QLineEdit* mpSpeedSD = nullptr;
    QTabWidget* mpTabs = nullptr;
    QTableWidget* mpStations = nullptr;
    QTableWidget* mpLinks = nullptr;
    QPushButton* mpClose = nullptr;
    GBusLine* mpLine = nullptr; // not owned
};

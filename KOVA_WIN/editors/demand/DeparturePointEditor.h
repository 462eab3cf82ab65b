// The departure point editor: name and flow intervals (length, vehicle count, composition) of a
// departure point, new (drawn on a link by the map tool) or existing. The record changes in
// memory at OK, with one undo step; the file gets it at the next network save. OK draws every
// interval id before it changes anything, so a failed draw leaves the point as it was. One
// parentless instance made by the main window at its first opening; GUI thread only.
#pragma once
#include <QList>
#include <QMainWindow>

#include "KovaWinGlobal.h"

class DeparturePoint;
class DepartureItemDelegate;
class DepartureTableModel;
class GDeparturePoint;
class GLink;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
struct DepartureInterval;

class KOVA_WIN_EXPORT DeparturePointEditor : public QMainWindow
{
    Q_OBJECT

public:
    DeparturePointEditor();
    ~DeparturePointEditor() override;

    // A new point on the link (its id is drawn now; nothing shows when the draw fails).
    void openWindow(GLink* link);
    // An existing point.
    void openWindow(GDeparturePoint* point);
    GDeparturePoint* currentPoint() const { return mpPoint; }
    DepartureTableModel* tableModel() const { return mpModel; }

public slots:
    void save();
    void closeWindow();
    void addVehiInterval();
    void removeVehiInterval();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void inital();
    GDeparturePoint* createdRecently();
    // Shows the window as one of its own; one that was closed opens centred over the main window.
    void placeAndShow();
    void appendRow(int length, int start, int end, int count, const QString& composition);
    void fillTable(const QList<DepartureInterval>& intervals);
    // Starts and ends again from the lengths, from second 1.
    void recomputeTimes();
    // After an edit: rows whose composition name is unknown go, the times follow the lengths.
    void rebuild();

    QLabel* mpHeading = nullptr;
    QLabel* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QLabel* mpLinkId = nullptr;
    QLineEdit* mpLinkName = nullptr;
    QTableView* mpTable = nullptr;
    QToolButton* mpAdd = nullptr;
    QToolButton* mpRemove = nullptr;
    QPushButton* mpSave = nullptr;
    QPushButton* mpCancel = nullptr;
    DepartureTableModel* mpModel = nullptr;      // owned
    DepartureItemDelegate* mpDelegate = nullptr; // owned
    GDeparturePoint* mpPoint = nullptr;          // not owned once in the scene's list
    DeparturePoint* mpBackup = nullptr;          // owned until an undo step takes it
    bool mbCancel = false;
    bool mbRebuilding = false;
};

// The properties of one decision point: its routes with their lengths and, for the route picked,
// its links, connectors and the lane connectors it uses at the picked connector; picking marks
// them in the view. The window holds the decision point and the route by id and looks them up in
// the scene each time, so an item deleted meanwhile is never touched. Parentless, stays on top,
// made by the main window at its first opening; GUI thread only.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class GConnector;
class GDecisionPoint;
class GRouting;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableWidget;

class KOVA_WIN_EXPORT DecisionPointProperties : public QMainWindow
{
    Q_OBJECT

public:
    DecisionPointProperties();

    void display(GDecisionPoint* point);
    // The shown decision point and the current route as the scene holds them now (null when
    // gone).
    GDecisionPoint* shownPoint() const;
    GRouting* currentRoute() const;

public slots:
    void doSelectRouting(const QModelIndex& index);
    void doSelectLink(const QModelIndex& index);
    void doSelectConnector(const QModelIndex& index);
    void closeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void listLink();
    void listConnector();
    void listLaneConnector(GConnector* connector);
    void selectAllLaneConnector();
    static void clearRouteMarks();
    static void repaintScene();

    QLabel* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QTableWidget* mpRoutes = nullptr;
    QTableWidget* mpLinks = nullptr;
    QTableWidget* mpConnectors = nullptr;
    QTableWidget* mpLaneConnectors = nullptr;
    QPushButton* mpClose = nullptr;
    QLabel* mpLabelId = nullptr;
    QLabel* mpLabelName = nullptr;
    long mPointId = -1; // none shown
    long mRouteId = -1; // no current route
};

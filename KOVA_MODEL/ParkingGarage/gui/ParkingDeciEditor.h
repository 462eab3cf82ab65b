// The parking decision point editor: per static path that passes the point (a routing of the
// network's ordinary decision points whose walk from the point's link reaches the last link of a
// parking route) and per time window of that path, the rows that send a share of each vehicle
// type along a parking route with a parking-time distribution and an action for a full region.
// It works on a copy of the point's record; switching path or window commits the shown rows into
// the copy (refused with one box per attempt: a vehicle type twice on one route, shares of a type
// above 100, a row without distribution or action), and OK writes the copy's windows back. One
// editor per opening; modal; GUI thread only. Times are simulated seconds.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QPointer>

#include "KovaModelGlobal.h"
#include "ParkingDecision.h"
#include "ParkingStaticPaths.h"

class GParkingDecisionPoint;
class QLineEdit;
class QTableWidget;

class KOVA_MODEL_EXPORT ParkingDeciEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit ParkingDeciEditor(QWidget* parent = nullptr);
    // Loads a copy of the point's record and its static paths and shows the window; a null point
    // only resets the editor.
    void editDecisionPoint(GParkingDecisionPoint* point);

    const ParkingDecisionPoint& workingCopy() const { return mCopy; }
    const QMap<qint64, ParkingStaticPath>& staticPaths() const { return mPaths; }
    qint64 selectedPath() const { return mSelectedPath; }
    QPair<qint64, qint64> selectedWindow() const { return mSelectedWindow; }
    QTableWidget* pathTable() const { return mpPaths; }
    QTableWidget* windowTable() const { return mpWindows; }
    QTableWidget* paramTable() const { return mpParams; }

public slots:
    void save();
    void closeWindow();
    void tvStaticPathClick(const QModelIndex& index);
    void tvSPTimeItemClicked(const QModelIndex& index);
    void tvParkingParamClicked(const QModelIndex& index);
    // A copy of the row below it; the row of a route's last row cannot go.
    void addItemDetail(int row);
    void delItemDetail(int row);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool commitParams();
    void appendParamRow(int at, qint64 routeId, const ParkingParam& param, qint64 regionId);
    void addRowButtons(int row);
    int rowOfButtons(QWidget* cell) const;
    void reselectPath();
    void reselectWindow();
    void showRoute(qint64 routeId);

    QPointer<GParkingDecisionPoint> mpItem;
    ParkingDecisionPoint mCopy;
    QMap<qint64, ParkingStaticPath> mPaths;
    qint64 mSelectedPath = -1;
    QPair<qint64, qint64> mSelectedWindow{0, 0};
    qint64 mShownPath = -1;
    bool mNoRoutes = true;
    qint64 mPeriod = 0;

    QLineEdit* mpId;
    QLineEdit* mpName;
    QTableWidget* mpPaths;
    QTableWidget* mpWindows;
    QTableWidget* mpParams;
};

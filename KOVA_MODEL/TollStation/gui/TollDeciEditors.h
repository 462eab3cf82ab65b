// The two windows of a toll decision point. TollDeciCreateEditor names a new point at a place of
// a link chosen with the decision point tool and puts it into the scene (with an undo step); the
// tool owns it and reuses it. TollDeciEditor edits a point's name and, per static path and
// interval, the ETC share of each toll route's lane and the vehicle-type shares over the toll
// routes: it works on a copy of the point's record and writes it back on OK only, refusing
// duplicate vehicle types with one box per attempt. One editor per edit request. Both modal;
// GUI thread only. Times are simulated seconds.
#pragma once
#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QPointer>

#include "GTollDecisionPoint.h"
#include "KovaModelGlobal.h"
#include "TollDecisionStore.h"
#include "TollStaticPaths.h"

class ETCSetTableModel;
class GLink;
class QLineEdit;
class QPushButton;
class QTableView;
class StaticPathTableModel;
class StaticPathTimeDisTableModel;
class VeichleDisTableModel;

class KOVA_MODEL_EXPORT TollDeciCreateEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit TollDeciCreateEditor(QWidget* parent = nullptr);
    ~TollDeciCreateEditor() override;
    // Draws the new point's id and shows the window for a point `distance` (scene units) along
    // the link; a box and nothing shown when no id can be drawn.
    void showForLink(double distance, GLink* link);

public slots:
    void save();
    void closeWindow();

private:
    QLineEdit* mpId;
    QLineEdit* mpName;
    GLink* mpLink = nullptr;
    double mDistance = 0;
};

class KOVA_MODEL_EXPORT TollDeciEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit TollDeciEditor(QWidget* parent = nullptr);
    ~TollDeciEditor() override;
    // Loads a copy of the point's record and its static paths and shows the window.
    void openDecisionPoint(GTollDecisionPoint* item);

    const TollDecisionPoint& workingCopy() const { return mCopy; }
    const QMap<qint64, StaticPathInfo>& staticPaths() const { return mPaths; }
    qint64 selectedPath() const { return mSelectedPath; }
    QPair<qint64, qint64> selectedInterval() const { return mSelectedInterval; }
    StaticPathTableModel* pathModel() const { return mpPathModel; }
    StaticPathTimeDisTableModel* intervalModel() const { return mpIntervalModel; }
    ETCSetTableModel* etcModel() const { return mpEtcModel; }
    VeichleDisTableModel* vehicleModel() const { return mpVehicleModel; }

public slots:
    void save();
    void closeWindow();
    void addVechileDis();
    void delVechileDis();
    void tableViewStaticItemClicked(const QModelIndex& index);
    void tvSPTimeItemClicked(const QModelIndex& index);
    void tvEctSetClicked(const QModelIndex& index);
    void tvVeichleDisClicked(const QModelIndex& index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildStaticPaths();
    void commitShownTables();
    void loadStoredSettings(QList<StaticPathToTollEtcConfig>& etcRows, QList<StaticPathVehicleDis>& vehicleRows);
    void showRoute(qint64 tollRoutingId);
    void selectTollLane(qint64 tollLaneId);

    QPointer<GTollDecisionPoint> mpItem;
    TollDecisionPoint mCopy;
    QMap<qint64, StaticPathInfo> mPaths;
    qint64 mSelectedPath = -1;
    QPair<qint64, qint64> mSelectedInterval{0, 0};
    QList<StaticPathVehicleDisDetail> mLaneColumns;
    bool mDeleted = false;
    StaticPathVehicleDis mLastDeleted;

    StaticPathTableModel* mpPathModel;
    StaticPathTimeDisTableModel* mpIntervalModel;
    ETCSetTableModel* mpEtcModel;
    VeichleDisTableModel* mpVehicleModel;
    QLineEdit* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QTableView* mpPaths = nullptr;
    QTableView* mpIntervals = nullptr;
    QTableView* mpEtc = nullptr;
    QTableView* mpVehicles = nullptr;
    QPushButton* mpAdd = nullptr;
    QPushButton* mpDel = nullptr;
};

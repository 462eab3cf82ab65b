// The editor of lane-change restrictions: name, forbidden directions, distances to the lane lines,
// forced changes and, for a new restriction, the other lanes of the link that get the same one.
// Saving writes the records into the lanes (which the kernel obeys) and makes or moves their
// items. One window per restriction tool, reused, so unchanged values carry over to the next new
// restriction. GUI thread only. Start and length are metres in the form, scene units in
// newLimitLane.
#pragma once
#include <QMainWindow>

#include "KovaModelGlobal.h"
#include "KovaValueRecords.h"
#include "LaneTickTableModel.h"

class GLane;
class GLimitLane;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

// The "应用车道" table: one row per lane of the link (its number and whether the restriction goes
// there too); the current lane's row cannot be unticked.
class KOVA_MODEL_EXPORT LimitLaneSelectLaneModel : public LaneTickTableModel
{
    Q_OBJECT
public:
    explicit LimitLaneSelectLaneModel(QObject* parent = nullptr);
};

class KOVA_MODEL_EXPORT LimitLaneEditWin : public QMainWindow
{
    Q_OBJECT
public:
    LimitLaneEditWin();
    ~LimitLaneEditWin() override;

    // Opens the window for a new restriction on the lane from start over length (scene units
    // along its centre line); a failed id allocation says so and opens nothing.
    void newLimitLane(GLane* lane, double start, double length);
    // Opens the window on an existing restriction.
    void editLimitLane(GLimitLane* item);

    bool isAdding() const { return mAdding; }
    LimitLaneSelectLaneModel* laneModel() const { return mpModel; }

public slots:
    void save();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void readForm(_LaneLimitChange& record) const;
    void addLimitChanges();
    void critical(const QString& text);

    bool mAdding = true;
    GLane* mpLane = nullptr;
    GLimitLane* mpItem = nullptr;
    LimitLaneSelectLaneModel* mpModel = nullptr;
    QLineEdit* mpNo = nullptr;
    QLineEdit* mpName = nullptr;
    QLineEdit* mpLaneNo = nullptr;
    QDoubleSpinBox* mpLocation = nullptr;
    QDoubleSpinBox* mpLength = nullptr;
    QDoubleSpinBox* mpDistToLeft = nullptr;
    QDoubleSpinBox* mpDistToRight = nullptr;
    QCheckBox* mpLimitLeft = nullptr;
    QCheckBox* mpLimitRight = nullptr;
    QCheckBox* mpForced = nullptr;
    QGroupBox* mpLanesBox = nullptr;
    QTableView* mpLanesView = nullptr;
};

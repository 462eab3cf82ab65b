// The parking-time distribution window ("停车时间分布设置"): the distributions (named lists of
// parking times in seconds with their weights) on a private copy of the store's `current`, one
// distribution's entries at a time, written back on OK only; an entry with a negative time or
// weight, or a distribution whose weights sum to 0, refuses the OK with one box. The first
// distribution and the first entry of each cannot be deleted. Owned by the parking model's GUI
// part, reloaded at every opening; GUI thread only.
#pragma once
#include <QMainWindow>
#include <QMap>

#include "DistributionRowsModels.h"
#include "KovaModelGlobal.h"
#include "OnlineRecords.h"

class QTableView;

class KOVA_MODEL_EXPORT ParkingGarageTimeDisItemModel : public NamedRowsModel<Online::ParkingLot::DynaParkingTimeDis>
{
    Q_OBJECT
public:
    using NamedRowsModel::NamedRowsModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    // Column 0: the row number; the user role: the distribution's id.
    QVariant otherData(int row, int column, int role) const override;
};

// Time (column 0, whole seconds) and weight (column 1).
class KOVA_MODEL_EXPORT ParkingGarageTimeDisItemDetailModel
    : public ValueShareRowsModel<Online::ParkingLot::DynaParkingParkTime>
{
    Q_OBJECT
public:
    using ValueShareRowsModel::ValueShareRowsModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    QVariant valueOf(const Online::ParkingLot::DynaParkingParkTime& row) const override { return row.time; }
    void setValue(Online::ParkingLot::DynaParkingParkTime& row, const QVariant& value) override
    {
        row.time = value.toInt();
    }
};

class KOVA_MODEL_EXPORT ParkingGarageTimeDisWin : public QMainWindow
{
    Q_OBJECT
public:
    explicit ParkingGarageTimeDisWin(QWidget* parent = nullptr);
    // The working copy anew from the store, the first distribution shown.
    void refreshData();

    const QMap<qint64, Online::ParkingLot::DynaParkingTimeDis>& workingCopy() const { return mTimeDisMap; }
    qint64 currentDisId() const { return mCurrentDisId; }
    ParkingGarageTimeDisItemModel* itemModel() const { return mpItemModel; }
    ParkingGarageTimeDisItemDetailModel* detailModel() const { return mpDetailModel; }
    QTableView* itemTable() const { return mpItems; }
    QTableView* detailTable() const { return mpDetails; }

public slots:
    void save();
    void addItem();
    void delItem();
    void addItemDetail();
    void delItemDetail();
    void itemClicked(const QModelIndex& index);

private:
    void storeShownEntries();
    QString inputError() const;

    ParkingGarageTimeDisItemModel* mpItemModel = nullptr;
    ParkingGarageTimeDisItemDetailModel* mpDetailModel = nullptr;
    qint64 mCurrentDisId = -1;
    QMap<qint64, Online::ParkingLot::DynaParkingTimeDis> mTimeDisMap;
    QTableView* mpItems = nullptr;
    QTableView* mpDetails = nullptr;
};

// The parking-time distribution window ("停车时间分布设置"): the distributions (named lists of
// parking times in seconds with their weights) on a private copy of the store's `current`, one
// distribution's entries at a time, written back on OK only; an entry with a negative time or
// weight, or a distribution whose weights sum to 0, refuses the OK with one box. The first
// distribution and the first entry of each cannot be deleted. Owned by the parking model's GUI
// part, reloaded at every opening; GUI thread only.
#pragma once
#include <QMainWindow>
#include <QMap>

#include "KovaModelGlobal.h"
#include "OnlineRecords.h"
#include "TollRowsModel.h"

class QTableView;

class KOVA_MODEL_EXPORT ParkingGarageTimeDisItemModel : public TollRowsModel<Online::ParkingLot::DynaParkingTimeDis>
{
    Q_OBJECT
public:
    using TollRowsModel::TollRowsModel;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The name (column 1), not empty.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class KOVA_MODEL_EXPORT ParkingGarageTimeDisItemDetailModel
    : public TollRowsModel<Online::ParkingLot::DynaParkingParkTime>
{
    Q_OBJECT
public:
    using TollRowsModel::TollRowsModel;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Time (column 0, whole seconds) or weight (column 1).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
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

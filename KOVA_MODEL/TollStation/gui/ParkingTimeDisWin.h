// The toll lane parameter window: edits the distribution sets of the toll model (per vehicle
// type, the service times at manual toll points in seconds and the passing speeds at ETC points
// in km/h, each a list of value/share pairs) on a private copy of the store's working map, written
// back on OK only and refused with one box while a set names a vehicle type twice. One
// distribution is edited in ParkingTimeDisDetail, opened by a double click. Owned by the toll
// model's GUI part, reused and reloaded at every opening; modal; GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <QMainWindow>
#include <QMap>

#include "DistributionRowsModels.h"
#include "KovaModelGlobal.h"
#include "TollParkingTimeDis.h"

class QLabel;
class QTableView;

class KOVA_MODEL_EXPORT ParkingTimeDisItemModel : public NamedRowsModel<TollParkingTimeDis>
{
    Q_OBJECT
public:
    using NamedRowsModel::NamedRowsModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void nameChange(qlonglong id, QString name);

protected:
    // Column 0: the set's id.
    QVariant otherData(int row, int column, int role) const override;
    void renamed(int row) override;
};

class KOVA_MODEL_EXPORT ParkingTimeDisItemDetailModel : public RowsTableModel<TollParkingTime>
{
    Q_OBJECT
public:
    using RowsTableModel::RowsTableModel;
    // The entry's distribution replaced (time: column 2, speed: column 3).
    void setTimes(int row, const QList<TimeDisDetail>& times);
    void setSpeeds(int row, const QList<SpeedDisDetail>& speeds);
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The vehicle type code (column 1).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // "[(v,s)(v,s)]" with 6 significant digits.
    template <typename Detail> static QString distributionText(const QList<Detail>& list);
};

// One value/share pair of a distribution.
struct TollDistributionPair
{
    double value = 0;
    double prop = 0;
};

// One distribution's value/share pairs; the two kinds differ in the header of column 0.
class KOVA_MODEL_EXPORT ParkingTimeDisDetailModel : public ValueShareRowsModel<TollDistributionPair>
{
    Q_OBJECT
public:
    using Pair = TollDistributionPair;
    explicit ParkingTimeDisDetailModel(const QString& valueHeader, QObject* parent = nullptr)
        : ValueShareRowsModel(parent), mValueHeader(valueHeader)
    {}
    // The user role answers as the display role.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    QVariant valueOf(const Pair& row) const override { return row.value; }
    void setValue(Pair& row, const QVariant& value) override { row.value = value.toDouble(); }

private:
    QString mValueHeader;
};

// The speed distribution's model: the same pairs under "速度(km/h)".
class KOVA_MODEL_EXPORT LimitSpeedDisDetailModel : public ParkingTimeDisDetailModel
{
    Q_OBJECT
public:
    explicit LimitSpeedDisDetailModel(QObject* parent = nullptr);
};

class KOVA_MODEL_EXPORT ParkingTimeDisDetail : public QDialog
{
    Q_OBJECT
public:
    explicit ParkingTimeDisDetail(QWidget* parent = nullptr);
    ~ParkingTimeDisDetail() override;
    void setTimeList(const QList<TimeDisDetail>& list);
    void setSpeedList(const QList<SpeedDisDetail>& list);
    QList<TimeDisDetail> timeList() const;
    QList<SpeedDisDetail> speedList() const;
    bool isTimeMode() const { return mTimeMode; }
    ParkingTimeDisDetailModel* shownModel() const;
    QTableView* table() const { return mpTable; }

public slots:
    void addData();
    // The current row leaves, except the first one.
    void delData();
    void save();
    void closeWindow();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool mTimeMode = true;
    ParkingTimeDisDetailModel* mpTimeModel = nullptr;
    LimitSpeedDisDetailModel* mpSpeedModel = nullptr;
    QTableView* mpTable;
};

class KOVA_MODEL_EXPORT ParkingTimeDisWin : public QMainWindow
{
    Q_OBJECT
public:
    explicit ParkingTimeDisWin(QWidget* parent = nullptr);
    ~ParkingTimeDisWin() override;
    // The working copy anew from the store (types the network lacks dropped), the tables from it.
    void loadData();

    const QMap<qint64, TollParkingTimeDis>& workingCopy() const { return mCopy; }
    qint64 currentId() const { return mCurrentId; }
    ParkingTimeDisItemModel* itemModel() const { return mpItemModel; }
    ParkingTimeDisItemDetailModel* detailModel() const { return mpDetailModel; }
    ParkingTimeDisDetail* distributionDialog() const { return mpDetail; }

public slots:
    void save();
    void addItem();
    void delItem();
    void addItemDetail();
    void delItemDetail();
    void itemClicked(const QModelIndex& index);
    void doubleClicked(const QModelIndex& index);
    void nameChange(qlonglong id, QString name);

private:
    void storeShownEntries();

    ParkingTimeDisItemModel* mpItemModel;
    ParkingTimeDisItemDetailModel* mpDetailModel;
    ParkingTimeDisDetail* mpDetail;
    qint64 mCurrentId = -1;
    QMap<qint64, TollParkingTimeDis> mCopy;
    QTableView* mpItems = nullptr;
    QTableView* mpDetails = nullptr;
    QLabel* mpNo = nullptr;
    QLabel* mpName = nullptr;
};

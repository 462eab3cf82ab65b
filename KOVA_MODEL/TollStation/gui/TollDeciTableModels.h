// The four tables of the toll decision point dialog, holding copies of the dialog's data: the
// static paths, the intervals of the selected path, the ETC share per toll route (editable,
// 0 to 1) and the vehicle-type shares over the toll routes (one column per toll route). The
// dialog fills them and reads their rows back. GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QPair>

#include "KovaModelGlobal.h"
#include "RowsTableModel.h"
#include "TollDecisionStore.h"

class KOVA_MODEL_EXPORT StaticPathTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setPathIds(const QList<qint64>& ids);
    const QList<qint64>& pathIds() const { return mIds; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<qint64> mIds;
};

class KOVA_MODEL_EXPORT StaticPathTimeDisTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setIntervals(const QList<QPair<qint64, qint64>>& intervals);
    const QList<QPair<qint64, qint64>>& intervals() const { return mIntervals; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<QPair<qint64, qint64>> mIntervals;
};

class KOVA_MODEL_EXPORT ETCSetTableModel : public RowsTableModel<StaticPathToTollEtcConfig>
{
    Q_OBJECT
public:
    using RowsTableModel::RowsTableModel;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Only the share (column 4), only 0 to 1.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class KOVA_MODEL_EXPORT VeichleDisTableModel : public RowsTableModel<StaticPathVehicleDis>
{
    Q_OBJECT
public:
    using RowsTableModel::RowsTableModel;
    // Each row holds one detail per lane column, in column order.
    void setRows(const QList<StaticPathVehicleDis>& rows, const QList<StaticPathVehicleDisDetail>& laneColumns);
    const QList<StaticPathVehicleDisDetail>& laneColumns() const { return mColumns; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<StaticPathVehicleDisDetail> mColumns;
};

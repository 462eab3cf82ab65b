// The rows of one interaction solution in the conflict parameter dialog: per ordered pair of
// vehicle type codes (ego, conflicting) the headway and gap distributions and the patience
// factor; no two rows share a pair. Its delegate offers the network's vehicle types by name and
// bounds the patience factor to 0..1. Vehicle types are read from ghVehicleType under its lock.
// Owned by the dialog; GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QStyledItemDelegate>

#include "InteractionModelParameterProvider.h"
#include "KovaWinGlobal.h"

struct SolutionDetailRow
{
    QPair<long, long> key; // (ego vehicle type code, conflicting vehicle type code)
    InteractionDetailParam param;
};

class KOVA_WIN_EXPORT InteractionSolutionDetailTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Number, EgoType, ConflictingType, TimeHeadways, SafeGaps, Patience, ColumnCount };

    explicit InteractionSolutionDetailTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Each new row takes the first vehicle type pair no row has, with the default parameters;
    // false when the pairs ran out (the rows inserted until then stay).
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    QList<SolutionDetailRow> details() const { return mlRows; }
    void setDetails(const QList<SolutionDetailRow>& rows);

    // "[(v,w)(v,w)...]" in the table's own key order.
    static QString distributionText(const QHash<double, int>& table);

signals:
    void verifyFailedInfo(QString msg);

private:
    bool findFreeVehicleTypePair(QPair<long, long>& pair) const;
    bool hasKey(const QPair<long, long>& key) const;

    QList<SolutionDetailRow> mlRows;
    QStringList mlHeaders;
};

class KOVA_WIN_EXPORT InteractionSolutionDetailItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

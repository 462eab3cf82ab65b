// The list of solution names of the conflict parameter dialog (number, name) and the delegate that
// refuses empty and duplicate names. The model names new rows; it checks nothing when a name is
// set (its delegate does). Owned by the dialog; GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT InteractionSolutionSummaryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit InteractionSolutionSummaryTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // New rows are named by their position; a position already used as a name gives ten random
    // letters and digits instead.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    QStringList solutionNames() const { return mlNames; }
    void setSolutionNames(const QStringList& names);

signals:
    void solutionNameChanged(QString oldName, QString newName);

private:
    QStringList mlNames;
    QStringList mlHeaders;
};

class KOVA_WIN_EXPORT InteractionSolutionSummaryNameItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Column 1 only: a non-empty name no other row has; otherwise a warning and nothing stored.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The common part of the toll and parking windows' table models: a list of rows held by value, replaced,
// appended to and shortened with the model's signals. The subclasses give the columns and
// their texts. GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <QList>

template <typename Row> class RowsTableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    const QList<Row>& rows() const { return mRows; }
    void setRows(const QList<Row>& rows)
    {
        beginResetModel();
        mRows = rows;
        endResetModel();
    }
    void appendRow(const Row& row)
    {
        beginInsertRows(QModelIndex(), mRows.size(), mRows.size());
        mRows.append(row);
        endInsertRows();
    }
    // Nothing for a row outside the list.
    void removeRowAt(int row)
    {
        if (row < 0 || row >= mRows.size())
            return;
        beginRemoveRows(QModelIndex(), row, row);
        mRows.removeAt(row);
        endRemoveRows();
    }
    // The first row whose id is `id`; nothing when there is none.
    void removeById(qint64 id)
    {
        for (int i = 0; i < mRows.size(); ++i)
            if (mRows.at(i).id == id) {
                removeRowAt(i);
                return;
            }
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : mRows.size();
    }

protected:
    QList<Row> mRows;
};

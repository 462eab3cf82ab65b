// The table models the distribution windows of the toll and parking models share: every cell left
// aligned in black; a table of named sets (column 1 the set's name, editable, never empty) and a
// table of value/share pairs (column 0 the value, column 1 the share, both editable). Subclasses
// give column 0 of a set, how a pair's value is read and written, and the headers. GUI thread only.
#pragma once
#include <QColor>
#include <QString>
#include <QVariant>

#include "RowsTableModel.h"

namespace distributioncells {
constexpr int kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
// Alignment and colour, the same for every cell; nothing for another role.
inline bool isCommonRole(int role)
{
    return role == Qt::TextAlignmentRole || role == Qt::ForegroundRole;
}
inline QVariant commonRole(int role)
{
    if (role == Qt::TextAlignmentRole)
        return kLeftCentred;
    if (role == Qt::ForegroundRole)
        return QColor(Qt::black);
    return {};
}
} // namespace distributioncells

// Two columns; a cell of a row answers the common roles, the subclass the others.
template <typename Row> class TwoColumnRowsModel : public RowsTableModel<Row>
{
public:
    using RowsTableModel<Row>::RowsTableModel;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= this->mRows.size())
            return {};
        if (distributioncells::isCommonRole(role))
            return distributioncells::commonRole(role);
        return cell(index.row(), index.column(), role);
    }

protected:
    // A cell of a row in the list, for a role other than the common ones.
    virtual QVariant cell(int row, int column, int role) const = 0;
};

// Rows with a `name`.
template <typename Row> class NamedRowsModel : public TwoColumnRowsModel<Row>
{
public:
    using TwoColumnRowsModel<Row>::TwoColumnRowsModel;
    // The name (column 1), not empty.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || index.row() >= this->mRows.size() || index.column() != 1 ||
            !value.isValid() || value.isNull())
            return false;
        const QString name = value.toString();
        if (name.isEmpty())
            return false;
        this->mRows[index.row()].name = name;
        emit this->dataChanged(index, index);
        renamed(index.row());
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        return index.column() == 1 ? base | Qt::ItemIsEditable : base;
    }

protected:
    QVariant cell(int row, int column, int role) const override
    {
        if (column == 1 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return this->mRows.at(row).name;
        return otherData(row, column, role);
    }
    // What a cell shows besides the name and the common roles (column 0 among them); nothing here.
    virtual QVariant otherData(int row, int column, int role) const
    {
        Q_UNUSED(row)
        Q_UNUSED(column)
        Q_UNUSED(role)
        return {};
    }
    // After the row's name was set.
    virtual void renamed(int row) { Q_UNUSED(row) }
};

// A new set under a drawn id, named by the id's digits, into a window's working copy and its
// table of sets; nothing for the id -1 (none could be drawn).
template <typename Row, typename Copy> void appendNamedRow(Copy& copy, NamedRowsModel<Row>* model, qint64 id)
{
    if (id == -1)
        return;
    Row row;
    row.id = id;
    row.name = QString::number(id);
    copy.insert(id, row);
    model->appendRow(row);
}

// Rows with a `prop` (the share) and a value the subclass reads and writes.
template <typename Row> class ValueShareRowsModel : public TwoColumnRowsModel<Row>
{
public:
    using TwoColumnRowsModel<Row>::TwoColumnRowsModel;
    // The value (column 0) or the share (any other column).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || index.row() >= this->mRows.size() || !value.isValid() ||
            value.isNull())
            return false;
        Row& row = this->mRows[index.row()];
        if (index.column() == 0)
            setValue(row, value);
        else
            row.prop = value.toDouble();
        emit this->dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
    }

protected:
    QVariant cell(int row, int column, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const Row& r = this->mRows.at(row);
        return column == 0 ? valueOf(r) : QVariant(r.prop);
    }
    virtual QVariant valueOf(const Row& row) const = 0;
    virtual void setValue(Row& row, const QVariant& value) = 0;
};

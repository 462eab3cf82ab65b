/*
 * Backs a two-column table of names with check boxes and hands back the checked or grouped names.
 * Rows enter through setRows, which drops repeated names and sorts the rest; setData then changes
 * a name or a check mark in place. checkedNames and groupByStem read the rows in their current
 * order, so the grouping depends on the sorting done before.
 */
#include "SelDetectorForChartModel.h"

#include <QBrush>
#include <QSet>
#include <algorithm>

DetectorForChartRow DetectorForChartRow::fromKey(const QString& key)
{
    DetectorForChartRow row;
    row.key = key;
    const int open = key.indexOf(QLatin1Char('('));
    row.name = open < 0 ? key : key.left(open);
    // For "A(ID12)" the "(" is at 1, so mid(1 + 3) skips "(ID" and gives "12)", which loses its
    // last character and leaves "12". chopped must not be asked for more than the string holds,
    // hence the 0 for an empty remainder.
    if (open >= 0)
        row.id = key.mid(open + 3).chopped(key.mid(open + 3).isEmpty() ? 0 : 1);
    return row;
}

SelDetectorForChartModel::SelDetectorForChartModel(QObject* parent) : QAbstractTableModel(parent) {}

int SelDetectorForChartModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must give 0.
    return parent.isValid() ? 0 : mRows.size();
}

int SelDetectorForChartModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SelDetectorForChartModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return QVariant();
    const DetectorForChartRow& row = mRows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? QVariant(row.name) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::CheckStateRole:
        // Column 0 must return an empty value for this role, or the view would draw a check box
        // beside the name too.
        if (index.column() == 1)
            return row.checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant SelDetectorForChartModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) {
        if (section == 0)
            return tr("名称");
        if (section == 1)
            return tr("选择");
    }
    return QVariant();
}

Qt::ItemFlags SelDetectorForChartModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    // Without Qt::ItemIsUserCheckable the box would be drawn but a click would not toggle it.
    if (index.column() == 1)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool SelDetectorForChartModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The default role, Qt::EditRole, is refused below, so a caller has to name the role.
    if (!index.isValid() || index.row() >= mRows.size())
        return false;
    DetectorForChartRow& row = mRows[index.row()];
    if (index.column() == 0 && role == Qt::DisplayRole) {
        // The row keeps its place after a name change; sorting and the check for equal names wait
        // for the next setRows.
        row.name = value.toString();
    } else if (index.column() == 1 && (role == Qt::DisplayRole || role == Qt::CheckStateRole)) {
        // Qt::Checked is 2, so pass the Qt::CheckState value: a plain true converts to 1 and
        // clears the mark.
        row.checked = value.toInt() == Qt::Checked;
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

// The keys "A(ID1)" and "A(ID2)" share the name "A" and end up in one row with the key, id and
// check mark of the first. Names are compared by character code, so "A10" comes before "A2". The
// reset makes attached views drop their selection.
void SelDetectorForChartModel::setRows(const QList<DetectorForChartRow>& rows)
{
    QList<DetectorForChartRow> kept;
    QSet<QString> names;
    for (const DetectorForChartRow& row : rows) {
        if (names.contains(row.name))
            continue;
        names.insert(row.name);
        kept.append(row);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const DetectorForChartRow& a, const DetectorForChartRow& b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    beginResetModel();
    mRows = kept;
    endResetModel();
}

QStringList SelDetectorForChartModel::checkedNames() const
{
    QStringList names;
    for (const DetectorForChartRow& row : mRows)
        if (row.checked)
            names.append(row.name);
    return names;
}

void SelDetectorForChartModel::uncheckAll()
{
    // Going through setRows replaces one dataChanged per row by a single reset; names changed by
    // setData are sorted and merged on the way.
    QList<DetectorForChartRow> rows = mRows;
    for (DetectorForChartRow& row : rows)
        row.checked = false;
    setRows(rows);
}

// "12" stays "12", while "A12" gives "A1". "0" is not positive, so it loses its digit and the stem
// is empty.
QString SelDetectorForChartModel::nameStem(const QString& name)
{
    bool isNumber = false;
    const qlonglong number = name.toLongLong(&isNumber, 10);
    if (isNumber && number > 0)
        return name;
    if (!name.isEmpty()) {
        const QChar last = name.at(name.size() - 1);
        if (last >= QLatin1Char('0') && last <= QLatin1Char('9'))
            return name.left(name.size() - 1);
    }
    return name;
}

QList<QPair<QString, QString>> SelDetectorForChartModel::groupByStem() const
{
    QList<QPair<QString, QString>> groups;
    QString stem;
    QStringList run;
    // A row is compared with the one before it, so a stem can appear in more than one group: "A1",
    // "A10", "A2" have the stems "A", "A1", "A" and give three groups. The test for an open run
    // uses run, not stem, because a stem may be empty.
    for (const DetectorForChartRow& row : mRows) {
        const QString rowStem = nameStem(row.name);
        if (!run.isEmpty() && rowStem != stem) {
            groups.append({stem, run.join(QLatin1Char(','))});
            run.clear();
        }
        stem = rowStem;
        run.append(row.name);
    }
    // The loop closes a run when the stem changes, so the last run is still open here.
    if (!run.isEmpty())
        groups.append({stem, run.join(QLatin1Char(','))});
    return groups;
}

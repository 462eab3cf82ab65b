/*
 * Feeds the views of the decision point dialog from lists the models hold themselves. Each setter
 * here swaps its list inside a model reset, and data() turns a row into text, raw values or cell
 * style. The path and interval tables keep one placeholder row when their list is empty, while the
 * ETC and vehicle tables show just the rows they have. Edits reach setData, which changes the
 * model's own row and emits dataChanged, so the dialog must read the rows back to keep them. Lane
 * and vehicle names are looked up when a cell is drawn, since the rows carry only ids and codes.
 */
#include "TollDeciTableModels.h"

#include <QColor>
#include <algorithm>

#include "KOVA_MODEL_Words.h"
#include "TollLaneTexts.h"
#include "TollStaticPaths.h"
#include "TollStation.h"
#include "VehicleType.h"

namespace {

// Vertical centring alone: with no horizontal flag the text keeps the view's normal horizontal
// side.
constexpr int kDeciCellCentred = Qt::AlignVCenter;
constexpr int kDeciCellLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Alignment and colour common to the cells; an invalid value for the other roles.
QVariant deciCommonRole(int role, int alignment)
{
    if (role == Qt::TextAlignmentRole)
        return alignment;
    if (role == Qt::ForegroundRole)
        return QColor(Qt::black);
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------------

void StaticPathTableModel::setPathIds(const QList<qint64>& ids)
{
    // The row count may change with the list, so the swap sits inside a reset: attached views drop
    // their indexes and selection and read the model anew.
    beginResetModel();
    mIds = ids;
    endResetModel();
}

int StaticPathTableModel::rowCount(const QModelIndex& parent) const
{
    // An empty list still counts as one row, the placeholder: no ids give 1 row, three ids give 3.
    // A valid parent gives 0 because a table has no child rows.
    return parent.isValid() ? 0 : std::max(1, int(mIds.size()));
}

int StaticPathTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant StaticPathTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole || role == Qt::ForegroundRole)
        return deciCommonRole(role, kDeciCellCentred);
    // The placeholder row has no entry in the list; value() then gives 0 where at() would read
    // past the end. Ids below 1 are shown as dashes too.
    const qint64 id = mIds.value(index.row(), 0);
    if (role == Qt::DisplayRole && index.column() == 0)
        return mIds.isEmpty() || id < 1 ? QVariant(QStringLiteral("---")) : QVariant(id);
    // The raw id for code that reacts to a click; 0 stands for no path, as on the placeholder row.
    if (role == Qt::UserRole)
        return index.column() == 0 ? id : 0;
    return {};
}

QVariant StaticPathTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kDeciCellCentred;
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return gModelWords.mToll083;
    return {};
}

// ---------------------------------------------------------------------------------------------

void StaticPathTimeDisTableModel::setIntervals(const QList<QPair<qint64, qint64>>& intervals)
{
    beginResetModel();
    mIntervals = intervals;
    endResetModel();
}

int StaticPathTimeDisTableModel::rowCount(const QModelIndex& parent) const
{
    // One row is kept for an empty list, so the table can show the whole simulation as a single
    // interval.
    return parent.isValid() ? 0 : std::max(1, int(mIntervals.size()));
}

int StaticPathTimeDisTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant StaticPathTimeDisTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole || role == Qt::ForegroundRole)
        return deciCommonRole(role, kDeciCellCentred);
    if (role != Qt::DisplayRole)
        return {};
    // The placeholder row reads as {0, 0}.
    const auto interval = mIntervals.value(index.row(), {0, 0});
    if (index.column() == 0)
        return !mIntervals.isEmpty() && interval.first > 0 ? QVariant(interval.first) : QVariant(QStringLiteral("0"));
    // An end of 0 means up to the end of the simulation: {600, 0} is shown as 600 and the
    // simulation period, {600, 1200} as 600 and 1200.
    if (index.column() == 1)
        return !mIntervals.isEmpty() && interval.second > 0 ? interval.second : TollStaticPaths::simulationPeriod();
    return {};
}

QVariant StaticPathTimeDisTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kDeciCellCentred;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return section == 0 ? gModelWords.mToll091 : section == 1 ? gModelWords.mToll092 : QVariant();
}

// ---------------------------------------------------------------------------------------------

int ETCSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ETCSetTableModel::data(const QModelIndex& index, int role) const
{
    // The row is tested against the current list, as an index can be older than the last change of
    // the rows.
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    if (role == Qt::TextAlignmentRole || role == Qt::ForegroundRole)
        return deciCommonRole(role, kDeciCellLeft);
    const StaticPathToTollEtcConfig& row = mRows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return row.routingID;
        case 1:
            return row.tollRoutingID;
        case 2:
            return row.tollLaneID;
        case 3: {
            // Found by id at each call, so the text follows the lane as it is now; an id without a
            // lane gives a fixed text instead of a null access.
            const QSharedPointer<TollLane> lane = TollStations::findTollLane(row.tollLaneID);
            return lane ? TollLaneTexts::facilityText(*lane) : QStringLiteral("unkonw");
        }
        case 4:
            return row.etcRatio;
        default:
            return {};
        }
    }
    // The editor starts from the stored number; the other columns give 0.0.
    if (role == Qt::EditRole || role == Qt::UserRole)
        return index.column() == 4 ? row.etcRatio : 0.0;
    return {};
}

bool ETCSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= mRows.size() || index.column() != 4)
        return false;
    bool ok = false;
    const double share = value.toDouble(&ok);
    // The ok flag tells text that is no number from a real 0. Both bounds belong to the range: 0
    // and 1 are taken, 1.2 is refused and the row keeps its old share.
    if (!ok || share < 0 || share > 1)
        return false;
    mRows[index.row()].etcRatio = share;
    emit dataChanged(index, index);
    return true;
}

QVariant ETCSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kDeciCellLeft;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    const QStringList headers{gModelWords.mToll084, gModelWords.mToll085, gModelWords.mToll086, gModelWords.mToll087,
                              gModelWords.mToll088};
    // value() gives an empty text for a section beyond the five headers.
    return headers.value(section);
}

Qt::ItemFlags ETCSetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Must name the same column as setData, which refuses edits elsewhere.
    if (index.column() == 4)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// ---------------------------------------------------------------------------------------------

void VeichleDisTableModel::setRows(const QList<StaticPathVehicleDis>& rows,
                                   const QList<StaticPathVehicleDisDetail>& laneColumns)
{
    // Rows and lane columns change in one reset because the column count depends on the second
    // list; a view must not see new rows with old columns.
    beginResetModel();
    mRows = rows;
    mColumns = laneColumns;
    endResetModel();
}

int VeichleDisTableModel::columnCount(const QModelIndex& parent) const
{
    // The vehicle type comes first, then one column per toll route: three routes give four
    // columns.
    return parent.isValid() ? 0 : 1 + mColumns.size();
}

QVariant VeichleDisTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    if (role == Qt::TextAlignmentRole || role == Qt::ForegroundRole)
        return deciCommonRole(role, kDeciCellCentred);
    const StaticPathVehicleDis& row = mRows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // The edit role gives the name too, not the code: the combo box delegate finds its entry
        // by this text.
        if (index.column() == 0)
            return VehicleType::findVeicleType(ghVehicleType, static_cast<long>(row.vehicleCode)).vehicleTypeName;
        // Column 0 is the vehicle type, so column 3 reads details[2]. A row with fewer details
        // leaves the cell empty.
        const int c = index.column() - 1;
        return c < row.details.size() ? QVariant(row.details.at(c).prop) : QVariant();
    }
    // The row's id is carried by column 1; asking another column for it gives an invalid value.
    if (role == Qt::UserRole)
        return index.column() == 1 ? QVariant(row.id) : QVariant();
    return {};
}

bool VeichleDisTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= mRows.size() || !value.isValid() || value.isNull())
        return false;
    StaticPathVehicleDis& row = mRows[index.row()];
    // Column 0 receives a type code, although it displays a name. A code that another row already
    // uses is accepted here.
    if (index.column() == 0) {
        row.vehicleCode = value.toLongLong();
    } else {
        const int c = index.column() - 1;
        if (c >= mColumns.size() || c >= row.details.size())
            return true;
        row.details[c].prop = value.toDouble();
    }
    emit dataChanged(index, index);
    return true;
}

QVariant VeichleDisTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kDeciCellCentred;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    if (section == 0)
        return gModelWords.mToll089;
    // Shifted by one like the cells: section 2 names the toll lane of mColumns[1].
    if (section - 1 < mColumns.size())
        return gModelWords.mToll090.arg(mColumns.at(section - 1).tollLaneID);
    return {};
}

Qt::ItemFlags VeichleDisTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

/*
 * Shows crossing points as table rows and takes edits on a working copy, without writing to the
 * provider. setCrossPoints fills mhPoints with the values and mlKeys with the row order; data and
 * setData turn a row into a key through mlKeys and then look up its values. Changes to one row are
 * announced with dataChanged, changes to all rows with a model reset. The delegate offers names in
 * combo boxes and sends the chosen text back through setData, which turns a priority name into its
 * type again.
 */
#include "CrossPointInteractionRelationshipTableModel.h"

#include <QColor>
#include <QComboBox>

#include "InteractionEditorParts.h"

using Provider = InteractionModelParameterProvider;

namespace {
QString connectorText(const QPair<long, long>& pair)
{
    return QStringLiteral("From:%1 To:%2").arg(pair.first).arg(pair.second);
}

// The two columns with a choice: the model makes them editable and the delegate gives them combo
// boxes, so both must agree on this one test.
bool isComboColumn(int column)
{
    return column == CrossPointInteractionRelationshipTableModel::Priority ||
           column == CrossPointInteractionRelationshipTableModel::SolutionName;
}
} // namespace

CrossPointInteractionRelationshipTableModel::CrossPointInteractionRelationshipTableModel(
    QSharedPointer<InteractionModelParameterProvider> provider, QObject* parent)
    : QAbstractTableModel(parent), mpProvider(std::move(provider)), mlHeaders{tr("连接器1编号"), tr("连接器2编号"),
                                                                              tr("冲突状态"), tr("冲突参数组合")}
{}

int CrossPointInteractionRelationshipTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : mlKeys.size();
}

int CrossPointInteractionRelationshipTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mlHeaders.size();
}

CrossPointId CrossPointInteractionRelationshipTableModel::keyAt(int row) const
{
    return row >= 0 && row < mlKeys.size() ? mlKeys.at(row) : CrossPointId();
}

QVariant CrossPointInteractionRelationshipTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mlKeys.size())
        return QVariant();
    const CrossPointId key = keyAt(index.row());
    const Provider::InteractionParam param = mhPoints.value(key);
    QPair<long, long> first, second;
    key.getPairs(first, second);
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case FirstConnector:
            // The edit role hands out the raw id pair, which the dialog reads to find the lane
            // connector on the map; a pair (12, 15) is displayed as From:12 To:15.
            return role == Qt::DisplayRole ? QVariant(connectorText(first)) : QVariant::fromValue(first);
        case SecondConnector:
            return role == Qt::DisplayRole ? QVariant(connectorText(second)) : QVariant::fromValue(second);
        case Priority:
            // dontCare overrules the stored priority without erasing it, so a row with FirstYields
            // reads as equal right of way while the flag is set.
            return Provider::getNameByPriorityType(
                param.dontCare ? Provider::EqualRightOfWay : static_cast<Provider::PriorityType>(param.priorityType));
        case SolutionName:
            return param.interactionSolutionName;
        default:
            return QVariant();
        }
    }
    // Colours the two connector cells by who may go: under FirstHasPriority the first is green and
    // the second red, under FirstYields the reverse. The dialog takes its map colours for the lane
    // connectors from these cells.
    if (role == Qt::BackgroundRole && (index.column() == FirstConnector || index.column() == SecondConnector)) {
        const bool first = index.column() == FirstConnector;
        if (param.dontCare)
            return QColor(Qt::yellow);
        switch (param.priorityType) {
        case Provider::FirstHasPriority:
            return QColor(first ? Qt::green : Qt::red);
        case Provider::FirstYields:
            return QColor(first ? Qt::red : Qt::green);
        case Provider::IgnoreConflict:
            return QColor(Qt::green);
        case Provider::EqualRightOfWay:
            return QColor(Qt::yellow);
        default:
            return QVariant();
        }
    }
    return QVariant();
}

Qt::ItemFlags CrossPointInteractionRelationshipTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && isComboColumn(index.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant CrossPointInteractionRelationshipTableModel::headerData(int section, Qt::Orientation orientation,
                                                                 int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= mlHeaders.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return mlHeaders.at(section);
    // The header's combo box asks for its entries here; setHeaderData accepts only a name from the
    // same set.
    if (role == Qt::EditRole && section == SolutionName && mpProvider)
        return QStringList(mpProvider->getInteractionSolutions().keys());
    return QVariant();
}

bool CrossPointInteractionRelationshipTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= mlKeys.size())
        return false;
    // The row check above guarantees that the key exists, so operator[] adds no entry here.
    Provider::InteractionParam& param = mhPoints[keyAt(index.row())];
    if (index.column() == Priority) {
        // Without this the flag would go on hiding the priority just chosen.
        param.dontCare = false;
        param.priorityType = Provider::getTypeByPriorityName(value.toString());
        // The span starts at column 0 since the background of both connector cells follows the
        // priority.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), Priority));
        // Sent after the values are stored, because the dialog reads the new colours back through
        // data.
        emit priorityTypeChanged(index);
    } else if (index.column() == SolutionName) {
        param.interactionSolutionName = value.toString();
        emit dataChanged(index, index);
    }
    return true;
}

bool CrossPointInteractionRelationshipTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                                                const QVariant& value, int role)
{
    if (section != SolutionName || orientation != Qt::Horizontal || role != Qt::EditRole || !mpProvider)
        return false;
    const QString name = value.toString();
    // An unknown name changes no row.
    if (!mpProvider->getInteractionSolutions().contains(name))
        return false;
    beginResetModel();
    for (Provider::InteractionParam& param : mhPoints)
        param.interactionSolutionName = name;
    endResetModel();
    return false;
}

// The only place where keys come or go, so mlKeys needs to be taken only here; the other methods
// change values and leave the row order alone.
void CrossPointInteractionRelationshipTableModel::setCrossPoints(const Params& points)
{
    beginResetModel();
    mhPoints = points;
    mlKeys = mhPoints.keys();
    endResetModel();
}

// Touches the flag alone, so true followed by false brings back each row's priorityType as it was:
// FirstYields, equal right of way, FirstYields.
void CrossPointInteractionRelationshipTableModel::setAllDontCare(bool dontCare)
{
    beginResetModel();
    for (Provider::InteractionParam& param : mhPoints)
        param.dontCare = dontCare;
    endResetModel();
}

void CrossPointInteractionRelationshipTableModel::resetPriorityTypes()
{
    if (!mpProvider)
        return;
    beginResetModel();
    // Asks the provider for the priority of each key; the solution names stay as chosen.
    for (auto it = mhPoints.begin(); it != mhPoints.end(); ++it) {
        it->dontCare = false;
        it->priorityType = mpProvider->calInitialPriorityType(it.key());
    }
    endResetModel();
}

// ---- Delegate ----

InteractionRelationshipCrossPointsTableItemDelegate::InteractionRelationshipCrossPointsTableItemDelegate(
    QObject* parent)
    : QStyledItemDelegate(parent), mlPriorityTypes{Provider::FirstHasPriority, Provider::FirstYields,
                                                   Provider::EqualRightOfWay, Provider::IgnoreConflict}
{}

QWidget* InteractionRelationshipCrossPointsTableItemDelegate::createEditor(QWidget* parent,
                                                                           const QStyleOptionViewItem& option,
                                                                           const QModelIndex& index) const
{
    if (!isComboColumn(index.column()))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    if (index.column() == CrossPointInteractionRelationshipTableModel::Priority) {
        for (Provider::PriorityType type : mlPriorityTypes)
            combo->addItem(Provider::getNameByPriorityType(type));
    } else {
        combo->addItems(mlSolutionNames);
    }
    // Connected after the entries are in: the first entry added moves the current index from -1 to
    // 0, which would count as a choice and close the editor.
    commitOnChoice(this, combo);
    return combo;
}

void InteractionRelationshipCrossPointsTableItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (!isComboColumn(index.column())) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker blocker(combo); // showing the current value is no choice
        // For a priority the edit role gives the same name createEditor added, so the text finds
        // its entry.
        combo->setCurrentText(index.data(Qt::EditRole).toString());
    }
}

void InteractionRelationshipCrossPointsTableItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                                       const QModelIndex& index) const
{
    if (!isComboColumn(index.column())) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
}

void InteractionRelationshipCrossPointsTableItemDelegate::updateEditorGeometry(QWidget* editor,
                                                                               const QStyleOptionViewItem& option,
                                                                               const QModelIndex& index) const
{
    if (isComboColumn(index.column()))
        editor->setGeometry(option.rect);
    else
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

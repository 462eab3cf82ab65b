/*
 * Swaps the text editor of one table column for a drop-down list, filled from the network's
 * compositions. An edit passes through creating the editor, loading the cell into it and writing
 * the result back, and all three steps must agree on the column; other columns go to the base
 * class.
 */
#include "DepartureItemDelegate.h"

#include <QComboBox>

#include "VehicleComposition.h"

namespace {
// Must match the position of the composition in the rows that DeparturePointEditor::appendRow()
// builds.
constexpr int kCompositionColumn = 4;
}

DepartureItemDelegate::DepartureItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* DepartureItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    if (index.column() != kCompositionColumn)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->addItems(VehicleComposition::vcNameList(ghVehicleComposition));
    return combo;
}

void DepartureItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (index.column() != kCompositionColumn || !combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // A name missing from the list gives index -1, which leaves the combo without a choice.
    combo->setCurrentIndex(combo->findText(index.data().toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void DepartureItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (index.column() != kCompositionColumn || !combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    model->setData(index, combo->currentText(), Qt::EditRole);
}

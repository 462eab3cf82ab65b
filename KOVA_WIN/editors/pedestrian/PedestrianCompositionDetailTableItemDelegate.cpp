/*
 * Supplies the cell editors for column 1, a combo whose entries carry type codes as data, and
 * column 2, a bounded number box; other columns use the base class. The view calls createEditor,
 * then setEditorData, and setModelData on commit. These methods cast the editor by column number
 * alone, so the column tests must stay the same in all of them.
 */
#include "PedestrianCompositionDetailTableItemDelegate.h"

#include <QComboBox>
#include <QDoubleSpinBox>

#include "KovaDbGlobals.h"
#include "PedestrianType.h"

PedestrianCompositionDetailTableItemDelegate::PedestrianCompositionDetailTableItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{}

QWidget* PedestrianCompositionDetailTableItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                                    const QModelIndex& index) const
{
    if (index.column() == 1) {
        auto* combo = new QComboBox(parent);
        // Picking the entry that is already current emits no index change, so the editor then
        // stays open until the view closes it.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &PedestrianCompositionDetailTableItemDelegate::commitAndCloseEditor);
        // The view has not registered the editor while it is filled: the picks made here commit nothing.
        combo->blockSignals(true);
        for (auto it = ghPedestrianType.cbegin(); it != ghPedestrianType.cend(); ++it)
            combo->addItem(it->pedestrianTypeName, qlonglong(it->pedestrianTypeCode));
        // The code is looked up as qlonglong, the type stored with the entries above. If it is not
        // found, the combo stays on its first entry.
        const int current = combo->findData(qlonglong(index.data(Qt::EditRole).toLongLong()));
        if (current >= 0)
            combo->setCurrentIndex(current);
        combo->blockSignals(false);
        return combo;
    }
    if (index.column() == 2) {
        auto* box = new QDoubleSpinBox(parent);
        box->setDecimals(2);
        // The range has to be set before the value, because the box clamps to its default top of
        // 99.99: a share of 250 would become 99.99. A stored 0 shows as 0.01.
        box->setRange(0.01, 10000);
        box->setSingleStep(1);
        box->setValue(index.data(Qt::EditRole).toDouble());
        return box;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void PedestrianCompositionDetailTableItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (index.column() == 1) {
        auto* combo = static_cast<QComboBox*>(editor);
        const int found = combo->findData(qlonglong(index.data(Qt::EditRole).toLongLong()));
        if (found >= 0) {
            // Signals are held back so that loading the model's value is not taken for a user's
            // pick, which would commit and close the editor. The earlier blocking state is put
            // back afterwards.
            const bool blocked = combo->blockSignals(true);
            combo->setCurrentIndex(found);
            combo->blockSignals(blocked);
        }
        return;
    }
    if (index.column() == 2) {
        static_cast<QDoubleSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toDouble());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void PedestrianCompositionDetailTableItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                                const QModelIndex& index) const
{
    if (index.column() == 1) {
        // Writes the type code held as the entry's data, not the name shown.
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(Qt::UserRole).toInt(), Qt::EditRole);
        return;
    }
    if (index.column() == 2) {
        model->setData(index, static_cast<QDoubleSpinBox*>(editor)->value(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void PedestrianCompositionDetailTableItemDelegate::updateEditorGeometry(QWidget* editor,
                                                                        const QStyleOptionViewItem& option,
                                                                        const QModelIndex& index) const
{
    // Both editors fill the cell exactly instead of taking the style's geometry.
    if (index.column() == 1 || index.column() == 2)
        editor->setGeometry(option.rect);
    else
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void PedestrianCompositionDetailTableItemDelegate::commitAndCloseEditor()
{
    // sender() is set only while a signal is being delivered, so a direct call ends here.
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (!combo)
        return;
    // The commit must come first: it makes the view read the combo through setModelData, and
    // closing then releases the editor.
    emit commitData(combo);
    emit closeEditor(combo);
}

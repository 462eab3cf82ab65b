#include "PedestrianConfigDelegates.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>

#include <limits>

#include "KovaDbGlobals.h"
#include "PedestrianComposition.h"
#include "PedestrianEditorSupport.h"

namespace pes = PedestrianEditorSupport;

namespace {

QLineEdit* secondsEditor(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(0, std::numeric_limits<double>::max(), 2, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    return edit;
}

QLineEdit* countEditor(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new QIntValidator(0, 10000000, edit));
    return edit;
}

// More than 10 pedestrians per second, in double arithmetic (a length of 0 refuses every count).
bool tooManyPerSecond(int count, double seconds)
{
    return double(count) / seconds > 10.0;
}

} // namespace

TrafficDistTimeTableDelegate::TrafficDistTimeTableDelegate(int column, QObject* parent)
    : QStyledItemDelegate(parent), miColumn(column)
{}

QWidget* TrafficDistTimeTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                    const QModelIndex& index) const
{
    if (!index.isValid() || index.column() != miColumn)
        return nullptr;
    return secondsEditor(parent);
}

TrafficDistRatioTableDelegate::TrafficDistRatioTableDelegate(int column, QObject* parent)
    : QStyledItemDelegate(parent), miColumn(column)
{}

QWidget* TrafficDistRatioTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                     const QModelIndex& index) const
{
    if (!index.isValid() || index.column() != miColumn)
        return nullptr;
    return countEditor(parent);
}

GenPdConfigTableDelegate::GenPdConfigTableDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* GenPdConfigTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    if (index.column() == 0)
        return secondsEditor(parent);
    if (index.column() == 1)
        return countEditor(parent);
    if (index.column() == 2) {
        auto* combo = new QComboBox(parent);
        for (auto it = ghPedestrianComposition.cbegin(); it != ghPedestrianComposition.cend(); ++it)
            combo->addItem(it->compositionName, qlonglong(it->compositionCode));
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &GenPdConfigTableDelegate::commitAndCloseEditor);
        return combo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GenPdConfigTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (index.column() == 2) {
        auto* combo = static_cast<QComboBox*>(editor);
        const int found = combo->findData(qlonglong(index.data(Qt::UserRole).toLongLong()));
        const bool blocked = combo->blockSignals(true);
        if (found >= 0)
            combo->setCurrentIndex(found);
        combo->blockSignals(blocked);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GenPdConfigTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (index.column() == 2) {
        auto* combo = static_cast<QComboBox*>(editor);
        if (combo->currentIndex() < 0)
            return;
        model->setData(index, combo->currentData(Qt::UserRole).toInt(), Qt::UserRole);
        model->setData(index, combo->currentText(), Qt::DisplayRole);
        return;
    }
    auto* edit = static_cast<QLineEdit*>(editor);
    if (index.column() == 0) {
        const double seconds = edit->text().toDouble();
        if (seconds <= 0) {
            pes::warn(editor, pes::text(pes::BadInterval));
            return;
        }
        const int count = index.sibling(index.row(), 1).data().toInt();
        if (tooManyPerSecond(count, seconds)) {
            pes::warn(editor, pes::text(pes::TooManyPerSecond));
            return;
        }
    } else if (index.column() == 1) {
        const double seconds = index.sibling(index.row(), 0).data().toDouble();
        if (tooManyPerSecond(edit->text().toInt(), seconds)) {
            pes::warn(editor, pes::text(pes::TooManyPerSecond));
            return;
        }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GenPdConfigTableDelegate::commitAndCloseEditor()
{
    auto* editor = qobject_cast<QWidget*>(sender());
    if (!editor)
        return;
    emit commitData(editor);
    emit closeEditor(editor);
}

/*
 * Opens a cell with the stock editor made read-only; an editor that is not a line edit is
 * discarded.
 */
#include "RoutingItemDelegate.h"

#include <QLineEdit>

QWidget* RoutingItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        // The view never receives this widget, so it is freed here.
        delete editor;
        return nullptr;
    }
    line->setReadOnly(true);
    return line;
}

/*
 * Draws a cell's check state as a centred box and toggles it through the model, without opening an
 * editor. Painting and toggling both read Qt::CheckStateRole, so the model holds the only copy of
 * the state.
 */
#include "CheckBoxDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {
QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}
} // namespace

QRect CheckBoxDelegate::checkBoxRect(const QStyleOptionViewItem& option)
{
    QStyleOptionButton box;
    box.QStyleOption::operator=(option);
    const QRect indicator = styleOf(option)->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
    // Only the indicator's size is taken from the style, its position is dropped. A 16 by 16
    // indicator in a 100 by 30 cell at the origin lands at (42, 7).
    QRect rect(QPoint(), indicator.size());
    rect.moveCenter(option.rect.center());
    return rect;
}

void CheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionButton box;
    box.QStyleOption::operator=(option);
    box.rect = checkBoxRect(option);
    // Assigned, not added: this drops the selection and focus flags copied from the cell's option.
    box.state = QStyle::State_Enabled;
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    styleOf(option)->drawControl(QStyle::CE_CheckBox, &box, painter, option.widget);
}

bool CheckBoxDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->pos()))
            return false;
        break;
    }
    // Consumed without a toggle; only a release or a key changes the state.
    case QEvent::MouseButtonDblClick:
        return option.rect.contains(static_cast<QMouseEvent*>(event)->pos());
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    // Anything other than Checked, a partial check included, becomes Checked. If the model refuses
    // the change, false is returned and the event counts as unhandled.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

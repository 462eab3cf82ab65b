// The check column of the junction result list: a centred check box and no editor. A left-button
// release anywhere in the cell, Space or Select toggles the cell's check state; a double-click in
// the cell is consumed. GUI thread only.
#pragma once
#include <QStyledItemDelegate>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT CheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CheckBoxDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where the box is drawn in a cell: the style's indicator size, centred.
    static QRect checkBoxRect(const QStyleOptionViewItem& option);
};

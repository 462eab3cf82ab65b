// Editing of the vehicle-type table: the emission class column offers the seven classes in a drop-
// down list; code and name get a disabled editor, so they keep their text. GUI thread only.
#pragma once
#include <QStyledItemDelegate>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT EmissionsVehiTypeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The class column whose editor is the drop-down list.
    static constexpr int ClassColumn = 2;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

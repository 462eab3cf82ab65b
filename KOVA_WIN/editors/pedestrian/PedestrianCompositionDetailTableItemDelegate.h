// The in-place editors of the composition rows: a list of the network's pedestrian types for the
// type column (a pick is committed at once) and a share box (0.01 to 10000, two decimals). Child
// of the detail view. GUI thread.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT PedestrianCompositionDetailTableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PedestrianCompositionDetailTableItemDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private slots:
    void commitAndCloseEditor();
};

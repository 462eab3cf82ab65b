// The cell editors of the lane table: a spin box for the lane number, combo boxes for the
// direction and lane type words, and three small popup tables (floating frameless tool windows)
// for the lane-change restrictions, the prohibited vehicle types and the speed limits per
// vehicle type. Owned by LinkModify (its parent); GUI thread.
//
// Units: speeds in km/h; widths in metres.
#pragma once
#include <QStringList>
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class QTableWidget;

class KOVA_WIN_EXPORT LaneItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LaneItemDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The open speed-limit popup, or null; the link window commits it before writing the link.
    QTableWidget* speedLimitEditor() const { return mpSpeedLimitEditor; }

    // The words of the two combo boxes, fixed by the language in force at the first editor.
    static QStringList directionWords();
    static QStringList laneTypeWords();

private:
    QTableWidget* makePopup(QWidget* parent, int rows, int columns) const;

    mutable QTableWidget* mpSpeedLimitEditor = nullptr;
};

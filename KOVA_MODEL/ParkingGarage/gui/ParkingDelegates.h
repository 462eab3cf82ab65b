// Cell editors of the parking dialogs. ComBoxCusDelegate offers one of three fixed lists in a
// drop-down (kind 1 the network's vehicle types, 3 the parking-time distributions, 4 the actions
// when no stall is free) and writes the entry's text and code into the cell; EditNumberDelegate
// edits a share of 0 to 100 per cent; EditLineEditDelegate a text under a validator the dialog
// owns. Created with their table as parent; GUI thread only.
#pragma once
#include <QList>
#include <QPair>
#include <QStyledItemDelegate>

#include "KovaModelGlobal.h"

class QValidator;

class KOVA_MODEL_EXPORT ComBoxCusDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Kind { VehicleTypes = 1, ParkingTimes = 3, NoStallActions = 4 };
    ComBoxCusDelegate(int kind, QObject* parent) : QStyledItemDelegate(parent), mKind(kind) {}
    // The kind's entries, text and code, in the order offered.
    static QList<QPair<QString, qint64>> entries(int kind);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    int mKind;
};

class KOVA_MODEL_EXPORT EditNumberDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

class KOVA_MODEL_EXPORT EditLineEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    EditLineEditDelegate(QValidator* validator, QObject* parent) : QStyledItemDelegate(parent), mpValidator(validator)
    {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QValidator* mpValidator;
};

namespace parkingtexts {
// "所有类型" for 65535; the name of the vehicle type, or "未选择" when the type found has a code
// below 1 or no name.
KOVA_MODEL_EXPORT QString vehicleTypeText(qint64 code);
// The distribution's name, or "未选择" when the store has none of the id.
KOVA_MODEL_EXPORT QString parkingTimeText(qint64 id);
// "排队等待" 1, "取消停车" 2, "重新选择停车区域|停车场" 3, else "未选择".
KOVA_MODEL_EXPORT QString noStallActionText(qint64 action);
} // namespace parkingtexts

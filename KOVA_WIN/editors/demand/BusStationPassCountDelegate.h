// Editor of the passenger-arrival cells: a plain line edit without validator. GUI thread only.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT BusStationPassCountDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BusStationPassCountDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

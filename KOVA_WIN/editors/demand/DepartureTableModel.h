// Rows of the departure point editor: length, start, end, vehicle count and composition name of
// each interval, all as text. GUI thread only.
#pragma once
#include <QStandardItemModel>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT DepartureTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit DepartureTableModel(QObject* parent = nullptr);
};

// Rows of the passenger arrivals in the bus station editor: line, start, end, passengers.
// GUI thread only.
#pragma once
#include <QStandardItemModel>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT BusStationPassCountModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit BusStationPassCountModel(QObject* parent = nullptr);
};

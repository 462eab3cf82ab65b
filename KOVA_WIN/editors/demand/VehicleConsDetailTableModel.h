// Rows of the composition details in the vehicle composition editor: composition code, vehicle
// type name, share. GUI thread only.
#pragma once
#include <QStandardItemModel>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT VehicleConsDetailTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit VehicleConsDetailTableModel(QObject* parent = nullptr);
};

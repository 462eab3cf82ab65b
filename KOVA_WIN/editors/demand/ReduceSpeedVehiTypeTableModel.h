// Rows of the reduced-speed area editor: vehicle type name, mean speed and its spread (km/h) of the current interval,
// as text. GUI thread only.
#pragma once
#include <QStandardItemModel>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT ReduceSpeedVehiTypeTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit ReduceSpeedVehiTypeTableModel(QObject* parent = nullptr);
    // The header labels again (after a clear).
    void setHeaders();
};

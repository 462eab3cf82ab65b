// Rows of the reduced-speed area editor: start and end second of each interval of a reduced-speed area, as text. GUI
// thread only.
#pragma once
#include <QStandardItemModel>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT ReduceSpeedIntervalTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit ReduceSpeedIntervalTableModel(QObject* parent = nullptr);
    // The header labels again (after a clear).
    void setHeaders();
};

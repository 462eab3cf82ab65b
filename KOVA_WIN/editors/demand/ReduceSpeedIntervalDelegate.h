// Editors of the interval table of the reduced-speed area editor: free text in both columns.
// GUI thread only.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT ReduceSpeedIntervalDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ReduceSpeedIntervalDelegate(QObject* parent = nullptr);
};

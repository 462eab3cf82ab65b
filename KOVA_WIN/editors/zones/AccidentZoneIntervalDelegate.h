// The interval table's delegate of the accident zone editor: the toolkit's own editing, kept as a
// class of its own so the table can get a special editor later without changing the editor.
// A child of the editor window. GUI thread.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT AccidentZoneIntervalDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit AccidentZoneIntervalDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
};

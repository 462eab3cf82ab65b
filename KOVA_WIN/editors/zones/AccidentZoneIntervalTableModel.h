// The interval table of the accident zone editor: start and end time (whole seconds, as text)
// of each accident interval of a zone. Owned by the editor. GUI thread.
#pragma once
#include <QStandardItemModel>

#include "KovaWinGlobal.h"

class AccidentZone;

class KOVA_WIN_EXPORT AccidentZoneIntervalTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit AccidentZoneIntervalTableModel(QObject* parent = nullptr);
    void setHeaders();
    // Empties the model and sets the headers again.
    void clearAll();
    // Appends one row per interval of the record, in list order.
    void fill(const AccidentZone* zone);
    void appendTimes(int start, int end);
};

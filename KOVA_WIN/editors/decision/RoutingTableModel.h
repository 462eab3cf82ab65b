// The route table of the decision point route editor: one row per route of the decision point
// with its id and its length in metres. Owned by DecisionPointModify; GUI thread.
#pragma once
#include <QStandardItemModel>

#include "KovaWinGlobal.h"

class GDecisionPoint;

class KOVA_WIN_EXPORT RoutingTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit RoutingTableModel(QObject* parent = nullptr);

    void setHeaders();
    // Empties the model and sets the headers again.
    void clearRoutings();
    // Appends the rows of the decision point's routes, in its list order: id, length (metres).
    void fillRoutings(GDecisionPoint* point);
};

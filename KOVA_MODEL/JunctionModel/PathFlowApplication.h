// Applying the estimated path flows as demand: one new departure point on each route's entry link
// with one departure interval per flow period (zero-vehicle intervals filling the gaps), and the
// route shares per period on every decision point. All or nothing: when a departure point or one
// of its intervals cannot be made, or the user cancels, the old departure points and the decision
// points' former shares and places stay. GUI thread.
#pragma once
#include <QList>
#include <QVector>

#include "KovaModelGlobal.h"
#include "PathFlows.h"

class QWidget;

struct PathFlowApplication
{
    enum Outcome {
        Applied,
        NoResults,       // no computed path flows
        NoRoutes,        // no routes and no static paths
        DepartureFailed, // failedLinks got no departure point or interval
        Cancelled,
    };
    Outcome outcome = NoResults;
    QList<int> failedLinks;  // entry links without their departure point or intervals
    int departurePoints = 0; // made
    int decisionPoints = 0;  // given shares
    int missingDecisionPoints = 0;
};

// The blocks of departure intervals of the periods in order: each non-empty period's counts, a
// zero-vehicle block where a period does not follow the one before directly, and one before the
// first period when it does not start at second 1.
KOVA_MODEL_EXPORT QVector<QVector<DepartureFlow>> departureBlocks(const QMap<int, QVector<DepartureFlow>>& periods);

// Applies gmPathFlows; message boxes and the progress dialog have `parent` as parent. Moves each
// decision point to a third of its link when asked to.
KOVA_MODEL_EXPORT PathFlowApplication applyPathFlows(QWidget* parent, bool optimiseDecisionPointPosition);

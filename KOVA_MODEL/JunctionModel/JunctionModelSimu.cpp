#include "JunctionModelSimu.h"

#include "GJunction.h"
#include "JunctionRecords.h"

void JunctionModelSimu::beforeStart(bool&)
{
    for (GJunction* junction : qAsConst(gmJunctions)) {
        junction->resetEvaluationResults();
        junction->refreshTurns();
    }
    emit beforeSimulateStart();
}

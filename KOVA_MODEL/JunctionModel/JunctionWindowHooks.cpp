/*
 * Keeps the one set of window hooks as a function-local static, made on first use, and skips hooks
 * still null.
 */
#include "JunctionWindowHooks.h"

JunctionWindowHooks& junctionWindowHooks()
{
    static JunctionWindowHooks hooks;
    return hooks;
}

void rebuildJunctionLiveCharts()
{
    if (junctionWindowHooks().rebuildLiveCharts)
        junctionWindowHooks().rebuildLiveCharts();
}

void showJunctionEvaluation(const EvaluationHandOver& evaluation)
{
    if (junctionWindowHooks().showEvaluation)
        junctionWindowHooks().showEvaluation(evaluation);
}

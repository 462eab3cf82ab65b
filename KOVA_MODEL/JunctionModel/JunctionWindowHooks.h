// What the junction model's windows do when its network side changes, an evaluation ends or a
// script applies paths: the GUI library (JunctionModel/gui) fills these in once, while it is
// loaded; a run without it leaves them null and shows nothing. The network and simulation sides
// call them through the functions below, so they name no window. GUI thread.
#pragma once
#include "KovaModelGlobal.h"

struct EvaluationHandOver;

struct JunctionWindowHooks
{
    // Lays the live chart window out again for the junctions as they are now.
    void (*rebuildLiveCharts)() = nullptr;
    // An evaluation's results are being handed over (under the evaluation mutex), once per
    // evaluation and in their order: the live charts take its copies, the heat map reads the
    // holders.
    void (*showEvaluation)(const EvaluationHandOver& evaluation) = nullptr;
    // Applies the static paths with the path window's switches; false when there is no window.
    bool (*applyStaticPathsInWindow)() = nullptr;
    // Applies the path flows through the path-flow window; false when there is no window.
    bool (*applyPathFlowsInWindow)() = nullptr;
};

// The one set of hooks; the GUI library writes it during its static initialisation only.
KOVA_MODEL_EXPORT JunctionWindowHooks& junctionWindowHooks();

// Calls the hook of the same name when there is one.
KOVA_MODEL_EXPORT void rebuildJunctionLiveCharts();
KOVA_MODEL_EXPORT void showJunctionEvaluation(const EvaluationHandOver& evaluation);

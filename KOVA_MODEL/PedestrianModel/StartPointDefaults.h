// The settings a start point gets when it is drawn and when a path from it is drawn: one hour of
// 500 pedestrians of the default composition, and weight 1 for the new path in every split
// interval (a one-hour interval when there is none). Pure functions on the records; GUI thread.
#pragma once
#include <QHash>

#include "KovaModelGlobal.h"
#include "PedestrianComposition.h"
#include "PedestrianPathStartPointConfigInfo.h"

namespace StartPointDefaults {

constexpr int IntervalMs = 3600000;
constexpr int PedestrianCount = 500;

// The composition named "默认" or "default" (the first met), else the smallest code; -1 without any.
KOVA_MODEL_EXPORT int defaultComposition(const QHash<long, PedestrianComposition>& compositions);
// Appends the default generation interval to the start point's settings and sets its id.
KOVA_MODEL_EXPORT void addDefaultGeneration(PedestrianPathStartPointConfigInfo& config, long startPointId,
                                            const QHash<long, PedestrianComposition>& compositions);
// Gives a new path from the start point weight 1 in every split interval, or one one-hour
// interval with it alone when there is none.
KOVA_MODEL_EXPORT void addPathToSplit(PedestrianPathStartPointConfigInfo& config, long pathId);

} // namespace StartPointDefaults

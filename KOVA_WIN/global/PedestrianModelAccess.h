// How the window reaches the pedestrian simulation: the manager of the active pedestrian model
// (model type 3), null without one; and which manager took the pedestrian settings of the open
// network when it was loaded, so that a save writes those settings from the manager only when
// that manager holds them (else the stored rows are kept as they are). GUI thread.
#pragma once
#include <QList>

#include "KovaWinGlobal.h"

class PedestriansManager;

namespace PedestrianModelAccess {

// The active pedestrian model's manager, or null.
KOVA_WIN_EXPORT PedestriansManager* manager();

// The manager that holds the open network's pedestrian settings now: the active one, when it
// took them at the load; else null (HeadlessReadHooks::pedestrianSettingsHolder).
KOVA_WIN_EXPORT PedestriansManager* settingsHolder();

// --- The pedestrian paths, as the dialogs ask for them ---
// The paths the manager holds (made by the path tools, the loader and scripts); these three are the
// one place the dialogs reach them from, and answer nothing without the model.
// The ids of the paths that start at the start or decision point, in the order of the drawn paths.
KOVA_WIN_EXPORT QList<long> pathIdsFrom(long pointId);
// Clears the scene's selection, shows and selects the path.
KOVA_WIN_EXPORT void selectPath(long pathId);
// Brings the decision points' configurations in line with the paths (one per decision point,
// keyed by its incoming paths and -1).
KOVA_WIN_EXPORT void reconcileDecisionPoints();

} // namespace PedestrianModelAccess

// What the GUI parts of the tools and road-work-zone models share about their actions: an action
// bound to its map tool, an action put into a host tool bar in front of a named host action, the
// host's sub-menus and actions found by object name, and remembering a model switch in
// "__models_actived". GUI thread only.
#pragma once
#include <QString>

#include "KovaModelGlobal.h"

class GMapTool;
class QAction;
class QMenu;
class QObject;
class QToolBar;

// Triggering the action makes the tool the view's map tool: the current tool is deactivated, the
// action becomes checkable and checked, every other tool button is unchecked, the tool is
// activated, the view shows the arrow cursor and the scene is repainted. The tool is told its
// action. context ends the connection.
KOVA_MODEL_EXPORT void bindActionToMapTool(QObject* context, QAction* action, GMapTool* tool);

// The sub-menu child of the menu with that object name (the last one with last, else the first),
// or null.
KOVA_MODEL_EXPORT QMenu* findSubMenu(QMenu* menu, const QString& objectName, bool last);
// The tool bar's action with that object name (the last match), or null.
KOVA_MODEL_EXPORT QAction* findToolBarAction(QToolBar* toolBar, const QString& objectName);
// Inserts the action into the tool bar in front of before; at the end when before is null or not
// on the tool bar.
KOVA_MODEL_EXPORT void insertActionBefore(QToolBar* toolBar, QAction* action, QAction* before);

// True while a simulation runs (the host's simulation interface says so).
KOVA_MODEL_EXPORT bool modelRunActive();
// The host's screen scaling (1 without a host or for a value that is not positive).
KOVA_MODEL_EXPORT double hostScreenScaling();

// Puts the key into the active set or takes it out and rewrites "__models_actived" in "config.json".
KOVA_MODEL_EXPORT void rememberModelSwitch(const QString& key, bool on);

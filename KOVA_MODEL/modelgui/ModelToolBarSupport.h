// What the built-in models' GUI parts share about their tool bars: the view-menu entry that shows
// or hides a tool bar, the bar's start visibility from the configuration and the remembering of
// every change, and the live members of an action list. GUI thread only.
#pragma once
#include <QAction>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

#include "KovaModelGlobal.h"
#include "ModelTypes.h"

class QMenu;
class QToolBar;

// What the configuration value of a tool bar decides at start.
enum class ToolBarConfigRule
{
    // The bar is shown as the value says; the entry is always checkable (the toll and junction
    // bars).
    StartVisibility,
    // The entry is checkable only when the value is true (a value that is no bool counts as
    // false); the bar's visibility at start stays the host's (the parking, emissions and 3D
    // bars). An entry that is not checkable hides the bar when triggered.
    EntryCheckable,
};

// Adds the entry to the view menu (none without one), applies the configuration value configKey
// (absent: true) as rule says and stores every later change of the bar's visibility under that
// key. The entry's check mark follows the bar's visibility; triggering it shows the bar when
// checked and hides it otherwise. The entry, or null.
KOVA_MODEL_EXPORT QAction* bindToolBarViewEntry(QObject* context, QMenu* viewMenu, QToolBar* toolBar,
                                                const QString& text, const QString& configKey,
                                                ToolBarConfigRule rule = ToolBarConfigRule::StartVisibility);

// The actions of the list that still exist.
KOVA_MODEL_EXPORT QList<QAction*> liveActions(const QList<QPointer<QAction>>& actions);

// The first separator of the menu, or null (a menu inserted before it then goes at the end).
KOVA_MODEL_EXPORT QAction* firstMenuSeparator(QMenu* menu);

// The switched-on models' keys of the active set, in the fixed order in which
// "__models_actived" lists them, joined with ", ".
KOVA_MODEL_EXPORT QString activeModelsConfigText();

// Adds the model's checkable entry to the host's "menuActiveModel" menu (none without it). The
// entry starts checked when the key is in the active set; it and every later toggle call enable
// with the state, tell the model manager and (on a toggle) put the key into or out of the active
// set and rewrite "__models_actived". The entry, or null.
KOVA_MODEL_EXPORT QAction* bindModelSwitch(QObject* context, QMenu* pluginMenu, const QString& text,
                                           ModelTypes::ModelType type, const QString& modelKey,
                                           std::function<void(bool)> enable);

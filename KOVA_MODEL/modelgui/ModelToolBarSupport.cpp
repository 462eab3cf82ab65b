/*
 * Connects tool bars and model switches to menu entries and to the stored configuration. Both bind
 * functions apply the start state before they connect the signal that saves changes, so setting up
 * does not itself rewrite the configuration. Afterwards a change of a bar's visibility is saved
 * under its own key, while a toggled model goes through rememberModelSwitch.
 */
#include "ModelToolBarSupport.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMenu>
#include <QStringList>
#include <QToolBar>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSimuGlobals.h"
#include "ModelActionSupport.h"
#include "ModelDescriptor.h"
#include "ModelManager.h"
#include "NetworkSettings.h"
#include "SimulateConfiguration.h"

// Only viewMenu may be null; toolBar is used without a test.
QAction* bindToolBarViewEntry(QObject* context, QMenu* viewMenu, QToolBar* toolBar, const QString& text,
                              const QString& configKey, ToolBarConfigRule rule)
{
    const QJsonObject config = gpKovaInterface ? gpKovaInterface->config() : QJsonObject();
    const QJsonValue value = config.value(configKey);
    QPointer<QAction> entry;
    QPointer<QToolBar> bar = toolBar;
    if (viewMenu) {
        entry = viewMenu->addAction(text);
        // Under EntryCheckable an absent value or true makes the entry checkable; false, a number
        // or a text does not.
        entry->setCheckable(rule == ToolBarConfigRule::StartVisibility || value.isUndefined() ||
                            (value.isBool() && value.toBool()));
        // Refreshed on each opening, because isVisible is also false while the bar's window is not
        // yet shown.
        QObject::connect(viewMenu, &QMenu::aboutToShow, context, [entry, bar] {
            if (entry && bar)
                entry->setChecked(bar->isVisible());
        });
        // triggered, not toggled: the setChecked calls that refresh the mark must not show or hide
        // the bar.
        QObject::connect(entry, &QAction::triggered, context, [bar](bool checked) {
            if (bar)
                bar->setVisible(checked);
        });
    }
    // A missing value, or one that is no bool, shows the bar.
    if (rule == ToolBarConfigRule::StartVisibility)
        toolBar->setVisible(value.toBool(true));
    if (entry)
        entry->setChecked(toolBar->isVisible());
    QObject::connect(toolBar, &QToolBar::visibilityChanged, context, [configKey](bool visible) {
        QJsonObject config = ModelManager::readConfig();
        config.insert(configKey, visible);
        ModelManager::writeConfig(config);
    });
    return entry;
}

QList<QAction*> liveActions(const QList<QPointer<QAction>>& actions)
{
    QList<QAction*> list;
    for (const QPointer<QAction>& action : actions)
        if (action)
            list.append(action);
    return list;
}

QAction* firstMenuSeparator(QMenu* menu)
{
    for (QAction* action : menu->actions())
        if (action->isSeparator())
            return action;
    return nullptr;
}

QString activeModelsConfigText()
{
    QStringList keys;
    // A key in the active set that switchableModelKeys does not list is left out of the text.
    for (const QString& key : switchableModelKeys())
        if (NetworkSettings::ofOpenNetwork().runSettings.modelsActived.contains(key))
            keys << key;
    return keys.join(QStringLiteral(", "));
}

QAction* bindModelSwitch(QObject* context, QMenu* pluginMenu, const QString& text, ModelTypes::ModelType type,
                         const QString& modelKey, std::function<void(bool)> enable)
{
    QMenu* switches = pluginMenu ? pluginMenu->findChild<QMenu*>(QStringLiteral("menuActiveModel")) : nullptr;
    // Without the menu, enable is not called and the model manager is not told.
    if (!switches)
        return nullptr;
    const bool on = NetworkSettings::ofOpenNetwork().runSettings.modelsActived.contains(modelKey);
    QAction* entry = switches->addAction(text);
    entry->setCheckable(true);
    entry->setEnabled(true);
    entry->setChecked(on);
    enable(on);
    if (gpModelManager)
        gpModelManager->activeModel(type, on);
    // toggled also fires when code changes the check mark, so such a change is applied and stored
    // as well.
    QObject::connect(entry, &QAction::toggled, context, [type, modelKey, enable](bool active) {
        enable(active);
        if (gpModelManager)
            gpModelManager->activeModel(type, active);
        rememberModelSwitch(modelKey, active);
    });
    return entry;
}

// The recently used network files of "最近打开": newest first, then the separator and "清除所有记录".
// The list is kept under "__recentopen" of config.json in the base folder (ModelManager::
// configFolder(), the file the start-up reads it back from), next to the other keys of that
// object, which are written back unchanged. GUI thread only.
#include "KOVA.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>

#include "FileHelper.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelManager.h"
#include "NetDisplayEditor.h"
#include "NetInterface.h"

namespace {

// The stored list holds network files only; entries of networks on a server are shown but not kept.
bool storedEntry(const QString& text)
{
    return text.contains(QLatin1String(".kova"));
}

} // namespace

QString KOVA::recentEntryText()
{
    if (!gpKovaInterface || !gpKovaInterface->netInterface())
        return QString();
    return gpKovaInterface->netInterface()->netFilePath();
}

QAction* KOVA::insertRecentEntry(const QString& text)
{
    QAction* entry = recentNetActions.value(text);
    if (!entry) {
        entry = new QAction(text, ui.menuRecentOpen);
        ui.menuRecentOpen->insertAction(recentNetAnchor, entry);
        recentNetActions.insert(text, entry);
    }
    return entry;
}

void KOVA::afterChangeNetFile()
{
    const QString text = recentEntryText();
    if (!text.isEmpty()) {
        QAction* entry = insertRecentEntry(text);
        if (entry != recentNetAnchor) {
            ui.menuRecentOpen->insertAction(recentNetAnchor, entry); // moves it to the top
            recentNetAnchor = entry;
        }
    }
    NetDisplayEditor::applyToScene();
    saveConfigRecentOpen();
    for (QLineEdit* field : {mpRunInfoEdit, mpMouseEdit, mpScaleEdit}) {
        if (field)
            field->clear();
    }
    markNetworkUnchanged();
}

void KOVA::openRecentNet(QAction* action)
{
    // The menu reports "清除所有记录" as well: only listed entries open anything.
    if (!action || recentNetActions.value(action->text()) != action)
        return;
    const QString path = action->text();
    if (QFileInfo(path).isFile()) {
        emit signalBeforeOpenNet();
        if (!askToSaveNetwork())
            return;
        openFileByPath(path);
        return;
    }
    // The file is gone: its entry goes without a word; the stored list follows at its next save.
    const QList<QAction*> menuActions = ui.menuRecentOpen->actions();
    if (action == recentNetAnchor)
        recentNetAnchor = menuActions.value(menuActions.indexOf(action) + 1);
    ui.menuRecentOpen->removeAction(action);
    recentNetActions.remove(path);
    action->deleteLater(); // the menu is still reporting it
}

void KOVA::clearRecentNet()
{
    for (QAction* entry : qAsConst(recentNetActions)) {
        ui.menuRecentOpen->removeAction(entry);
        entry->deleteLater();
    }
    recentNetActions.clear();
    recentNetAnchor = ui.menuRecentOpen->actions().value(0);
    saveConfigRecentOpen();
}

void KOVA::updateConfigRecentOpen()
{
    keepRecentEntry(recentEntryText());
}

void KOVA::keepRecentEntry(const QString& text)
{
    // A listed entry keeps its place; a new one goes on top.
    if (!text.isEmpty() && !recentNetActions.contains(text))
        recentNetAnchor = insertRecentEntry(text);
    saveConfigRecentOpen();
}

void KOVA::saveConfigRecentOpen()
{
    QJsonArray entries;
    for (const QAction* action : ui.menuRecentOpen->actions()) {
        if (storedEntry(action->text()))
            entries.append(QJsonObject{{QStringLiteral("__netfilepath"), action->text()}});
    }
    // The other settings of the file are written back as they are; a file that cannot be read as a
    // settings object is left alone rather than replaced by the list alone (an empty file holds
    // nothing to lose).
    FileHelper::updateConfigFile(
        [&entries](QJsonObject& config) { config.insert(QStringLiteral("__recentopen"), entries); });
}

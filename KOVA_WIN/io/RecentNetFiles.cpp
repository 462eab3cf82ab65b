#include "RecentNetFiles.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>

#include "FileHelper.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

namespace {

// The stored list holds network files only; entries of networks on a server are shown but not kept.
bool storedEntry(const QString& text)
{
    return text.contains(QLatin1String(".kova"));
}

} // namespace

RecentNetFiles::RecentNetFiles(QMenu* menu, std::function<void(const QString&)> open)
    : mpMenu(menu), mOpen(std::move(open))
{}

void RecentNetFiles::resetAnchor()
{
    mpAnchor = mpMenu->actions().value(0);
}

void RecentNetFiles::load(const QJsonArray& stored)
{
    QAction* firstAdded = nullptr;
    for (const QJsonValue& element : stored) {
        const QString netPath = element.toObject().value(QStringLiteral("__netfilepath")).toString();
        if (netPath.isEmpty() || !QFile::exists(netPath))
            continue;
        QAction* entry = new QAction(netPath, mpMenu);
        mpMenu->insertAction(mpAnchor, entry); // at the end when the anchor is null
        if (mEntries.isEmpty() && !firstAdded)
            firstAdded = entry;
        mEntries.insert(netPath, entry);
    }
    if (firstAdded)
        mpAnchor = firstAdded;
}

QString RecentNetFiles::currentEntryText()
{
    if (!gpKovaInterface || !gpKovaInterface->netInterface())
        return QString();
    return gpKovaInterface->netInterface()->netFilePath();
}

QAction* RecentNetFiles::insertEntry(const QString& text)
{
    QAction* entry = mEntries.value(text);
    if (!entry) {
        entry = new QAction(text, mpMenu);
        mpMenu->insertAction(mpAnchor, entry);
        mEntries.insert(text, entry);
    }
    return entry;
}

void RecentNetFiles::putOnTop(const QString& text)
{
    if (text.isEmpty())
        return;
    QAction* entry = insertEntry(text);
    if (entry != mpAnchor) {
        mpMenu->insertAction(mpAnchor, entry); // moves it to the top
        mpAnchor = entry;
    }
}

void RecentNetFiles::openRecentNet(QAction* action)
{
    // The menu reports "清除所有记录" as well: only listed entries open anything.
    if (!action || mEntries.value(action->text()) != action)
        return;
    const QString path = action->text();
    if (QFileInfo(path).isFile()) {
        if (mOpen)
            mOpen(path);
        return;
    }
    // The file is gone: its entry goes without a word; the stored list follows at its next save.
    const QList<QAction*> menuActions = mpMenu->actions();
    if (action == mpAnchor)
        mpAnchor = menuActions.value(menuActions.indexOf(action) + 1);
    mpMenu->removeAction(action);
    mEntries.remove(path);
    action->deleteLater(); // the menu is still reporting it
}

void RecentNetFiles::clearRecentNet()
{
    for (QAction* entry : qAsConst(mEntries)) {
        mpMenu->removeAction(entry);
        entry->deleteLater();
    }
    mEntries.clear();
    mpAnchor = mpMenu->actions().value(0);
    save();
}

void RecentNetFiles::keep(const QString& text)
{
    // A listed entry keeps its place; a new one goes on top.
    if (!text.isEmpty() && !mEntries.contains(text))
        mpAnchor = insertEntry(text);
    save();
}

void RecentNetFiles::save() const
{
    QJsonArray entries;
    for (const QAction* action : mpMenu->actions()) {
        if (storedEntry(action->text()))
            entries.append(QJsonObject{{QStringLiteral("__netfilepath"), action->text()}});
    }
    // The other settings of the file are written back as they are; a file that cannot be read as a
    // settings object is left alone rather than replaced by the list alone (an empty file holds
    // nothing to lose).
    FileHelper::updateConfigFile(
        [&entries](QJsonObject& config) { config.insert(QStringLiteral("__recentopen"), entries); });
}

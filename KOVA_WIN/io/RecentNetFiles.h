// The recently used network files of "最近打开": newest first, then the menu's fixed part (the
// separator and "清除所有记录"). The list is kept under "__recentopen" of config.json in the base
// folder (ModelManager::configFolder(), the file the start-up reads it back from), next to the
// other keys of that object, which are written back unchanged. Owned by the main window, which
// opens a chosen entry; GUI thread only.
#pragma once
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

#include "KovaWinGlobal.h"

class QAction;
class QJsonArray;
class QMenu;

class KOVA_WIN_EXPORT RecentNetFiles : public QObject
{
    Q_OBJECT

public:
    // The entries go into menu (not owned); open is asked to open a listed file that exists.
    RecentNetFiles(QMenu* menu, std::function<void(const QString& path)> open);

    // The entries by their text (the file's path), and the one new entries go in front of: the
    // top entry, or the separator when there is none.
    const QMap<QString, QAction*>& entries() const { return mEntries; }
    QAction* anchor() const { return mpAnchor; }
    // The top of the menu as it stands becomes the anchor.
    void resetAnchor();
    // Forgets the entries without touching the menu (the start-up reads the stored list afresh).
    void forgetEntries() { mEntries.clear(); }
    // Adds the stored list's files that exist, in its order, behind the entries shown.
    void load(const QJsonArray& stored);

    // The recent-list text of the open network (netFilePath of the network interface).
    static QString currentEntryText();
    // Puts the entry with the text on top (added when not listed yet); nothing for empty text.
    void putOnTop(const QString& text);
    // Puts the text on top when it is not listed yet (a listed one keeps its place), then stores
    // the list.
    void keep(const QString& text);
    // Writes the list to "config.json" in the base folder.
    void save() const;

public slots:
    // An entry of the menu was chosen: a file that exists opens, a gone one leaves the list.
    void openRecentNet(QAction* action);
    // "清除所有记录": every entry goes and the empty list is stored.
    void clearRecentNet();

private:
    // The entry with the text, added above the anchor when it is not listed yet.
    QAction* insertEntry(const QString& text);

    QMenu* mpMenu;
    std::function<void(const QString&)> mOpen;
    QMap<QString, QAction*> mEntries; // children of the menu
    QAction* mpAnchor = nullptr;      // an action of the menu
};

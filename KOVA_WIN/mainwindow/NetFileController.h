// File handling of the main window: save and Save As, new, open by dialog, by path or from the
// server, close, the temporary network, the database commands (export to a PostgreSQL server,
// the upgrade to a schema-6 file, the network-structure CSV) and whether the network changed
// since it was opened or saved. The reads and writes are the network document's (NetworkReader,
// NetworkWriter, with the window's hooks), run here with the open's or the save's progress view
// observing them, and NetFileCommands'; then the controller brings the window up to date through
// the window's own members and reports through its signals, which the window relays as its own.
// The slots keep the window's names; the window connects its file actions to them, and the
// network interface and scripts call them by name. Owned by the main window; GUI thread only.
#pragma once
#include <QObject>
#include <QString>

#include "KovaWinGlobal.h"

class KOVA;

class KOVA_WIN_EXPORT NetFileController : public QObject
{
    Q_OBJECT

public:
    explicit NetFileController(KOVA& window);
    ~NetFileController() override;

    // The file the next argument-less openFileByPath opens (the start-up's, the last opened).
    QString netFilePath() const { return mNetFilePath; }
    void setNetFilePath(const QString& path) { mNetFilePath = path; }

    // Before another network opens or this one closes: writes back the reserved ids and, when the
    // network changed since it was opened or saved, asks "是否保存数据" (Yes saves, No goes on
    // without saving); false when the user cancelled the question (取消, Escape, the box closed).
    bool askToSaveNetwork();
    // The network as opened or saved, which networkChanged() compares with (the document's
    // NetworkChanges).
    void markNetworkUnchanged();
    // Whether the network has content and changed since the last markNetworkUnchanged: a change
    // an editor told the document, an edit recorded or undone, rows this connection wrote
    // (always, with content, on a database that cannot tell).
    bool networkChanged() const;
    // Whether the scene holds links, edits or pedestrian areas.
    static bool netHasContent();
    // Asks for a new network file with the caption, creates it from the template and loads it;
    // true when a file was created and loaded.
    bool createNetFile(QString caption);
    // After another network was opened, created or saved under a new name: the recent list gets
    // the network's file on top, and the window its fresh state.
    void afterChangeNetFile();

public slots:
    void saveNetData(bool bSaveAs);
    void saveNetData() { saveNetData(false); }
    void saveAs();
    void doSaveNetData();
    void createTmpNetFile();
    // The start-up's network: the file the configuration names (netFilePath), else a new
    // temporary network; nothing when a network was read or made before (a script that opens a
    // file right after it built the window), so that no file is read twice, nor a read begun inside
    // another's.
    void openStartUpNetwork();
    void openFileByPath();
    void openFileByPath(QString netFilePath);
    void doLoadNetFileByPath(QString netFilePath);
    void newFile();
    void openDbFile();
    // False when the save question was called off (nothing closed).
    bool closeNet();
    void openCurrNetDir();
    void expToPostgreSql();
    void openPostgreSql(long& netId);
    void updateToDB6();
    void doExportNetStructure();

signals:
    // Another network is about to be opened, made or the open one closed (once the save question,
    // when there is one, was not called off); a network was opened; a save ran (written or not); the open file cannot be
    // reopened and a new one is needed. The window relays them as signalBeforeOpenNet,
    // forOpenNetFile, forSavedNetFile and forNewFile.
    void networkAboutToChange();
    void networkOpened();
    void networkSaveEnded();
    void newFileNeeded();

private:
    // Reads the file at path (header possibly scrambled) or, with an empty path on a server,
    // network netId, while the open's progress view shows; true when it was read.
    bool readNetwork(const QString& path, long netId);
    // Reads the plain file at path into gDB without showing the view.
    bool readPlainFile(const QString& path);

    KOVA& mWindow;
    QString mNetFilePath;
    // A network was read or made (the start-up's open is then not needed).
    bool mbNetworkTaken = false;
};

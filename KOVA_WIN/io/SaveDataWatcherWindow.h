// The network saver window: a small progress window that writes the whole network held in
// memory (scene items, the global record tables, plug-in and model items) into a network
// database as ONE transaction: the network's stored rows are removed and every element kind
// is inserted again in a fixed order, each writer joining the saver's transaction; the first
// failure skips every later write, everything is rolled back and the failed statements are
// shown. A process killed at any moment leaves the committed network of before or the new
// one, never part of it. Save As writes into a whole copy of the file beside the target and
// renames it into place; the file that was open is never written by a Save As.
//
// One instance, gpSaveDataWatcherWindow, made by the main window's constructor. GUI thread
// only; a write does not return to the event loop, but lets the window paint its progress in
// short turns (user input waits for the end of the write).
#pragma once
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QString>

#include "FormProgress.h"
#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT SaveDataWatcherWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit SaveDataWatcherWindow(QWidget* parent = nullptr);

    // Shows the window centred on the main window and writes the open network into gDB;
    // then the version copy of a multi-network file. True when the network was written.
    bool saveNet();
    // Save As to the path (see writeNetAs); then the version copy. True when written.
    bool saveNetAs(QString path);
    // The writer: the whole network into db under netId in one transaction. closeOnly: no
    // file-name question for a temporary network afterwards.
    bool writeNet(QSqlDatabase& db, long netId, bool closeOnly);
    // Save As: the network is written into a copy of db's file beside the target, which is
    // renamed to the target (a free "-副本" name when the target exists) and opened.
    bool writeNetAs(QSqlDatabase& db, long netId, QString path);
    // Writes the network into db as a new network (the next free network id).
    bool writeNetToDatabase(QSqlDatabase& db);
    // The path itself when free, else the first free "%1/%2-副本%3.%4".
    static QString uniqueCopyPath(QString path);
    // Shows the collected failed statements and the advice to reopen the file.
    void reportSaveErrors();

    FormProgress& form() { return mForm; }

public slots:
    void saveData();

signals:
    void closeWindow();

private:
    // Steps 1 to 7 of a write: the transaction with every element kind; true when committed.
    bool writeNetRows(QSqlDatabase& db, long netId);
    bool writeElementSteps(QSqlDatabase& db, long netId, bool ok);
    void versionCopy();
    void centreOnMainWindow();
    // Lets the shown window paint: posted paint, expose and timer events are handled, at most
    // once per paint turn unless forced (user input is left for after the write).
    void letPaint(bool force = false);
    // A temporary network that was saved gets a file of its own (named by the user).
    void saveTemporaryToFile(QSqlDatabase& db);
    // Opens path as the network with a loader made for the purpose.
    void openSavedFile(QSqlDatabase& db, const QString& path);

    FormProgress mForm;
    QWidget* mpMainWindow = nullptr;
    QElapsedTimer mPaintTurn;
};

extern KOVA_WIN_EXPORT SaveDataWatcherWindow* gpSaveDataWatcherWindow;

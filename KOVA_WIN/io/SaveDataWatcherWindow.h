// The save's progress window: a small window that shows a network write (NetworkWriter) as it
// goes, the step's title, a counter and a bar, and shows the write's notices as message boxes.
// The write itself is the writer's; the window library's answers to the write's hooks are
// WindowWriteHooks'.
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
#include "FormProgressObserver.h"
#include "KovaWinGlobal.h"
#include "NetworkWriter.h"
#include "WindowWriteHooks.h"

class KOVA_WIN_EXPORT SaveDataWatcherWindow : public QMainWindow, public FormProgressObserver
{
    Q_OBJECT

public:
    explicit SaveDataWatcherWindow(QWidget* parent = nullptr);

    // Shows the window centred on the main window and writes the open network into gDB;
    // then the version copy of a multi-network file. True when the network was written.
    bool saveNet();
    // Save As to the path (see writeNetAs); then the version copy. True when written.
    bool saveNetAs(QString path);
    // The whole network into db under netId in one transaction. closeOnly: no file-name
    // question for a temporary network afterwards.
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

    // --- NetworkDocumentObserver (the rest is FormProgressObserver's) ---
    // Lets the shown window paint: posted paint, expose and timer events are handled, at most
    // once per paint turn unless forced (user input is left for after the write).
    void progressTurn(bool force) override;

public slots:
    void saveData();

signals:
    void closeWindow();

private:
    void centreOnMainWindow();

    FormProgress mForm;
    QWidget* mpMainWindow = nullptr;
    QElapsedTimer mPaintTurn;
    WindowWriteHooks mHooks;
    NetworkWriter mWriter;
};

extern KOVA_WIN_EXPORT SaveDataWatcherWindow* gpSaveDataWatcherWindow;

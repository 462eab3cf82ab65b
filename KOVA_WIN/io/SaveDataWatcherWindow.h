// The save's progress view: a small window that shows a network write (NetworkWriter) as it
// goes, the step's title, a counter and a bar, and shows the write's notices as message boxes.
// It observes the write and shows itself while it runs; the write is the writer's, run by the
// view's caller (the file commands, the main window's file controller) with the window library's
// hooks (WindowDocumentHooks).
//
// One instance, gpSaveDataWatcherWindow, made by the main window's constructor. GUI thread
// only; a write does not return to the event loop, but lets the view paint its progress in
// short turns (user input waits for the end of the write).
#pragma once
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

#include "FormProgress.h"
#include "FormProgressObserver.h"
#include "KovaWinGlobal.h"

class NetworkWriter;

class KOVA_WIN_EXPORT SaveDataWatcherWindow : public QMainWindow, public FormProgressObserver
{
    Q_OBJECT

public:
    explicit SaveDataWatcherWindow(QWidget* parent = nullptr);

    // The main window's view (gpSaveDataWatcherWindow), or one made into own with parent.
    static SaveDataWatcherWindow& mainOrOwn(QWidget* parent, std::unique_ptr<SaveDataWatcherWindow>& own);
    // The window whose boxes the write's notices are shown over (the parent; null: none).
    QWidget* mainWindow() const { return mpMainWindow; }
    // Shows the view centred on the main window, runs write while it shows (the view paints in
    // the write's turns), and closes it; answers what write answered.
    bool showWhile(const std::function<bool()>& write);

    // --- Writes of the view's own, for a caller that needs nothing else (tests, tools): a writer
    // with the window's hooks and this view observing it ---
    // Shows the view and writes the open network into gDB; then the version copy of a
    // multi-network file. True when the network was written.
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
    // Lets the shown view paint: posted paint, expose and timer events are handled, at most
    // once per paint turn unless forced (user input is left for after the write).
    void progressTurn(bool force) override;

public slots:
    void saveData();

signals:
    // A write has ended: the view closes (connected to its close()).
    void closeWindow();

private:
    void centreOnMainWindow();
    // A write of the view's own with the writer it is given, shown while it runs, then the
    // version copy when it wrote the network.
    bool saveShown(const std::function<bool(NetworkWriter&)>& write);

    FormProgress mForm;
    QWidget* mpMainWindow = nullptr;
    QElapsedTimer mPaintTurn;
};

extern KOVA_WIN_EXPORT SaveDataWatcherWindow* gpSaveDataWatcherWindow;

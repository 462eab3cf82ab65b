// The network write's hooks as the window library answers them: the run settings from the
// kernel, the pedestrian model's rows from the manager that took them at the read, the name a
// saved temporary network gets (asked through the dialog service), and the read of a file a Save
// As wrote through the open's progress view. Owned by the save's progress view
// (SaveDataWatcherWindow); GUI thread.
#pragma once
#include "KovaWinGlobal.h"
#include "NetworkWriteHooks.h"

class QWidget;

class KOVA_WIN_EXPORT WindowWriteHooks : public NetworkWriteHooks
{
public:
    // view: the save's window (the parent of the file question); mainWindow: the parent of the
    // boxes and of the open that reads a saved file (null: none).
    WindowWriteHooks(QWidget* view, QWidget* mainWindow);

    bool writesRunSettings() override;
    bool writeRunSettings(QSqlDatabase& db, long netId) override;
    bool holdsPedestrianModelRows() override;
    PedestrianModelRows pedestrianModelRows() override;
    void temporarySaved(QSqlDatabase& db) override;
    void readSaved(QSqlDatabase& db, const QString& path) override;

private:
    QWidget* mpView = nullptr;
    QWidget* mpMainWindow = nullptr;
};

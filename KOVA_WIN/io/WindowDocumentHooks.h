// The network document's hooks as the window library answers them. For a read: the headless ones
// (the run settings into the kernel, the snapshot the configuration names, the pedestrian model's
// manager: HeadlessReadHooks) and the main window's title and remembered path, the view's tools
// reset through the main window (NetworkViewWindow), and the upgrade of a first-generation file
// written through the writer with these hooks. For a write: the headless ones (the run settings
// from the kernel, the pedestrian model's rows from the manager that took them at the read:
// HeadlessWriteHooks), the name a saved temporary network gets (asked through the dialog
// service), and the read of a file a Save As wrote through the reader with these hooks. A read
// may write (the upgrade) and a write may read (Save As), so one object answers both. Owned by
// whoever runs the read or write (the file controller, the file commands, a progress view's own
// read or write), which outlives it; GUI thread.
#pragma once
#include "HeadlessReadHooks.h"
#include "HeadlessWriteHooks.h"
#include "KovaWinGlobal.h"

class QWidget;

class KOVA_WIN_EXPORT WindowDocumentHooks : public HeadlessReadHooks, public HeadlessWriteHooks
{
public:
    // mainWindow: the window whose title and settings a read updates and the parent of the
    // boxes (null: none); view: the parent of the file question after a temporary network was
    // saved (null: the main window).
    explicit WindowDocumentHooks(QWidget* mainWindow, QWidget* view = nullptr);

    // --- NetworkReadHooks ---
    void rememberPath(const QString& path) override;
    void setTitleSuffix(const QString& suffix) override;
    void retitleUpgraded(const QString& path) override;
    void resetView() override;

    bool createNetFile(const QString& path) override;
    void writeUpgradedNetwork(QSqlDatabase& db, long netId) override;

    // --- NetworkWriteHooks ---
    void temporarySaved(QSqlDatabase& db) override;
    void readSaved(QSqlDatabase& db, const QString& path) override;

private:
    // What precedes the first "--" of the main window's title.
    QString baseTitle() const;

    QWidget* mpMainWindow = nullptr;
    QWidget* mpView = nullptr;
};

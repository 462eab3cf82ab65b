// The network read's hooks as the window library answers them: the headless ones (the run settings
// into the kernel, the snapshot the configuration names, the pedestrian model's manager) and the
// main window's title and remembered path, the view's tools reset through the main window's own
// members, and the upgrade of a first-generation file through the saver. Owned by the open's
// progress view (OpenFileWatcherWindow); GUI thread.
#pragma once
#include "HeadlessReadHooks.h"
#include "KovaWinGlobal.h"

class QWidget;

class KOVA_WIN_EXPORT WindowReadHooks : public HeadlessReadHooks
{
public:
    // mainWindow: the window whose title and settings the read updates (null: none).
    explicit WindowReadHooks(QWidget* mainWindow);

    void rememberPath(const QString& path) override;
    void setTitleSuffix(const QString& suffix) override;
    void retitleUpgraded(const QString& path) override;
    void resetView() override;

    bool createNetFile(const QString& path) override;
    void writeUpgradedNetwork(QSqlDatabase& db, long netId) override;

protected:
    void pedestrianSettingsTakenBy(PedestriansManager* manager) override;

private:
    // What precedes the first "--" of the main window's title.
    QString baseTitle() const;

    QWidget* mpMainWindow = nullptr;
};

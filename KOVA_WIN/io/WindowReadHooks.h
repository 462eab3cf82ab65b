// The network read's hooks as the window library answers them: the main window's title and
// remembered path, the run settings into the kernel, the view's tools reset through the main
// window's own members, the snapshot the configuration names, the pedestrian model's manager, and
// the upgrade of a first-generation file through the saver. Owned by the open's progress view
// (OpenFileWatcherWindow); GUI thread.
#pragma once
#include "KovaWinGlobal.h"
#include "NetworkReadHooks.h"

class QWidget;
class PedestriansManager;

class KOVA_WIN_EXPORT WindowReadHooks : public NetworkReadHooks
{
public:
    // mainWindow: the window whose title and settings the read updates (null: none).
    explicit WindowReadHooks(QWidget* mainWindow);

    void rememberPath(const QString& path) override;
    void setTitleSuffix(const QString& suffix) override;
    void retitleUpgraded(const QString& path) override;
    void readRunSettings(QSqlDatabase& db, long netId) override;
    void applyRunSettings(const QJsonObject& config) override;
    void resetView() override;
    void afterLoaded() override;

    IPedestrianPathConnectivityVerifier* pedestrianVerifier() override;
    void pedestrianPointMade(TGraphicsPedestrianPathPoint* point) override;
    bool takesPedestrianPaths() override;
    void takePedestrianPath(long id, TGraphicsPedestrianPathStartPoint* start, TGraphicsPedestrianPathEndPoint* end,
                            const QList<TGraphicsPedestrianPathPoint*>& middle) override;
    bool beginPedestrianSettings() override;
    void takePedestrianStartPointConfig(const PedestrianPathStartPointConfigInfo& info) override;
    void takePedestrianDecisionPointConfig(const PedestrianDecisionPointConfigInfo& info) override;
    void takePedestrianTravelDetector(PedestrianTravelDetector* detector) override;
    void takePedestrianModelParam(const PedestrianModelParam& param) override;

    bool createNetFile(const QString& path) override;
    void writeUpgradedNetwork(QSqlDatabase& db, long netId) override;

private:
    // What precedes the first "--" of the main window's title.
    QString baseTitle() const;

    QWidget* mpMainWindow = nullptr;
    // The manager that took the pedestrian settings of this read (null: none).
    PedestriansManager* mpSettingsManager = nullptr;
};

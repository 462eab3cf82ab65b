// The settings store of multi-network databases (schema 6 and later): the rows of the store's network.
#pragma once
#include "SettingsStore.h"

class KOVA_DB_EXPORT SettingsStoreV6 : public SettingsStore
{
public:
    using SettingsStore::SettingsStore;

protected:
    bool writeConfiguration(bool ownTransaction) override;
    bool writeShowBackgroundMap(bool ownTransaction) override;
    bool writeShowGrid(bool ownTransaction) override;
    bool writeDisplay(const NetDisplayConfig& display, QPointF backgroundMapPos, QPointF center, double scale,
                      bool ownTransaction) override;
    bool writeRunSettings(const RunSettings& settings, bool ownTransaction) override;
    bool readRunSettings(RunSettings& settings) override;
    bool writeLaneChange(const QList<ChangeLaneModelParam>& params, bool ownTransaction) override;
    bool readLaneChange(QList<ChangeLaneModelParam>& params) override;
    bool writeFollowing(DriveFollowedModelParam& param, bool ownTransaction) override;
    bool writeOvm(DriveFollowedModelParamOVM& param, bool ownTransaction) override;
    bool writeWiedemann74(DriveFollowedModelParamWiedemann74& param, bool ownTransaction) override;
    bool writeWiedemann99(DriveFollowedModelParamWiedemann99& param, bool ownTransaction) override;
    bool readFollowing(DriveFollowedModelParam& set1, DriveFollowedModelParam& set2) override;
    bool readOvm(DriveFollowedModelParamOVM& param) override;
    bool readWiedemann74(DriveFollowedModelParamWiedemann74& param) override;
    bool readWiedemann99(DriveFollowedModelParamWiedemann99& param) override;

private:
    // The switch value into the column (one of two fixed names) of the network's row.
    bool writeSwitch(const char* column, bool value, bool ownTransaction);
    // Adds the pedestrian-trace column to the run-settings table of an older file.
    bool ensurePedestrianTraceColumn();
};

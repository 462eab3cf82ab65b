// The store of a network's settings rows: the scene configuration (written from gNet's
// configuration) with its two display switches and the background image, the display configuration, the run settings,
// the lane-change parameter sets and the car-following parameter sets (rows 1 and 2 of the default law, OVM, Wiedemann
// 74 and 99). SettingsStoreV5 serves databases of one network (schema versions up to 5), SettingsStoreV6 those of
// several (every row keyed by the store's network).
//
// Every call answers its failures with its value (StoreReply). Writers: with ownTransaction the
// call commits only when every statement succeeded and rolls back otherwise, joining a caller's
// open transaction; a save writes them in its one transaction. Readers fill the records passed
// (a missing row leaves its record as passed) and answer true, except where said.
// Threads: see RecordStore.
#pragma once
#include <QByteArray>
#include <QList>
#include <QPointF>

#include "RecordStore.h"

class ChangeLaneModelParam;
class Configuration;
class DriveFollowedModelParam;
class DriveFollowedModelParamOVM;
class DriveFollowedModelParamWiedemann74;
class DriveFollowedModelParamWiedemann99;
class NetDisplayConfig;
struct RunSettings;

class KOVA_DB_EXPORT SettingsStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // The scene configuration row of gNet's configuration (replacing the stored one).
    StoreReply<bool> saveConfiguration(bool ownTransaction)
    {
        return run([&] { return writeConfiguration(ownTransaction); });
    }
    // gNet's background-map and grid switches into the stored configuration row.
    StoreReply<bool> updateConfigIfShowBackgroundMap(bool ownTransaction)
    {
        return run([&] { return writeShowBackgroundMap(ownTransaction); });
    }
    StoreReply<bool> updateConfigIfShowGrid(bool ownTransaction)
    {
        return run([&] { return writeShowGrid(ownTransaction); });
    }
    // The scene configuration row into configuration: scene size (a template row's 600 x 400
    // placeholder keeps the size passed), scale, switches and the background image (Base64 text
    // on a server). Without a row, or when the select fails, the defaults of a new network (the
    // image left as passed). Always true.
    StoreReply<bool> selectConfiguration(Configuration& configuration)
    {
        return run([&] { return readConfiguration(configuration); });
    }
    // The stored background image of the network (decoded on a server); empty without one.
    StoreReply<QByteArray> selectBackgroundMap()
    {
        return run([&] { return readBackgroundMap(); });
    }
    // display.init(), then the stored display row (view position, centre, scale and the JSON
    // object); the defaults stay without a row. Always true.
    StoreReply<bool> selectNetDisplayConfig(NetDisplayConfig& display)
    {
        return run([&] { return readDisplay(display); });
    }
    // The display configuration (its attributes as compact JSON) with the background map's
    // position, the view's centre and scale (replacing the stored row).
    StoreReply<bool> saveNetDisplayConfig(const NetDisplayConfig& display, QPointF backgroundMapPos, QPointF center,
                                          double scale, bool ownTransaction)
    {
        return run([&] { return writeDisplay(display, backgroundMapPos, center, scale, ownTransaction); });
    }
    // The run settings into the single row of the network (made when missing; a table of an
    // older file gets its pedestrian-trace column first).
    StoreReply<bool> saveSimuConfiguration(const RunSettings& settings, bool ownTransaction)
    {
        return run([&] { return writeRunSettings(settings, ownTransaction); });
    }
    // Fills the run settings from the first row; without one the record stays.
    StoreReply<bool> selectSimuConfiguration(RunSettings& settings)
    {
        return run([&] { return readRunSettings(settings); });
    }
    // The lane-change sets replace the stored ones.
    StoreReply<bool> saveChangeLaneParam(const QList<ChangeLaneModelParam>& params, bool ownTransaction)
    {
        return run([&] { return writeLaneChange(params, ownTransaction); });
    }
    // Appends one set per row ordered by id (the list is not cleared).
    StoreReply<bool> selectChangeLaneParam(QList<ChangeLaneModelParam>& params)
    {
        return run([&] { return readLaneChange(params); });
    }
    // The set's row (of its modelParamID) is updated.
    StoreReply<bool> saveDriveFollowedModelParam(DriveFollowedModelParam& param, bool ownTransaction)
    {
        return run([&] { return writeFollowing(param, ownTransaction); });
    }
    StoreReply<bool> saveDriveFollowedModelParamOVM(DriveFollowedModelParamOVM& param, bool ownTransaction)
    {
        return run([&] { return writeOvm(param, ownTransaction); });
    }
    StoreReply<bool> saveDriveFollowedModelParamWiedemann74(DriveFollowedModelParamWiedemann74& param,
                                                            bool ownTransaction)
    {
        return run([&] { return writeWiedemann74(param, ownTransaction); });
    }
    StoreReply<bool> saveDriveFollowedModelParamWiedemann99(DriveFollowedModelParamWiedemann99& param,
                                                            bool ownTransaction)
    {
        return run([&] { return writeWiedemann99(param, ownTransaction); });
    }
    // Sets 1 and 2 (schema 6: false when a select could not run).
    StoreReply<bool> selectDriveFollowedModelParam(DriveFollowedModelParam& set1, DriveFollowedModelParam& set2)
    {
        return run([&] { return readFollowing(set1, set2); });
    }
    // Row 1 of the model's table. On a single-network file without the row the table is
    // created with its default row (failures go to the debug log), the record left as passed.
    // Schema 6: the OVM reader answers false when its select could not run.
    StoreReply<bool> selectDriveFollowedModelParamOVM(DriveFollowedModelParamOVM& param)
    {
        return run([&] { return readOvm(param); });
    }
    StoreReply<bool> selectDriveFollowedModelParamWiedemann74(DriveFollowedModelParamWiedemann74& param)
    {
        return run([&] { return readWiedemann74(param); });
    }
    StoreReply<bool> selectDriveFollowedModelParamWiedemann99(DriveFollowedModelParamWiedemann99& param)
    {
        return run([&] { return readWiedemann99(param); });
    }

protected:
    virtual bool writeConfiguration(bool ownTransaction) = 0;
    virtual bool writeShowBackgroundMap(bool ownTransaction) = 0;
    virtual bool writeShowGrid(bool ownTransaction) = 0;
    virtual bool writeDisplay(const NetDisplayConfig& display, QPointF backgroundMapPos, QPointF center, double scale,
                              bool ownTransaction) = 0;
    virtual bool writeRunSettings(const RunSettings& settings, bool ownTransaction) = 0;
    virtual bool readRunSettings(RunSettings& settings) = 0;
    virtual bool writeLaneChange(const QList<ChangeLaneModelParam>& params, bool ownTransaction) = 0;
    virtual bool readLaneChange(QList<ChangeLaneModelParam>& params) = 0;
    virtual bool writeFollowing(DriveFollowedModelParam& param, bool ownTransaction) = 0;
    virtual bool writeOvm(DriveFollowedModelParamOVM& param, bool ownTransaction) = 0;
    virtual bool writeWiedemann74(DriveFollowedModelParamWiedemann74& param, bool ownTransaction) = 0;
    virtual bool writeWiedemann99(DriveFollowedModelParamWiedemann99& param, bool ownTransaction) = 0;
    virtual bool readFollowing(DriveFollowedModelParam& set1, DriveFollowedModelParam& set2) = 0;
    virtual bool readOvm(DriveFollowedModelParamOVM& param) = 0;
    virtual bool readWiedemann74(DriveFollowedModelParamWiedemann74& param) = 0;
    virtual bool readWiedemann99(DriveFollowedModelParamWiedemann99& param) = 0;

private:
    // The same statements on every layout (SettingsStore.cpp).
    bool readConfiguration(Configuration& configuration);
    QByteArray readBackgroundMap();
    bool readDisplay(NetDisplayConfig& display);
};

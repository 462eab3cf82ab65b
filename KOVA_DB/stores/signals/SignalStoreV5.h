// The signal store of single-network databases (schema versions up to 5). Ids of the older
// forms (groups converted into controllers, crosswalk lamps without a controller) are drawn on
// the main connection (gDB) on its thread; a loader thread draws through its own connection
// to the same database, or, for a crosswalk lamp, leaves the lamp waiting for
// completePendingLamps.
#pragma once
#include "SignalStore.h"

class SignalPhase;

class KOVA_DB_EXPORT SignalStoreV5 : public SignalStore
{
public:
    using SignalStore::SignalStore;

    // Forgets the crosswalk lamps still waiting for an id (a host that starts over).
    static void forgetPendingLamps();

protected:
    bool writeController(SignalController* controller, bool ownTransaction) override;
    bool writeLamp(SignalLamp* lamp, bool ownTransaction) override;
    bool writeCrossWalkLamp(CrossWalkSignalLamp* lamp, bool ownTransaction) override;
    SignalController* readController(long controllerId) override;
    bool appendControllerIds(QList<long>& ids) override;
    SignalController* readGroup(long groupId) override;
    bool appendGroupIds(QList<long>& ids) override;
    SignalLamp* readLamp(long lampId) override;
    bool appendLampIds(QList<long>& ids) override;
    CrossWalkSignalLamp* readCrossWalkLamp(long lampId) override;
    bool appendCrossWalkLampIds(QList<long>& ids) override;
    int completeLamps() override;

private:
    // Appends the phase's colour steps (SignalColor rows of its id in serial order).
    void readPhaseColors(SignalPhase* phase);
    // A new id of tableName for a reader running on the store's connection.
    bool readerId(const QString& tableName, long& id);
};

// The signal store of multi-network databases (schema 6 and later): every row carries the
// store's network id. Writers of a controller end at the first failed plan, phase or colour row
// (a server refuses every further statement of the transaction anyway). Groups converted into
// controllers draw their ids from the network's allocator on the store's connection and are not
// entered in gNet.
#pragma once
#include "SignalStore.h"

class SignalPhase;

class KOVA_DB_EXPORT SignalStoreV6 : public SignalStore
{
public:
    using SignalStore::SignalStore;

    // A signal group of the older group model as a new controller holding one plan; the
    // controller and plan ids are new ids of the network drawn on the store's connection. Not
    // entered in gNet. A failed id allocation is shown through the dialog service and gives
    // null. The network's reading converts no groups of this layout (group() answers null).
    StoreReply<SignalController*> convertedGroup(long groupId)
    {
        return run([&] { return readConvertedGroup(groupId); });
    }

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

private:
    SignalController* readConvertedGroup(long groupId);
    // Appends the phase's stored colour intervals in interval order.
    void readPhaseColors(SignalPhase* phase);
};

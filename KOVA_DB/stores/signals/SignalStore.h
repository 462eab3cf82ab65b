// The store of the signal control's records: controllers with their plans, phases and colour
// steps, the signal groups of the older model (converted into controllers on reading), lamps on
// lanes and lane connectors, main lines (arterial coordination) and crosswalk lamps.
// SignalStoreV5 serves databases of one network (schema versions up to 5), SignalStoreV6 those
// of several (schema 6 and later, every row keyed by its network); NetworkStores makes the one
// the database needs. Main lines are stored with the same statements on every layout.
//
// Every call answers its failures with its value (StoreReply). Writers: a null record writes
// nothing and answers true; a failed statement makes the answer false; with ownTransaction a
// failed call is rolled back as a whole, never committed, and a caller's open transaction is
// joined (a save writes every kind in its one transaction with ownTransaction false).
// Readers: records come back new and owned by the caller (with their plans and phases); only the
// id lists check their statements (a failing select of a record reads as no row). Id lists
// append to the caller's list in ascending order; false when the select failed, true without ids
// when the table is missing.
// Threads: see RecordStore. Controllers read are entered in gNet's controller table and phases
// looked up there under gNet.tableLock().
#pragma once
#include <QList>

#include "RecordStore.h"

class SignalController;
class SignalLamp;
class CrossWalkSignalLamp;
class TrafficLightMainline;

class KOVA_DB_EXPORT SignalStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // The controller with its plans, phases (lamp-id text as held) and colour steps (serial
    // numbers from 1 per phase).
    StoreReply<bool> insertController(SignalController* controller, bool ownTransaction)
    {
        return run([&] { return writeController(controller, ownTransaction); });
    }
    // The main line with its entries as a compact JSON array; where SignalMainLine has a network
    // column (multi-network databases) the row carries the network id, so that removing a
    // network removes its main lines.
    StoreReply<bool> insertMainline(TrafficLightMainline* mainline, bool ownTransaction)
    {
        return run([&] { return writeMainline(mainline, ownTransaction); });
    }
    // The lamp: phase -1 when it has none.
    StoreReply<bool> insertLamp(SignalLamp* lamp, bool ownTransaction)
    {
        return run([&] { return writeLamp(lamp, ownTransaction); });
    }
    // The crosswalk lamp, position and direction serialised.
    StoreReply<bool> insertCrossWalkLamp(CrossWalkSignalLamp* lamp, bool ownTransaction)
    {
        return run([&] { return writeCrossWalkLamp(lamp, ownTransaction); });
    }

    // The controller with plans, phases (numbered 1, 2, ... in the order read) and colours,
    // entered in gNet's controller table; null without a row.
    StoreReply<SignalController*> controller(long controllerId)
    {
        return run([&] { return readController(controllerId); });
    }
    StoreReply<bool> controllerIds(QList<long>& ids)
    {
        return run([&] { return appendControllerIds(ids); });
    }
    // A signal group of the older model converted into a new controller (new controller and plan
    // ids) with one plan holding the group's phases. A failed id allocation is shown through the
    // dialog service and gives null.
    StoreReply<SignalController*> group(long groupId)
    {
        return run([&] { return readGroup(groupId); });
    }
    StoreReply<bool> groupIds(QList<long>& ids)
    {
        return run([&] { return appendGroupIds(ids); });
    }
    // The lamp on an existing lane of the network; null without such a row. A lamp of the group
    // model takes its phase's controller and appends its id to the phase's lamp-id text.
    StoreReply<SignalLamp*> lamp(long lampId)
    {
        return run([&] { return readLamp(lampId); });
    }
    StoreReply<bool> lampIds(QList<long>& ids)
    {
        return run([&] { return appendLampIds(ids); });
    }
    // Never null: an empty record (id 0) without a row or with unreadable entries.
    StoreReply<TrafficLightMainline*> mainline(long mainlineId)
    {
        return run([&] { return readMainline(mainlineId); });
    }
    StoreReply<bool> mainlineIds(QList<long>& ids)
    {
        return run([&] { return appendMainlineIds(ids); });
    }
    // The crosswalk lamp (no parent object); null without a row or when its phase is not loaded.
    StoreReply<CrossWalkSignalLamp*> crossWalkLamp(long lampId)
    {
        return run([&] { return readCrossWalkLamp(lampId); });
    }
    StoreReply<bool> crossWalkLampIds(QList<long>& ids)
    {
        return run([&] { return appendCrossWalkLampIds(ids); });
    }
    // Completes the crosswalk lamps read off the main connection's thread that still wait for an
    // id (the older form of the single-network layout): call on that thread after reading them,
    // before their ids are used. Answers the number completed.
    StoreReply<int> completePendingLamps()
    {
        return run([&] { return completeLamps(); });
    }

protected:
    virtual bool writeController(SignalController* controller, bool ownTransaction) = 0;
    virtual bool writeLamp(SignalLamp* lamp, bool ownTransaction) = 0;
    virtual bool writeCrossWalkLamp(CrossWalkSignalLamp* lamp, bool ownTransaction) = 0;
    virtual SignalController* readController(long controllerId) = 0;
    virtual bool appendControllerIds(QList<long>& ids) = 0;
    virtual SignalController* readGroup(long groupId) = 0;
    virtual bool appendGroupIds(QList<long>& ids) = 0;
    virtual SignalLamp* readLamp(long lampId) = 0;
    virtual bool appendLampIds(QList<long>& ids) = 0;
    virtual CrossWalkSignalLamp* readCrossWalkLamp(long lampId) = 0;
    virtual bool appendCrossWalkLampIds(QList<long>& ids) = 0;
    virtual int completeLamps() { return 0; }

private:
    // The same statements on every layout (SignalStore.cpp).
    bool writeMainline(TrafficLightMainline* mainline, bool ownTransaction);
    TrafficLightMainline* readMainline(long mainlineId);
    bool appendMainlineIds(QList<long>& ids);
    // The where clause that keeps the main lines of the store's network: only where
    // SignalMainLine holds rows of several networks.
    QString mainlineNetFilter();
};

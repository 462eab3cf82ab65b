// A running vehicle's V2X information: the cautions it has received, by source (roadside units
// and the cloud check), each keyed by the address of what it is about, the caution the driving
// logic currently reacts to, the speed-up level and the state of the last event zone passed.
// Owned by its GVehicle; it owns every caution in its two maps and destroys them with itself.
// A destroyed roadside caution is first withdrawn from the roadside unit that lists it, so no
// unit ever holds a caution that is gone.
//
// Threads: each map is guarded by its own lock (SafeHash). The current caution is an atomic
// pointer that the vehicle's worker thread reads and writes; the plug-in that drives the V2X
// service may replace the maps' cautions from its own thread.
// Declared below the driving parts, which read and change the cautions; defined with the vehicle
// that owns the record (vehicle/V2xDynaInfo.cpp).
#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <atomic>

#include "KovaSimuGlobal.h"
#include "SafeHash.h"

class Caution;
class GVehicle;

class KOVA_SIMU_EXPORT V2xDynaInfo
{
public:
    using CautionMap = SafeHash<qint64, Caution*>;

    V2xDynaInfo() = default;
    // Destroys every caution of both maps.
    ~V2xDynaInfo();
    V2xDynaInfo(const V2xDynaInfo&) = delete;
    V2xDynaInfo& operator=(const V2xDynaInfo&) = delete;

    // Forgets the current caution and destroys the cautions of both maps (the roadside ones
    // withdrawn from their units first).
    void clear();
    // Whether either map holds a caution.
    bool haveCaution() const;
    // {"infoType", "infoCount", "infos"}; an empty object without cautions.
    QJsonObject toJson() const;

    // Files a caution in the vehicle's V2X information (made when the vehicle has none) under its
    // event object in the map of its source, after destroying the map's cautions about the same
    // object (SameObject) or all of them (Everything). A caution of any other source, or for no
    // vehicle, is deleted: nothing would own it.
    enum class Replace { SameObject, Everything };
    static void file(GVehicle* vehicle, Caution* caution, Replace replace);

    // The map of a source: 1 roadside, 2 cloud; null for any other.
    CautionMap* mapOfSource(int source);
    // Takes every caution stored under key out of the map and destroys it.
    void destroyAll(CautionMap& map, qint64 key);
    // Destroys the cautions about the object (its key), cloud map first, then roadside.
    void destroyAbout(qint64 key);
    // Empties the map and destroys its cautions.
    void destroyEverything(CautionMap& map);
    // Withdraws a caution from its roadside unit, forgets it as the current caution and deletes it.
    void destroyCaution(Caution* caution);

    Caution* currCaution() const { return mpCurrCaution.load(std::memory_order_acquire); }
    void setCurrCaution(Caution* caution) { mpCurrCaution.store(caution, std::memory_order_release); }

    // The key under which a caution about that object is stored.
    static qint64 keyOf(const void* eventObject) { return qint64(reinterpret_cast<quintptr>(eventObject)); }

    bool mbFlag = false;
    int mValue1 = 0;
    int mSpeedUpLevel = 0; // desired speeds are scaled by 1 + level / 10
    qint64 mValue2 = 0;
    qint64 mValue3 = 0;
    int mValue4 = 0;
    CautionMap mhRoadsideCaution; // source 1
    CautionMap mhCloudCaution;    // source 2
    qint64 mValue5 = 0;
    std::atomic<int> mEventState{-1}; // 1 road-work, 2 accident, 3 limited zone passed
    std::atomic<int> mEventTime{0};   // ms of simulated time of that change

private:
    // Sorted by grade, highest first; "source", "grade" and "message" of each.
    static QJsonArray toJsonArray(QList<Caution*> cautions);

    std::atomic<Caution*> mpCurrCaution{nullptr};
};

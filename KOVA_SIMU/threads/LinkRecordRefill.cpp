#include "LinkRecordRefill.h"

#include <QSet>

#include "LinkWithVehicles.h"

void LinkRecordRefill::refill(const std::vector<QList<LinkWithVehicles*>*>& lists, VehicleSupervisor& registry,
                              Fill fill)
{
    int records = 0;
    for (const QList<LinkWithVehicles*>* list : lists)
        records += list->size();
    // The registry is asked before the section read pass: its quiet lock comes before the
    // section lock.
    std::uint64_t placesSerial = 0;
    const bool some = registry.linkKeysThatMayHoldVehiclesInto(mKeys, placesSerial);
    if (!some || !mIndexed || placesSerial != mPlacesSerial || records != mRecords ||
        lists.size() != mVehiclesPerList.size()) {
        refillEvery(lists, registry, fill);
        index(lists, registry);
        mPlacesSerial = placesSerial;
        mRecords = records;
        mIndexed = some;
        return;
    }
    ++mPass;
    mEveryLast = false;
    mRefilledLast = 0;
    mBusyScratch.clear();
    const VehicleSupervisor::SectionReadPass sections(registry);
    const auto refillOnce = [&](LinkWithVehicles* record) {
        if (record->mRefillPass == mPass)
            return;
        record->mRefillPass = mPass;
        const int before = record->mlGVehicle.size();
        fill(record, sections);
        ++mRefilledLast;
        const std::size_t list = std::size_t(record->mRefillList);
        if (list < mVehiclesPerList.size())
            mVehiclesPerList[list] += record->mlGVehicle.size() - before;
        else
            mIndexed = false; // a record takeLists has not seen: every record again next time
        if (!record->mlGVehicle.isEmpty())
            mBusyScratch.push_back(record);
    };
    for (long key : mKeys) {
        const auto found = mByKey.constFind(key);
        if (found != mByKey.constEnd())
            refillOnce(found.value());
    }
    for (LinkWithVehicles* record : mBusy)
        refillOnce(record);
    for (LinkWithVehicles* record : mAlways)
        refillOnce(record);
    mBusy.swap(mBusyScratch);
}

void LinkRecordRefill::refillEvery(const std::vector<QList<LinkWithVehicles*>*>& lists, VehicleSupervisor& registry,
                                   Fill fill)
{
    ++mPass;
    mEveryLast = true;
    mRefilledLast = 0;
    mBusy.clear();
    {
        const VehicleSupervisor::SectionReadPass sections(registry);
        for (const QList<LinkWithVehicles*>* list : lists)
            for (LinkWithVehicles* record : *list) {
                record->mRefillPass = mPass;
                fill(record, sections);
                ++mRefilledLast;
                if (!record->mlGVehicle.isEmpty())
                    mBusy.push_back(record);
            }
    }
    takeLists(lists);
}

void LinkRecordRefill::takeLists(const std::vector<QList<LinkWithVehicles*>*>& lists)
{
    mVehiclesPerList.assign(lists.size(), 0);
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (LinkWithVehicles* record : *lists[i]) {
            record->mRefillList = int(i);
            mVehiclesPerList[i] += record->mlGVehicle.size();
        }
}

void LinkRecordRefill::index(const std::vector<QList<LinkWithVehicles*>*>& lists, const VehicleSupervisor& registry)
{
    mByKey.clear();
    mAlways.clear();
    QSet<long> twice;
    for (const QList<LinkWithVehicles*>* list : lists)
        for (LinkWithVehicles* record : *list) {
            const long key = record->mLinkId;
            if (key == 0 || twice.contains(key) || !registry.isLinkKeyAtOnePlace(key)) {
                mAlways.push_back(record);
                continue;
            }
            const auto found = mByKey.find(key);
            if (found != mByKey.end()) {
                // Two records of one link: both are refilled in every pass.
                mAlways.push_back(found.value());
                mAlways.push_back(record);
                mByKey.erase(found);
                twice.insert(key);
                continue;
            }
            mByKey.insert(key, record);
        }
}

/*
 * Keeps the vehicle lists of the workers' link records current between batches. refill() takes one
 * of two ways: a full pass over the given lists, which also rebuilds the tables, or a short pass
 * over the records named by mPlaces, mBusy and mAlways. Both stamp a record with the pass number
 * and collect the records left with vehicles in mBusy, which the next short pass starts from.
 */
#include "LinkRecordRefill.h"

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
    const bool some = registry.linkPlacesThatMayHoldVehiclesInto(mPlaces, placesSerial);
    // The tables hold only for the serial, record count and list count they were built under.
    // Equal counts cannot show that one record was replaced by another, which is why forget()
    // exists.
    if (!some || !mIndexed || placesSerial != mPlacesSerial || records != mRecords ||
        lists.size() != mVehiclesPerList.size()) {
        // The fill comes before index(), which reads mLinkId: that is 0 until a record's first
        // refill.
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
        // A record can be reached twice, say through mPlaces and again through mBusy; the stamp
        // lets only the first visit fill and count it.
        if (record->mRefillPass == mPass)
            return;
        record->mRefillPass = mPass;
        // The list's total is corrected by the difference: a record going from 5 vehicles to 3
        // adds -2, so unvisited records need no counting.
        const int before = record->mlGVehicle.size();
        fill(record, sections);
        ++mRefilledLast;
        // An unset -1 becomes the largest std::size_t and fails the range test too.
        const std::size_t list = std::size_t(record->mRefillList);
        if (list < mVehiclesPerList.size())
            mVehiclesPerList[list] += record->mlGVehicle.size() - before;
        else
            mIndexed = false; // a record takeLists has not seen: every record again next time
        if (!record->mlGVehicle.isEmpty())
            mBusyScratch.push_back(record);
    };
    for (int place : mPlaces)
        if (std::size_t(place) < mByPlace.size())
            if (LinkWithVehicles* record = mByPlace[std::size_t(place)])
                refillOnce(record);
    for (LinkWithVehicles* record : mBusy)
        refillOnce(record);
    for (LinkWithVehicles* record : mAlways)
        refillOnce(record);
    // Swapped only now, because refillOnce appends to the scratch list while mBusy is being
    // walked.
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
    // Totals restart from zero, so a repeated call counts no vehicle twice.
    mVehiclesPerList.assign(lists.size(), 0);
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (LinkWithVehicles* record : *lists[i]) {
            record->mRefillList = int(i);
            mVehiclesPerList[i] += record->mlGVehicle.size();
        }
}

void LinkRecordRefill::index(const std::vector<QList<LinkWithVehicles*>*>& lists, const VehicleSupervisor& registry)
{
    mByPlace.clear();
    mAlways.clear();
    std::vector<bool> twice;
    for (const QList<LinkWithVehicles*>* list : lists)
        for (LinkWithVehicles* record : *list) {
            const int place = record->mLinkId == 0 ? -1 : registry.onePlaceOfLinkKey(record->mLinkId);
            if (place < 0) {
                mAlways.push_back(record);
                continue;
            }
            const std::size_t at = std::size_t(place);
            if (at >= mByPlace.size()) {
                mByPlace.resize(at + 1, nullptr);
                twice.resize(at + 1, false);
            }
            // With three records of one link, the second sends the first and itself to mAlways and
            // empties the slot; the third ends here. Without the mark it would take the empty slot
            // as the link's only record.
            if (twice[at]) {
                mAlways.push_back(record);
            } else if (LinkWithVehicles* first = mByPlace[at]) {
                // Two records of one link: both are refilled in every pass.
                mAlways.push_back(first);
                mAlways.push_back(record);
                mByPlace[at] = nullptr;
                twice[at] = true;
            } else {
                mByPlace[at] = record;
            }
        }
}

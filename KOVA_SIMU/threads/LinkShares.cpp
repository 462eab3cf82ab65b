/*
 * Hands out the workers' link records through one atomic counter per share. open() sets the
 * counters to zero, and each Walk claims indexes from them until every share is used up.
 */
#include "LinkShares.h"

#include "VehicleDrivingTask.h"

void LinkShares::open(const QList<VehicleDrivingTask*>& handedOver)
{
    if (handedOver.size() > mCapacity) {
        mCapacity = handedOver.size();
        mShares = std::make_unique<Share[]>(static_cast<size_t>(mCapacity));
    }
    mCount = handedOver.size();
    for (int i = 0; i < mCount; ++i) {
        Share& share = mShares[static_cast<size_t>(i)];
        share.worker = handedOver.at(i);
        share.records = &handedOver.at(i)->linkWithVehicles();
        share.next.store(0, std::memory_order_relaxed);
    }
}

int LinkShares::indexOf(const VehicleDrivingTask* worker) const
{
    for (int i = 0; i < mCount; ++i)
        if (mShares[static_cast<size_t>(i)].worker == worker)
            return i;
    return -1;
}

LinkWithVehicles* LinkShares::Walk::next()
{
    const int count = mShares.mCount;
    while (mOffset < count) {
        // With 4 shares and mOwn 2, the walk visits 2, 3, 0, 1.
        Share& share = mShares.mShares[static_cast<size_t>((mOwn + mOffset) % count)];
        // The atomic add gives each index to one caller; relaxed order suffices because the
        // counter publishes no other data.
        const int index = share.next.fetch_add(1, std::memory_order_relaxed);
        if (index < share.records->size())
            return share.records->at(index);
        // Taken to the end; a share never gets records back within the batch.
        ++mOffset;
    }
    return nullptr;
}

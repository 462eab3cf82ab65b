// The recorder's work out of line: the ids of a sample's road and lane looked up anew, and the
// samples' block grown and freed.
#include "VehicleRecorder.h"

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "ISection.h"
#include "RoadAndSegmIndex.h"
#include "RunImage.h"

std::atomic<long> SpeedAndPositionHistory::sSlotsInUse{0};

SpeedAndPositionHistory::~SpeedAndPositionHistory()
{
    sSlotsInUse.fetch_sub(mCapacity, std::memory_order_relaxed);
    ::operator delete(mpSlots);
}

void SpeedAndPositionHistory::releaseAll()
{
    std::unique_lock<VehicleLock> lock(mLock);
    sSlotsInUse.fetch_sub(mCapacity, std::memory_order_relaxed);
    ::operator delete(mpSlots);
    mpSlots = mpNewest = nullptr;
    mCapacity = mFirst = mCount = 0;
    mNewestBatch.store(kNoSample, std::memory_order_release);
}

void SpeedAndPositionHistory::grow()
{
    const int capacity = mCapacity ? 2 * mCapacity : kFirstCapacity;
    auto* block = static_cast<SpeedAndPosition*>(::operator new(sizeof(SpeedAndPosition) * std::size_t(capacity)));
    for (int i = 0; i < mCount; ++i)
        new (&block[i]) SpeedAndPosition(fromOldest(i));
    ::operator delete(mpSlots);
    sSlotsInUse.fetch_add(capacity - mCapacity, std::memory_order_relaxed);
    mpSlots = block;
    mCapacity = capacity;
    mFirst = 0;
    mpNewest = mCount ? &block[mCount - 1] : nullptr;
}

const VehicleRecorder::SampleIds& VehicleRecorder::findIds(const RoadAndSegmIndex& at, int laneNumber)
{
    SampleIds ids;
    ids.road = at.mpRoad;
    ids.laneConnector = at.mpLaneConnector;
    ids.laneNumber = laneNumber;
    ids.roadId = at.mpRoad->id();
    if (at.mpRoad->isLink()) {
        GLink* link = runimage::gLink(at.mpRoad);
        GLane* lane =
            link && laneNumber >= 0 && laneNumber < link->mlGLane.size() ? link->mlGLane.at(laneNumber) : nullptr;
        ids.roadKind = 'l';
        ids.laneId = lane ? lane->id() : 0;
        ids.toLaneId = 0;
        ids.sampleLaneNumber = lane ? lane->number() : -1;
    } else {
        GLaneConnector* lc = at.mpLaneConnector;
        ids.roadKind = 'c';
        ids.laneId = lc && lc->fromGLane() ? lc->fromGLane()->id() : 0;
        ids.toLaneId = lc && lc->toGLane() ? lc->toGLane()->id() : 0;
        ids.sampleLaneNumber = -1;
    }
    keepIds(ids);
    return mIds;
}

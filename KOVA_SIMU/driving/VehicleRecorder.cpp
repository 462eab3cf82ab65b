// The recorder's work out of line: the ids of a sample's road and lane looked up anew, and the
// samples' block grown and freed.
#include "VehicleRecorder.h"

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "ISection.h"
#include "RoadAndSegmIndex.h"
#include "RunImage.h"
#include "SpeedRules.h"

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

namespace {

// The history walked newest first for the standstill judgements (x, y in px, time in ms): sample i
// is the one i places behind the newest, and a judgement that stops early reads no older sample
// (a standing vehicle's standstill that goes on reads the newest alone). The caller holds the
// history's lock for reading (or is the stepping thread) while it walks.
class HistoryWalk
{
public:
    explicit HistoryWalk(const SpeedAndPositionHistory& history) : mHistory(history) {}
    SpeedRules::Sample operator()(int i) const
    {
        const SpeedAndPosition& e = mHistory.fromNewest(i);
        return {e.mSimuTime, e.mX, e.mY};
    }

private:
    const SpeedAndPositionHistory& mHistory;
};

std::shared_lock<VehicleLock> readLockUnless(bool stepping, VehicleLock& lock)
{
    if (stepping)
        return std::shared_lock<VehicleLock>(lock, std::defer_lock);
    return std::shared_lock<VehicleLock>(lock);
}

Parking* newStandstill(const SpeedRules::Standstill& begun)
{
    Parking* parking = new Parking;
    parking->mFirstPos = QPointF(begun.startX, begun.startY);
    parking->mFirstTime = begun.startTime;
    parking->mLastPos = QPointF(begun.endX, begun.endY);
    parking->mLastTime = begun.endTime;
    return parking;
}

} // namespace

VehicleRecorder::Standstill VehicleRecorder::judgeStandstill(double scale, bool stepping)
{
    SpeedRules::Standstill last{};
    Parking* current = currentStandstill();
    if (current)
        last = {current->mFirstPos.x(), current->mFirstPos.y(), current->mFirstTime,
                current->mLastPos.x(),  current->mLastPos.y(),  current->mLastTime};
    SpeedRules::Standstill begun{};
    SpeedRules::StandstillResult result;
    {
        const auto lock = readLockUnless(stepping, mHistory.lock());
        result = SpeedRules::judgeStandstillIn(mHistory.count(), HistoryWalk(mHistory), current ? &last : nullptr,
                                               1 / 3.6 / scale, 0.1 / 3.6 / scale, begun);
    }
    switch (result) {
    case SpeedRules::StandstillResult::Extended:
        current->mLastPos = QPointF(last.endX, last.endY);
        current->mLastTime = last.endTime;
        return Standstill::Extended;
    case SpeedRules::StandstillResult::Began:
        beginStandstill(newStandstill(begun));
        return Standstill::Began;
    case SpeedRules::StandstillResult::Moving:
        break;
    }
    return Standstill::Moving;
}

bool VehicleRecorder::judgeNewStandstill(double scale, bool stepping)
{
    SpeedRules::Standstill begun{};
    bool began;
    {
        const auto lock = readLockUnless(stepping, mHistory.lock());
        began = SpeedRules::newStandstillIn(mHistory.count(), HistoryWalk(mHistory), 1 / 3.6 / scale,
                                            0.1 / 3.6 / scale, begun);
    }
    if (began)
        beginStandstill(newStandstill(begun));
    return began;
}

int VehicleRecorder::speedTrend(int count, bool stepping) const
{
    if (count <= 1)
        return 0;
    QVector<double> speeds;
    {
        const auto lock = readLockUnless(stepping, mHistory.lock());
        if (mHistory.count() < count)
            return 0;
        for (int i = 0; i < count; ++i)
            speeds.append(mHistory.fromNewest(i).mSpeed);
    }
    return SpeedRules::speedTrend(speeds, count);
}

// The vehicles around one running vehicle as its neighbour refresh found them: the record of the
// lane (leader, follower and the four side vehicles with gaps, speeds and headways) and the record
// of the strips of a lane with virtual lanes, each with its read-write lock, and what the refresh
// keeps for itself between steps (the steps it skipped, whether the leader is on another road,
// whether a record was corrected); the search that fills the lane's record each evaluated step
// (the leader, the follower and the four side vehicles, through the registry, and the leaders
// beyond the own lane object); and the record as the driving logic reads it, in which a neighbour
// not yet started counts as none. Owned by the vehicle's VehicleDriving, which hands it its
// identity once (the thread that steps it reads its records without a lock).
//
// Thread contract: only the thread that steps the vehicle writes the records, always through
// write() / writeVirtual(), which hold the record's lock for writing. Another thread that wants
// more than one field of a record from the same write reads it through read() / readVirtual(),
// copy() or front() / virtualFront(), which hold the lock for reading. The stepping thread reads
// its own records without a lock (it is their only writer), and other vehicles' workers read
// single fields without one (a queue is walked leader by leader): record() and virtualRecord()
// give that view, whose fields are relaxed atomics (NeighborVehicle.h). Whether the leader is on
// another road is a relaxed atomic too (the vehicles behind read it); the refresh's other fields
// are the stepping thread's alone.
//
// Units: gaps in scene pixels, speeds in pixels per second, headways in seconds.
#pragma once
#include <QPointF>
#include <QRectF>
#include <mutex>
#include <shared_mutex>
#include <type_traits>

#include "KovaSimuGlobal.h"
#include "NeighborVehicle.h"
#include "RelaxedAtomic.h"
#include "VehicleLock.h"

class GLaneConnector;
class GVehicle;
class GeometryTools;
class ISection;
class VehicleDriving;
struct RoadAndSegmIndex;

class KOVA_SIMU_EXPORT NeighbourPart
{
public:
    // owner: the vehicle whose records these are (its identity only; null for a part on its own,
    // whose records every thread reads under the lock).
    explicit NeighbourPart(const VehicleDriving* owner = nullptr) : mpOwner(owner) {}
    NeighbourPart(const NeighbourPart&) = delete;
    NeighbourPart& operator=(const NeighbourPart&) = delete;

    // A record held under its lock for the life of the object: for writing (kWrite, the unique
    // lock) or for reading (the shared lock); the strips' record with kStrips. Made only by the
    // part; neither copied nor moved. It keeps only the part's address, so that holding a record
    // costs the stepping thread no more than taking its lock.
    template <bool kWrite, bool kStrips> class Held
    {
    public:
        using Part = std::conditional_t<kWrite, NeighbourPart, const NeighbourPart>;
        using Record = std::conditional_t<kStrips, VirtualNeighborVehicle, NeighborVehicle>;
        using Seen = std::conditional_t<kWrite, Record, const Record>;
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held()
        {
            if (kWrite)
                lock().unlock();
            else
                lock().unlock_shared();
        }
        Seen& operator*() const
        {
            if constexpr (kStrips)
                return mPart.mVirtualRecord;
            else
                return mPart.mRecord;
        }
        Seen* operator->() const { return &**this; }

    private:
        friend class NeighbourPart;
        explicit Held(Part& part) : mPart(part)
        {
            if (kWrite)
                lock().lock();
            else
                lock().lock_shared();
        }
        VehicleLock& lock() const { return kStrips ? mPart.mVirtualLock : mPart.mLock; }
        Part& mPart;
    };
    using Writing = Held<true, false>;
    using VirtualWriting = Held<true, true>;
    using Reading = Held<false, false>;
    using VirtualReading = Held<false, true>;

    // The lane's / the strips' record for writing (the stepping thread only).
    Writing write() { return Writing(*this); }
    VirtualWriting writeVirtual() { return VirtualWriting(*this); }
    // The same for reading, under the shared lock.
    Reading read() const { return Reading(*this); }
    VirtualReading readVirtual() const { return VirtualReading(*this); }

    // The record as it stands, without a lock: the stepping thread's own view, and single fields
    // for other threads.
    const NeighborVehicle& record() const { return mRecord; }
    const VirtualNeighborVehicle& virtualRecord() const { return mVirtualRecord; }

    // A whole copy of the lane's record, under the shared lock.
    NeighborVehicle copy() const
    {
        std::shared_lock<VehicleLock> lock(mLock);
        return NeighborVehicle(mRecord);
    }
    // The same copy for the thread that steps the vehicle (stepping true) without the lock: it is
    // the record's only writer, so nothing changes the record while it copies.
    NeighborVehicle copy(bool stepping) const { return stepping ? NeighborVehicle(mRecord) : copy(); }
    // The record as the driving logic reads it, copied whole (on another thread under the shared
    // lock): each neighbour with its present speed, and one not yet started as none 1000 m away,
    // a leader then at 150 m/s and a follower at rest (a side slot keeps the speed just taken).
    NeighborVehicle startedCopy() const;
    // The leader and the two vehicles on one side, each with its gap and speed as startedCopy()
    // gives them.
    NeighboursOnSide startedOnSide(bool left) const;
    // The strips' record: its vehicles and gaps, the speeds as a new record has them.
    VirtualNeighborVehicle virtualCopy() const;
    // Sets the leader / the gap to it (px) under the lock (a vehicle set up by hand).
    void setLeader(GVehicle* leader)
    {
        auto w = write();
        w->mpFront = leader;
    }
    void setLeaderGap(double px)
    {
        auto w = write();
        w->mDistFront = px;
    }

    // The leader and the gap to it (px) from one write, under the shared lock.
    struct Front
    {
        GVehicle* vehicle = nullptr;
        double gap = 0;
    };
    Front front() const
    {
        std::shared_lock<VehicleLock> lock(mLock);
        return {mRecord.mpFront, mRecord.mDistFront};
    }
    Front virtualFront() const
    {
        std::shared_lock<VehicleLock> lock(mVirtualLock);
        return {mVirtualRecord.mpFront, mVirtualRecord.mDistFront};
    }

    // --- The search (the stepping thread; each writes its fields under the record's lock) ---
    // The leader on the lane ahead of own, across roads with crossSections, with the gap between
    // the two (px), its speed (280 m/s without one), the headway and whether it is on another road;
    // with a plug-in, a leader not yet started counts as none once own has driven 10 m.
    void searchFront(VehicleDriving& own, bool crossSections);
    // The follower on the lane behind own (none: 1000 m behind, at rest, a headway of 3600 s).
    void searchRear(VehicleDriving& own);
    // The leaders and followers on the lanes to either side.
    void searchSides(VehicleDriving& own);
    // The leaders beyond the own lane object: on a connector, a closer leader on a sibling lane
    // connector (leaderOnSiblingLaneConnector); on a link whose leader is on another road or
    // missing, within 20 m of the end and with the next road chosen, the vehicle nearest to the
    // start of the lane connectors from the own lane when it is closer than the record's leader.
    void searchPastEnd(VehicleDriving& own, const RoadAndSegmIndex& index);
    // For a vehicle not yet started on its start road: firstToStart's answer, with the leader it
    // finds taken into the record (false, nothing taken, for a vehicle started or elsewhere).
    bool searchBeforeStart(VehicleDriving& own);
    // Whether own leads: with onRoad, no leader or the leader on another road; else the lane's end
    // comes before the leader (the strips' record on a strip).
    bool leads(VehicleDriving& own, bool onRoad) const;
    // Whether the vehicle at position (scene px) has just come into the view rectangle rect (scene
    // px): it is in view when x lies strictly between left + 50 and right + 50 and y between
    // top + 50 and bottom + 50 (unscaled), and the answer is true only when it was not in view at
    // the previous call. Keeps the answer and the in-view state for the next call (the thread
    // that asks, the only one that reads them).
    bool isInViewFirstly(const QPointF& position, const QRectF& rect);
    // The answer of the last isInViewFirstly call (false before the first).
    bool lastInViewFirstly() const { return mbInViewFirstly; }
    // A leader found by a look beyond the own lane object, with its gap (px), into the record held
    // for writing.
    static void storeLeader(VehicleDriving& own, Writing& record, GVehicle* leader, double gap);
    // Half a vehicle's length (px, 0 without one) and its road as other vehicles see it
    // (PhaseStartState.h).
    static double halfLengthOf(GVehicle* vehicle);
    static ISection* roadOf(GVehicle* vehicle);
    // The time (s) closer needs to close a gap (px; a negative gap, side by side, counts as 0);
    // 3600 without a vehicle.
    static double headway(VehicleDriving* closer, double gap);

    // How much of the surroundings a sub-step refreshes: everything, only the lamp ahead, or
    // nothing (the costly neighbour search is thinned above efficiency level 1).
    enum class Refresh { Full, LampOnly, None };
    // What the thinning reads of the vehicle in a sub-step (lengths px, speeds px/s).
    struct RefreshInput
    {
        bool mayThin = false;       // efficiency above 1, driving along the lane, no V2X, no station
        int accuracy = 1;           // sub-steps per second of the run (at least 1)
        double metresPerPixel = 1;  // the run's scale
        double speed = 0;           // own speed
        double distanceInRoad = 0;  // own distance from the road's start
        double toEnd = 0;           // front to the lane's end, less half the length (read with mayThin)
        bool changingLanes = false; // a target lane other than the own
        bool hasFront = false;      // the leader of the record
        double frontSpeed = 0;      // its speed now (read with mayThin and a leader)
    };
    // The refresh of this sub-step: a vehicle queued behind a standing leader skips everything for
    // up to 2 x accuracy sub-steps in a row, one driving freely with room ahead refreshes only the
    // lamp for up to accuracy sub-steps; counts the skipped sub-steps (a full refresh clears them).
    // The gap and speed of the leader are the record's.
    Refresh refreshToRun(const RefreshInput& in);

    // A leader found beyond the own lane object, with the gap to it (px); none: a null leader.
    struct LeaderFound
    {
        GVehicle* leader = nullptr;
        double gap = 0;
    };
    // What the sibling search reads of the vehicle on its lane connector (lengths px).
    struct OnLaneConnector
    {
        GVehicle* self = nullptr;
        GLaneConnector* own = nullptr; // the own lane connector (the position's)
        int roadType = 0;              // the type of the position's road
        QPointF point;                 // own position
        double distance = 0;           // own distance along the lane connector
        const GeometryTools* geometry = nullptr;
    };
    // The closest leader on another lane connector from the same lane while the two still run
    // together (the sibling's point at the own distance within 0.8 m), closer than the record's
    // leader and lying the way the own lane connector goes (within 20 degrees); a vehicle alongside
    // (a gap not above 0) is none.
    LeaderFound leaderOnSiblingLaneConnector(const OnLaneConnector& in) const;

    // For a vehicle self not yet started on its start road: whether no vehicle due before it on
    // its lane (laneNumber) has started yet (false when one has: it then waits), and in leader the
    // started vehicle just before it more than 2 m ahead (none otherwise). now: simulated ms.
    static bool firstToStart(GVehicle* self, ISection* start, int laneNumber, double now, LeaderFound& leader);
    // The average speed (px/s) of the record's leader and the started vehicles in front of it on
    // road, walked leader by leader while the distance covered stays within lookAhead (px) and each
    // lies farther from point; none (false) when the leader is farther, missing or on another road.
    bool averageSpeedAhead(double lookAhead, ISection* road, const QPointF& point, double& speed) const;

    // Consecutive sub-steps that ran without the neighbour search.
    int skipCount() const { return mSkipCount; }
    void countSkip() { ++mSkipCount; }
    void clearSkips() { mSkipCount = 0; }
    // No leader, or the leader is on another road (read by the vehicles behind).
    bool frontOnOtherRoad() const { return mFrontOnOtherRoad; }
    void setFrontOnOtherRoad(bool b) { mFrontOnOtherRoad = b; }
    // Whether the tracing type's evaluation corrected a record in this step.
    bool corrected() const { return mCorrected; }
    void setCorrected(bool b) { mCorrected = b; }
    // The gap to the leader (px) as it stood before the leader searches last stored one; 0 at
    // first. Nothing in the kernel reads it; it is kept for the driving logic's own use.
    double previousFrontDistance() const { return mPrevDistFront; }

private:
    bool stepping() const;
    const VehicleDriving* mpOwner;
    int mSkipCount = 0;
    RelaxedAtomic<bool> mFrontOnOtherRoad = false;
    bool mCorrected = false;
    double mPrevDistFront = 0;             // written by the stepping thread only
    bool mbInViewFirstly = false;          // isInViewFirstly's last answer
    bool mbInView = false;                 // whether the vehicle was in view at the last isInViewFirstly
    NeighborVehicle mRecord;               // written and copied whole under mLock
    VirtualNeighborVehicle mVirtualRecord; // written whole under mVirtualLock
    mutable VehicleLock mLock;
    mutable VehicleLock mVirtualLock;
};

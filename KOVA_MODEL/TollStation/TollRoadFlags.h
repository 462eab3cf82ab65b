// What the toll hooks need to know of a road before any other look-up: whether toll segments lie
// on it, whether lanes may be limited there, whether vehicles are decided there, whether road-work
// or accident zones lie on it, the first station's segments of the link by lane and its toll
// lanes on the road with their points. Made while
// no worker drives (run start, and when the decision tables are rebuilt); the workers then probe
// it without a lock. Roads without any of these have no entry.
// A vehicle's hooks ask for the entry of the road they are on several times a step, and the
// vehicles a thread steps one after another mostly share their road: a thread's memo (RoadMemo)
// answers a repeat without the probe, and the run image's road index (indexPositions, made between
// batches) one that follows a change of road.
#pragma once
#include <QVector>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "KovaModelGlobal.h"
#include "TollIdTable.h"

struct TollRoadPoints;
struct TollSegment;

class TollRoadFlags
{
public:
    enum Flag : std::uint32_t {
        LinkSegments = 1u << 0,      // a station has toll segments on the link
        ConnectorSegments = 1u << 1, // a station has toll segments on the connector
        LaneLimits = 1u << 2,        // a toll lane or an approach lane of one lies on the link
        Decisions = 1u << 3,         // a toll decision point or a link choice lies on the link
        EventZones = 1u << 4,        // a road-work or accident zone lies on the link
        TollLanes = 1u << 5,         // a toll lane of the first station lies on the road
    };
    using SegmentsByLane = QVector<QVector<TollSegment>>;

    struct Entry
    {
        std::uint32_t flags = 0;
        const SegmentsByLane* segmentsByLane = nullptr; // the first station's, or null
        const TollRoadPoints* points = nullptr;         // the first station's toll lanes on it, or null
    };

    // The road an answer was last given for on a thread, under the table's serial (0: none).
    struct RoadMemo
    {
        std::uint64_t serial;
        qint64 roadId;
        const Entry* entry;
    };
    static constexpr std::size_t kNoPosition = ~std::size_t(0);

    TollRoadFlags() : mSerial(nextSerial()) {}

    // Adds the flags (not 0) to the road's entry, made on first use; segmentsByLane and points
    // replace the entry's when given.
    void add(qint64 roadId, std::uint32_t flags, const SegmentsByLane* segmentsByLane = nullptr,
             const TollRoadPoints* points = nullptr)
    {
        if (flags == 0)
            return;
        changed(); // the table may move its entries
        Entry& entry = mRoads.findOrAdd(roadId);
        entry.flags |= flags;
        if (segmentsByLane)
            entry.segmentsByLane = segmentsByLane;
        if (points)
            entry.points = points;
    }
    void clear()
    {
        changed();
        mRoads.clear();
    }

    // The road's entry, or null when no flag was added for it.
    const Entry* find(qint64 roadId) const { return mRoads.find(roadId); }
    // find's answer for the road when the memo holds it under the table's serial: true with entry
    // set, else false.
    bool remembered(qint64 roadId, const RoadMemo& memo, const Entry*& entry) const
    {
        if (memo.serial != mSerial || memo.roadId != roadId)
            return false;
        entry = memo.entry;
        return true;
    }
    // find's answer, from the road's place in the positions indexed when the place holds that road
    // (kNoPosition: none known), else by the probe; the memo then holds it.
    const Entry* find(qint64 roadId, std::size_t position, RoadMemo& memo) const
    {
        const Entry* entry = position < mByPosition.size() && mByPosition[position].roadId == roadId
                                 ? mByPosition[position].entry
                                 : mRoads.find(roadId);
        memo = {mSerial, roadId, entry};
        return entry;
    }
    // Whether positions are indexed (positionOrder() is then not 0).
    bool hasPositions() const { return !mByPosition.empty(); }
    // Takes the roads' ids in the order of the positions find is later given (the run image's
    // road indexes), and a number telling that order (the image's serial). Made while no worker
    // reads the table; a position of another order only costs the probe, since each place keeps
    // the id it was made for. Dropped by add and clear.
    void indexPositions(std::uint64_t order, const std::vector<qint64>& roadIds)
    {
        mByPosition.clear();
        mByPosition.reserve(roadIds.size());
        for (const qint64 id : roadIds)
            mByPosition.push_back({id, mRoads.find(id)});
        mPositionOrder = order;
    }
    // The order given to indexPositions since the last add or clear, 0 for none.
    std::uint64_t positionOrder() const { return mPositionOrder; }
    // A number no other content of a table of this process had (never 0): what a memo compares.
    std::uint64_t serial() const { return mSerial; }
    // The road's flags among those asked for (0 when it has none of them).
    std::uint32_t flagsOf(qint64 roadId, std::uint32_t wanted) const
    {
        const Entry* entry = find(roadId);
        return entry ? entry->flags & wanted : 0;
    }
    int size() const { return mRoads.size(); }

private:
    struct Placed
    {
        qint64 roadId;
        const Entry* entry; // null: no entry for the road
    };
    KOVA_MODEL_EXPORT static std::uint64_t nextSerial();
    void changed()
    {
        mSerial = nextSerial();
        mByPosition.clear();
        mPositionOrder = 0;
    }

    TollIdTable<Entry> mRoads;
    std::uint64_t mSerial;
    std::vector<Placed> mByPosition;
    std::uint64_t mPositionOrder = 0;
};

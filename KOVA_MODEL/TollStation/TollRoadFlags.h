// What the toll hooks need to know of a road before any other look-up: whether toll segments lie
// on it, whether lanes may be limited there, whether vehicles are decided there, whether road-work
// or accident zones lie on it, the first station's segments of the link by lane and its toll
// lanes on the road with their points. Made while
// no worker drives (run start, and when the decision tables are rebuilt); the workers then probe
// it without a lock. Roads without any of these have no entry.
// A vehicle's hooks ask for the entry of the road they are on several times a step, and the
// vehicles a thread steps one after another mostly share their road: a thread's memo (RoadMemo)
// answers a repeat without the probe.
#pragma once
#include <QVector>
#include <cstdint>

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

    TollRoadFlags() : mSerial(nextSerial()) {}
    // Not copied: a copy would carry the serial while its entries live elsewhere, and a memo taken
    // of one table would then answer for the other with an entry of the first.
    TollRoadFlags(const TollRoadFlags&) = delete;
    TollRoadFlags& operator=(const TollRoadFlags&) = delete;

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
    // find's answer by the probe; the memo then holds it.
    const Entry* find(qint64 roadId, RoadMemo& memo) const
    {
        const Entry* entry = mRoads.find(roadId);
        memo = {mSerial, roadId, entry};
        return entry;
    }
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
    KOVA_MODEL_EXPORT static std::uint64_t nextSerial();
    void changed() { mSerial = nextSerial(); }

    TollIdTable<Entry> mRoads;
    std::uint64_t mSerial;
};

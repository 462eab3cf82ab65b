// The neighbour records of a running vehicle: a thread that reads a record while the stepping
// thread rewrites it gets the leader and the gap to it from one write, through every way the part
// offers to read under the lock, for the lane's record and the strips' record alike.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "NeighbourPart.h"

namespace neighbour_part_test {

// Stand-ins for the leaders: distinct addresses that are never dereferenced.
constexpr int kLeaders = 7;
char gLeaderStorage[kLeaders];
GVehicle* leader(int i)
{
    return reinterpret_cast<GVehicle*>(&gLeaderStorage[i]);
}
// The gap written together with leader i (px); no leader goes with gap -1.
double gapOf(const GVehicle* vehicle)
{
    if (!vehicle)
        return -1;
    return 10.0 + (reinterpret_cast<const char*>(vehicle) - gLeaderStorage);
}

enum class Reader { Front, Read, Copy, VirtualFront, ReadVirtual };

// The leader and the gap one reading gives.
NeighbourPart::Front readFront(const NeighbourPart& part, Reader reader)
{
    switch (reader) {
    case Reader::Front:
        return part.front();
    case Reader::Read: {
        auto r = part.read();
        return {r->mpFront, r->mDistFront};
    }
    case Reader::Copy: {
        const NeighborVehicle copy = part.copy();
        return {copy.mpFront, copy.mDistFront};
    }
    case Reader::VirtualFront:
        return part.virtualFront();
    case Reader::ReadVirtual: {
        auto r = part.readVirtual();
        return {r->mpFront, r->mDistFront};
    }
    }
    return {};
}

TEST(NeighbourPartTest, AReaderOnAnotherThreadSeesTheLeaderAndItsGapFromOneWrite)
{
    struct Case
    {
        const char* name;
        Reader reader;
        bool strips; // the writer rewrites the strips' record, else the lane's
    };
    const Case cases[] = {
        {"front", Reader::Front, false},
        {"read", Reader::Read, false},
        {"copy", Reader::Copy, false},
        {"virtual front", Reader::VirtualFront, true},
        {"read virtual", Reader::ReadVirtual, true},
    };
    constexpr int kWrites = 20000;
    for (const Case& c : cases) {
        NeighbourPart part;
        // The start: no leader, gap -1 in both records.
        part.write()->mDistFront = -1;
        part.writeVirtual()->mDistFront = -1;
        std::atomic<bool> writing{true};
        std::thread writer([&] {
            for (int i = 0; i < kWrites; ++i) {
                GVehicle* next = i % (kLeaders + 1) == kLeaders ? nullptr : leader(i % (kLeaders + 1));
                // Field by field, as the leader search stores them: the leader first, the gap last.
                if (c.strips) {
                    auto w = part.writeVirtual();
                    w->mpFront = next;
                    w->mDistFront = 0.5; // a value no reading may see
                    w->mDistFront = gapOf(next);
                } else {
                    auto w = part.write();
                    w->mpFront = next;
                    w->mDistFront = 0.5;
                    w->mDistFront = gapOf(next);
                }
            }
            writing = false;
        });
        int torn = 0, reads = 0;
        while (writing.load() || reads == 0) {
            const NeighbourPart::Front seen = readFront(part, c.reader);
            ++reads;
            if (seen.gap != gapOf(seen.vehicle))
                ++torn;
        }
        writer.join();
        EXPECT_EQ(torn, 0) << c.name << " in " << reads << " reads";

        // After the last write the reading gives it.
        const NeighbourPart::Front last = readFront(part, c.reader);
        GVehicle* lastLeader =
            (kWrites - 1) % (kLeaders + 1) == kLeaders ? nullptr : leader((kWrites - 1) % (kLeaders + 1));
        EXPECT_EQ(last.vehicle, lastLeader) << c.name;
        EXPECT_EQ(last.gap, gapOf(lastLeader)) << c.name;
        // The other record was never written.
        const NeighborVehicle& other = c.strips ? part.record() : part.virtualRecord();
        EXPECT_EQ(other.mpFront, nullptr) << c.name;
        EXPECT_EQ(other.mDistFront, -1) << c.name;

        // A reading asked for while a write is half done: it gets the write whole, after it.
        for (int round = 0; round < 3; ++round) {
            std::atomic<int> stage{0}; // 1 half written, 2 the reading is asked for, 3 it answered
            GVehicle* next = leader(round);
            std::thread halfWriter([&] {
                auto write = [&](auto w) {
                    w->mpFront = next;
                    w->mDistFront = 0.5;
                    stage = 1;
                    while (stage.load() < 2)
                        std::this_thread::yield();
                    // A reading that does not wait for the lock answers meanwhile.
                    for (int i = 0; i < 20000 && stage.load() < 3; ++i)
                        std::this_thread::yield();
                    w->mDistFront = gapOf(next);
                };
                if (c.strips)
                    write(part.writeVirtual());
                else
                    write(part.write());
            });
            while (stage.load() < 1)
                std::this_thread::yield();
            stage = 2;
            const NeighbourPart::Front seen = readFront(part, c.reader);
            stage = 3;
            halfWriter.join();
            EXPECT_EQ(seen.vehicle, next) << c.name << " round " << round;
            EXPECT_EQ(seen.gap, gapOf(next)) << c.name << " round " << round;
        }
    }
}

// The thinning of the neighbour refresh on worked cases at 1 m per pixel, accuracy 2: what a row
// of sub-steps runs until the skips run out, and that a full refresh clears them.
TEST(NeighbourPartTest, TheRefreshIsThinnedWhileQueuedOrDrivingFreely)
{
    using Refresh = NeighbourPart::Refresh;
    struct Case
    {
        const char* name;
        bool mayThin;
        double speed, distanceInRoad, toEnd;
        bool changingLanes;
        double frontGap, frontSpeed, recordedFrontSpeed; // gap below 0: no leader
        Refresh thinned;
        int skippedInARow;
    };
    const Case cases[] = {
        {"queued behind a standing leader", true, 0, 100, 50, false, 3, 0, 0, Refresh::None, 4},
        {"queued at the lane's end", true, 0, 100, 1, false, 3, 0, 0, Refresh::Full, 0},
        {"behind a leader that moves off", true, 0, 100, 50, false, 3, 0.2, 0, Refresh::Full, 0},
        {"free driving", true, 15, 100, 40, false, 40, 15, 15, Refresh::LampOnly, 2},
        {"may not thin", false, 15, 100, 40, false, 40, 15, 15, Refresh::Full, 0},
        {"near the road start", true, 15, 30, 40, false, 40, 15, 15, Refresh::Full, 0},
        {"slow", true, 8, 100, 40, false, 40, 15, 15, Refresh::Full, 0},
        {"close to the lane's end", true, 15, 100, 25, false, 40, 15, 15, Refresh::Full, 0},
        {"close to a leader", true, 15, 100, 40, false, 12, 15, 15, Refresh::Full, 0},
        {"close to a faster leader", true, 15, 100, 40, false, 12, 16, 16, Refresh::LampOnly, 2},
        {"changing lanes with room", true, 15, 100, 60, true, 25, 15, 15, Refresh::LampOnly, 2},
        {"changing lanes near the end", true, 15, 100, 40, true, 25, 15, 15, Refresh::Full, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NeighbourPart part;
        {
            auto w = part.write();
            w->mpFront = c.frontGap >= 0 ? leader(1) : nullptr;
            w->mDistFront = c.frontGap;
            w->mSpeedFront = c.recordedFrontSpeed;
        }
        NeighbourPart::RefreshInput in;
        in.mayThin = c.mayThin;
        in.accuracy = 2;
        in.metresPerPixel = 1;
        in.speed = c.speed;
        in.distanceInRoad = c.distanceInRoad;
        in.toEnd = c.toEnd;
        in.changingLanes = c.changingLanes;
        in.hasFront = c.frontGap >= 0;
        in.frontSpeed = c.frontSpeed;
        for (int k = 0; k < c.skippedInARow; ++k) {
            ASSERT_EQ(part.refreshToRun(in), c.thinned) << "sub-step " << k;
            EXPECT_EQ(part.skipCount(), k + 1);
        }
        EXPECT_EQ(part.refreshToRun(in), Refresh::Full) << "refreshed in full after the skips";
        EXPECT_EQ(part.skipCount(), 0);
    }
}

} // namespace neighbour_part_test

// Two opposite links for reconstructions, on a network file made from the shipped template:
// origin link 1 runs +x at y 0 with two 3.5 m lanes; borrowed link 2 runs -x at y -10 with two
// lanes, so that its highest lane lies next to the origin link's highest lane. The records of
// a road-work zone on the origin link, of the limited zone on the borrowed lane and of the
// reconstruction (ids 11, 21, 31) are made fresh; the caller's items take them over.
#pragma once
#include <QList>

#include "LimitedZone.h"
#include "NetFileFixture.h"
#include "Reconstruction.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"

namespace nettest {

class OppositeLinksFixture : public NetFileFixture
{
protected:
    void SetUp() override
    {
        NetFileFixture::SetUp();
        mOrigin = addLink(1, {{0, 0, 0}, {200, 0, 0}}, {3.5, 3.5});
        mBorrowed = addLink(2, {{200, -10, 0}, {0, -10, 0}}, {3.5, 3.5});
    }

    // Zone 11 on the origin lanes given, from `location` for 40 px.
    static RoadWorkZone* sourceZoneRecord(double location, const QList<int>& lanes)
    {
        auto* source = new RoadWorkZone();
        source->roadWorkZoneId = 11;
        source->roadID = 1;
        source->location = location;
        source->zoneLength = 40;
        for (int lane : lanes)
            source->lanes.append(new ZoneLane(11, lane, -1));
        return source;
    }
    // Limited zone 21 on the borrowed link's lane 1, 4 px/s.
    static LimitedZone* borrowedLaneRecord()
    {
        auto* limited = new LimitedZone();
        limited->limitedZoneId = 21;
        limited->roadId = 2;
        limited->location = 10;
        limited->zoneLength = 10;
        limited->limitSpeed = 4;
        limited->lanes.append(new ZoneLane(21, 1, -1));
        return limited;
    }
    // Reconstruction 31 of zone 11 and limited zone 21: a 10 px passage, one lane borrowed.
    static Reconstruction* reconstructionRecord()
    {
        auto* record = new Reconstruction();
        record->reconstructionId = 31;
        record->roadWorkZoneId = 11;
        record->limitedZoneId = 21;
        record->passagewayLength = 10;
        record->borrowedNum = 1;
        return record;
    }

    GLink* mOrigin = nullptr;
    GLink* mBorrowed = nullptr;
};

} // namespace nettest

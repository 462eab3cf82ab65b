// Departure points: intervals reported in whole seconds, changes to counts and compositions,
// the band across the link's start, and their place in the scene and on the link.
#include <gtest/gtest.h>

#include "DBTools.h"
#include "DeparturePoint.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "IdTable.h"
#include "KovaNetGlobals.h"
#include "NetDisplayConfig.h"
#include "NetItemFixture.h"
#include "NetItemType.h"
#include "NetworkSettings.h"
#include "RandomNumber.h"
#include "VehicleComposition.h"

using namespace nettest;

namespace {

// Checks departure points on a small network: the fixture lays a link 200 long with two 3.5 m
// lanes, and each test puts a point on it and compares what the point reports with figures worked
// out by hand. Intervals are kept in the point's record and handed back as dispatch intervals.
// Compositions are looked up by code in the shared table ghVehicleComposition, so a test enters
// the ones it needs before it calls the point. The other tests cover geometry, scene lookup and
// painting.
class DeparturePointTest : public NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        mLink = addLink(1, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {3.5, 3.5});
    }
    GDeparturePoint* addPoint(long id)
    {
        auto* record = new DeparturePoint();
        record->departurePointID = id;
        record->name = QStringLiteral("D%1").arg(id);
        auto* point = new GDeparturePoint(mLink, record);
        mScene->addItemToList(point);
        return point;
    }
    GLink* mLink = nullptr;
};

// Builds a composition from pairs of vehicle type and share, writing the code to the composition
// and to each detail. The shares are taken as given, with no check that they add up to 1.
VehicleComposition composition(long code, QList<QPair<long, double>> shares)
{
    VehicleComposition c;
    c.vehicleConsCode = code;
    for (const auto& share : shares) {
        VehicleConsDetail d;
        d.vehicleConsCode = code;
        d.vehicleTypeCode = share.first;
        d.proportion = share.second;
        c.mlDetail.append(d);
    }
    return c;
}

} // namespace

TEST_F(DeparturePointTest, IntervalsCoverWholeSecondsFromOne)
{
    IdTable(gDB).setImporting(true).recorded(); // ids from the running counters
    ghVehicleComposition.insert(3, composition(3, {{1, 0.75}, {2, 0.25}}));
    GDeparturePoint* point = addPoint(7);
    EXPECT_TRUE(point->dispatchIntervals().isEmpty());

    // An interval starts one second after the previous one ends and includes both its end seconds:
    // 600 s gives 1 to 600, then 300 s gives 601 to 900.
    const long first = point->addDispatchInterval(3, 600, 100);
    const long second = point->addDispatchInterval(99, 300, 40); // unknown composition: empty one
    // Zero is the answer when no id could be had, so a usable id has to be above it.
    ASSERT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    const QList<Online::DispatchInterval> intervals = point->dispatchIntervals();
    ASSERT_EQ(intervals.size(), 2);
    struct Expected
    {
        long id, from, to;
        int count;
        long composition;
        int details;
    };
    // Code 99 is not in the table, so the second interval reports composition 0 with no details
    // but keeps its times and its count of 40.
    const Expected expected[] = {{first, 1, 600, 100, 3, 2}, {second, 601, 900, 40, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(intervals.at(i).departureIntervald, expected[i].id);
        EXPECT_EQ(intervals.at(i).dispatchId, 7);
        EXPECT_EQ(intervals.at(i).fromTime, expected[i].from);
        EXPECT_EQ(intervals.at(i).toTime, expected[i].to);
        EXPECT_EQ(intervals.at(i).vehiCount, expected[i].count);
        EXPECT_EQ(intervals.at(i).vehiConsId, expected[i].composition);
        EXPECT_EQ(intervals.at(i).mlVehicleConsDetail.size(), expected[i].details);
    }
    EXPECT_EQ(intervals.first().mlVehicleConsDetail.at(0).vehiTypeCode, 1);
    EXPECT_DOUBLE_EQ(intervals.first().mlVehicleConsDetail.at(0).proportion, 0.75);
    EXPECT_EQ(point->mpDeparturePoint->mlInterval.at(1).startTime, 601);

    // Starting over: the next interval begins at second 1 again.
    point->removeDispatchIntervals();
    point->addDispatchInterval(3, 120, 10);
    EXPECT_EQ(point->dispatchIntervals().first().fromTime, 1);
    EXPECT_EQ(point->dispatchIntervals().first().toTime, 120);
}

TEST_F(DeparturePointTest, NoIdMeansNoInterval)
{
    GDeparturePoint* point = addPoint(1); // no database: no id can be had
    // The call returns 0 and must also leave the record's list empty, or an interval without an id
    // would stay behind.
    EXPECT_EQ(point->addDispatchInterval(0, 600, 10), 0);
    EXPECT_TRUE(point->mpDeparturePoint->mlInterval.isEmpty());
}

TEST_F(DeparturePointTest, UpdatesChangeTheCountAndAKnownComposition)
{
    ghVehicleComposition.insert(5, composition(5, {{4, 1.0}}));
    GDeparturePoint* point = addPoint(2);
    DepartureInterval interval;
    interval.departureIntervalD = 41;
    interval.interval = 600;
    interval.vehiCount = 100;
    interval.vehiCons = composition(2, {{1, 1.0}});
    point->mpDeparturePoint->mlInterval.append(interval);
    // The interval was appended straight to the record, past addDispatchInterval, so the planned
    // count is set by hand to match its 100 vehicles.
    point->mPlannedCount = 100;

    struct Case
    {
        long id;
        int count;
        long composition;
        bool found;
        int planned;
        long compositionAfter;
    };
    // The rows run in order on the same point and build on each other. The last one names an
    // interval that does not exist, so its count of 10 is dropped and the 90 and composition 5 of
    // the row before remain.
    const Case cases[] = {
        {41, 80, 0, true, 80, 2},  // count only
        {41, 90, 77, true, 90, 2}, // unknown composition: count only
        {41, 90, 5, true, 90, 5},  // known composition taken
        {42, 10, 5, false, 90, 5}, // unknown interval
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(point->updateDispatchInterval(c.id, c.count, c.composition), c.found);
        EXPECT_EQ(point->mPlannedCount, c.planned);
        EXPECT_EQ(point->mpDeparturePoint->mlInterval.first().vehiCons.vehicleConsCode, c.compositionAfter);
    }
}

TEST_F(DeparturePointTest, BandAcrossTheLinkStartAtBothScales)
{
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        ScaleGuard guard(scale);
        // The link is adjusted after the scale changes and before the point is made, so the band
        // is worked out from borders at the new scale.
        mLink->adjust();
        GDeparturePoint* point = addPoint(3);
        // Link 7 m wide along +x: left border at y = -3.5 m, right at +3.5 m (pixels / scale).
        const double half = 3.5 / scale;
        // The band covers 1 m to 2 m along the link over its full width. At scale 0.5 that is x
        // from 2 to 4 and y from -7 to 7 in pixels.
        const QPolygonF band = point->polygon();
        ASSERT_GE(band.size(), 4);
        EXPECT_TRUE(pointNear(band.at(0), QPointF(1 / scale, -half), 1e-9));
        EXPECT_TRUE(pointNear(band.at(1), QPointF(2 / scale, -half), 1e-9));
        EXPECT_TRUE(pointNear(band.at(2), QPointF(2 / scale, half), 1e-9));
        EXPECT_TRUE(pointNear(band.at(3), QPointF(1 / scale, half), 1e-9));
        // The bounding box leaves 2 m round the band on each side: x from -1 m to 4 m and y from
        // -5.5 m to 5.5 m, which at scale 0.5 is a box of 10 by 22 pixels.
        EXPECT_EQ(point->boundingRect(), QRectF(-1 / scale, -half - 2 / scale, 5 / scale, 2 * half + 4 / scale));
        EXPECT_EQ(point->parentItem(), mLink);
        // 0.01 above the link whatever the scale: a z value is no length.
        EXPECT_NEAR(point->zValue(), mLink->zValue() + 0.01, 1e-12);
        EXPECT_EQ(point->link(), static_cast<ILink*>(mLink));
        EXPECT_EQ(point->mpDeparturePoint->mpLink, mLink->mpLink);
    }
}

TEST_F(DeparturePointTest, SceneFindsItAndTheLinkKeepsItsPoints)
{
    GDeparturePoint* point = addPoint(12);
    EXPECT_EQ(mScene->findGDeparturePointByID(12), point);
    EXPECT_EQ(mScene->findItemById(12, NetItemType::GDeparturePointType), point);
    EXPECT_EQ(mScene->findGDeparturePointByID(13), nullptr);
    EXPECT_EQ(GDeparturePoint::iToGDeparturePoint(point), point);
    EXPECT_EQ(GDeparturePoint::iToGDeparturePoint(nullptr), nullptr);

    // An inner point of a link with a departure point on it stays.
    EXPECT_FALSE(mLink->removeGVertxt(mLink->mlGVertex.at(1)));
    EXPECT_EQ(mLink->mlGVertex.size(), 3);
    // A new height lifts it with the link.
    mLink->setZValue(4);
    EXPECT_NEAR(point->zValue(), 4.01, 1e-9);
}

TEST_F(DeparturePointTest, NotStartedListAndRandomNumber)
{
    GDeparturePoint* point = addPoint(4);
    // Made-up addresses will do as long as the list only stores and compares the pointers;
    // following one would crash.
    auto* a = reinterpret_cast<MemCache::MemNode<GVehicle>*>(0x10);
    auto* b = reinterpret_cast<MemCache::MemNode<GVehicle>*>(0x20);
    point->appendNotStarted(a);
    point->appendNotStarted(b);
    point->appendNotStarted(a);
    // Node a was appended twice, and one removal has to take out both entries, leaving b alone.
    point->removeNotStarted(a);
    ASSERT_EQ(point->mlNotStarted.size(), 1);
    EXPECT_TRUE(point->mlNotStarted.first() == b);
    point->mCreatedCount = 5;
    long position = 5;
    // The number is read at the position given by mCreatedCount, here 5, so asking again gives the
    // same number while that count stands still.
    EXPECT_EQ(point->getRandomNumber(), gRandomNumberManager.mpVehiBaseInfoRandom->rand(position));
    EXPECT_EQ(point->getRandomNumber(), point->getRandomNumber()); // not advanced
    point->mTimerState = 2;
    point->stopDeparture();
    EXPECT_EQ(point->mTimerState, 0);
    EXPECT_EQ(point->mTimerId, 0);
}

TEST_F(DeparturePointTest, PaintsOnlyWithDetailsAndOutsideARun)
{
    GDeparturePoint* point = addPoint(5);
    auto render = [point] {
        // Offset (10, 20) and zoom 4 map pixel (16, 20) to x = (16 - 10) / 4 = 1.5 and y = 0, the
        // middle of the band.
        return renderItem(point, QSize(40, 40), QPointF(10, 20), 4).pixel(16, 20); // x = 1.5 m on the axis
    };
    EXPECT_EQ(QColor(render()), QColor(Qt::white));
    point->setSelected(true); // not in a toolkit scene: stays unselected
    NetworkSettings::ofOpenNetwork().display.detailVisible = false;
    EXPECT_EQ(qAlpha(render()), 0);
    // Details are switched on again first, so that the running host alone accounts for the empty
    // pixel that follows.
    NetworkSettings::ofOpenNetwork().display.detailVisible = true;
    mHost.host().setRunning(true);
    EXPECT_EQ(qAlpha(render()), 0);
}

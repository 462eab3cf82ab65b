// Saving road-work zones into a network file made from the shipped template, read back through
// the database layer; the failures insertRecord must report.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <memory>

#include "DBTools.h"
#include "DbSchema.h"
#include "GRoadWorkZone.h"
#include "GVertex.h"
#include "KovaDbGlobals.h"
#include "Net.h"
#include "NetFileFixture.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"
#include "ZoneStore.h"

using namespace nettest;

namespace roadwork_storage_test {

// The three control areas before the zone and the two behind it get five different lengths, so two
// columns swapped on saving or reading cannot cancel out. The name, roadName and roadType stay
// unset. Callers hand the raw pointer to a GRoadWorkZone and do not delete it.
RoadWorkZone* savedZoneRecord(long id, const QList<int>& lanes)
{
    auto* r = new RoadWorkZone();
    r->roadWorkZoneId = id;
    r->roadID = 1;
    r->location = 120.5;
    r->zoneLength = 60.25;
    // 40 km/h in metres per second, about 11.11; the divisor is a double, so nothing is cut off.
    r->limitSpeed = 40 / 3.6;
    r->borrowed = true;
    r->upCautionLength = 40;
    r->upTransitionLength = 30;
    r->upBufferLength = 15;
    r->downTransitionLength = 25;
    r->downTerminationLength = 10;
    r->dispUpCautionLogo = true;
    r->dispBufferLogo = true;
    r->dispTerminationLogo = true;
    r->duration = 7200;
    r->startTime = 300;
    r->driveName = QStringLiteral("LeftDrive_2");
    r->removeLimitedSpeedName = QStringLiteral("removeLimited80");
    // Larger than 32 bits can hold (the limit is about 2.1 thousand million), so a column or a
    // conversion that goes through an int would show.
    r->createCPUTime = 1700000000123LL;
    for (int lane : lanes)
        r->lanes.append(new ZoneLane(int(id), lane, -1));
    return r;
}

// Gives -1 when the statement fails, so a misspelt table or column is never mistaken for a count
// of 0.
int rowCount(const QString& statement)
{
    QSqlQuery query(gDB);
    if (!query.exec(statement) || !query.next())
        return -1;
    return query.value(0).toInt();
}

class RoadWorkStorageTest : public NetFileFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because addLink builds on what it prepares. The link has id
        // 1, the roadID of savedZoneRecord, and its 500 m leave room for a zone from 120.5 to
        // 180.75.
        NetFileFixture::SetUp();
        addLink(1, {{0, 0, 0}, {500, 0, 0}}, {3.5, 3.5, 3.5});
    }
    // A zone item outside the scene (the test owns it).
    std::unique_ptr<GRoadWorkZone> zone(RoadWorkZone* record) { return std::make_unique<GRoadWorkZone>(record, false); }
};

TEST_F(RoadWorkStorageTest, SavedZoneReadsBackFieldByField)
{
    auto item = zone(savedZoneRecord(5, {0, 1}));
    ASSERT_TRUE(item->insertRecord(gDB));
    // The stores are built afresh from the database and the network id, so the values come from
    // the rows and not from the item just saved. The returned record belongs to the caller.
    std::unique_ptr<RoadWorkZone> back(NetworkStores(gDB, gNet.id()).zoneStore().roadWorkZone(5).recorded());
    ASSERT_NE(back, nullptr);
    // Location, length and speed are compared with the item's own record, not with literals, so an
    // adjustment made by the item's constructor does not look like a storage error.
    const RoadWorkZone* r = item->record();
    EXPECT_EQ(back->name, QStringLiteral("5")); // an empty name is saved as the id
    EXPECT_NEAR(back->location, r->location, 1e-9);
    EXPECT_NEAR(back->zoneLength, r->zoneLength, 1e-9);
    // Looser than the lengths: a speed rounded to hundredths (11.11 for 11.111) still passes.
    EXPECT_NEAR(back->limitSpeed, r->limitSpeed, 0.01);
    EXPECT_EQ(back->roadID, 1);
    // The test record leaves roadName and roadType alone, so neither value was set here; the name
    // is the link's id as text.
    EXPECT_EQ(back->roadName, QStringLiteral("1"));
    EXPECT_EQ(back->roadType, QStringLiteral("link"));
    EXPECT_TRUE(back->borrowed);
    EXPECT_NEAR(back->upCautionLength, 40, 1e-9);
    EXPECT_NEAR(back->upTransitionLength, 30, 1e-9);
    EXPECT_NEAR(back->upBufferLength, 15, 1e-9);
    EXPECT_NEAR(back->downTransitionLength, 25, 1e-9);
    EXPECT_NEAR(back->downTerminationLength, 10, 1e-9);
    EXPECT_TRUE(back->dispUpCautionLogo);
    // The flags alternate on, off, on, off, on, so a swap of two neighbouring columns is noticed.
    EXPECT_FALSE(back->dispUpTransitionLogo);
    EXPECT_TRUE(back->dispBufferLogo);
    EXPECT_FALSE(back->dispDownTransitionLogo);
    EXPECT_TRUE(back->dispTerminationLogo);
    EXPECT_EQ(back->duration, 7200);
    EXPECT_EQ(back->startTime, 300);
    EXPECT_EQ(back->roadWorkZoneStartName, QStringLiteral("roadWorkZoneStart"));
    EXPECT_EQ(back->driveName, QStringLiteral("LeftDrive_2"));
    EXPECT_EQ(back->removeLimitedSpeedName, QStringLiteral("removeLimited80"));
    EXPECT_EQ(back->createCPUTime, 1700000000123LL);
    ASSERT_EQ(back->lanes.size(), 2);
    EXPECT_EQ(back->lanes.at(0)->laneNumber, 0);
    EXPECT_EQ(back->lanes.at(1)->laneNumber, 1);
    EXPECT_EQ(back->lanes.at(1)->toLaneNumber, -1);

    // Reopened as a network would be: the zone item rebuilt from the row stands where it stood.
    GRoadWorkZone reopened(back.release(), false);
    // back was emptied by release(), so from here the values can only come from the reopened item.
    EXPECT_NEAR(reopened.location(), 120.5, 1e-9);
    // The sign index is worked out from the stored name: LeftDrive_2 gives 5.
    EXPECT_EQ(reopened.logoIndexs().at(GRoadWorkZone::DriveSign), 5);
    ASSERT_NE(reopened.startVertex(), nullptr);
    // The link starts at x = 0 and runs along x, so the distance along it is also the x
    // coordinate.
    EXPECT_NEAR(reopened.startVertex()->pos().x(), 120.5, 1e-6);
}

TEST_F(RoadWorkStorageTest, EveryFailingStatementIsReported)
{
    // An id that is not positive writes nothing.
    auto noId = zone(savedZoneRecord(0, {0}));
    EXPECT_FALSE(noId->insertRecord(gDB));
    // Nothing was saved earlier in this test, so the whole table can be counted.
    EXPECT_EQ(rowCount(QStringLiteral("select count(*) from RoadWorkZone")), 0);

    // A repeated lane entry breaks the lane table's key; the entry after it succeeds, and the
    // failure must not hide behind that success.
    auto repeated = zone(savedZoneRecord(6, {0, 0, 1}));
    EXPECT_FALSE(repeated->insertRecord(gDB));

    // The same zone saved twice: the zone row itself fails and no lane row follows.
    auto once = zone(savedZoneRecord(7, {2}));
    ASSERT_TRUE(once->insertRecord(gDB));
    EXPECT_FALSE(once->insertRecord(gDB));
    // The single row is lane 2, left by the first save.
    EXPECT_EQ(rowCount(QStringLiteral("select count(*) from RoadWorkZoneWithLane where roadWorkZoneId = 7")), 1);
}

TEST_F(RoadWorkStorageTest, ZoneWithoutLaneEntriesSavesItsRowOnly)
{
    auto item = zone(savedZoneRecord(8, {}));
    ASSERT_TRUE(item->insertRecord(gDB));
    // Zone and lane rows are separate: a read that joined them so that a zone without lanes
    // dropped out would give null here.
    std::unique_ptr<RoadWorkZone> back(NetworkStores(gDB, gNet.id()).zoneStore().roadWorkZone(8).recorded());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->lanes.isEmpty());
}

TEST_F(RoadWorkStorageTest, MultiNetworkFileGetsTheNetworkIdFirst)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/network_v6.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork), path, &error))
        << error.toStdString();
    // From here gDB refers to the multi-network copy instead of the fixture's file, while the link
    // added in SetUp is still there for the zone to stand on.
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    // Without this check a template of an older version would let the test pass without touching
    // the network id column.
    ASSERT_GE(DBTools::selectDbVersion(gDB), 6);
    auto item = zone(savedZoneRecord(9, {0, 2}));
    ASSERT_TRUE(item->insertRecord(gDB));
    std::unique_ptr<RoadWorkZone> back(NetworkStores(gDB, gNet.id()).zoneStore().roadWorkZone(9).recorded());
    ASSERT_NE(back, nullptr);
    // A text field far from the front: if the extra id shifted the values by one place, another
    // value would land here.
    EXPECT_EQ(back->driveName, QStringLiteral("LeftDrive_2"));
    ASSERT_EQ(back->lanes.size(), 2);
    // Lanes 0 and 2 leave a gap, so the second entry shows that lane numbers are stored and not
    // list positions.
    EXPECT_EQ(back->lanes.at(1)->laneNumber, 2);
    EXPECT_EQ(rowCount(QStringLiteral("select count(*) from RoadWorkZone where NetId = %1").arg(gNet.id())), 1);
}

} // namespace roadwork_storage_test

// Pedestrian areas of a multi-network database: every kind written and read back, the
// blob layout of the geometry columns, two networks in one file, rows older or damaged
// files may hold, the id listers, and writers that fail (with and without a transaction
// of their own).
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <cmath>
#include <memory>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "KovaTestSupport.h"
#include "NetworkStores.h"
#include "PedestrianCrossWalk.h"
#include "PedestrianEllipseArea.h"
#include "PedestrianFanShapeArea.h"
#include "PedestrianPolygonArea.h"
#include "PedestrianQueueRegion.h"
#include "PedestrianRectArea.h"
#include "PedestrianSideWalk.h"
#include "PedestrianStore.h"
#include "PedestrianStoreV6.h"
#include "PedestrianTriangleArea.h"
#include "test_db_v6_support.h"

using dbv6test::exec;
using dbv6test::scalar;

namespace {

// Opening part of each table definition; %1 takes the name of the table's own id column. That id
// alone is the primary key, without netId, so in this SQLite layout two networks cannot use the
// same id in one table, and the SQLite tests choose their ids accordingly. The text ends in a
// comma because further columns always follow.
const char* const kCommonColumns = "netId Bigint not null default 0, %1 Bigint not null primary key, "
                                   "layerId Bigint not null default -1, name Varchar(32), "
                                   "color Varchar(32) not null default '#AAA8B3', ";
const char* const kFlagColumns = "isObstacle INTEGER not null default 0, isBoardingArea INTEGER not null default 0, "
                                 "isAlightingArea INTEGER not null default 0, ";
const char* const kPlaceColumns = "pos Blob not null, elevation Float not null default 0, rotation Float not null, ";

// The eight area tables as the in-place upgrade lays them out on SQLite (replacing any
// the template carries).
void createAreaTables(QSqlDatabase& db, bool withQueueRegion = true)
{
    // One table to create: flags and speedFactor say which of the shared column groups it gets,
    // and own holds the columns only this kind has. own closes the column list and therefore has
    // no trailing comma.
    struct Table
    {
        const char* name;
        const char* idColumn;
        bool flags;
        bool speedFactor;
        const char* own;
    };
    // The walks have no flag columns, and the queue region has neither flags nor a speed factor.
    // The round trip tests expect just these values to be lost.
    const Table tables[] = {
        {"PedestrianRectArea", "pedestrianRectAreaId", true, true, "rect Blob not null"},
        {"PedestrianEllipseArea", "pedestrianEllipseAreaId", true, true, "rect Blob not null"},
        {"PedestrianTriangleArea", "pedestrianTriangleAreaId", true, true, "rect Blob not null"},
        {"PedestrianFanShapeArea", "pedestrianFanShapeAreaId", true, true,
         "r1 Float not null, r2 Float not null, startAngle Float not null, sweepAngle Float not null"},
        {"PedestrianPolygonArea", "pedestrianPolygonAreaId", true, true, "polygon Blob not null"},
        {"PedestrianSideWalk", "pedestrianSideWalkId", false, true,
         "mainControlPoints Blob not null, leftControlPoints Blob not null, rightControlPoints Blob not null, "
         "width Float not null"},
        {"PedestrianCrossWalk", "pedestrianCrossWalkId", false, true,
         "startPoint Blob not null, endPoint Blob not null, width Float not null, "
         "redLightSpeedFactor Float not null default 1, crossWalkAngle Float not null default 0"},
        {"PedestrianQueueRegion", "pedestrianQueueRegionId", false, false,
         "stairType Bigint not null, endLayerId Bigint not null, startPoint Blob not null, endPoint Blob not null, "
         "width Float not null, startConnectionAreaLength Float not null, endConnectionAreaLength Float not null, "
         "transmissionSpeed Float not null, headroom Float not null, clearWidth Float not null, "
         "showOnTop INTEGER not null"},
    };
    for (const Table& table : tables) {
        // Dropping comes before the skip below, so withQueueRegion = false leaves the database
        // without that table even if it was there before.
        exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table.name)));
        if (!withQueueRegion && QLatin1String(table.name) == QLatin1String("PedestrianQueueRegion"))
            continue;
        // The parts are joined in a fixed order: common, speed factor, flags, place, own.
        // PedestrianSideWalk, for example, gets common, speed factor, place and own. Each part but
        // the last brings its own comma.
        QString columns = QString::fromLatin1(kCommonColumns).arg(QLatin1String(table.idColumn));
        if (table.speedFactor)
            columns += QStringLiteral("expectSpeedFactor Float not null default 1, ");
        if (table.flags)
            columns += QLatin1String(kFlagColumns);
        columns += QLatin1String(kPlaceColumns) + QLatin1String(table.own);
        exec(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(table.name), columns));
    }
}

// A region with every common field set away from its default.
PedestrianRegion region(long id, bool flags = true)
{
    // The one parameter sets all three flags together. The name holds the id and non-ASCII text,
    // so a mixed-up row or a broken text encoding shows in the comparison.
    return PedestrianRegion(id, 3, QPointF(12.5, -7.25), 2.5, 33.0, QStringLiteral("区域%1").arg(id),
                            QStringLiteral("#112233"), 1.25, flags, flags, flags);
}

// Compares the fields shared by all kinds. With flagsStored false the three flags must read as
// false whatever was written, because the table has no columns for them. expectSpeedFactor is left
// to the callers, since queue regions do not store it.
void expectCommon(const PedestrianRegion& read, const PedestrianRegion& written, bool flagsStored)
{
    EXPECT_EQ(read.id, written.id);
    EXPECT_EQ(read.layerId, written.layerId);
    EXPECT_EQ(read.pos, written.pos);
    EXPECT_DOUBLE_EQ(read.elevation, written.elevation);
    EXPECT_DOUBLE_EQ(read.rotation, written.rotation);
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.color, written.color);
    EXPECT_EQ(read.isObstacle, flagsStored && written.isObstacle);
    EXPECT_EQ(read.isBoardingArea, flagsStored && written.isBoardingArea);
    EXPECT_EQ(read.isAlightingArea, flagsStored && written.isAlightingArea);
}

// Builds points (offset + i, -offset * i). For offset 2.5 they begin (2.5, 0), (3.5, -2.5), (4.5,
// -5), so different offsets give different outlines and x and y cannot be swapped unnoticed.
QPolygonF polygon(double offset, int points)
{
    QPolygonF result;
    for (int i = 0; i < points; ++i)
        result << QPointF(offset + i, -offset * i);
    return result;
}

// Ids and layer ids past 32 bits (the columns are 64-bit) are written, listed and read back as
// themselves, not cut to another row's id.
void expectWideAreaIdsRoundTrip(QSqlDatabase& db, long netId)
{
    constexpr long kWide = 0x100000000L + 5; // 2^32 + 5: 5 once cut to 32 bits
    // One store object serves all calls here, whereas the other tests build a new one for each
    // call; both ways have to work.
    PedestrianStoreV6 store(db, netId, 6);
    PedestrianRegion wide = region(kWide);
    // Layer, end layer and id are three different wide values, so a column that is cut or swapped
    // with another shows up.
    wide.layerId = kWide + 1;
    const PedestrianPolygonArea area(wide, polygon(1, 4));
    ASSERT_TRUE(store.insertPolygonArea(area, true).recorded());
    // The same id can be used again because each kind has its own table and key.
    const PedestrianQueueRegion stair(wide, QPointF(1, 2), QPointF(3, 4), 2, 1, 1, 1, kWide + 2, 0.5, 2.1, 1.2, true);
    ASSERT_TRUE(store.insertQueueRegion(stair, true).recorded());
    // The reader hands out a raw pointer, which the caller owns, or null when there is no row;
    // hence the unique_ptr and the check before it is used.
    std::unique_ptr<PedestrianPolygonArea> readArea(store.polygonArea(kWide).recorded());
    ASSERT_TRUE(readArea);
    expectCommon(*readArea, area, true);
    std::unique_ptr<PedestrianQueueRegion> readStair(store.queueRegion(kWide).recorded());
    ASSERT_TRUE(readStair);
    EXPECT_EQ(readStair->id, kWide);
    EXPECT_EQ(readStair->endLayerId, kWide + 2);
    QList<long> ids;
    EXPECT_TRUE(store.polygonAreaIds(ids).recorded());
    EXPECT_TRUE(store.queueRegionIds(ids).recorded());
    // Both listers append to the same list, so the id has to appear once from each.
    EXPECT_EQ(ids.count(kWide), 2);
}

// Fixture with a fresh SQLite database whose area tables are laid out by createAreaTables(), so
// that the tests know the exact columns and keys. The connection is closed after each test.
class DbV6PedAreas : public kovatest::Test
{
protected:
    void SetUp() override
    {
        db = dbv6test::createSqliteV6(QStringLiteral("pedareas"));
        createAreaTables(db);
    }
    void TearDown() override { dbv6test::closeConnection(db); }

    // Counts the rows of all networks together, since there is no filter on netId.
    int rows(const char* table)
    {
        return scalar(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }

    QSqlDatabase db;
};

} // namespace

// ------------------------------------------------------------------------------------
// Round trips of every kind
// ------------------------------------------------------------------------------------

TEST_F(DbV6PedAreas, IdsPast32BitsRoundTrip)
{
    // A failed ASSERT in the helper returns from the helper only, which does no harm here as
    // nothing follows the call.
    expectWideAreaIdsRoundTrip(db, 1);
}

TEST_F(DbV6PedAreas, RectangleEllipseTriangleRoundTrip)
{
    const QRectF rect(1.5, -2, 10, 4);
    const PedestrianRectArea rectArea(region(11), rect);
    // Each shape gets a different rectangle, so reading from the wrong table would be noticed.
    // Starting from (1.5, -2) with size 10 x 4, the ellipse gets (2.5, -1) with 11 x 5 and the
    // triangle (0.5, -2) with 11 x 7.
    const PedestrianEllipseArea ellipse(region(12), rect.adjusted(1, 1, 2, 2));
    const PedestrianTriangleArea triangle(region(13, false), rect.adjusted(-1, 0, 0, 3));
    ASSERT_TRUE(PedestrianStoreV6(db, 4, 6).insertRectArea(rectArea, true).recorded());
    ASSERT_TRUE(PedestrianStoreV6(db, 4, 6).insertEllipseArea(ellipse, true).recorded());
    // Written without a transaction of its own. No other is open here, so SQLite commits the
    // single statement by itself.
    ASSERT_TRUE(PedestrianStoreV6(db, 4, 6).insertTriangleArea(triangle, false).recorded());

    std::unique_ptr<PedestrianRectArea> readRect(PedestrianStoreV6(db, 4, 6).rectArea(11).recorded());
    ASSERT_TRUE(readRect);
    expectCommon(*readRect, rectArea, true);
    EXPECT_DOUBLE_EQ(readRect->expectSpeedFactor, 1.25);
    EXPECT_EQ(readRect->rect, rect);
    std::unique_ptr<PedestrianEllipseArea> readEllipse(PedestrianStoreV6(db, 4, 6).ellipseArea(12).recorded());
    ASSERT_TRUE(readEllipse);
    expectCommon(*readEllipse, ellipse, true);
    EXPECT_EQ(readEllipse->rect, ellipse.rect);
    std::unique_ptr<PedestrianTriangleArea> readTriangle(PedestrianStoreV6(db, 4, 6).triangleArea(13).recorded());
    ASSERT_TRUE(readTriangle);
    // The triangle was written with all flags off. Its table does have the columns, so true is
    // right here, and the stored false values are what must come back.
    expectCommon(*readTriangle, triangle, true);
    EXPECT_EQ(readTriangle->rect, triangle.rect);
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
}

TEST_F(DbV6PedAreas, FanShapeAndPolygonRoundTrip)
{
    // The negative start angle and the fractions would expose a column that drops the sign or
    // rounds.
    const PedestrianFanShapeArea fan(region(21), 3.5, 9.25, -30, 120.5);
    const PedestrianPolygonArea poly(region(22), polygon(2.5, 5));
    ASSERT_TRUE(PedestrianStoreV6(db, 1, 6).insertFanShapeArea(fan, true).recorded());
    ASSERT_TRUE(PedestrianStoreV6(db, 1, 6).insertPolygonArea(poly, true).recorded());

    std::unique_ptr<PedestrianFanShapeArea> readFan(PedestrianStoreV6(db, 1, 6).fanShapeArea(21).recorded());
    ASSERT_TRUE(readFan);
    expectCommon(*readFan, fan, true);
    EXPECT_DOUBLE_EQ(readFan->r1, 3.5);
    EXPECT_DOUBLE_EQ(readFan->r2, 9.25);
    EXPECT_DOUBLE_EQ(readFan->startAngle, -30);
    EXPECT_DOUBLE_EQ(readFan->sweepAngle, 120.5);
    std::unique_ptr<PedestrianPolygonArea> readPoly(PedestrianStoreV6(db, 1, 6).polygonArea(22).recorded());
    ASSERT_TRUE(readPoly);
    expectCommon(*readPoly, poly, true);
    EXPECT_EQ(readPoly->polygon, poly.polygon);
}

TEST_F(DbV6PedAreas, SideWalkCrossWalkAndStairDropTheFlags)
{
    // The three lists have 3, 4 and 2 points, so control points read from the wrong column cannot
    // match.
    const PedestrianSideWalk walk(region(31), polygon(1, 3), polygon(2, 4), polygon(3, 2), 4.5);
    const PedestrianCrossWalk cross(region(32), QPointF(1, 2), QPointF(-3, 4.5), 6.5, 0.75, 45.5);
    // Most of the numbers differ from one another, so two swapped columns fail the field checks
    // below.
    PedestrianQueueRegion stair(region(33), QPointF(5, 6), QPointF(7, -8), 2.5, 1.5, 1.75, 2, 9, 0.65, 2.2, 1.8, true);
    stair.expectSpeedFactor = 7.5; // no column: not stored
    // With no column to read from, the value has to come from the default constructor, neither the
    // 7.5 set above nor the 1.25 from region().
    const double defaultSpeedFactor = PedestrianQueueRegion().expectSpeedFactor;
    ASSERT_TRUE(PedestrianStoreV6(db, 2, 6).insertSideWalk(walk, true).recorded());
    ASSERT_TRUE(PedestrianStoreV6(db, 2, 6).insertCrossWalk(cross, true).recorded());
    ASSERT_TRUE(PedestrianStoreV6(db, 2, 6).insertQueueRegion(stair, true).recorded());

    std::unique_ptr<PedestrianSideWalk> readWalk(PedestrianStoreV6(db, 2, 6).sideWalk(31).recorded());
    ASSERT_TRUE(readWalk);
    // region() switched all flags on, so false here checks that they are really gone after
    // reading, not just that they were never set.
    expectCommon(*readWalk, walk, false);
    EXPECT_DOUBLE_EQ(readWalk->expectSpeedFactor, 1.25);
    EXPECT_EQ(readWalk->mainControlPoints, walk.mainControlPoints);
    EXPECT_EQ(readWalk->leftControlPoints, walk.leftControlPoints);
    EXPECT_EQ(readWalk->rightControlPoints, walk.rightControlPoints);
    EXPECT_DOUBLE_EQ(readWalk->width, 4.5);

    std::unique_ptr<PedestrianCrossWalk> readCross(PedestrianStoreV6(db, 2, 6).crossWalk(32).recorded());
    ASSERT_TRUE(readCross);
    expectCommon(*readCross, cross, false);
    EXPECT_EQ(readCross->startPoint, QPointF(1, 2));
    EXPECT_EQ(readCross->endPoint, QPointF(-3, 4.5));
    EXPECT_DOUBLE_EQ(readCross->width, 6.5);
    EXPECT_DOUBLE_EQ(readCross->redLightSpeedFactor, 0.75);
    EXPECT_DOUBLE_EQ(readCross->crossWalkAngle, 45.5);

    std::unique_ptr<PedestrianQueueRegion> readStair(PedestrianStoreV6(db, 2, 6).queueRegion(33).recorded());
    ASSERT_TRUE(readStair);
    expectCommon(*readStair, stair, false);
    // The reader leaves the field as the constructor set it.
    EXPECT_DOUBLE_EQ(readStair->expectSpeedFactor, defaultSpeedFactor);
    EXPECT_EQ(readStair->stairType, 2);
    EXPECT_EQ(readStair->endLayerId, 9);
    EXPECT_EQ(readStair->startPoint, QPointF(5, 6));
    EXPECT_EQ(readStair->endPoint, QPointF(7, -8));
    EXPECT_DOUBLE_EQ(readStair->width, 2.5);
    EXPECT_DOUBLE_EQ(readStair->startConnectionAreaLength, 1.5);
    EXPECT_DOUBLE_EQ(readStair->endConnectionAreaLength, 1.75);
    EXPECT_DOUBLE_EQ(readStair->transmissionSpeed, 0.65);
    EXPECT_DOUBLE_EQ(readStair->headroom, 2.2);
    EXPECT_DOUBLE_EQ(readStair->clearWidth, 1.8);
    EXPECT_TRUE(readStair->showOnTop);
}

// ------------------------------------------------------------------------------------
// Stored geometry
// ------------------------------------------------------------------------------------

TEST_F(DbV6PedAreas, GeometryBlobsAreBigEndianDoublesWithoutHeader)
{
    ASSERT_TRUE(PedestrianStoreV6(db, 1, 6)
                    .insertRectArea(PedestrianRectArea(region(1), QRectF(1.5, -2, 10, 4)), true)
                    .recorded());
    ASSERT_TRUE(PedestrianStoreV6(db, 1, 6)
                    .insertPolygonArea(PedestrianPolygonArea(region(2), polygon(1, 3)), true)
                    .recorded());

    const QByteArray rect = scalar(db, QStringLiteral("select rect from PedestrianRectArea")).toByteArray();
    // Four 8-byte doubles, highest byte first: 1.5, -2, 10 and 4. The last two are width and
    // height; the lower right corner would be 11.5 and 2. Existing files are read by this layout,
    // so a change in byte order or meaning would misplace their areas.
    EXPECT_EQ(rect.toHex(), QByteArray("3ff8000000000000"
                                       "c000000000000000"
                                       "4024000000000000"
                                       "4010000000000000"));
    const QByteArray pos = scalar(db, QStringLiteral("select pos from PedestrianRectArea")).toByteArray();
    // A point is two doubles, x and y, with nothing before them: 2 * 8 = 16 bytes.
    EXPECT_EQ(pos.size(), 16);
    const QByteArray poly = scalar(db, QStringLiteral("select polygon from PedestrianPolygonArea")).toByteArray();
    // A polygon does begin with its number of points, in 4 bytes: 4 + 3 * 16 = 52.
    EXPECT_EQ(poly.size(), 52);
    EXPECT_EQ(poly.left(4).toHex(), QByteArray("00000003"));
}

TEST_F(DbV6PedAreas, NullAndEmptyColumnsReadAsDefaults)
{
    // Rows as damaged or hand-made files may hold them: null name, empty blobs.
    exec(db, "insert into PedestrianPolygonArea(netId, pedestrianPolygonAreaId, name, pos, rotation, polygon) "
             "values(1, 5, NULL, x'', 0, x'')");
    // An empty blob is not NULL, so x'' satisfies the "not null" columns. Row 6 has a two-byte end
    // point and showOnTop 1, row 7 an empty end point and showOnTop 0.
    exec(db, "insert into PedestrianQueueRegion(netId, pedestrianQueueRegionId, pos, rotation, stairType, "
             "endLayerId, startPoint, endPoint, width, startConnectionAreaLength, endConnectionAreaLength, "
             "transmissionSpeed, headroom, clearWidth, showOnTop) values "
             "(1, 6, x'', 0, 1, 2, x'', x'0000', 1, 1, 1, 1, 1, 1, 1), "
             "(1, 7, x'', 0, 0, 2, x'', x'', 1, 1, 1, 1, 1, 1, 0)");

    std::unique_ptr<PedestrianPolygonArea> poly(PedestrianStoreV6(db, 1, 6).polygonArea(5).recorded());
    ASSERT_TRUE(poly);
    EXPECT_TRUE(poly->name.isEmpty());
    EXPECT_EQ(poly->pos, QPointF(0, 0));
    EXPECT_TRUE(poly->polygon.isEmpty());
    // The insert names neither layerId nor color, so both come from the table definition.
    EXPECT_EQ(poly->layerId, -1); // the column default
    EXPECT_EQ(poly->color, QStringLiteral("#AAA8B3"));

    std::unique_ptr<PedestrianQueueRegion> on(PedestrianStoreV6(db, 1, 6).queueRegion(6).recorded());
    std::unique_ptr<PedestrianQueueRegion> off(PedestrianStoreV6(db, 1, 6).queueRegion(7).recorded());
    // Both pointers are checked at once, before the first of them is used.
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->showOnTop);
    EXPECT_FALSE(off->showOnTop);
    EXPECT_EQ(on->stairType, 1);
    // Too short for a point: damaged, read as no number (the area's bounds check names it); an
    // empty blob is an absent point, the origin.
    EXPECT_TRUE(std::isnan(on->endPoint.x()) && std::isnan(on->endPoint.y()));
    EXPECT_EQ(off->endPoint, QPointF(0, 0));
}

// ------------------------------------------------------------------------------------
// Networks and listers
// ------------------------------------------------------------------------------------

TEST_F(DbV6PedAreas, NetworksAreKeptApartAndIdsListedAscending)
{
    // Inserted out of order, so that the ascending list has to come from the lister. The id also
    // serves as the width of the rectangle, which lets a later check recognise the row.
    for (long id : {9, 3, 5})
        ASSERT_TRUE(PedestrianStoreV6(db, 1, 6)
                        .insertRectArea(PedestrianRectArea(region(id), QRectF(0, 0, id, 1)), false)
                        .recorded());
    // Uses an id that network 1 does not have, because the id alone is the key of the table.
    ASSERT_TRUE(PedestrianStoreV6(db, 2, 6).insertRectArea(PedestrianRectArea(region(7), QRectF()), false).recorded());
    ASSERT_TRUE(
        PedestrianStoreV6(db, 2, 6).insertCrossWalk(PedestrianCrossWalk(region(8), {}, {}, 1, 1, 0), false).recorded());

    QList<long> ids{42}; // not cleared
    EXPECT_TRUE(PedestrianStoreV6(db, 1, 6).rectAreaIds(ids).recorded());
    // The 42 stays in front: the new ids are appended in ascending order, and the list as a whole
    // is not sorted.
    EXPECT_EQ(ids, (QList<long>{42, 3, 5, 9}));
    ids.clear();
    EXPECT_TRUE(PedestrianStoreV6(db, 2, 6).rectAreaIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{7});
    ids.clear();
    EXPECT_TRUE(PedestrianStoreV6(db, 1, 6).crossWalkIds(ids).recorded());
    // The only crosswalk belongs to network 2, so network 1 finds none although the table is not
    // empty.
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_TRUE(PedestrianStoreV6(db, 2, 6).crossWalkIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{8});

    // Row 7 is in the table but belongs to network 2. Readers match on network and id together,
    // and a row of another network counts as not found.
    EXPECT_EQ(PedestrianStoreV6(db, 1, 6).rectArea(7).recorded(), nullptr);
    EXPECT_EQ(PedestrianStoreV6(db, 2, 6).rectArea(5).recorded(), nullptr);
    std::unique_ptr<PedestrianRectArea> own(PedestrianStoreV6(db, 1, 6).rectArea(5).recorded());
    ASSERT_TRUE(own);
    // Width 5 identifies the row written for id 5.
    EXPECT_EQ(own->rect, QRectF(0, 0, 5, 1));
    // Ids that were not found are a normal answer and leave no entry in the failure list.
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
}

TEST_F(DbV6PedAreas, EveryListerAnswersTrueForAnEmptyNetwork)
{
    using Lister = StoreReply<bool> (PedestrianStore::*)(QList<long>&);
    // Pointers to the members of the base class PedestrianStore, so one loop can run all eight
    // listers on a PedestrianStoreV6.
    const Lister listers[] = {
        &PedestrianStore::rectAreaIds,     &PedestrianStore::ellipseAreaIds, &PedestrianStore::triangleAreaIds,
        &PedestrianStore::fanShapeAreaIds, &PedestrianStore::polygonAreaIds, &PedestrianStore::sideWalkIds,
        &PedestrianStore::crossWalkIds,    &PedestrianStore::queueRegionIds,
    };
    for (Lister lister : listers) {
        QList<long> ids;
        // Network 3 has no areas in any of the tables. Finding nothing is a success; false is kept
        // for statements that fail.
        EXPECT_TRUE((PedestrianStoreV6(db, 3, 6).*lister)(ids).recorded());
        EXPECT_TRUE(ids.isEmpty());
    }
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
}

TEST_F(DbV6PedAreas, ListersWithoutTheirTable)
{
    // Rebuilds the tables without the one for queue regions.
    createAreaTables(db, false);
    exec(db, "DROP TABLE PedestrianRectArea");
    QList<long> ids{1};
    // For this table alone, a missing table means that there are no queue regions: the answer is
    // true, the list stays as it was and nothing is recorded.
    EXPECT_TRUE(PedestrianStoreV6(db, 1, 6).queueRegionIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{1});
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
    // Any other missing table is a failed statement.
    EXPECT_FALSE(PedestrianStoreV6(db, 1, 6).rectAreaIds(ids).recorded());
    EXPECT_EQ(DBTools_V6::mlCallDbResult.size(), 1);
    // A missing table gives the same null as a missing row, so the pointer alone does not tell a
    // caller which of the two it was.
    EXPECT_EQ(PedestrianStoreV6(db, 1, 6).rectArea(1).recorded(), nullptr);
    EXPECT_EQ(DBTools_V6::mlCallDbResult.size(), 1); // readers record nothing
}

// ------------------------------------------------------------------------------------
// Failing writers
// ------------------------------------------------------------------------------------

TEST_F(DbV6PedAreas, DuplicateIdFailsAndIsRecorded)
{
    const PedestrianEllipseArea first(region(4), QRectF(0, 0, 1, 1));
    ASSERT_TRUE(PedestrianStoreV6(db, 1, 6).insertEllipseArea(first, true).recorded());
    // Tried with and without a transaction of the writer's own; both must refuse the second row
    // and leave the first one in place.
    for (bool ownTransaction : {true, false}) {
        SCOPED_TRACE(ownTransaction);
        // Emptied for each pass, so that the size of 1 below counts this pass alone.
        dbv6test::clearCallResults();
        PedestrianEllipseArea again(region(4), QRectF(5, 5, 5, 5));
        // Differs from the stored name, so the final read would show if the second insert had
        // replaced the first row.
        again.name = QStringLiteral("again");
        EXPECT_FALSE(PedestrianStoreV6(db, 1, 6).insertEllipseArea(again, ownTransaction).recorded());
        EXPECT_EQ(DBTools_V6::mlCallDbResult.size(), 1);
        EXPECT_EQ(rows("PedestrianEllipseArea"), 1);
    }
    std::unique_ptr<PedestrianEllipseArea> read(PedestrianStoreV6(db, 1, 6).ellipseArea(4).recorded());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, first.name);
}

TEST_F(DbV6PedAreas, FailedWriterInTheSaversTransactionIsUndoneWithIt)
{
    // The saver's pattern: one transaction, writers without their own, roll back on the
    // first false.
    ASSERT_TRUE(db.transaction());
    // Succeeds inside the open transaction. Its row is the one that the roll-back has to remove
    // again.
    EXPECT_TRUE(
        PedestrianStoreV6(db, 1, 6).insertSideWalk(PedestrianSideWalk(region(1), {}, {}, {}, 1), false).recorded());
    // SQLite allows a table to be dropped within a transaction. It makes the next writer fail
    // halfway through the save, after one area has already been written.
    exec(db, "DROP TABLE PedestrianCrossWalk");
    EXPECT_FALSE(
        PedestrianStoreV6(db, 1, 6).insertCrossWalk(PedestrianCrossWalk(region(2), {}, {}, 1, 1, 0), false).recorded());
    ASSERT_TRUE(db.rollback());
    // The side walk was written without an error and is gone all the same, since the writer left
    // the commit to the caller.
    EXPECT_EQ(rows("PedestrianSideWalk"), 0);
    // The roll-back affects the database only; the recorded failure stays in memory for the
    // report.
    EXPECT_EQ(DBTools_V6::mlCallDbResult.size(), 1);
}

TEST_F(DbV6PedAreas, OwnTransactionWriterLeavesNoOpenTransaction)
{
    // The missing table makes the insert fail after the writer was asked to use a transaction of
    // its own.
    exec(db, "DROP TABLE PedestrianFanShapeArea");
    EXPECT_FALSE(PedestrianStoreV6(db, 1, 6)
                     .insertFanShapeArea(PedestrianFanShapeArea(region(1), 1, 2, 0, 90), true)
                     .recorded());
    // A rolled-back writer must not leave its transaction open for the next one.
    ASSERT_TRUE(db.transaction());
    ASSERT_TRUE(db.rollback());
    // The next writer with its own transaction has to work on the same connection as if the
    // failure had not happened.
    EXPECT_TRUE(
        PedestrianStoreV6(db, 1, 6).insertTriangleArea(PedestrianTriangleArea(region(2), QRectF()), true).recorded());
    EXPECT_EQ(rows("PedestrianTriangleArea"), 1);
}

// ------------------------------------------------------------------------------------
// PostgreSQL
// ------------------------------------------------------------------------------------

namespace {

// Runs the area stores against PostgreSQL on the connection that the base fixture holds in mPg.
// createAreaTables() is not called here, so the key layout described for SQLite does not apply.
class DbV6PedAreasPostgres : public dbv6test::PostgresV6Test
{
protected:
    DbV6PedAreasPostgres() : PostgresV6Test(QStringLiteral("dbv6pedareas_pg")) {}
};

} // namespace

TEST_F(DbV6PedAreasPostgres, SameIdInTwoNetworksRoundTrips)
{
    QSqlDatabase& db = mPg->db();
    // The same id in two networks, which the SQLite layout above would reject as a duplicate key.
    // The two areas differ in flags, outline and number of points (4 and 3), so a reader that
    // ignored the network would return the wrong one.
    const PedestrianPolygonArea one(region(5), polygon(1, 4));
    const PedestrianPolygonArea two(region(5, false), polygon(2, 3));
    ASSERT_TRUE(PedestrianStoreV6(db, 1, 6).insertPolygonArea(one, true).recorded());
    ASSERT_TRUE(PedestrianStoreV6(db, 2, 6).insertPolygonArea(two, true).recorded());
    const PedestrianQueueRegion stair(region(6), QPointF(1, 2), QPointF(3, 4), 2, 1, 1, 1, 4, 0.5, 2.1, 1.2, true);
    // Written without a transaction of its own and with none open on the connection, so the
    // statement has to commit by itself to be found below.
    ASSERT_TRUE(PedestrianStoreV6(db, 2, 6).insertQueueRegion(stair, false).recorded());
    const PedestrianCrossWalk cross(region(7), QPointF(-1, 2), QPointF(3, 0), 4, 0.5, 10);
    ASSERT_TRUE(PedestrianStoreV6(db, 1, 6).insertCrossWalk(cross, true).recorded());

    std::unique_ptr<PedestrianPolygonArea> readOne(PedestrianStoreV6(db, 1, 6).polygonArea(5).recorded());
    std::unique_ptr<PedestrianPolygonArea> readTwo(PedestrianStoreV6(db, 2, 6).polygonArea(5).recorded());
    ASSERT_TRUE(readOne && readTwo);
    expectCommon(*readOne, one, true);
    expectCommon(*readTwo, two, true);
    EXPECT_EQ(readOne->polygon, one.polygon);
    EXPECT_EQ(readTwo->polygon, two.polygon);

    std::unique_ptr<PedestrianQueueRegion> readStair(PedestrianStoreV6(db, 2, 6).queueRegion(6).recorded());
    ASSERT_TRUE(readStair);
    // The flags were set in the region but have no place in the stored row, as on SQLite.
    expectCommon(*readStair, stair, false);
    EXPECT_TRUE(readStair->showOnTop);
    EXPECT_EQ(readStair->endLayerId, 4);
    EXPECT_EQ(readStair->endPoint, QPointF(3, 4));
    std::unique_ptr<PedestrianCrossWalk> readCross(PedestrianStoreV6(db, 1, 6).crossWalk(7).recorded());
    ASSERT_TRUE(readCross);
    expectCommon(*readCross, cross, false);
    EXPECT_DOUBLE_EQ(readCross->redLightSpeedFactor, 0.5);

    QList<long> ids;
    EXPECT_TRUE(PedestrianStoreV6(db, 1, 6).queueRegionIds(ids).recorded());
    // The only queue region so far is in network 2. The wide id helper adds one to network 1, so
    // it may run only after this check.
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_TRUE(PedestrianStoreV6(db, 2, 6).queueRegionIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{6});
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
    // Network 1 already holds polygon area 5, which is exactly what the wide id 2^32 + 5 would
    // become if it were cut to 32 bits. The insert would then collide with that row.
    expectWideAreaIdsRoundTrip(db, 1);
}

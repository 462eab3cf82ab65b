// Pedestrian types, compositions, model parameters, path points, paths and point
// configurations of a multi-network database: write-then-read of two networks, the stored
// blob bytes, decision-point names, listers on missing tables and failing writers, on an
// SQLite schema-6 file and, when a server is configured, on PostgreSQL.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>
#include <memory>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "KovaTestSupport.h"
#include "NetworkStores.h"
#include "PedestrianComposition.h"
#include "PedestrianDecisionPoint.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathData.h"
#include "PedestrianPathEndPoint.h"
#include "PedestrianPathMiddlePoint.h"
#include "PedestrianPathStartPoint.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianStore.h"
#include "PedestrianStoreV6.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianType.h"
#include "test_db_pedestrian_support.h"
#include "test_db_v6_support.h"

using dbv6test::exec;
using dbv6test::scalar;

namespace {

// The pedestrian tables the in-place upgrade adds to an SQLite schema-6 file: keyed by the
// record id alone, the network column last.
void addPedestrianTables(QSqlDatabase& db)
{
    // Shared tail of the column lists, so the network column has one definition across the tables.
    // The default lets a row be inserted without naming a network; it then belongs to network 0.
    const QString net = QStringLiteral("netId Bigint not null default 0");
    // The tables declare no foreign keys, so the order of the statements is free and a path can
    // name points that do not exist. PedestrianModelParam has no id column and no key, so only
    // netId tells its rows apart. The statements have no "if not exists" and fail on a database
    // that already holds these tables.
    const QStringList statements = {
        "CREATE TABLE PedestrianType (pedestrianTypeCode Bigint not null, pedestrianTypeName Varchar(32), "
        "radius Float not null, radiusStandardDeviation Float not null, desiredSpeed Float not null, "
        "desiredSpeedStandardDeviation Float not null, weight Float not null, weightStandardDeviation Float not null, "
        "" + net +
            ", primary key (pedestrianTypeCode))",
        "CREATE TABLE PedestrianComposition (compositionCode Bigint not null, compositionName Varchar(32), "
        "compositionDetail Blob, " +
            net + ", primary key (compositionCode))",
        "CREATE TABLE PedestrianModelParam (maxSpeed Float not null, maxAcce Float not null, "
        "reachFinalTargetRadius Float not null, reachMiddleTargetRadius Float not null, "
        "reachTempTargetRadius Float not null, detectNewTargetIntervalWhenReachTemp Float not null, "
        "detectNewTargetIntervalWhenDetouring Float not null, meshSideLength Float not null, "
        "repulsiveForceStartStandard Float not null, densityTooHighStandard INTEGER not null, " +
            net + ")",
        "CREATE TABLE PedestrianPathStartPoint (pedestrianPathStartPointId Bigint not null, areaId Bigint not null, "
        "name VARCHAR(32), pos Blob not null, " +
            net + ", primary key (pedestrianPathStartPointId))",
        "CREATE TABLE PedestrianDecisionPoint (pedestrianDecisionPointId Bigint not null, areaId Bigint not null, "
        "name VARCHAR(32), pos Blob not null, " +
            net + ", primary key (pedestrianDecisionPointId))",
        "CREATE TABLE PedestrianPathEndPoint (pedestrianPathEndPointId Bigint not null, areaId Bigint not null, "
        "pos Blob not null, " +
            net + ", primary key (pedestrianPathEndPointId))",
        "CREATE TABLE PedestrianPathMiddlePoint (pedestrianPathMiddlePointId Bigint not null, areaId Bigint not null, "
        "pos Blob not null, " +
            net + ", primary key (pedestrianPathMiddlePointId))",
        "CREATE TABLE PedestrianPath (pedestrianPathId Bigint not null, pedestrianPathStartPointId Bigint not null, "
        "pedestrianPathEndPointId Bigint not null, pedestrianPathMiddlePointIds Blob, " +
            net + ", primary key (pedestrianPathId))",
        "CREATE TABLE PedestrianPathStartPointConfigInfo (pedestrianPathStartPointId Bigint not null, "
        "configInfo Blob, " +
            net + ", primary key (pedestrianPathStartPointId))",
        "CREATE TABLE PedestrianTravelDetector (pedestrianTravelDetectorId Bigint not null, name VARCHAR(32), "
        "startRegionId Bigint not null, endRegionId Bigint not null, startRecordTime Bigint not null, "
        "endRecordTime Bigint not null, dataInterval Bigint not null, startPosX Real not null, "
        "startPosY Real not null, endPosX Real not null, endPosY Real not null, " +
            net + ", primary key (pedestrianTravelDetectorId))",
        "CREATE TABLE PedestrianDecisionPointConfigInfo (pedestrianDecisionPointId Bigint not null, "
        "configInfo Blob, " +
            net + ", primary key (pedestrianDecisionPointId))",
    };
    for (const QString& statement : statements)
        exec(db, statement);
}

// Writes one of each kind for a network; ids differ by network since the upgrade keys the
// tables by the record id alone.
bool writeNetwork(QSqlDatabase& db, long netId, bool ownTxn)
{
    // Each network gets its own block of a hundred ids: network 1 uses 101 to 151, network 2 uses
    // 201 to 251. The offsets below must stay under 100, or the blocks would meet and the SQLite
    // keys would collide.
    const int base = int(netId) * 100;
    PedestrianComposition composition;
    composition.compositionCode = base + 1;
    composition.compositionName = QStringLiteral("混合%1").arg(netId);
    // The codes 1 and 2 are fixed and do not refer to the type written below, whose code is base +
    // 1. BlobBytesAreBigEndianStreamValues spells out the bytes of exactly these values, so a
    // change here must be made there too.
    composition.details = {{1, 0.6}, {2, 0.4}};
    PedestrianModelParam param;
    // Model parameters carry no id, so the values themselves must show which network a row came
    // from: 3.5 for network 1 and 4.5 for network 2. Fields not set here keep what the constructor
    // gives them.
    param.maxSpeed = 2.5 + netId;
    param.densityTooHighStandard = 9 + int(netId);
    PedestrianDecisionPointConfigInfo decisionConfig;
    decisionConfig.id = base + 4;
    PedestrianTrafficDistributionInfo onward;
    onward.timeInterval = 600000;
    onward.trafficRatio.insert(base + 12, 3);
    // The outer key base + 11 and the inner key base + 12 are the ids of the two paths inserted
    // below. The configuration thus nests a map inside a list inside a map, and checkNetwork
    // unpacks it level by level.
    decisionConfig.pedestrianTrafficDistributionConfigInfo.insert(base + 11, {onward});

    // Every write goes through a fresh store, and the && chain stops at the first failure, so
    // later inserts are not attempted. With ownTxn true each insert handles its own transaction;
    // with false the caller must have one open and must commit it.
    bool ok =
        PedestrianStoreV6(db, netId, 6)
            .insertType(PedestrianType(base + 1, QStringLiteral("行人%1").arg(netId), 0.25, 0.05, 1.3, 0.2, 70.5, 9),
                        ownTxn)
            .recorded();
    ok = ok && PedestrianStoreV6(db, netId, 6).insertComposition(composition, ownTxn).recorded();
    ok = ok && PedestrianStoreV6(db, netId, 6).insertModelParam(param, ownTxn).recorded();
    ok = ok && PedestrianStoreV6(db, netId, 6)
                   .insertStartPoint(
                       PedestrianPathStartPoint(base + 1, base + 50, QStringLiteral("起点"), {1.5, -2.25}), ownTxn)
                   .recorded();
    ok = ok && PedestrianStoreV6(db, netId, 6)
                   .insertDecisionPoint(PedestrianDecisionPoint(base + 4, base + 50, QStringLiteral("决策点A"), {3, 4}),
                                        ownTxn)
                   .recorded();
    ok = ok && PedestrianStoreV6(db, netId, 6)
                   .insertEndPoint(PedestrianPathEndPoint(base + 2, base + 51, {7, 8}), ownTxn)
                   .recorded();
    // The ids go in unsorted, 107, 103, 109 for network 1, so that the lister check, which expects
    // 103, 107, 109, proves the ordering comes from the query and not from insertion order.
    for (int middle : {7, 3, 9})
        ok = ok &&
             PedestrianStoreV6(db, netId, 6)
                 .insertMiddlePoint(PedestrianPathMiddlePoint(base + middle, base + 50, {double(middle), 0.5}), ownTxn)
                 .recorded();
    // The middle points are a sequence, not a set: checkNetwork expects 7, 3, 9 back in this
    // order, which a sorted or deduplicated storage form would break.
    ok =
        ok && PedestrianStoreV6(db, netId, 6)
                  .insertPath(PedestrianPathData(base + 11, base + 1, base + 2, {base + 7, base + 3, base + 9}), ownTxn)
                  .recorded();
    // A path without middle points covers the empty list. Its blob is still written, as a zero
    // count, which the blob test checks for id 112.
    ok = ok && PedestrianStoreV6(db, netId, 6)
                   .insertPath(PedestrianPathData(base + 12, base + 1, base + 2, {}), ownTxn)
                   .recorded();
    // Only the first path id is passed in, yet checkNetwork expects shares for both base + 11 and
    // base + 12. The two paths must therefore keep neighbouring ids.
    ok = ok && PedestrianStoreV6(db, netId, 6)
                   .insertStartPointConfig(dbpedtestsupport::startPointConfig(base + 1, base + 11), ownTxn)
                   .recorded();
    ok = ok && PedestrianStoreV6(db, netId, 6).insertDecisionPointConfig(decisionConfig, ownTxn).recorded();
    PedestrianTravelDetector detector;
    detector.pedestrianTravelDetectorId = base + 21;
    detector.name = QStringLiteral("行程%1").arg(netId);
    detector.startRegionId = base + 50;
    detector.endRegionId = base + 51;
    detector.startRecordTime = 10;
    detector.endRecordTime = 7200;
    detector.dataInterval = 60;
    detector.startPosX = -1.25;
    detector.startPosY = 2.5;
    detector.endPosX = 30.75;
    detector.endPosY = -4;
    // The detector is passed by address but lives on this stack frame, so the store may neither
    // delete it nor keep the pointer after the call.
    ok = ok && PedestrianStoreV6(db, netId, 6).insertTravelDetector(&detector, ownTxn).recorded();
    return ok;
}

// Reads back what writeNetwork wrote and checks that the other network's ids are absent.
void checkNetwork(QSqlDatabase& db, long netId, long otherNetId)
{
    // Tags each failure with the network, since the same lines run for both. An ASSERT in this
    // helper leaves only the helper; the calling test goes on to its next statement.
    SCOPED_TRACE(netId);
    const int base = int(netId) * 100;
    const int other = int(otherNetId) * 100;

    // The readers return a raw pointer that the caller owns, hence the unique_ptr around each one.
    // A null result means no object was read, so it has to be asserted before the fields are used.
    std::unique_ptr<PedestrianType> type(PedestrianStoreV6(db, netId, 6).type(base + 1).recorded());
    ASSERT_TRUE(type);
    EXPECT_EQ(type->pedestrianTypeName, QStringLiteral("行人%1").arg(netId));
    EXPECT_DOUBLE_EQ(type->radius, 0.25);
    EXPECT_DOUBLE_EQ(type->desiredSpeed, 1.3);
    EXPECT_DOUBLE_EQ(type->weight, 70.5);
    EXPECT_DOUBLE_EQ(type->weightStandardDeviation, 9);
    // For network 1 this asks for id 201, which does exist in the same table under network 2. Null
    // is correct only because the reader filters by network as well as by id, so both networks
    // must be written before this helper runs.
    EXPECT_EQ(PedestrianStoreV6(db, netId, 6).type(other + 1).recorded(), nullptr);

    std::unique_ptr<PedestrianComposition> composition(
        PedestrianStoreV6(db, netId, 6).composition(base + 1).recorded());
    ASSERT_TRUE(composition);
    EXPECT_EQ(composition->compositionName, QStringLiteral("混合%1").arg(netId));
    // The size is a fatal check because details[1] below would index past the end of a shorter
    // list.
    ASSERT_EQ(composition->details.size(), 2);
    EXPECT_EQ(composition->details[1].pedestrianTypeCode, 2);
    EXPECT_DOUBLE_EQ(composition->details[1].ratio, 0.4);

    std::unique_ptr<PedestrianModelParam> param(PedestrianStoreV6(db, netId, 6).modelParam().recorded());
    ASSERT_TRUE(param);
    EXPECT_DOUBLE_EQ(param->maxSpeed, 2.5 + netId);
    // writeNetwork never sets this field, so 15.0 is the constructor's value after a trip through
    // the database. Changing that default means changing this line.
    EXPECT_DOUBLE_EQ(param->reachTempTargetRadius, 15.0);
    EXPECT_EQ(param->densityTooHighStandard, 9 + int(netId));

    std::unique_ptr<PedestrianPathStartPoint> start(PedestrianStoreV6(db, netId, 6).startPoint(base + 1).recorded());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->areaId, base + 50);
    EXPECT_EQ(start->name, QStringLiteral("起点"));
    EXPECT_EQ(start->pos, QPointF(1.5, -2.25));
    EXPECT_EQ(PedestrianStoreV6(db, netId, 6).startPoint(other + 1).recorded(), nullptr);

    std::unique_ptr<PedestrianDecisionPoint> decision(
        PedestrianStoreV6(db, netId, 6).decisionPoint(base + 4).recorded());
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->name, QStringLiteral("决策点A"));
    EXPECT_EQ(decision->pos, QPointF(3, 4));

    std::unique_ptr<PedestrianPathEndPoint> end(PedestrianStoreV6(db, netId, 6).endPoint(base + 2).recorded());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->areaId, base + 51);
    EXPECT_EQ(end->pos, QPointF(7, 8));

    std::unique_ptr<PedestrianPathMiddlePoint> middle(PedestrianStoreV6(db, netId, 6).middlePoint(base + 3).recorded());
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->pos, QPointF(3, 0.5));

    std::unique_ptr<PedestrianPathData> path(PedestrianStoreV6(db, netId, 6).path(base + 11).recorded());
    ASSERT_TRUE(path);
    EXPECT_EQ(path->pedestrianPathStartPointId, base + 1);
    EXPECT_EQ(path->pedestrianPathEndPointId, base + 2);
    // Compared as a list, so order counts: network 1 must give 107, 103, 109, although the same
    // points are listed in ascending order further down.
    EXPECT_EQ(path->pedestrianPathMiddlePointIds, (QList<int>{base + 7, base + 3, base + 9}));
    std::unique_ptr<PedestrianPathData> straight(PedestrianStoreV6(db, netId, 6).path(base + 12).recorded());
    ASSERT_TRUE(straight);
    EXPECT_TRUE(straight->pedestrianPathMiddlePointIds.isEmpty());

    std::unique_ptr<PedestrianPathStartPointConfigInfo> startCfg(
        PedestrianStoreV6(db, netId, 6).startPointConfig(base + 1).recorded());
    ASSERT_TRUE(startCfg);
    EXPECT_EQ(startCfg->id, base + 1);
    ASSERT_EQ(startCfg->genPedestrianConfigInfo.size(), 1);
    EXPECT_EQ(startCfg->genPedestrianConfigInfo[0].timeInterval, 3600000);
    EXPECT_EQ(startCfg->genPedestrianConfigInfo[0].pedestrianCount, 500);
    EXPECT_EQ(startCfg->genPedestrianConfigInfo[0].pedestrianCompositionCode, 1);
    ASSERT_EQ(startCfg->pedestrianTrafficDistributionConfigInfo.size(), 1);
    // Both shares come back under their own path ids, for network 1 as 111 with 60 and 112 with
    // 40. The maps are compared by content, so the order in which the blob stores the entries does
    // not matter here.
    EXPECT_EQ(startCfg->pedestrianTrafficDistributionConfigInfo[0].trafficRatio,
              (QMap<int, int>{{base + 11, 60}, {base + 12, 40}}));

    std::unique_ptr<PedestrianDecisionPointConfigInfo> decisionCfg(
        PedestrianStoreV6(db, netId, 6).decisionPointConfig(base + 4).recorded());
    ASSERT_TRUE(decisionCfg);
    EXPECT_EQ(decisionCfg->id, base + 4);
    // The keys are checked first because value() returns an empty list for a missing key, which
    // would hide a wrong key behind a plain size mismatch.
    ASSERT_EQ(decisionCfg->pedestrianTrafficDistributionConfigInfo.keys(), QList<int>{base + 11});
    const auto onward = decisionCfg->pedestrianTrafficDistributionConfigInfo.value(base + 11);
    ASSERT_EQ(onward.size(), 1);
    EXPECT_EQ(onward[0].timeInterval, 600000);
    EXPECT_EQ(onward[0].trafficRatio, (QMap<int, int>{{base + 12, 3}}));

    std::unique_ptr<PedestrianTravelDetector> detector(
        PedestrianStoreV6(db, netId, 6).travelDetector(base + 21).recorded());
    ASSERT_TRUE(detector);
    EXPECT_EQ(detector->name, QStringLiteral("行程%1").arg(netId));
    EXPECT_EQ(detector->startRegionId, base + 50);
    EXPECT_EQ(detector->endRegionId, base + 51);
    EXPECT_EQ(detector->startRecordTime, 10);
    EXPECT_EQ(detector->endRecordTime, 7200);
    EXPECT_EQ(detector->dataInterval, 60);
    EXPECT_DOUBLE_EQ(detector->startPosX, -1.25);
    EXPECT_DOUBLE_EQ(detector->startPosY, 2.5);
    EXPECT_DOUBLE_EQ(detector->endPosX, 30.75);
    EXPECT_DOUBLE_EQ(detector->endPosY, -4);
    EXPECT_EQ(PedestrianStoreV6(db, netId, 6).travelDetector(other + 21).recorded(), nullptr);

    // Listers append ascending ids of this network only, without clearing the list.
    struct Lister
    {
        // A pointer to a member of the base class lets one loop drive all the listers. It can be
        // applied to a PedestrianStoreV6 because that class derives from PedestrianStore.
        StoreReply<bool> (PedestrianStore::*list)(QList<long>&);
        QList<long> ids;
    };
    // The expected ids exclude the pre-filled entry, which the loop adds in front. A new record in
    // writeNetwork needs its id added to the matching row here, in ascending place.
    const Lister listers[] = {
        {&PedestrianStore::typeIds, {base + 1}},
        {&PedestrianStore::compositionIds, {base + 1}},
        {&PedestrianStore::startPointIds, {base + 1}},
        {&PedestrianStore::decisionPointIds, {base + 4}},
        {&PedestrianStore::endPointIds, {base + 2}},
        {&PedestrianStore::middlePointIds, {base + 3, base + 7, base + 9}},
        {&PedestrianStore::pathIds, {base + 11, base + 12}},
        {&PedestrianStore::startPointConfigIds, {base + 1}},
        {&PedestrianStore::decisionPointConfigIds, {base + 4}},
        {&PedestrianStore::travelDetectorIds, {base + 21}},
    };
    for (const Lister& lister : listers) {
        // The -5 is an entry no network can have written. It must still be first afterwards, so
        // for the middle points of network 1 the list has to read -5, 103, 107, 109; a lister that
        // cleared or re-sorted the whole list would fail unless the marker stayed in front.
        QList<long> ids{-5};
        EXPECT_TRUE((PedestrianStoreV6(db, netId, 6).*lister.list)(ids).recorded());
        EXPECT_EQ(ids, QList<long>{-5} + lister.ids);
    }
}

// Ids past 32 bits (the id columns are 64-bit): each kind is written, listed and read back
// under its own id, and a path keeps its points' ids; none is cut to another row's id.
void expectWideIdsRoundTrip(QSqlDatabase& db, long netId)
{
    // Holds its value only where long has 64 bits. The neighbours kWide + 1 and kWide + 2, used
    // for areas and path ends, would likewise shrink to 8 and 9 if cut.
    constexpr long kWide = 0x100000000L + 7; // 2^32 + 7: 7 once cut to 32 bits
    // One store serves every kind. The lambdas below capture it by reference, which is sound
    // because they run before this function returns.
    PedestrianStoreV6 store(db, netId, 6);
    struct Kind
    {
        const char* name;
        std::function<bool()> write;
        std::function<bool(QList<long>&)> list;
        // Gives the id found in the row read back, or -1 if the row is missing or one of its other
        // ids changed. A single comparison with kWide then covers all these cases and prints the
        // wrong value.
        std::function<long()> readId;
    };
    // The area ids, and the start and end points named by the path, belong to no stored rows. The
    // writes are expected to succeed regardless, so each kind can be tested without setting up the
    // others.
    const Kind kinds[] = {
        {"type",
         [&] {
             return store.insertType(PedestrianType(kWide, QStringLiteral("t"), 0.25, 0, 1.3, 0, 70, 0), true).recorded();
         },
         [&](QList<long>& ids) { return store.typeIds(ids).recorded(); },
         [&] {
             std::unique_ptr<PedestrianType> r(store.type(kWide).recorded());
             return r ? r->pedestrianTypeCode : -1L;
         }},
        {"composition",
         [&] {
             PedestrianComposition composition;
             composition.compositionCode = kWide;
             return store.insertComposition(composition, true).recorded();
         },
         [&](QList<long>& ids) { return store.compositionIds(ids).recorded(); },
         [&] {
             std::unique_ptr<PedestrianComposition> r(store.composition(kWide).recorded());
             return r ? r->compositionCode : -1L;
         }},
        {"start point",
         [&] {
             return store.insertStartPoint(PedestrianPathStartPoint(kWide, kWide + 1, QStringLiteral("s"), {1, 2}), true).recorded();
         },
         [&](QList<long>& ids) { return store.startPointIds(ids).recorded(); },
         [&] {
             std::unique_ptr<PedestrianPathStartPoint> r(store.startPoint(kWide).recorded());
             return r && r->areaId == kWide + 1 ? r->id : -1L;
         }},
        {"decision point",
         [&] {
             return store.insertDecisionPoint(PedestrianDecisionPoint(kWide, kWide + 1, QStringLiteral("d"), {3, 4}), true).recorded();
         },
         [&](QList<long>& ids) { return store.decisionPointIds(ids).recorded(); },
         [&] {
             std::unique_ptr<PedestrianDecisionPoint> r(store.decisionPoint(kWide).recorded());
             return r && r->areaId == kWide + 1 ? r->id : -1L;
         }},
        {"end point",
         [&] {
             return store.insertEndPoint(PedestrianPathEndPoint(kWide, kWide + 1, {5, 6}), true).recorded();
         },
         [&](QList<long>& ids) { return store.endPointIds(ids).recorded(); },
         [&] {
             std::unique_ptr<PedestrianPathEndPoint> r(store.endPoint(kWide).recorded());
             return r && r->areaId == kWide + 1 ? r->id : -1L;
         }},
        {"middle point",
         [&] {
             return store.insertMiddlePoint(PedestrianPathMiddlePoint(kWide, kWide + 1, {7, 8}), true).recorded();
         },
         [&](QList<long>& ids) { return store.middlePointIds(ids).recorded(); },
         [&] {
             std::unique_ptr<PedestrianPathMiddlePoint> r(
                 store.middlePoint(kWide).recorded());
             return r && r->areaId == kWide + 1 ? r->id : -1L;
         }},
        {"path",
         [&] {
             return store.insertPath(PedestrianPathData(kWide, kWide + 1, kWide + 2, {}), true).recorded();
         },
         [&](QList<long>& ids) { return store.pathIds(ids).recorded(); },
         [&] {
             std::unique_ptr<PedestrianPathData> r(store.path(kWide).recorded());
             // The path's references are checked along with its own id: a start of 8 or an end of
             // 9 would mean they were cut to 32 bits, and turns the result into -1.
             return r && r->pedestrianPathStartPointId == kWide + 1 && r->pedestrianPathEndPointId == kWide + 2
                        ? r->pedestrianPathId
                        : -1L;
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A failed write ends the whole helper, since listing and reading could not succeed after
        // it. The message gives the number of recorded database errors.
        ASSERT_TRUE(kind.write()) << DBTools_V6::mlCallDbResult.size();
        QList<long> ids;
        EXPECT_TRUE(kind.list(ids));
        // Looks for the id instead of comparing the whole list, because the PostgreSQL test calls
        // this on a network that already holds rows from writeNetwork.
        EXPECT_TRUE(ids.contains(kWide)) << ids.size();
        EXPECT_EQ(kind.readId(), kWide);
    }
}

// Gives each test its own schema-6 database with networks 1 and 2 and empty pedestrian tables. The
// tables are added last, on the open connection; if opening fails, the fatal check ends SetUp and
// GoogleTest skips the test body.
class DbV6PedPaths : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6pedpaths"));
        ASSERT_TRUE(mDb.isOpen());
        dbv6test::addNetworks(mDb, {1, 2});
        addPedestrianTables(mDb);
    }

    // A QSqlDatabase is a handle to a named connection, so the stores, the helpers and the raw SQL
    // in a test all see the same data and the same transaction state.
    QSqlDatabase mDb;
};

TEST_F(DbV6PedPaths, EveryKindOfTwoNetworksRoundTrips)
{
    // Network 1 is written with one transaction per insert, network 2 inside a single outer
    // transaction, so both modes of the writers are covered. The second run must pass false,
    // because SQLite rejects a BEGIN inside an open transaction.
    ASSERT_TRUE(writeNetwork(mDb, 1, true));
    ASSERT_TRUE(mDb.transaction());
    ASSERT_TRUE(writeNetwork(mDb, 2, false));
    ASSERT_TRUE(mDb.commit());
    // Checking starts only after both networks are stored; otherwise the lookups of the other
    // network's ids would return null simply because nothing was there.
    checkNetwork(mDb, 1, 2);
    checkNetwork(mDb, 2, 1);
    // Network 3 was never added, so there is no row to find. The empty error list after it shows
    // that this and the earlier null lookups count as "not found", not as failures.
    EXPECT_EQ(PedestrianStoreV6(mDb, 3, 6).modelParam().recorded(), nullptr);
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
}

TEST_F(DbV6PedPaths, IdsPast32BitsRoundTrip)
{
    expectWideIdsRoundTrip(mDb, 1);
}

TEST_F(DbV6PedPaths, BlobBytesAreBigEndianStreamValues)
{
    ASSERT_TRUE(writeNetwork(mDb, 1, true));
    const QByteArray detail =
        scalar(mDb, "select compositionDetail from PedestrianComposition where compositionCode = 101").toByteArray();
    // A 32-bit count of 2, then a 32-bit code and a 64-bit double for each entry: code 1 with 0.6,
    // code 2 with 0.4. That makes 4 + 2 * 12 = 28 bytes. Existing databases hold this layout, so
    // different bytes here would mean stored rows no longer read back the same way.
    EXPECT_EQ(detail.toHex(), QByteArray("00000002"
                                         "00000001"
                                         "3fe3333333333333"
                                         "00000002"
                                         "3fd999999999999a"));
    const QByteArray middles =
        scalar(mDb, "select pedestrianPathMiddlePointIds from PedestrianPath where pedestrianPathId = 111")
            .toByteArray();
    // A count of 3, then the ids in path order at four bytes each: 0x6b is 107, 0x67 is 103 and
    // 0x6d is 109.
    EXPECT_EQ(middles.toHex(), QByteArray("00000003"
                                          "0000006b"
                                          "00000067"
                                          "0000006d"));
    // An empty list is stored as a four-byte zero count, not as NULL or as an empty blob.
    EXPECT_EQ(scalar(mDb, "select pedestrianPathMiddlePointIds from PedestrianPath where pedestrianPathId = 112")
                  .toByteArray()
                  .toHex(),
              QByteArray("00000000"));
    // The larger path id's share comes first.
    const QByteArray config = scalar(mDb, "select configInfo from PedestrianPathStartPointConfigInfo").toByteArray();
    // Only the tail is compared; the bytes before it are not pinned here. It reads: one
    // distribution, interval 0x36ee80 = 3600000, two shares, then path 0x70 = 112 with 0x28 = 40
    // and path 0x6f = 111 with 0x3c = 60.
    EXPECT_TRUE(config.toHex().endsWith("00000001"
                                        "0036ee80"
                                        "00000002"
                                        "00000070"
                                        "00000028"
                                        "0000006f"
                                        "0000003c"))
        << config.toHex().toStdString();
    // The position is two 64-bit doubles, x = 3 and then y = 4. The query needs no condition
    // because only one network, with one decision point, was written.
    EXPECT_EQ(scalar(mDb, "select pos from PedestrianDecisionPoint").toByteArray().toHex(),
              QByteArray("4008000000000000"
                         "4010000000000000"));
}

TEST_F(DbV6PedPaths, ConfigurationWithoutBlobReadsEmpty)
{
    // Leaving out configInfo stores NULL, which the nullable column allows. The writers are
    // bypassed to get a row in this state.
    exec(mDb, "insert into PedestrianPathStartPointConfigInfo(netId, pedestrianPathStartPointId) values(1, 5)");
    exec(mDb, "insert into PedestrianDecisionPointConfigInfo(netId, pedestrianDecisionPointId) values(1, 6)");
    std::unique_ptr<PedestrianPathStartPointConfigInfo> start(
        PedestrianStoreV6(mDb, 1, 6).startPointConfig(5).recorded());
    ASSERT_TRUE(start);
    // The row was found, so the object is not null, but its id is 0 and not the key 5: without a
    // blob the key column is not copied into the object. Callers cannot rely on the id of such a
    // configuration.
    EXPECT_EQ(start->id, 0);
    EXPECT_TRUE(start->genPedestrianConfigInfo.isEmpty());
    EXPECT_TRUE(start->pedestrianTrafficDistributionConfigInfo.isEmpty());
    std::unique_ptr<PedestrianDecisionPointConfigInfo> decision(
        PedestrianStoreV6(mDb, 1, 6).decisionPointConfig(6).recorded());
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->id, 0);
    EXPECT_TRUE(decision->pedestrianTrafficDistributionConfigInfo.isEmpty());
    // The row with key 5 belongs to network 1, so network 2 gets null. A missing row and a row
    // without a blob are thus different results.
    EXPECT_EQ(PedestrianStoreV6(mDb, 2, 6).startPointConfig(5).recorded(), nullptr);
}

TEST_F(DbV6PedPaths, ListersOfMissingTables)
{
    exec(mDb, "DROP TABLE PedestrianDecisionPoint");
    exec(mDb, "DROP TABLE PedestrianDecisionPointConfigInfo");
    exec(mDb, "DROP TABLE PedestrianTravelDetector");
    exec(mDb, "DROP TABLE PedestrianPath");
    QList<long> ids;
    // A missing table is an accepted state for these three listers: they report success, append
    // nothing and record no error. The shared list would show an id added by any of them.
    EXPECT_TRUE(PedestrianStoreV6(mDb, 1, 6).travelDetectorIds(ids).recorded());
    EXPECT_TRUE(PedestrianStoreV6(mDb, 1, 6).decisionPointIds(ids).recorded());
    EXPECT_TRUE(PedestrianStoreV6(mDb, 1, 6).decisionPointConfigIds(ids).recorded());
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
    // The path table gets no such tolerance. Its lister reports failure, leaves the list as it was
    // and records exactly one error.
    EXPECT_FALSE(PedestrianStoreV6(mDb, 1, 6).pathIds(ids).recorded());
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(DBTools_V6::mlCallDbResult.size(), 1);
    // The reader gives null for a failed query too, so the pointer alone does not tell a broken
    // table from an absent row.
    EXPECT_EQ(PedestrianStoreV6(mDb, 1, 6).path(1).recorded(), nullptr);
}

TEST_F(DbV6PedPaths, FailingWriterWithItsOwnTransactionRollsBack)
{
    ASSERT_TRUE(PedestrianStoreV6(mDb, 1, 6).insertEndPoint(PedestrianPathEndPoint(5, 1, {1, 1}), true).recorded());
    // The same id again, even for another network, breaks the key the upgrade declares.
    EXPECT_FALSE(PedestrianStoreV6(mDb, 2, 6).insertEndPoint(PedestrianPathEndPoint(5, 1, {2, 2}), true).recorded());
    // One failed insert leaves one recorded error. The count over all networks below stays at 1,
    // so the first row survived and the second left nothing behind.
    EXPECT_EQ(DBTools_V6::mlCallDbResult.size(), 1);
    EXPECT_EQ(scalar(mDb, "select count(*) from PedestrianPathEndPoint").toInt(), 1);
    EXPECT_EQ(PedestrianStoreV6(mDb, 2, 6).endPoint(5).recorded(), nullptr);
    // No transaction is left open behind the failure.
    ASSERT_TRUE(mDb.transaction());
    // The transaction just begun shows the writer closed its own: SQLite would refuse to begin
    // another while one was still open. Rolling back leaves the connection clean for the next
    // step.
    EXPECT_TRUE(mDb.rollback());

    // This table has no key, so a duplicate row could not make the insert fail; removing the table
    // does. The same check on the transaction state follows.
    exec(mDb, "DROP TABLE PedestrianModelParam");
    EXPECT_FALSE(PedestrianStoreV6(mDb, 1, 6).insertModelParam(PedestrianModelParam(), true).recorded());
    ASSERT_TRUE(mDb.transaction());
    EXPECT_TRUE(mDb.rollback());
}

TEST_F(DbV6PedPaths, FailingWriterInsideTheCallersTransaction)
{
    ASSERT_TRUE(mDb.transaction());
    EXPECT_TRUE(
        PedestrianStoreV6(mDb, 1, 6).insertMiddlePoint(PedestrianPathMiddlePoint(3, 1, {1, 1}), false).recorded());
    // The repeated id breaks the primary key. With ownTxn false the writer may only report the
    // failure; a rollback of its own would end the caller's transaction and make the rollback
    // below fail.
    EXPECT_FALSE(
        PedestrianStoreV6(mDb, 1, 6).insertMiddlePoint(PedestrianPathMiddlePoint(3, 1, {1, 1}), false).recorded());
    // The caller's transaction is still open and decides.
    EXPECT_TRUE(mDb.rollback());
    // The first insert had succeeded, so a count of 0 shows that it was not committed on its own
    // and went away with the caller's rollback.
    EXPECT_EQ(scalar(mDb, "select count(*) from PedestrianPathMiddlePoint").toInt(), 0);
}

class DbV6PedPathsPostgres : public dbv6test::PostgresV6Test
{
protected:
    // The name passed to the base fixture differs from the one the SQLite fixture uses, which
    // keeps the two apart.
    DbV6PedPathsPostgres() : PostgresV6Test(QStringLiteral("dbv6pedpaths_pg")) {}
};

TEST_F(DbV6PedPathsPostgres, EveryKindOfTwoNetworksRoundTripsAndRollsBack)
{
    // A reference to the base fixture's connection, so the helpers and the transaction calls below
    // work on the same session.
    QSqlDatabase& db = mPg->db();
    ASSERT_TRUE(writeNetwork(db, 1, true));
    ASSERT_TRUE(db.transaction());
    ASSERT_TRUE(writeNetwork(db, 2, false));
    ASSERT_TRUE(db.commit());
    checkNetwork(db, 1, 2);
    checkNetwork(db, 2, 1);
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());

    // The server keys the rows by network and id, so another network may reuse an id.
    ASSERT_TRUE(PedestrianStoreV6(db, 2, 6)
                    .insertStartPoint(PedestrianPathStartPoint(101, 7, QStringLiteral("other"), {9, 9}), true)
                    .recorded());
    // Id 101 now exists in both networks, and each must get its own row back. This step has to
    // come after checkNetwork, which expects network 2 to list only 201 as a start point and to
    // find nothing under 101.
    std::unique_ptr<PedestrianPathStartPoint> reused(PedestrianStoreV6(db, 2, 6).startPoint(101).recorded());
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->name, QStringLiteral("other"));
    std::unique_ptr<PedestrianPathStartPoint> kept(PedestrianStoreV6(db, 1, 6).startPoint(101).recorded());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name, QStringLiteral("起点"));

    // Network 2 already holds rows at this point. The extra path this adds there does not disturb
    // the count below, which is limited to network 1.
    expectWideIdsRoundTrip(db, 2);

    // Network 1 already has path 111, so this repeats a full network-and-id pair and must fail,
    // unlike the reuse of 101 across networks above.
    EXPECT_FALSE(PedestrianStoreV6(db, 1, 6).insertPath(PedestrianPathData(111, 1, 2, {}), true).recorded());
    EXPECT_FALSE(DBTools_V6::mlCallDbResult.isEmpty());
    // Paths 111 and 112 from writeNetwork remain, and the rejected insert added none.
    EXPECT_EQ(scalar(db, "select count(*) from PedestrianPath where netId = 1").toInt(), 2);
    // After a failed statement PostgreSQL rejects further commands until the transaction is rolled
    // back, so being able to begin a new one shows that the writer did roll back.
    ASSERT_TRUE(db.transaction());
    EXPECT_TRUE(db.rollback());
}

} // namespace

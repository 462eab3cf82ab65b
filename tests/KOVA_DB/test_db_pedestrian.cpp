// Pedestrian writers and readers of DBTools on single-network databases: every kind
// written to a fresh copy of the schema-5 template and read back, the stored blob forms,
// listers on files that predate a kind's table, own-transaction roll-back, rows of older
// tables, the hand-over to the multi-network layer, and the catalogue probe on a server.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>

#include "DBTools.h"
#include "DbFailureList.h"
#include "DbSchema.h"
#include "GeometryBlob.h"
#include "KovaTestSupport.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "PedestrianComposition.h"
#include "PedestrianCrossWalk.h"
#include "PedestrianDecisionPoint.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianEllipseArea.h"
#include "PedestrianFanShapeArea.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathData.h"
#include "PedestrianPathEndPoint.h"
#include "PedestrianPathMiddlePoint.h"
#include "PedestrianPathStartPoint.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianPolygonArea.h"
#include "PedestrianQueueRegion.h"
#include "PedestrianRectArea.h"
#include "PedestrianRowReader.h"
#include "PedestrianSideWalk.h"
#include "PedestrianStore.h"
#include "PedestrianStoreV6.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianTriangleArea.h"
#include "PedestrianType.h"
#include "test_db_core_support.h"
#include "test_db_pedestrian_support.h"

namespace test_db_pedestrian {

// Geometry goes through the data stream as doubles; compare with a tolerance all the same.
constexpr double kGeometryTolerance = 1e-9;

// Takes the two coordinates one by one, so a failure shows which of them is off. The what text is
// printed with it, since one record may hold several points, as a cross walk does with its start
// and end.
void expectPointNear(const QPointF& expected, const QPointF& actual, const char* what)
{
    EXPECT_NEAR(expected.x(), actual.x(), kGeometryTolerance) << what;
    EXPECT_NEAR(expected.y(), actual.y(), kGeometryTolerance) << what;
}

void expectRectNear(const QRectF& expected, const QRectF& actual)
{
    expectPointNear(expected.topLeft(), actual.topLeft(), "rect corner");
    EXPECT_NEAR(expected.width(), actual.width(), kGeometryTolerance);
    EXPECT_NEAR(expected.height(), actual.height(), kGeometryTolerance);
}

// Points must match in number and in order. The ASSERT on the sizes returns from this helper
// before at(i) could run past the end of the shorter polygon; it does not end the calling check,
// which goes on with its next comparison.
void expectPolygonNear(const QPolygonF& expected, const QPolygonF& actual, const char* what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (int i = 0; i < expected.size(); ++i)
        expectPointNear(expected.at(i), actual.at(i), what);
}

QPolygonF poly(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

// A region with every common field away from its default.
PedestrianRegion sampleRegion(long id)
{
    // The id is worked into the name, so sampleRegion(101) is named 候车区101 and differs from the
    // region of another kind. Writers and checks both call this function with the same id, which
    // keeps the expected values in one place.
    return PedestrianRegion(id, 2, QPointF(12.5, -7.25), 1.5, 33.25, QStringLiteral("候车区%1").arg(id),
                            QStringLiteral("#102030"), 0.8, true, true, true);
}

// Compares the common fields; kinds without flag columns read their flags as the
// constructor left them, kinds without a speed-factor column their speed factor too.
void expectRegionEq(const PedestrianRegion& written, const PedestrianRegion& read, bool flags, bool speedFactor)
{
    // The two switches say which columns the kind's table has. A rect area passes true for both, a
    // side walk or cross walk passes false for the flags, and a queue region passes false for
    // both.
    EXPECT_EQ(read.id, written.id);
    EXPECT_EQ(read.layerId, written.layerId);
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.color, written.color);
    expectPointNear(written.pos, read.pos, "pos");
    EXPECT_DOUBLE_EQ(read.elevation, written.elevation);
    EXPECT_DOUBLE_EQ(read.rotation, written.rotation);
    // A default-built region gives the expected value where a kind stores nothing. For a side walk
    // the sample goes in with its three flags set to true, yet the read must give the
    // constructor's flags; comparing with the constructor keeps the check right if those defaults
    // change.
    const PedestrianRegion fresh;
    EXPECT_DOUBLE_EQ(read.expectSpeedFactor, speedFactor ? written.expectSpeedFactor : fresh.expectSpeedFactor);
    EXPECT_EQ(read.isObstacle, flags ? written.isObstacle : fresh.isObstacle);
    EXPECT_EQ(read.isBoardingArea, flags ? written.isBoardingArea : fresh.isBoardingArea);
    EXPECT_EQ(read.isAlightingArea, flags ? written.isAlightingArea : fresh.isAlightingArea);
}

// Builds a configuration with two map keys of unequal length: key 1 holds one interval, key 2
// holds two, and the second interval has two ratios. The blob test relies on this shape, since it
// expects two entries with key 2 stored first.
PedestrianDecisionPointConfigInfo sampleDecisionConfig(int pointId)
{
    PedestrianDecisionPointConfigInfo config;
    config.id = pointId;
    PedestrianTrafficDistributionInfo first;
    first.timeInterval = 600000;
    first.trafficRatio.insert(21, 3);
    PedestrianTrafficDistributionInfo second;
    second.timeInterval = 1200000;
    second.trafficRatio.insert(22, 1);
    second.trafficRatio.insert(23, 2);
    config.pedestrianTrafficDistributionConfigInfo.insert(1, {first});
    config.pedestrianTrafficDistributionConfigInfo.insert(2, {first, second});
    return config;
}

// Compares interval by interval, in order. The ASSERT on the size guards the indexing below it and
// ends just this helper. The trafficRatio maps are compared whole, so a missing, extra or changed
// ratio fails.
void expectDistributionEq(const QList<PedestrianTrafficDistributionInfo>& written,
                          const QList<PedestrianTrafficDistributionInfo>& read)
{
    ASSERT_EQ(read.size(), written.size());
    for (int i = 0; i < written.size(); ++i) {
        EXPECT_EQ(read[i].timeInterval, written[i].timeInterval);
        EXPECT_EQ(read[i].trafficRatio, written[i].trafficRatio);
    }
}

using Lister = StoreReply<bool> (PedestrianStore::*)(QList<long>&);

// One pedestrian kind: how to write its sample record, how to check what the reader
// returns, and its lister (null for the model parameters, which have none).
struct KindCase
{
    // Also becomes the last part of the test's name in both INSTANTIATE_TEST_SUITE_P calls, so it
    // must be unique and made of letters, digits or underscores, as GoogleTest demands.
    const char* kind;
    const char* table;
    // Key of the sample row. It must not meet a row the template already has: the template's types
    // are 1 to 4 and its composition is 1, hence 7 and 5 for those two kinds. The model parameters
    // are read without a key and carry 0.
    long id;
    // Writes the sample and gives the store's recorded answer, true on success. Calling it twice
    // on one file must meet a taken key the second time, which the duplicate test uses; the model
    // parameters are the exception, since their writer empties the table first.
    std::function<bool(QSqlDatabase&, long netId, bool ownTransaction)> write;
    // Gives no result, because it reports through the test assertions itself. An ASSERT macro
    // returns from the function it stands in without a value, so these lambdas have to return
    // void.
    std::function<void(QSqlDatabase&, long netId, long id)> readAndCheck;
    // Null here marks the kind without a key: the write test stops early for it and
    // keyedKindCases() leaves it out.
    Lister list;
    // True when the reader gives a record for the id (any network id).
    std::function<bool(QSqlDatabase&, long id)> finds;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const KindCase& kind, std::ostream* out)
{
    *out << kind.kind;
}

// Takes over the raw pointer a reader hands back, so the record is deleted on every way out, also
// when an ASSERT leaves the check early. A null pointer stays null, and that is what the checks
// test for.
template <typename Record> std::unique_ptr<Record> holdRecord(Record* record)
{
    return std::unique_ptr<Record>(record);
}

// Turns a reader member function into a plain yes or no question. It asks under network 7, which
// is neither the 0 the rows are written under nor the 42 they are also read under, so a hit shows
// once more that the single-network layer does not filter by network.
template <typename Record>
std::function<bool(QSqlDatabase&, long)> findsWith(StoreReply<Record*> (PedestrianStore::*reader)(long))
{
    return [reader](QSqlDatabase& db, long id) {
        // The held record is a temporary that lasts to the end of this statement, so the
        // comparison with null is done before it is deleted. The parentheses around the .*
        // expression are needed because a call binds tighter than .* does.
        return holdRecord((NetworkStores(db, 7).pedestrianStore().*reader)(id).recorded()) != nullptr;
    };
}

std::vector<KindCase> kindCases()
{
    // The writer and the checker of a case are separate lambdas that share no state: what the
    // checker expects is spelled out again or built by the same helper. A value spelled out in
    // both has to be changed in both.
    std::vector<KindCase> cases;

    cases.push_back({"Type", "PedestrianType", 7,
                     [](QSqlDatabase& db, long netId, bool own) {
                         // The six numbers of this type all differ, so two columns swapped on one
                         // side only, in the writer or in the reader, would show as a wrong value
                         // in the check.
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertType(PedestrianType(7, QStringLiteral("学生"), 0.3, 0.04, 1.3, 0.25, 55.5, 9.5),
                                         own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().type(id).recorded());
                         ASSERT_NE(read, nullptr);
                         EXPECT_EQ(read->pedestrianTypeCode, 7);
                         EXPECT_EQ(read->pedestrianTypeName, QStringLiteral("学生"));
                         EXPECT_DOUBLE_EQ(read->radius, 0.3);
                         EXPECT_DOUBLE_EQ(read->radiusStandardDeviation, 0.04);
                         EXPECT_DOUBLE_EQ(read->desiredSpeed, 1.3);
                         EXPECT_DOUBLE_EQ(read->desiredSpeedStandardDeviation, 0.25);
                         EXPECT_DOUBLE_EQ(read->weight, 55.5);
                         EXPECT_DOUBLE_EQ(read->weightStandardDeviation, 9.5);
                     },
                     &PedestrianStore::typeIds, findsWith(&PedestrianStore::type)});

    cases.push_back(
        {"Composition", "PedestrianComposition", 5,
         [](QSqlDatabase& db, long netId, bool own) {
             PedestrianComposition composition;
             composition.compositionCode = 5;
             composition.compositionName = QStringLiteral("通勤");
             // The two shares differ and are checked by position, so the stored detail list has to
             // keep both the pairing of type and ratio and the order.
             composition.details = {{1, 0.6}, {2, 0.4}};
             return NetworkStores(db, netId).pedestrianStore().insertComposition(composition, own).recorded();
         },
         [](QSqlDatabase& db, long netId, long id) {
             auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().composition(id).recorded());
             ASSERT_NE(read, nullptr);
             EXPECT_EQ(read->compositionCode, 5);
             EXPECT_EQ(read->compositionName, QStringLiteral("通勤"));
             ASSERT_EQ(read->details.size(), 2);
             EXPECT_EQ(read->details[0].pedestrianTypeCode, 1);
             EXPECT_DOUBLE_EQ(read->details[0].ratio, 0.6);
             EXPECT_EQ(read->details[1].pedestrianTypeCode, 2);
             EXPECT_DOUBLE_EQ(read->details[1].ratio, 0.4);
         },
         &PedestrianStore::compositionIds, findsWith(&PedestrianStore::composition)});

    cases.push_back({"RectArea", "PedestrianRectArea", 101,
                     [](QSqlDatabase& db, long netId, bool own) {
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertRectArea(PedestrianRectArea(sampleRegion(101), QRectF(1.5, -2, 10, 4)), own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().rectArea(id).recorded());
                         ASSERT_NE(read, nullptr);
                         expectRegionEq(sampleRegion(101), *read, true, true);
                         expectRectNear(QRectF(1.5, -2, 10, 4), read->rect);
                     },
                     &PedestrianStore::rectAreaIds, findsWith(&PedestrianStore::rectArea)});

    cases.push_back({"EllipseArea", "PedestrianEllipseArea", 102,
                     [](QSqlDatabase& db, long netId, bool own) {
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertEllipseArea(PedestrianEllipseArea(sampleRegion(102), QRectF(-5, -5, 10, 6.5)), own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().ellipseArea(id).recorded());
                         ASSERT_NE(read, nullptr);
                         expectRegionEq(sampleRegion(102), *read, true, true);
                         expectRectNear(QRectF(-5, -5, 10, 6.5), read->rect);
                     },
                     &PedestrianStore::ellipseAreaIds, findsWith(&PedestrianStore::ellipseArea)});

    cases.push_back({"TriangleArea", "PedestrianTriangleArea", 103,
                     [](QSqlDatabase& db, long netId, bool own) {
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertTriangleArea(PedestrianTriangleArea(sampleRegion(103), QRectF(0, 0, 8.125, 3)), own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().triangleArea(id).recorded());
                         ASSERT_NE(read, nullptr);
                         expectRegionEq(sampleRegion(103), *read, true, true);
                         expectRectNear(QRectF(0, 0, 8.125, 3), read->rect);
                     },
                     &PedestrianStore::triangleAreaIds, findsWith(&PedestrianStore::triangleArea)});

    cases.push_back({"FanShapeArea", "PedestrianFanShapeArea", 104,
                     [](QSqlDatabase& db, long netId, bool own) {
                         // The last four numbers all differ, so values exchanged on one side only
                         // would show: r1 and r2 swapped would read as 7.75 where 2.5 is expected.
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertFanShapeArea(PedestrianFanShapeArea(sampleRegion(104), 2.5, 7.75, 15, 120.5), own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().fanShapeArea(id).recorded());
                         ASSERT_NE(read, nullptr);
                         expectRegionEq(sampleRegion(104), *read, true, true);
                         EXPECT_DOUBLE_EQ(read->r1, 2.5);
                         EXPECT_DOUBLE_EQ(read->r2, 7.75);
                         EXPECT_DOUBLE_EQ(read->startAngle, 15);
                         EXPECT_DOUBLE_EQ(read->sweepAngle, 120.5);
                     },
                     &PedestrianStore::fanShapeAreaIds, findsWith(&PedestrianStore::fanShapeArea)});

    cases.push_back(
        {"PolygonArea", "PedestrianPolygonArea", 105,
         [](QSqlDatabase& db, long netId, bool own) {
             const QPolygonF outline = poly({QPointF(0, 0), QPointF(4.5, 0.25), QPointF(2, -3.75)});
             return NetworkStores(db, netId)
                 .pedestrianStore()
                 .insertPolygonArea(PedestrianPolygonArea(sampleRegion(105), outline), own)
                 .recorded();
         },
         [](QSqlDatabase& db, long netId, long id) {
             auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().polygonArea(id).recorded());
             ASSERT_NE(read, nullptr);
             expectRegionEq(sampleRegion(105), *read, true, true);
             expectPolygonNear(poly({QPointF(0, 0), QPointF(4.5, 0.25), QPointF(2, -3.75)}), read->polygon, "polygon");
         },
         &PedestrianStore::polygonAreaIds, findsWith(&PedestrianStore::polygonArea)});

    cases.push_back({"SideWalk", "PedestrianSideWalk", 106,
                     [](QSqlDatabase& db, long netId, bool own) {
                         // The three outlines differ in height or length: main runs at y 0, left
                         // at y -1, and right has three points. One column read in place of
                         // another therefore fails on the size or on the coordinates.
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertSideWalk(
                                 PedestrianSideWalk(sampleRegion(106), poly({QPointF(0, 0), QPointF(10, 0)}),
                                                    poly({QPointF(0, -1), QPointF(10, -1)}),
                                                    poly({QPointF(0, 1), QPointF(5, 1.5), QPointF(10, 1)}), 2.25),
                                 own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().sideWalk(id).recorded());
                         ASSERT_NE(read, nullptr);
                         // The sample region is written with its three flags set, but this table
                         // has no columns for them, hence false for the flags and true for the
                         // speed factor.
                         expectRegionEq(sampleRegion(106), *read, false, true);
                         expectPolygonNear(poly({QPointF(0, 0), QPointF(10, 0)}), read->mainControlPoints, "main");
                         expectPolygonNear(poly({QPointF(0, -1), QPointF(10, -1)}), read->leftControlPoints, "left");
                         expectPolygonNear(poly({QPointF(0, 1), QPointF(5, 1.5), QPointF(10, 1)}),
                                           read->rightControlPoints, "right");
                         EXPECT_DOUBLE_EQ(read->width, 2.25);
                     },
                     &PedestrianStore::sideWalkIds, findsWith(&PedestrianStore::sideWalk)});

    cases.push_back({"CrossWalk", "PedestrianCrossWalk", 107,
                     [](QSqlDatabase& db, long netId, bool own) {
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertCrossWalk(
                                 PedestrianCrossWalk(sampleRegion(107), QPointF(-3, 1), QPointF(9.5, 1), 4, 1.4, 87.5),
                                 own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().crossWalk(id).recorded());
                         ASSERT_NE(read, nullptr);
                         expectRegionEq(sampleRegion(107), *read, false, true);
                         expectPointNear(QPointF(-3, 1), read->startPoint, "start");
                         expectPointNear(QPointF(9.5, 1), read->endPoint, "end");
                         EXPECT_DOUBLE_EQ(read->width, 4);
                         EXPECT_DOUBLE_EQ(read->redLightSpeedFactor, 1.4);
                         EXPECT_DOUBLE_EQ(read->crossWalkAngle, 87.5);
                     },
                     &PedestrianStore::crossWalkIds, findsWith(&PedestrianStore::crossWalk)});

    cases.push_back({"QueueRegion", "PedestrianQueueRegion", 108,
                     [](QSqlDatabase& db, long netId, bool own) {
                         // The long argument list holds neighbours of the same type, so the values
                         // are chosen unlike each other: 1.25 and 1.75 for the two connection
                         // areas, 2 and 5 for stair type and end layer. An exchange of two of them
                         // shows at the field that got the wrong one.
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertQueueRegion(PedestrianQueueRegion(sampleRegion(108), QPointF(1, 2), QPointF(21, 2),
                                                                      3.5, 1.25, 1.75, 2, 5, 0.65, 2.3, 1.1, true),
                                                own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().queueRegion(id).recorded());
                         ASSERT_NE(read, nullptr);
                         expectRegionEq(sampleRegion(108), *read, false, false);
                         expectPointNear(QPointF(1, 2), read->startPoint, "start");
                         expectPointNear(QPointF(21, 2), read->endPoint, "end");
                         EXPECT_DOUBLE_EQ(read->width, 3.5);
                         EXPECT_DOUBLE_EQ(read->startConnectionAreaLength, 1.25);
                         EXPECT_DOUBLE_EQ(read->endConnectionAreaLength, 1.75);
                         EXPECT_EQ(read->stairType, 2);
                         EXPECT_EQ(read->endLayerId, 5);
                         EXPECT_DOUBLE_EQ(read->transmissionSpeed, 0.65);
                         EXPECT_DOUBLE_EQ(read->headroom, 2.3);
                         EXPECT_DOUBLE_EQ(read->clearWidth, 1.1);
                         EXPECT_TRUE(read->showOnTop);
                     },
                     &PedestrianStore::queueRegionIds, findsWith(&PedestrianStore::queueRegion)});

    cases.push_back({"StartPoint", "PedestrianPathStartPoint", 201,
                     [](QSqlDatabase& db, long netId, bool own) {
                         // The point names area 101, yet the case writes no area row first; the
                         // start point's table takes the id as it is. The Path case differs in
                         // this, as it writes its end point beforehand.
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertStartPoint(
                                 PedestrianPathStartPoint(201, 101, QStringLiteral("入口A"), QPointF(3.5, -1)), own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().startPoint(id).recorded());
                         ASSERT_NE(read, nullptr);
                         EXPECT_EQ(read->id, 201);
                         EXPECT_EQ(read->areaId, 101);
                         EXPECT_EQ(read->name, QStringLiteral("入口A"));
                         expectPointNear(QPointF(3.5, -1), read->pos, "pos");
                     },
                     &PedestrianStore::startPointIds, findsWith(&PedestrianStore::startPoint)});

    cases.push_back({"MiddlePoint", "PedestrianPathMiddlePoint", 202,
                     [](QSqlDatabase& db, long netId, bool own) {
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertMiddlePoint(PedestrianPathMiddlePoint(202, 102, QPointF(-0.5, 8.25)), own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().middlePoint(id).recorded());
                         ASSERT_NE(read, nullptr);
                         EXPECT_EQ(read->id, 202);
                         EXPECT_EQ(read->areaId, 102);
                         expectPointNear(QPointF(-0.5, 8.25), read->pos, "pos");
                     },
                     &PedestrianStore::middlePointIds, findsWith(&PedestrianStore::middlePoint)});

    cases.push_back({"EndPoint", "PedestrianPathEndPoint", 203,
                     [](QSqlDatabase& db, long netId, bool own) {
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertEndPoint(PedestrianPathEndPoint(203, 103, QPointF(100.125, 40)), own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().endPoint(id).recorded());
                         ASSERT_NE(read, nullptr);
                         EXPECT_EQ(read->id, 203);
                         EXPECT_EQ(read->areaId, 103);
                         expectPointNear(QPointF(100.125, 40), read->pos, "pos");
                     },
                     &PedestrianStore::endPointIds, findsWith(&PedestrianStore::endPoint)});

    // The decision point keeps its name across a write and a read.
    cases.push_back(
        {"DecisionPoint", "PedestrianDecisionPoint", 204,
         [](QSqlDatabase& db, long netId, bool own) {
             return NetworkStores(db, netId)
                 .pedestrianStore()
                 .insertDecisionPoint(PedestrianDecisionPoint(204, 104, QStringLiteral("分流点"), QPointF(7, 7.5)), own)
                 .recorded();
         },
         [](QSqlDatabase& db, long netId, long id) {
             auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().decisionPoint(id).recorded());
             ASSERT_NE(read, nullptr);
             EXPECT_EQ(read->id, 204);
             EXPECT_EQ(read->areaId, 104);
             EXPECT_EQ(read->name, QStringLiteral("分流点"));
             expectPointNear(QPointF(7, 7.5), read->pos, "pos");
         },
         &PedestrianStore::decisionPointIds, findsWith(&PedestrianStore::decisionPoint)});

    // Paths refer to an end point row: the case writes one first.
    cases.push_back({"Path", "PedestrianPath", 301,
                     [](QSqlDatabase& db, long netId, bool own) {
                         // End point 9203 is kept apart from the 203 of the EndPoint case. Each
                         // insert gets its own transaction when own is true, so the end point is
                         // committed before the path is tried. On a second write the end point's
                         // key is already taken, and false is returned before insertPath is
                         // reached.
                         if (!NetworkStores(db, netId)
                                  .pedestrianStore()
                                  .insertEndPoint(PedestrianPathEndPoint(9203, 1, QPointF()), own)
                                  .recorded())
                             return false;
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertPath(PedestrianPathData(301, 201, 9203, {7, 3, 9}), own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().path(id).recorded());
                         ASSERT_NE(read, nullptr);
                         EXPECT_EQ(read->pedestrianPathId, 301);
                         EXPECT_EQ(read->pedestrianPathStartPointId, 201);
                         EXPECT_EQ(read->pedestrianPathEndPointId, 9203);
                         // The ids are neither ascending nor descending, so equality shows that
                         // the order of the middle points is kept as written and not rebuilt by
                         // sorting.
                         EXPECT_EQ(read->pedestrianPathMiddlePointIds, (QList<int>{7, 3, 9}));
                     },
                     &PedestrianStore::pathIds, findsWith(&PedestrianStore::path)});

    cases.push_back({"StartPointConfig", "PedestrianPathStartPointConfigInfo", 201,
                     [](QSqlDatabase& db, long netId, bool own) {
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertStartPointConfig(dbpedtestsupport::startPointConfig(201, 11), own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read =
                             holdRecord(NetworkStores(db, netId).pedestrianStore().startPointConfig(id).recorded());
                         ASSERT_NE(read, nullptr);
                         // The helper is called again with the same arguments to get the expected
                         // distribution. The numbers below are spelled out instead, so a change of
                         // the helper's interval, count or composition has to be followed here.
                         const PedestrianPathStartPointConfigInfo written = dbpedtestsupport::startPointConfig(201, 11);
                         EXPECT_EQ(read->id, 201);
                         ASSERT_EQ(read->genPedestrianConfigInfo.size(), 1);
                         EXPECT_EQ(read->genPedestrianConfigInfo[0].timeInterval, 3600000);
                         EXPECT_EQ(read->genPedestrianConfigInfo[0].pedestrianCount, 500);
                         EXPECT_EQ(read->genPedestrianConfigInfo[0].genedCount, 0);
                         EXPECT_EQ(read->genPedestrianConfigInfo[0].pedestrianCompositionCode, 1);
                         expectDistributionEq(written.pedestrianTrafficDistributionConfigInfo,
                                              read->pedestrianTrafficDistributionConfigInfo);
                     },
                     &PedestrianStore::startPointConfigIds, findsWith(&PedestrianStore::startPointConfig)});

    cases.push_back({"DecisionPointConfig", "PedestrianDecisionPointConfigInfo", 204,
                     [](QSqlDatabase& db, long netId, bool own) {
                         return NetworkStores(db, netId)
                             .pedestrianStore()
                             .insertDecisionPointConfig(sampleDecisionConfig(204), own)
                             .recorded();
                     },
                     [](QSqlDatabase& db, long netId, long id) {
                         auto read =
                             holdRecord(NetworkStores(db, netId).pedestrianStore().decisionPointConfig(id).recorded());
                         ASSERT_NE(read, nullptr);
                         const PedestrianDecisionPointConfigInfo written = sampleDecisionConfig(204);
                         EXPECT_EQ(read->id, 204);
                         // Asserted before the loop because value(key) gives an empty list for a
                         // missing key. keys() comes in ascending order, 1 then 2, although the
                         // blob holds the greatest key first.
                         ASSERT_EQ(read->pedestrianTrafficDistributionConfigInfo.keys(), (QList<int>{1, 2}));
                         for (int key : {1, 2})
                             expectDistributionEq(written.pedestrianTrafficDistributionConfigInfo.value(key),
                                                  read->pedestrianTrafficDistributionConfigInfo.value(key));
                     },
                     &PedestrianStore::decisionPointConfigIds, findsWith(&PedestrianStore::decisionPointConfig)});

    cases.push_back(
        {"TravelDetector", "PedestrianTravelDetector", 401,
         [](QSqlDatabase& db, long netId, bool own) {
             // The detector is handed over by address and stays the lambda's own. Its ids, times
             // and coordinates all differ, so a start field exchanged with its end field, such as
             // region 101 with region 105, would show.
             PedestrianTravelDetector detector;
             detector.pedestrianTravelDetectorId = 401;
             detector.name = QStringLiteral("通道计时");
             detector.startRegionId = 101;
             detector.endRegionId = 105;
             detector.startRecordTime = 60;
             detector.endRecordTime = 1800;
             detector.dataInterval = 120;
             detector.startPosX = 1.25;
             detector.startPosY = -2.5;
             detector.endPosX = 30.75;
             detector.endPosY = 4;
             return NetworkStores(db, netId).pedestrianStore().insertTravelDetector(&detector, own).recorded();
         },
         [](QSqlDatabase& db, long netId, long id) {
             auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().travelDetector(id).recorded());
             ASSERT_NE(read, nullptr);
             EXPECT_EQ(read->pedestrianTravelDetectorId, 401);
             EXPECT_EQ(read->name, QStringLiteral("通道计时"));
             EXPECT_EQ(read->startRegionId, 101);
             EXPECT_EQ(read->endRegionId, 105);
             EXPECT_EQ(read->startRecordTime, 60);
             EXPECT_EQ(read->endRecordTime, 1800);
             EXPECT_EQ(read->dataInterval, 120);
             EXPECT_DOUBLE_EQ(read->startPosX, 1.25);
             EXPECT_DOUBLE_EQ(read->startPosY, -2.5);
             EXPECT_DOUBLE_EQ(read->endPosX, 30.75);
             EXPECT_DOUBLE_EQ(read->endPosY, 4);
         },
         &PedestrianStore::travelDetectorIds, findsWith(&PedestrianStore::travelDetector)});

    // One row per network file: the saver clears the table first, as the case does.
    cases.push_back({"ModelParam", "PedestrianModelParam", 0,
                     [](QSqlDatabase& db, long netId, bool own) {
                         // The template brings a parameter row of its own, and modelParam() takes
                         // no id, so with two rows the read might give the seeded one. The delete
                         // runs ahead of the insert and outside the transaction that
                         // insertModelParam uses when own is true.
                         dbcoretest::exec(db, QStringLiteral("delete from PedestrianModelParam"));
                         PedestrianModelParam param;
                         param.maxSpeed = 2.75;
                         param.maxAcce = 4.5;
                         param.reachFinalTargetRadius = 1.5;
                         param.reachMiddleTargetRadius = 3.5;
                         param.reachTempTargetRadius = 12;
                         param.detectNewTargetIntervalWhenReachTemp = 0.75;
                         param.detectNewTargetIntervalWhenDetouring = 2;
                         param.meshSideLength = 0.25;
                         param.repulsiveForceStartStandard = 3;
                         param.densityTooHighStandard = 9;
                         return NetworkStores(db, netId).pedestrianStore().insertModelParam(param, own).recorded();
                     },
                     [](QSqlDatabase& db, long netId, long) {
                         auto read = holdRecord(NetworkStores(db, netId).pedestrianStore().modelParam().recorded());
                         ASSERT_NE(read, nullptr);
                         EXPECT_DOUBLE_EQ(read->maxSpeed, 2.75);
                         EXPECT_DOUBLE_EQ(read->maxAcce, 4.5);
                         EXPECT_DOUBLE_EQ(read->reachFinalTargetRadius, 1.5);
                         EXPECT_DOUBLE_EQ(read->reachMiddleTargetRadius, 3.5);
                         EXPECT_DOUBLE_EQ(read->reachTempTargetRadius, 12);
                         EXPECT_DOUBLE_EQ(read->detectNewTargetIntervalWhenReachTemp, 0.75);
                         EXPECT_DOUBLE_EQ(read->detectNewTargetIntervalWhenDetouring, 2);
                         EXPECT_DOUBLE_EQ(read->meshSideLength, 0.25);
                         EXPECT_DOUBLE_EQ(read->repulsiveForceStartStandard, 3);
                         EXPECT_EQ(read->densityTooHighStandard, 9);
                     },
                     nullptr});
    return cases;
}

// A fresh copy of a template (schema 5 unless a test says otherwise) opened as gDB.
class DbPedestrianTest : public kovatest::Test
{
protected:
    void SetUp() override { openTemplate(DbSchema::Current, QStringLiteral("pedestrian.kova")); }

    // Copies a template to a new file in the temporary folder and opens the copy, so tests can
    // drop tables and write rows without touching the template. Tests that need another schema
    // call it again after SetUp, with a file name of their own; mPath then moves to the new file.
    void openTemplate(DbSchema::Generation generation, const QString& fileName)
    {
        // Connections left from an earlier test or an earlier call go first, so that no open
        // handle still holds a file about to be written or stands in the way of reopening gDB.
        dbcoretest::closeAllConnections();
        // The failure list is shared by the whole process; what an earlier test recorded would
        // otherwise fail the checks for an empty list.
        DBTools::mlCallDbResult.clear();
        mPath = kovatest::tempRoot() + QLatin1Char('/') + fileName;
        QString error;
        // An ASSERT here returns from openTemplate only. During SetUp, GoogleTest then skips the
        // test body; when a test body makes the call itself, the lines after the call still run.
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(generation), mPath, &error)) << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    }

    // Path of the copy now open as gDB, kept so that a second connection can look into the same
    // file.
    QString mPath;
};

// Adds the KindCase parameter to the fixture. Each kind starts on its own fresh copy of the
// template, so no kind depends on rows another has written.
class DbPedestrianKindTest : public DbPedestrianTest, public ::testing::WithParamInterface<KindCase>
{};

// The kinds whose table has a key (all but the model parameters).
class DbPedestrianKeyedKindTest : public DbPedestrianKindTest
{};

// Filters the full list instead of keeping a second one, so a new kind with a lister gets the
// duplicate test by itself. What drops out is the model parameters, whose writer can be repeated
// without meeting a key.
std::vector<KindCase> keyedKindCases()
{
    std::vector<KindCase> cases = kindCases();
    cases.erase(std::remove_if(cases.begin(), cases.end(), [](const KindCase& kind) { return !kind.list; }),
                cases.end());
    return cases;
}

// Write then read returns what was written; the network id plays no part on schema 5;
// the lister lists the written id in ascending order and leaves earlier entries alone.
TEST_P(DbPedestrianKindTest, WriteThenReadReturnsWhatWasWritten)
{
    const KindCase& kind = GetParam();
    // Written under network 0 in a transaction of its own. The message is built only when the
    // assertion fails, and it has to test for an empty list first, since last() must not be called
    // on an empty QList.
    ASSERT_TRUE(kind.write(gDB, 0, true))
        << (DBTools::mlCallDbResult.isEmpty() ? std::string() : DBTools::mlCallDbResult.last().errorText.toStdString());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    // Committed: another connection to the file sees the row.
    {
        // Rows of an open SQLite transaction are not visible to other connections, so counting
        // through a second one proves the commit, which gDB itself could not show.
        QSqlDatabase other = dbcoretest::openSqlite(mPath, QStringLiteral("pedestrian_other"));
        // At least one, not exactly one: the type table has the template's four rows as well, five
        // in all after the write.
        EXPECT_GE(
            dbcoretest::scalar(other, QStringLiteral("select count(*) from %1").arg(QLatin1String(kind.table))).toInt(),
            1);
        dbcoretest::closeConnection(other);
    }

    for (long netId : {0L, 42L}) {
        SCOPED_TRACE(netId);
        kind.readAndCheck(gDB, netId, kind.id);
    }
    // The kind without a lister has an empty finds function as well, and calling that would throw,
    // so it leaves before both are used.
    if (!kind.list)
        return;

    for (long netId : {0L, 42L}) {
        // The -5 stands for an entry the caller already had. For the type kind the list has to end
        // up as -5, 1, 2, 3, 4, 7, because the lister appends and does not clear.
        QList<long> ids{-5};
        ASSERT_TRUE((NetworkStores(gDB, netId).pedestrianStore().*kind.list)(ids).recorded());
        ASSERT_GE(ids.size(), 2);
        EXPECT_EQ(ids.first(), -5) << "the list was cleared";
        EXPECT_TRUE(ids.contains(kind.id));
        // Starts one past the -5, since the order promised is that of the appended ids alone; the
        // earlier entry could have any value.
        EXPECT_TRUE(std::is_sorted(ids.begin() + 1, ids.end()));
    }
    // An id without a row reads as null, and nothing is recorded for it.
    ASSERT_TRUE(kind.finds);
    EXPECT_TRUE(kind.finds(gDB, kind.id));
    EXPECT_FALSE(kind.finds(gDB, kind.id + 100000));
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}

// A second row with the same key fails: recorded, reported, nothing committed, and no
// transaction left open on the connection.
TEST_P(DbPedestrianKeyedKindTest, DuplicateKeyFailsInItsOwnTransactionAndLeavesNoneOpen)
{
    const KindCase& kind = GetParam();
    ASSERT_TRUE(kind.write(gDB, 0, true));
    const QString count = QStringLiteral("select count(*) from %1").arg(QLatin1String(kind.table));
    // Taken after the first write, so the number includes that row and any the template brought:
    // five for the types. The refused write must leave it as it is.
    const int rows = dbcoretest::scalar(gDB, count).toInt();

    // The same sample again, whose key is now taken. The transaction this write opens has to be
    // ended by the store, not by the test.
    EXPECT_FALSE(kind.write(gDB, 0, true));
    ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_FALSE(DBTools::mlCallDbResult.last().errorText.isEmpty());
    EXPECT_EQ(dbcoretest::scalar(gDB, count).toInt(), rows);
    // Used as a probe: SQLite refuses to begin a transaction inside another on the same
    // connection, so this succeeds only if the failed write has closed its own. The roll-back
    // after it ends the one the probe has begun.
    EXPECT_TRUE(gDB.transaction()) << "a transaction was left open";
    gDB.rollback();
}

// The last argument names each test after its kind in place of a running number. kindCases() is
// evaluated when the tests are registered, before the first SetUp runs, so building the list must
// not touch a database; only the lambdas do.
INSTANTIATE_TEST_SUITE_P(Kinds, DbPedestrianKindTest, ::testing::ValuesIn(kindCases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.kind); });
// A TEST_P runs for the fixture it names, so the derived fixture needs an instantiation of its own
// and runs the duplicate test alone, not the write and read test again.
INSTANTIATE_TEST_SUITE_P(Kinds, DbPedestrianKeyedKindTest, ::testing::ValuesIn(keyedKindCases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.kind); });

// The blob columns hold the data-stream forms (big-endian, doubles, 32-bit counts).
TEST_F(DbPedestrianTest, BlobColumnsHoldTheDataStreamForms)
{
    // The expected bytes below are built with a plain QDataStream and not with the project's own
    // encoder, so a change of the stored form is noticed even if writer and reader change
    // together.
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .pedestrianStore()
                    .insertRectArea(PedestrianRectArea(sampleRegion(1), QRectF(1.5, -2, 10, 4)), true)
                    .recorded());
    QByteArray expectedRect;
    {
        QDataStream out(&expectedRect, QIODevice::WriteOnly);
        // The literals must be doubles: a 10 without the point would go into the stream as a
        // four-byte integer.
        out << 1.5 << -2.0 << 10.0 << 4.0;
    }
    EXPECT_EQ(
        dbcoretest::scalar(gDB, "select rect from PedestrianRectArea where pedestrianRectAreaId = 1").toByteArray(),
        expectedRect);
    // Four doubles of eight bytes each make 32, which also shows that the stream did not write
    // them as four-byte floats.
    EXPECT_EQ(expectedRect.size(), 32);

    // A composition without details is stored as a count of 0 and nothing more, that is four zero
    // bytes, and not as a null or an empty blob. The path without middle points further down
    // follows the same rule.
    PedestrianComposition empty;
    empty.compositionCode = 9;
    ASSERT_TRUE(NetworkStores(gDB, 0).pedestrianStore().insertComposition(empty, true).recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select compositionDetail from PedestrianComposition where compositionCode = 9")
                  .toByteArray(),
              QByteArray(4, '\0'));

    ASSERT_TRUE(NetworkStores(gDB, 0).pedestrianStore().insertPath(PedestrianPathData(5, 1, 2, {}), true).recorded());
    EXPECT_EQ(
        dbcoretest::scalar(gDB, "select pedestrianPathMiddlePointIds from PedestrianPath where pedestrianPathId = 5")
            .toByteArray(),
        QByteArray(4, '\0'));

    // Decision-point id, then the map from its greatest key down.
    ASSERT_TRUE(
        NetworkStores(gDB, 0).pedestrianStore().insertDecisionPointConfig(sampleDecisionConfig(204), true).recorded());
    const QByteArray config =
        dbcoretest::scalar(
            gDB, "select configInfo from PedestrianDecisionPointConfigInfo where pedestrianDecisionPointId = 204")
            .toByteArray();
    // QDataStream reads big-endian by default, the order the blob is stored in. Just the first
    // twelve bytes are looked at: four for the point id, four for the number of entries and four
    // for the first key.
    QDataStream in(config);
    qint32 pointId = 0;
    quint32 entries = 0;
    qint32 firstKey = 0;
    in >> pointId >> entries >> firstKey;
    EXPECT_EQ(pointId, 204);
    EXPECT_EQ(entries, 2u);
    EXPECT_EQ(firstKey, 2);

    // The decision point's name is stored, not left null.
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .pedestrianStore()
                    .insertDecisionPoint(PedestrianDecisionPoint(204, 1, QStringLiteral("分流点"), QPointF(1, 2)), true)
                    .recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select name from PedestrianDecisionPoint where pedestrianDecisionPointId = 204")
                  .toString(),
              QStringLiteral("分流点"));
}

// Ids come back ascending whatever the order of writing.
TEST_F(DbPedestrianTest, ListersGiveAscendingIds)
{
    // Written as 30, 10, 20, so neither the order of writing nor its reverse would pass for
    // ascending.
    for (long id : {30L, 10L, 20L})
        ASSERT_TRUE(NetworkStores(gDB, 0)
                        .pedestrianStore()
                        .insertMiddlePoint(PedestrianPathMiddlePoint(id, 1, QPointF()), true)
                        .recorded());
    QList<long> ids;
    ASSERT_TRUE(NetworkStores(gDB, 3).pedestrianStore().middlePointIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{10, 20, 30}));
    ids.clear();
    ASSERT_TRUE(NetworkStores(gDB, 0).pedestrianStore().typeIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{1, 2, 3, 4})) << "the template's four types";
}

// A file made before the pedestrian tables existed: every lister answers true and lists
// nothing; the readers give null without recording anything.
TEST_F(DbPedestrianTest, ListersOnAFileWithoutTheTablesAnswerTrueWithoutIds)
{
    // One entry for each of the 18 kinds that have a lister. A new lister has to be added here by
    // hand, together with its table in the list below.
    const Lister listers[] = {
        &PedestrianStore::rectAreaIds,
        &PedestrianStore::ellipseAreaIds,
        &PedestrianStore::triangleAreaIds,
        &PedestrianStore::fanShapeAreaIds,
        &PedestrianStore::polygonAreaIds,
        &PedestrianStore::sideWalkIds,
        &PedestrianStore::crossWalkIds,
        &PedestrianStore::queueRegionIds,
        &PedestrianStore::typeIds,
        &PedestrianStore::compositionIds,
        &PedestrianStore::startPointIds,
        &PedestrianStore::decisionPointIds,
        &PedestrianStore::endPointIds,
        &PedestrianStore::middlePointIds,
        &PedestrianStore::pathIds,
        &PedestrianStore::startPointConfigIds,
        &PedestrianStore::decisionPointConfigIds,
        &PedestrianStore::travelDetectorIds,
    };
    // Nineteen tables, one more than the listers, because the model parameters have a table but no
    // lister. PedestrianPath comes before PedestrianPathEndPoint, whose rows its own rows refer
    // to, so the referring table goes first.
    const char* const tables[] = {
        "PedestrianRectArea",
        "PedestrianEllipseArea",
        "PedestrianTriangleArea",
        "PedestrianFanShapeArea",
        "PedestrianPolygonArea",
        "PedestrianSideWalk",
        "PedestrianCrossWalk",
        "PedestrianQueueRegion",
        "PedestrianType",
        "PedestrianComposition",
        "PedestrianPathStartPointConfigInfo",
        "PedestrianDecisionPointConfigInfo",
        "PedestrianPath",
        "PedestrianPathStartPoint",
        "PedestrianDecisionPoint",
        "PedestrianPathEndPoint",
        "PedestrianPathMiddlePoint",
        "PedestrianTravelDetector",
        "PedestrianModelParam",
    };
    for (const char* table : tables)
        ASSERT_TRUE(dbcoretest::exec(gDB, QStringLiteral("drop table %1").arg(QLatin1String(table))));
    DBTools::mlCallDbResult.clear();

    for (Lister list : listers) {
        // The 77 shows that the caller's list is left alone, neither cleared nor added to.
        QList<long> ids{77};
        EXPECT_TRUE((NetworkStores(gDB, 0).pedestrianStore().*list)(ids).recorded());
        EXPECT_EQ(ids, QList<long>{77});
    }
    EXPECT_EQ(NetworkStores(gDB, 0).pedestrianStore().rectArea(1).recorded(), nullptr);
    EXPECT_EQ(NetworkStores(gDB, 0).pedestrianStore().modelParam().recorded(), nullptr);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());

    // Writing into a missing table is a recorded failure.
    EXPECT_FALSE(NetworkStores(gDB, 0).pedestrianStore().insertType(PedestrianType(), true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
}

// A lister whose select fails reports it: false, recorded.
TEST_F(DbPedestrianTest, FailedListerSelectIsRecorded)
{
    // A table of the right name that lacks the id column.
    ASSERT_TRUE(dbcoretest::exec(gDB, "drop table PedestrianTravelDetector"));
    // The table is there again under its name, so the lister goes on to its select, which fails
    // for want of the id column. That sets this case apart from a missing table, for which the
    // lister answers true.
    ASSERT_TRUE(dbcoretest::exec(gDB, "create table PedestrianTravelDetector (name Varchar(32))"));
    DBTools::mlCallDbResult.clear();
    QList<long> ids;
    EXPECT_FALSE(NetworkStores(gDB, 0).pedestrianStore().travelDetectorIds(ids).recorded());
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
}

// Rows of an older table that lacks the later columns read those as null values.
TEST_F(DbPedestrianTest, ColumnsAnOlderTableLacksReadAsNull)
{
    ASSERT_TRUE(dbcoretest::exec(gDB, "drop table PedestrianRectArea"));
    // The columns left out are those for layer, rotation, elevation, boarding and alighting. The
    // reader therefore cannot count on a column being there; a value it does not find has to
    // become zero or false instead of failing the whole row.
    ASSERT_TRUE(dbcoretest::exec(gDB,
                                 "create table PedestrianRectArea (pedestrianRectAreaId Bigint not null primary key, "
                                 "name Varchar(32), color Varchar(32) not null, isObstacle INTEGER not null, "
                                 "expectSpeedFactor Float not null, rect BLOB not null, pos BLOB not null)"));
    // Empty blobs: no position, no rectangle.
    ASSERT_TRUE(dbcoretest::exec(gDB, "insert into PedestrianRectArea values(3, null, '#AAA8B3', 1, 1.5, X'', X'')"));

    std::unique_ptr<PedestrianRectArea> read(NetworkStores(gDB, 0).pedestrianStore().rectArea(3).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->layerId, 0);
    EXPECT_EQ(read->rotation, 0);
    EXPECT_EQ(read->elevation, 0);
    EXPECT_TRUE(read->name.isEmpty());
    EXPECT_TRUE(read->isObstacle);
    EXPECT_FALSE(read->isBoardingArea);
    EXPECT_EQ(read->pos, QPointF(0, 0));
    // QRectF is null when its width and height are both zero, which is what an empty blob has to
    // give.
    EXPECT_TRUE(read->rect.isNull());
}

// Own transaction: a success is committed, a failure leaves nothing open. Without one the
// caller's transaction decides: its roll-back removes the row.
TEST_F(DbPedestrianTest, CallersTransactionDecidesWithoutAnOwnOne)
{
    // The test plays the caller here: it opens the transaction, and the false passed to each
    // insert keeps the store from opening or ending one.
    ASSERT_TRUE(gDB.transaction());
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .pedestrianStore()
                    .insertEndPoint(PedestrianPathEndPoint(61, 1, QPointF(1, 1)), false)
                    .recorded());
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .pedestrianStore()
                    .insertEndPoint(PedestrianPathEndPoint(62, 1, QPointF(2, 2)), false)
                    .recorded());
    // Id 61 is taken. The failure undoes just its own statement: without a transaction of its own
    // the store must not roll back, or rows 61 and 62 would be missing from the count of 2 below.
    EXPECT_FALSE(NetworkStores(gDB, 0)
                     .pedestrianStore()
                     .insertEndPoint(PedestrianPathEndPoint(61, 1, QPointF()), false)
                     .recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select count(*) from PedestrianPathEndPoint").toInt(), 2);
    ASSERT_TRUE(gDB.rollback());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select count(*) from PedestrianPathEndPoint").toInt(), 0);

    // An own transaction asked for inside the caller's joins it: the row is written, and the
    // caller's transaction, still open, decides.
    ASSERT_TRUE(gDB.transaction());
    // The refused second 61 has left an entry, and the check after the next insert needs a list
    // that starts empty.
    DBTools::mlCallDbResult.clear();
    EXPECT_TRUE(NetworkStores(gDB, 0)
                    .pedestrianStore()
                    .insertEndPoint(PedestrianPathEndPoint(63, 1, QPointF()), true)
                    .recorded());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select count(*) from PedestrianPathEndPoint").toInt(), 1);
    // Succeeds only while the transaction is still open, and the count of 0 after it shows that
    // the joined insert had not been committed.
    ASSERT_TRUE(gDB.rollback());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select count(*) from PedestrianPathEndPoint").toInt(), 0);
}

// The seed rows of both single-network templates read through the readers: four types,
// one composition and (current template) the model parameters.
TEST_F(DbPedestrianTest, TemplateSeedRowsRead)
{
    struct Seed
    {
        DbSchema::Generation generation;
        QStringList typeNames;
        QString compositionName;
        int compositionShares;
        // Ratio each entry has. The seeds share out 100 evenly, as 4 entries of 25 or 2 entries of
        // 50, whereas the sample composition of the round trip uses 0.6 and 0.4; the reader gives
        // either back unscaled.
        double share;
    };
    const Seed seeds[] = {
        {DbSchema::Current,
         {QStringLiteral("男士"), QStringLiteral("女士"), QStringLiteral("老人"), QStringLiteral("儿童")},
         QStringLiteral("默认"),
         4,
         25.0},
        {DbSchema::International,
         {QStringLiteral("Men"), QStringLiteral("Women"), QStringLiteral("Elders"), QStringLiteral("Children")},
         QStringLiteral("default"),
         2,
         50.0},
    };
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(int(seed.generation));
        // SetUp has already opened a copy, and this replaces it. The generation's number in the
        // file name gives each round a file of its own.
        openTemplate(seed.generation, QStringLiteral("seed%1.kova").arg(int(seed.generation)));
        QList<long> codes;
        ASSERT_TRUE(NetworkStores(gDB, 0).pedestrianStore().typeIds(codes).recorded());
        // An ASSERT because the loop below uses the position of a code to index the four names.
        ASSERT_EQ(codes, (QList<long>{1, 2, 3, 4}));
        for (int i = 0; i < codes.size(); ++i) {
            std::unique_ptr<PedestrianType> type(NetworkStores(gDB, 0).pedestrianStore().type(codes[i]).recorded());
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->pedestrianTypeName, seed.typeNames[i]);
        }
        std::unique_ptr<PedestrianType> child(NetworkStores(gDB, 0).pedestrianStore().type(4).recorded());
        EXPECT_DOUBLE_EQ(child->radius, 0.25);
        EXPECT_DOUBLE_EQ(child->weight, 40);

        std::unique_ptr<PedestrianComposition> composition(
            NetworkStores(gDB, 0).pedestrianStore().composition(1).recorded());
        ASSERT_NE(composition, nullptr);
        EXPECT_EQ(composition->compositionName, seed.compositionName);
        ASSERT_EQ(composition->details.size(), seed.compositionShares);
        for (int i = 0; i < composition->details.size(); ++i) {
            EXPECT_EQ(composition->details[i].pedestrianTypeCode, i + 1);
            EXPECT_DOUBLE_EQ(composition->details[i].ratio, seed.share);
        }
    }
    // The current template's parameters are the model's defaults.
    openTemplate(DbSchema::Current, QStringLiteral("seedparam.kova"));
    std::unique_ptr<PedestrianModelParam> param(NetworkStores(gDB, 0).pedestrianStore().modelParam().recorded());
    ASSERT_NE(param, nullptr);
    // Compared with a default-built record in place of literals, so the template and the
    // constructor have to be changed together.
    const PedestrianModelParam defaults;
    EXPECT_DOUBLE_EQ(param->maxSpeed, defaults.maxSpeed);
    EXPECT_DOUBLE_EQ(param->reachTempTargetRadius, defaults.reachTempTargetRadius);
    EXPECT_DOUBLE_EQ(param->repulsiveForceStartStandard, defaults.repulsiveForceStartStandard);
    EXPECT_EQ(param->densityTooHighStandard, defaults.densityTooHighStandard);
}

// A null detector writes nothing.
TEST_F(DbPedestrianTest, NullTravelDetectorWritesNothing)
{
    EXPECT_FALSE(NetworkStores(gDB, 0).pedestrianStore().insertTravelDetector(nullptr, true).recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select count(*) from PedestrianTravelDetector").toInt(), 0);
}

// On a multi-network file the front functions hand over: the row carries the network id
// and is read back through that network only.
TEST_F(DbPedestrianTest, MultiNetworkFileIsServedByTheMultiNetworkLayer)
{
    // Replaces the single-network copy that SetUp has opened, so the same front functions now meet
    // a schema that has networks.
    openTemplate(DbSchema::MultiNetwork, QStringLiteral("multi.kova"));
    // The pedestrian tables of a multi-network file, as the upgrade lays them out.
    dbcoretest::exec(gDB, "drop table if exists PedestrianDecisionPoint");
    // The new table carries netId next to the point's id, but the point's id alone is the primary
    // key, so two networks cannot both have a point 8.
    ASSERT_TRUE(dbcoretest::exec(gDB, "create table PedestrianDecisionPoint (netId Bigint not null default 0, "
                                      "pedestrianDecisionPointId Bigint not null primary key, areaId Bigint not null, "
                                      "name VARCHAR(32), pos BLOB not null)"));

    ASSERT_TRUE(NetworkStores(gDB, 3)
                    .pedestrianStore()
                    .insertDecisionPoint(PedestrianDecisionPoint(8, 2, QStringLiteral("东口"), QPointF(4.5, 1)), true)
                    .recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select netId from PedestrianDecisionPoint where pedestrianDecisionPointId = 8")
                  .toInt(),
              3);

    QList<long> ids;
    ASSERT_TRUE(NetworkStores(gDB, 3).pedestrianStore().decisionPointIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{8});
    ids.clear();
    // Network 4 has no points: the call still answers true and adds nothing, as an empty network
    // is not a failure.
    ASSERT_TRUE(NetworkStores(gDB, 4).pedestrianStore().decisionPointIds(ids).recorded());
    EXPECT_TRUE(ids.isEmpty());

    std::unique_ptr<PedestrianDecisionPoint> read(NetworkStores(gDB, 3).pedestrianStore().decisionPoint(8).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->areaId, 2);
    EXPECT_EQ(read->name, QStringLiteral("东口"));
    expectPointNear(QPointF(4.5, 1), read->pos, "pos");
    EXPECT_EQ(NetworkStores(gDB, 4).pedestrianStore().decisionPoint(8).recorded(), nullptr);
}

// On a server the listers find their tables through the driver's catalogue (a probe of
// sqlite_master would find none there and hide every record).
TEST_F(DbPedestrianTest, ListersFindTheirTablesOnAServer)
{
    dbcoretest::closeAllConnections();
    if (!dbcoretest::PgScratchDatabase::serverConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
    dbcoretest::PgScratchDatabase scratch;
    ASSERT_TRUE(scratch.created()) << scratch.error().toStdString();
    {
        // The block ends the life of db and of the objects that use it before the connection is
        // removed by name at the bottom.
        QSqlDatabase db = scratch.open(QStringLiteral("pedestrian_pg"));
        ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
        // The test lays out the version table and one pedestrian table by hand. The other kinds
        // get no table on purpose, which the probes further down make use of.
        ASSERT_TRUE(dbcoretest::exec(db, "create table DbVersion (versionId Bigint not null)"));
        ASSERT_TRUE(dbcoretest::exec(db, "insert into DbVersion values(5)"));
        ASSERT_TRUE(
            dbcoretest::exec(db, "create table PedestrianPathStartPoint (pedestrianPathStartPointId Bigint not null "
                                 "primary key, areaId Bigint not null, name VARCHAR(32), pos BYTEA not null)"));
        DBTools::mlCallDbResult.clear();
        ASSERT_TRUE(NetworkStores(db, 0)
                        .pedestrianStore()
                        .insertStartPoint(PedestrianPathStartPoint(12, 4, QStringLiteral("北口"), QPointF(2, -3)), true)
                        .recorded())
            << (DBTools::mlCallDbResult.isEmpty() ? std::string()
                                                  : DBTools::mlCallDbResult.last().errorText.toStdString());
        // Written after 12, so that the ascending list of 5, 12 cannot come from the order of
        // writing. It also has an empty name, which the insert must accept.
        ASSERT_TRUE(NetworkStores(db, 0)
                        .pedestrianStore()
                        .insertStartPoint(PedestrianPathStartPoint(5, 4, {}, QPointF()), true)
                        .recorded());
        // The table probe asks the server's catalogue too (sqlite_master is SQLite's alone).
        EXPECT_TRUE(DBTools::hasTable(db, QStringLiteral("PedestrianPathStartPoint")));
        // The counterpart: a table this test did not create must not be found, or the probe would
        // prove nothing by answering true above.
        EXPECT_FALSE(DBTools::hasTable(db, QStringLiteral("PedestrianPathEndPoint")));

        QList<long> ids;
        ASSERT_TRUE(NetworkStores(db, 0).pedestrianStore().startPointIds(ids).recorded());
        EXPECT_EQ(ids, (QList<long>{5, 12}));
        std::unique_ptr<PedestrianPathStartPoint> read(
            NetworkStores(db, 0).pedestrianStore().startPoint(12).recorded());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->name, QStringLiteral("北口"));
        expectPointNear(QPointF(2, -3), read->pos, "pos");
        // A kind without a table on the server still answers true without ids.
        ids.clear();
        EXPECT_TRUE(NetworkStores(db, 0).pedestrianStore().travelDetectorIds(ids).recorded());
        EXPECT_TRUE(ids.isEmpty());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pedestrian_pg"));
}

} // namespace test_db_pedestrian

namespace {

// A composition's details or a start or decision point's configuration that does not decode (a
// cut blob, a count past its bytes) is named among the refused rows of the read, so that the open
// tells it and a Save asks before it writes the record without them; a sound or absent blob is not.
TEST(PedestrianRowReaderCells, UndecodableDetailsAndConfigurationsAreNamed)
{
    // A connection of its own to an in-memory database, which lasts as long as the connection and
    // leaves no file behind. The reader works on a query that stands on a row, so no store,
    // template or full schema is needed.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader_blobs"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    {
        // The queries live in this block because they have to be destroyed before the connection
        // is closed and removed.
        QSqlQuery query(db);
        // The columns carry the names the reader looks for, while the table names are made up. The
        // record names expected in the failure texts therefore have to come from the reader and
        // not from the query.
        ASSERT_TRUE(query.exec(QStringLiteral("create table C (compositionCode bigint, compositionName text, "
                                              "compositionDetail blob)")));
        ASSERT_TRUE(query.exec(QStringLiteral("create table S (pedestrianPathStartPointId bigint, configInfo blob)")));
        ASSERT_TRUE(query.exec(QStringLiteral("create table D (pedestrianDecisionPointId bigint, configInfo blob)")));
        // A single byte is too short for a 32-bit number. The last blob is two such numbers, 7 and
        // 2: as composition details it announces 7 entries with four bytes left, and as a decision
        // configuration it is point 7 with two entries and no bytes for them.
        const struct
        {
            const char* name;
            // The same value goes into all three tables. A default-built QVariant is bound as
            // null, which is the absent blob.
            QVariant blob;
            bool named;
        } cases[] = {
            {"absent", QVariant(), false},
            {"one byte", QByteArray::fromHex("01"), true},
            {"a count of 0xFFFFFFFF", QByteArray::fromHex("ffffffff"), true},
            {"a count past its bytes", QByteArray::fromHex("0000000700000002"), true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            for (const char* table : {"C", "S", "D"}) {
                ASSERT_TRUE(query.exec(QStringLiteral("delete from %1").arg(QLatin1String(table))));
                ASSERT_TRUE(query.prepare(QString::fromLatin1(table) == QLatin1String("C")
                                              ? QStringLiteral("insert into C values (9, 'c', ?)")
                                              : QStringLiteral("insert into %1 values (9, ?)").arg(QLatin1String(table))));
                query.addBindValue(c.blob);
                ASSERT_TRUE(query.exec());
            }
            // Cleared after the inserts and before the reads, so the snapshot holds what the three
            // reads have recorded and nothing else.
            DbFailureList::clear();
            QSqlQuery row(db);
            // next() has to put the query on the row before the reader can take values from it,
            // and && keeps it from being called after a failed exec.
            ASSERT_TRUE(row.exec(QStringLiteral("select * from C")) && row.next());
            PedestrianComposition composition;
            PedestrianRowReader::read(row, composition);
            ASSERT_TRUE(row.exec(QStringLiteral("select * from S")) && row.next());
            PedestrianPathStartPointConfigInfo start;
            PedestrianRowReader::read(row, start);
            ASSERT_TRUE(row.exec(QStringLiteral("select * from D")) && row.next());
            PedestrianDecisionPointConfigInfo decision;
            PedestrianRowReader::read(row, decision);
            const QList<CallDbResult> failures = DbFailureList::snapshot();
            // Three failures or none, one for each table, in the order of the reads. It is an
            // ASSERT because the at() calls below rely on three entries.
            ASSERT_EQ(failures.size(), c.named ? 3 : 0);
            for (const CallDbResult& failure : failures) {
                EXPECT_TRUE(failure.refusedRecord);
                EXPECT_TRUE(failure.errorText.contains(QStringLiteral("无法解码"))) << qPrintable(failure.errorText);
            }
            if (c.named) {
                EXPECT_TRUE(failures.at(0).errorText.contains(QLatin1String("compositionDetail")));
                EXPECT_TRUE(failures.at(1).errorText.contains(QLatin1String("PedestrianPathStartPointConfigInfo")));
                EXPECT_TRUE(failures.at(2).errorText.contains(QLatin1String("PedestrianDecisionPointConfigInfo")));
            }
        }
        DbFailureList::clear();
    }
    db.close();
    // Assigning an empty object drops this handle on the connection; removing the connection while
    // the handle is alive would make Qt warn that it is still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("reader_blobs"));
}

// What the pedestrian reader makes of damaged or wide cells: an area's position or rectangle that
// does not decode reads as no number (the area's bounds check names it and leaves the area out),
// only an absent one as the origin; ids past 32 bits are read as they are, so that a start point
// of such an id keeps itself and its path.
TEST(PedestrianRowReaderCells, DamagedGeometryIsNoNumberAndWideIdsStayWhole)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader_cells"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("create table A (pedestrianEllipseAreaId bigint, pos blob, rect blob)")));
        ASSERT_TRUE(query.exec(QStringLiteral("create table P (pedestrianPathStartPointId bigint, areaId bigint)")));
        // Damage has to show up as a value that is not finite, never as a believable position. The
        // cut position keeps 5 bytes, fewer than the 8 of a single double, and the two text cells
        // do not have the stored form at all.
        const struct
        {
            const char* name;
            QVariant pos;
            QVariant rect;
            // Expected answer for the area as a whole: one damaged cell makes it false even if the
            // other one is sound.
            bool finite;
        } cases[] = {
            {"sound", GeometryBlob::encodePoint(QPointF(3, 4)), GeometryBlob::encodeRect(QRectF(0, 0, 2, 2)), true},
            {"absent", QVariant(), QVariant(), true},
            {"pos text", QStringLiteral("nan"), GeometryBlob::encodeRect(QRectF(0, 0, 2, 2)), false},
            {"pos cut", GeometryBlob::encodePoint(QPointF(3, 4)).left(5), GeometryBlob::encodeRect(QRectF(0, 0, 2, 2)),
             false},
            {"rect text", GeometryBlob::encodePoint(QPointF(3, 4)), QStringLiteral("wide"), false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(query.exec(QStringLiteral("delete from A")));
            ASSERT_TRUE(query.prepare(QStringLiteral("insert into A values (1, ?, ?)")));
            query.addBindValue(c.pos);
            query.addBindValue(c.rect);
            ASSERT_TRUE(query.exec());
            QSqlQuery row(db);
            ASSERT_TRUE(row.exec(QStringLiteral("select * from A")) && row.next());
            PedestrianEllipseArea area;
            PedestrianRowReader::read(row, area);
            // One number that is not finite makes the whole answer false. The rectangle is judged
            // by its x and its width.
            const bool finite = std::isfinite(area.pos.x()) && std::isfinite(area.pos.y()) &&
                                std::isfinite(area.rect.x()) && std::isfinite(area.rect.width());
            EXPECT_EQ(finite, c.finite);
        }
        // Ids around the limits of 32 bits: 2147483648 is one more than a signed 32-bit number
        // holds, and 4294967297 is 2^32 + 1, which would come back as 1 if cut to 32 bits. The 7
        // is the ordinary case.
        for (const qlonglong id : {qlonglong(7), qlonglong(2147483648LL), qlonglong(4294967297LL)}) {
            ASSERT_TRUE(query.exec(QStringLiteral("delete from P")));
            // The area id is one more than the point's, so one column read in place of the other
            // would show. It passes the 32-bit limits as well: the last round stores 4294967298.
            ASSERT_TRUE(query.exec(QStringLiteral("insert into P values (%1, %2)").arg(id).arg(id + 1)));
            QSqlQuery row(db);
            ASSERT_TRUE(row.exec(QStringLiteral("select * from P")) && row.next());
            PedestrianPathStartPoint point;
            PedestrianRowReader::read(row, point);
            EXPECT_EQ(qlonglong(point.id), id);
            EXPECT_EQ(qlonglong(point.areaId), id + 1);
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("reader_cells"));
}

} // namespace

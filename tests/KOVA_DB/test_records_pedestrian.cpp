// Pedestrian records: the serialised columns (geometry, start and decision point
// configurations, composition details, path middle points) written byte for byte as
// laid out, read back, and read from damaged data; defaults and copies.
#include <gtest/gtest.h>

#include <ostream>

#include <QDataStream>
#include <QIODevice>

#include "GeometryBlob.h"
#include "KovaTestSupport.h"
#include "PedestrianComposition.h"
#include "PedestrianCrossWalk.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathData.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianPolygonArea.h"
#include "PedestrianQueueRegion.h"
#include "PedestrianRectArea.h"
#include "PedestrianSideWalk.h"

namespace {

// Reads the blob as consecutive big-endian 32-bit integers, the default byte order of QDataStream,
// so a test can compare a whole layout with one list. The stream status is not checked, so pass
// only blobs whose length is a multiple of 4 and that hold no doubles.
QList<qint32> int32s(const QByteArray& blob)
{
    QList<qint32> values;
    QDataStream in(blob);
    while (!in.atEnd()) {
        qint32 v = 0;
        in >> v;
        values.append(v);
    }
    return values;
}

// Builds one distribution entry from key and value pairs. The pairs go into a QMap, so their order
// is lost and a repeated key keeps its last value.
PedestrianTrafficDistributionInfo shares(int interval, std::initializer_list<std::pair<int, int>> ratios)
{
    PedestrianTrafficDistributionInfo info;
    info.timeInterval = interval;
    for (const auto& r : ratios)
        info.trafficRatio.insert(r.first, r.second);
    return info;
}

TEST(PedestrianGeometry, BlobSizesAndRoundTrip)
{
    const QByteArray point = GeometryBlob::encodePoint(QPointF(100, 0));
    // Two doubles of 8 bytes each; the rectangle below takes four, hence 32.
    EXPECT_EQ(point.size(), 16);
    const QByteArray rect = GeometryBlob::encodeRect(QRectF(5, 5, 10, 20));
    EXPECT_EQ(rect.size(), 32);
    QRectF r;
    EXPECT_TRUE(GeometryBlob::decodeRect(rect, r));
    EXPECT_EQ(r, QRectF(5, 5, 10, 20));

    const QByteArray empty = GeometryBlob::encodePolygon(QPolygonF());
    EXPECT_EQ(empty, QByteArray(4, '\0'));
    // Starts with a point so that the check for an empty result shows decoding replaced the old
    // content. A stored count of zero is valid data and returns true, unlike the blob with no
    // bytes in the damaged cases.
    QPolygonF poly(QVector<QPointF>{QPointF(1, 2)});
    EXPECT_TRUE(GeometryBlob::decodePolygon(empty, poly));
    EXPECT_TRUE(poly.isEmpty());

    const QPolygonF three(QVector<QPointF>{QPointF(0, 0), QPointF(1.5, -2), QPointF(3, 4)});
    const QByteArray blob = GeometryBlob::encodePolygon(three);
    // A 4-byte count and 16 bytes per point: 4 + 48 = 52.
    EXPECT_EQ(blob.size(), 4 + 3 * 16);
    // The same bytes as the toolkit's own polygon streaming.
    QByteArray reference;
    {
        QDataStream out(&reference, QIODevice::WriteOnly);
        out << three;
    }
    EXPECT_EQ(blob, reference);
    QPolygonF back;
    EXPECT_TRUE(GeometryBlob::decodePolygon(blob, back));
    EXPECT_EQ(back, three);
}

struct DamagedPolygonCase
{
    // Printed as the case's name and added to the failure message; it has no effect on the
    // decoding.
    const char* what;
    QByteArray blob;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const DamagedPolygonCase& c, std::ostream* os)
{
    *os << c.what;
}

class PedestrianDamagedPolygon : public kovatest::TestWithParam<DamagedPolygonCase>
{};

TEST_P(PedestrianDamagedPolygon, ReadsAsEmpty)
{
    // The point put in beforehand must be gone after the failed read: failure has to clear the
    // output, not leave it as it was.
    QPolygonF poly(QVector<QPointF>{QPointF(1, 1)});
    EXPECT_FALSE(GeometryBlob::decodePolygon(GetParam().blob, poly)) << GetParam().what;
    EXPECT_TRUE(poly.isEmpty());
}

// Encodes the given number of default points, all at (0, 0), which gives 4 + 16 * points bytes for
// a case to cut short.
QByteArray polygonBlob(int points)
{
    return GeometryBlob::encodePolygon(QPolygonF(QVector<QPointF>(points)));
}

// Each blob fails at another place: no bytes at all, three of the four count bytes, a count of 2
// followed by one and a half points (28 of 36 bytes), and a count with all bits set followed by
// only four bytes. The last must fail whether the count is taken as signed or unsigned.
INSTANTIATE_TEST_SUITE_P(Table, PedestrianDamagedPolygon,
                         ::testing::Values(DamagedPolygonCase{"empty", QByteArray()},
                                           DamagedPolygonCase{"short count", QByteArray(3, '\0')},
                                           DamagedPolygonCase{"cut in a point", polygonBlob(2).left(4 + 16 + 8)},
                                           DamagedPolygonCase{"huge count", QByteArray::fromHex("ffffffff00000000")}));

TEST(PedestrianStartPoint, EmptyConfigurationIsTwelveBytes)
{
    PedestrianPathStartPointConfigInfo info;
    info.id = 6;
    const QByteArray blob = info.toBlob();
    EXPECT_EQ(blob.size(), 12);
    // The id and two zero counts, one for each list: an empty list still writes its count.
    EXPECT_EQ(int32s(blob), QList<qint32>({6, 0, 0}));
}

TEST(PedestrianStartPoint, LayoutOfGenerationAndShares)
{
    PedestrianPathStartPointConfigInfo info;
    info.id = 2;
    GenPedestrianInfo gen;
    gen.timeInterval = 3600 * 1000;
    gen.pedestrianCount = 500;
    gen.pedestrianCompositionCode = 1;
    gen.genIndex = 9; // not stored
    info.genPedestrianConfigInfo.append(gen);
    // Inserted as 3 then 7, yet expected in the blob as 7 then 3, because QMap streaming writes
    // the greatest key first. Reading back gives an equal map, as the map sorts its keys itself.
    info.pedestrianTrafficDistributionConfigInfo.append(shares(60000, {{3, 40}, {7, 60}}));
    const QByteArray blob = info.toBlob();
    // id; 1 entry: 3600000, 500, 0, 1; 1 share list entry: interval, map of 2 written key 7 first.
    EXPECT_EQ(int32s(blob), QList<qint32>({2, 1, 3600000, 500, 0, 1, 1, 60000, 2, 7, 60, 3, 40}));

    PedestrianPathStartPointConfigInfo back;
    ASSERT_TRUE(back.fromBlob(blob));
    EXPECT_EQ(back.id, 2);
    ASSERT_EQ(back.genPedestrianConfigInfo.size(), 1);
    EXPECT_EQ(back.genPedestrianConfigInfo.at(0).timeInterval, 3600000);
    EXPECT_EQ(back.genPedestrianConfigInfo.at(0).pedestrianCount, 500);
    EXPECT_EQ(back.genPedestrianConfigInfo.at(0).pedestrianCompositionCode, 1);
    // The 9 set above never reaches the blob, so the record read back keeps the default 0.
    EXPECT_EQ(back.genPedestrianConfigInfo.at(0).genIndex, 0);
    ASSERT_EQ(back.pedestrianTrafficDistributionConfigInfo.size(), 1);
    EXPECT_EQ(back.pedestrianTrafficDistributionConfigInfo.at(0).trafficRatio, (QMap<int, int>{{3, 40}, {7, 60}}));
}

TEST(PedestrianStartPoint, DamageKeepsWhatWasReadWhole)
{
    PedestrianPathStartPointConfigInfo info;
    info.id = 2;
    GenPedestrianInfo gen;
    gen.timeInterval = 1000;
    gen.pedestrianCount = 5;
    info.genPedestrianConfigInfo = {gen, gen};
    info.pedestrianTrafficDistributionConfigInfo = {shares(1000, {{1, 50}, {2, 50}})};
    // 68 bytes: id 4, generation count 4, two entries of 16, then share count 4, interval 4, map
    // size 4 and two pairs of 8. The cuts below are measured against this layout.
    const QByteArray blob = info.toBlob();

    // Cut inside the path-share list: the generation list stays whole.
    PedestrianPathStartPointConfigInfo cutShares;
    // Filled beforehand so that the empty list after the failed read proves old entries are
    // dropped. The cut removes just the last 4 bytes, the share of key 1.
    cutShares.pedestrianTrafficDistributionConfigInfo = {shares(1, {{9, 9}})};
    EXPECT_FALSE(cutShares.fromBlob(blob.left(blob.size() - 4)));
    EXPECT_EQ(cutShares.genPedestrianConfigInfo.size(), 2);
    EXPECT_TRUE(cutShares.pedestrianTrafficDistributionConfigInfo.isEmpty());

    // Cut inside the generation list: both lists empty.
    PedestrianPathStartPointConfigInfo cutGen;
    // 30 bytes hold the id, the count, the first entry and 6 bytes of the second. The first entry
    // is complete but is dropped too, since a list is kept only when all its entries were read;
    // the id, read before the damage, stays.
    EXPECT_FALSE(cutGen.fromBlob(blob.left(4 + 4 + 16 + 6)));
    EXPECT_EQ(cutGen.id, 2);
    EXPECT_TRUE(cutGen.genPedestrianConfigInfo.isEmpty());
    EXPECT_TRUE(cutGen.pedestrianTrafficDistributionConfigInfo.isEmpty());

    // A count far beyond the data is damage, not an allocation.
    QByteArray huge = blob.left(4);
    // Announces 2147483647 entries with no bytes after the count. At 16 bytes an entry that would
    // be about 32 GiB, so the count can't be used for sizing before it is checked.
    huge.append(QByteArray::fromHex("7fffffff"));
    PedestrianPathStartPointConfigInfo bad;
    EXPECT_FALSE(bad.fromBlob(huge));
    EXPECT_TRUE(bad.genPedestrianConfigInfo.isEmpty());
}

TEST(PedestrianDecisionPoint, EmptyMapIsEightBytesAndMapsRoundTrip)
{
    PedestrianDecisionPointConfigInfo info;
    info.id = 4;
    EXPECT_EQ(int32s(info.toBlob()), QList<qint32>({4, 0}));

    info.pedestrianTrafficDistributionConfigInfo.insert(1, {shares(500, {{11, 100}})});
    // Key 5 holds a list of two distributions, the second with no shares. That one still writes
    // its interval and a map size of zero, the "900, 0" in the expected values.
    info.pedestrianTrafficDistributionConfigInfo.insert(5, {shares(500, {{12, 30}, {13, 70}}), shares(900, {})});
    const QByteArray blob = info.toBlob();
    // Greatest key first: key 5 with its two entries, then key 1.
    EXPECT_EQ(int32s(blob), QList<qint32>({4, 2, 5, 2, 500, 2, 13, 70, 12, 30, 900, 0, 1, 1, 500, 1, 11, 100}));

    PedestrianDecisionPointConfigInfo back;
    ASSERT_TRUE(back.fromBlob(blob));
    EXPECT_EQ(back.id, 4);
    ASSERT_EQ(back.pedestrianTrafficDistributionConfigInfo.keys(), QList<int>({1, 5}));
    EXPECT_EQ(back.pedestrianTrafficDistributionConfigInfo.value(5).size(), 2);
    EXPECT_EQ(back.pedestrianTrafficDistributionConfigInfo.value(5).at(1).timeInterval, 900);

    PedestrianDecisionPointConfigInfo damaged;
    // Cuts the last value, the 100 of key 11, in half. Key 5 was complete by then, but the map is
    // kept whole or not at all, so it must end up empty.
    EXPECT_FALSE(damaged.fromBlob(blob.left(blob.size() - 2)));
    EXPECT_TRUE(damaged.pedestrianTrafficDistributionConfigInfo.isEmpty());
}

TEST(PedestrianComposition, DetailsAreTwelveBytesEach)
{
    PedestrianComposition c;
    for (int code = 1; code <= 4; ++code)
        c.details.append(PedestrianCompositionDetail{code, 25.0});
    const QByteArray blob = c.detailsToBlob();
    // A 4-byte count and four details of 12 bytes, each a 32-bit code and an 8-byte double: 4 + 48
    // = 52.
    EXPECT_EQ(blob.size(), 52);
    QDataStream in(blob);
    quint32 n = 0;
    qint32 code = 0;
    double ratio = 0;
    in >> n >> code >> ratio;
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(code, 1);
    EXPECT_DOUBLE_EQ(ratio, 25.0);

    PedestrianComposition back;
    ASSERT_TRUE(back.detailsFromBlob(blob));
    ASSERT_EQ(back.details.size(), 4);
    EXPECT_EQ(back.details.at(3).pedestrianTypeCode, 4);
    // 40 bytes are the count and exactly three details, so the cut falls between entries and only
    // the count of 4 reveals the loss. The four details from the read before must be cleared as
    // well.
    EXPECT_FALSE(back.detailsFromBlob(blob.left(40)));
    EXPECT_TRUE(back.details.isEmpty());
}

TEST(PedestrianPath, MiddlePointIds)
{
    PedestrianPathData path(1, 2, 3, {7, 8, 9});
    const QByteArray blob = path.middlePointIdsToBlob();
    EXPECT_EQ(int32s(blob), QList<qint32>({3, 7, 8, 9}));
    PedestrianPathData back;
    ASSERT_TRUE(back.middlePointIdsFromBlob(blob));
    EXPECT_EQ(back.pedestrianPathMiddlePointIds, QList<int>({7, 8, 9}));
    // 9 bytes hold the count, the id 7 and one byte of the next id. The ids from the successful
    // read above must not survive.
    EXPECT_FALSE(back.middlePointIdsFromBlob(blob.left(9)));
    EXPECT_TRUE(back.pedestrianPathMiddlePointIds.isEmpty());
}

TEST(PedestrianRecords, DefaultsAndConstructorOrder)
{
    const PedestrianRegion region;
    EXPECT_TRUE(region.name.isEmpty());
    EXPECT_TRUE(region.color.isEmpty());
    EXPECT_EQ(region.pos, QPointF(0, 0));
    EXPECT_FALSE(region.isObstacle);
    EXPECT_FALSE(region.isBoardingArea);
    EXPECT_FALSE(region.isAlightingArea);

    const PedestrianModelParam param;
    EXPECT_DOUBLE_EQ(param.meshSideLength, 0.5);
    EXPECT_EQ(param.densityTooHighStandard, 7);
    EXPECT_DOUBLE_EQ(param.maxSpeed, 3.0);
    EXPECT_DOUBLE_EQ(param.reachTempTargetRadius, 15.0);

    const GenPedestrianInfo gen;
    EXPECT_EQ(gen.pedestrianCompositionCode, -1);

    // Neighbouring parameters share types, so swapped arguments would still compile. The values
    // checked below differ from their neighbours to expose such a swap, for example stair type 2
    // beside end layer 7.
    PedestrianRegion named(3, 1, QPointF(1, 2), 0.5, 90, QStringLiteral("区"), QStringLiteral("#AAA8B3"), 1.0, true,
                           false, true);
    const PedestrianQueueRegion stair(named, QPointF(0, 0), QPointF(0, 10), 2.0, 1.0, 1.5, 2, 7, 0.75, 2.2, 1.8, true);
    EXPECT_EQ(stair.id, 3);
    EXPECT_EQ(stair.stairType, 2);
    EXPECT_EQ(stair.endLayerId, 7);
    EXPECT_DOUBLE_EQ(stair.endConnectionAreaLength, 1.5);
    EXPECT_DOUBLE_EQ(stair.transmissionSpeed, 0.75);
    EXPECT_TRUE(stair.showOnTop);
    // Comes from the region passed as first argument, which shows that the base part is copied
    // along with the queue region's own values.
    EXPECT_TRUE(stair.isAlightingArea);

    const PedestrianCrossWalk walk(named, QPointF(0, 0), QPointF(100, 0), 4, 1.3, 90);
    EXPECT_EQ(GeometryBlob::encodePoint(walk.startPoint).size(), 16);
    EXPECT_EQ(GeometryBlob::encodePoint(walk.endPoint).size(), 16);
    EXPECT_DOUBLE_EQ(walk.redLightSpeedFactor, 1.3);
}

TEST(PedestrianRecords, SideWalkCopiesItsThreePointLists)
{
    PedestrianSideWalk walk(PedestrianRegion(), QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(1, 0)}),
                            QPolygonF(QVector<QPointF>{QPointF(0, 1)}), QPolygonF(QVector<QPointF>{QPointF(0, -1)}),
                            2.0);
    // Qt containers share their data until one side writes. Appending to one list and assigning an
    // element of another cover both ways of writing, and neither may reach the original; the
    // right-hand list, left alone, must still compare equal.
    PedestrianSideWalk copy = walk;
    copy.leftControlPoints.append(QPointF(5, 5));
    copy.mainControlPoints[0] = QPointF(9, 9);
    EXPECT_EQ(walk.leftControlPoints.size(), 1);
    EXPECT_EQ(walk.mainControlPoints.at(0), QPointF(0, 0));
    EXPECT_EQ(copy.rightControlPoints, walk.rightControlPoints);
}

} // namespace

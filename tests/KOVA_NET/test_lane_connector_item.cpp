// Connector and lane connector items between two link items: the lane connector follows the
// connector's curve from the from lane's end to the to lane's start, with heights, section
// ids, lengths in both units, dropped lane connectors and the straight and zero-length cases.
#include "NetItemFixture.h"

#include <QJsonObject>

#include <cmath>
#include <iterator>
#include <vector>

#include "ConnectorLineBatch.h"
#include "GeometryTools.h"
#include "PointColumns.h"
#include "SpecialWords.h"
#include "VirtualLane.h"

using namespace nettest;

namespace {
class LaneConnectorItemTest : public NetItemFixture
{
protected:
    // Link 1 runs east to (100, 0); link 2 starts at (140, 40) and runs south: a right turn.
    void buildTurn(double fromZ, double toZ)
    {
        mFrom = addLink(1, {{0, 0, fromZ}, {100, 0, fromZ}}, {3.5});
        mTo = addLink(2, {{140, 40, toZ}, {140, 140, toZ}}, {3.5});
        mConnector = addConnector(7, mFrom, mTo, {{0, 0}});
        ASSERT_EQ(mConnector->gLaneConnectors().size(), 1);
        mGlc = mConnector->gLaneConnectors().first();
    }

    GLink* mFrom = nullptr;
    GLink* mTo = nullptr;
    GConnector* mConnector = nullptr;
    GLaneConnector* mGlc = nullptr;
};
} // namespace

TEST_F(LaneConnectorItemTest, FollowsTheCurveFromLaneEndToLaneStart)
{
    buildTurn(0, 3);
    const QList<QPointF> centre = mGlc->centerPoints().toList();
    const QList<QPointF> connectorLine = mConnector->centerPoints();
    ASSERT_GE(connectorLine.size(), 4);
    ASSERT_EQ(centre.size(), connectorLine.size());
    // Single-lane links: the lanes' centre lines are the links' vertex lines.
    EXPECT_TRUE(pointNear(centre.first(), QPointF(100, 0), 1e-9));
    EXPECT_TRUE(pointNear(centre.last(), QPointF(140, 40), 1e-9));
    // The curve bends towards the corner (140, 0) and stays inside the chord's triangle.
    for (const QPointF& p : centre) {
        EXPECT_GE(p.x(), 100 - 1e-9);
        EXPECT_LE(p.y(), 40 + 1e-9);
        EXPECT_GE(p.x() - p.y(), 100 - 1e-9); // on the corner's side of the chord x - y = 100
    }
    // Longer than the chord, shorter than the control polygon (leg 0.293 of the chord).
    const double chord = std::hypot(40.0, 40.0);
    const double leg = 0.293 * chord;
    const double polygon = 2 * leg + std::hypot(40 - leg, 40 - leg);
    EXPECT_GT(mGlc->length(Pixel), chord);
    EXPECT_LT(mGlc->length(Pixel), polygon);
    EXPECT_DOUBLE_EQ(mConnector->length(Pixel), mGlc->length(Pixel));

    // Heights rise from the from lane's end (0) to the to lane's start (3).
    const QList<QVector3D> heights = mGlc->centerBreakPoint3Ds(Pixel);
    EXPECT_FLOAT_EQ(heights.first().z(), 0.f);
    EXPECT_FLOAT_EQ(heights.last().z(), 3.f);
    for (int i = 1; i < heights.size(); ++i)
        EXPECT_GE(heights.at(i).z(), heights.at(i - 1).z());

    // A point half-way along lies on the curve and measures back to the same distance.
    QPointF half;
    ASSERT_TRUE(mGlc->getPointByDist(mGlc->length(Pixel) / 2, half, Pixel));
    EXPECT_NEAR(mGlc->distToStartPoint(half, Pixel), mGlc->length(Pixel) / 2, 1e-6);
}

TEST_F(LaneConnectorItemTest, LengthsAndIdsInBothUnitsAtTwoScales)
{
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        ScaleGuard guard(scale);
        TearDown();
        SetUp();
        buildTurn(0, 0);
        const double pixels = mGlc->length(Pixel);
        EXPECT_DOUBLE_EQ(mGlc->length(Metric), pixels * scale);
        EXPECT_DOUBLE_EQ(mConnector->length(Metric), pixels * scale);
        EXPECT_TRUE(pointNear(mGlc->centerBreakPoints(Metric).last(), QPointF(140 * scale, 40 * scale), 1e-9));
        QPointF p;
        EXPECT_FALSE(mGlc->getPointByDist(pixels * scale + 1e-6, p, Metric));
        EXPECT_TRUE(mGlc->getPointByDist(pixels * scale / 2, p, Metric));
    }
    EXPECT_EQ(mConnector->sectionId(), 7 + 10000000);
    EXPECT_EQ(mFrom->sectionId(), 1);
    EXPECT_EQ(mConnector->fromSection(0), mFrom);
    EXPECT_EQ(mConnector->toSection(0), mTo);
    EXPECT_EQ(mGlc->fromLaneObject(0), mFrom->mlGLane.first());
    EXPECT_EQ(mGlc->connector(), mConnector);
}

TEST_F(LaneConnectorItemTest, LaneConnectorBetweenMissingLanesIsDropped)
{
    GLink* from = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GLink* to = addLink(2, {{140, 40, 0}, {140, 140, 0}}, {3.5});
    GLink* other = addLink(3, {{0, 50, 0}, {100, 50, 0}}, {3.5});
    auto* record = new Connector(9, from->mpLink, to->mpLink);
    record->mlLaneConnector.append(new LaneConnector(record, from->mpLink->mlLane.first(), to->mpLink->mlLane.first()));
    // Its from lane belongs to another link.
    record->mlLaneConnector.append(
        new LaneConnector(record, other->mpLink->mlLane.first(), to->mpLink->mlLane.first()));
    mConnectors.push_back(record);
    auto* connector = new GConnector(record, from, to);
    connector->buildGLaneConnectors();
    mScene->addGConnectorWithLocker(connector);
    EXPECT_EQ(connector->gLaneConnectors().size(), 1);
    EXPECT_EQ(record->mlLaneConnector.size(), 1);
    EXPECT_EQ(mScene->mlGLaneConnector.size(), 1);
}

TEST_F(LaneConnectorItemTest, ZeroLengthConnectorIsStraightAndDefined)
{
    // The to link starts where the from link ends: the connector is the two end points.
    GLink* from = addLink(1, {{0, 0, 2}, {100, 0, 2}}, {3.5});
    GLink* to = addLink(2, {{100, 0, 5}, {200, 0, 5}}, {3.5});
    GConnector* connector = addConnector(4, from, to, {{0, 0}});
    ASSERT_EQ(connector->centerPoints().size(), 2);
    GLaneConnector* glc = connector->gLaneConnectors().first();
    EXPECT_EQ(glc->centerPoints().size(), 2);
    EXPECT_DOUBLE_EQ(glc->length(Pixel), 0);
    const QList<QVector3D> heights = glc->centerBreakPoint3Ds(Pixel);
    ASSERT_EQ(heights.size(), 2);
    for (const QVector3D& h : heights)
        EXPECT_TRUE(std::isfinite(h.z()));
    EXPECT_DOUBLE_EQ(glc->segmLength(0), 0);
    EXPECT_DOUBLE_EQ(glc->segmLength(1), 0);
    QPointF p;
    EXPECT_FALSE(glc->getPointByDist(0.1, p, Pixel));
}

TEST_F(LaneConnectorItemTest, StoredLinesAreUsedPointForPoint)
{
    GLink* from = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GLink* to = addLink(2, {{140, 40, 0}, {140, 140, 0}}, {3.5});
    auto* record = new Connector(5, from->mpLink, to->mpLink);
    auto* lc = new LaneConnector(record, from->mpLink->mlLane.first(), to->mpLink->mlLane.first());
    lc->centerLinePointsJson = PointColumns::fromPoints(
        {QVector3D(100, 0, 1), QVector3D(130, 5, 2), QVector3D(138, 20, 3), QVector3D(140, 40, 4)});
    record->mlLaneConnector.append(lc);
    mConnectors.push_back(record);
    auto* connector = new GConnector(record, from, to);
    connector->buildGLaneConnectors();
    connector->adjust();
    mScene->addGConnectorWithLocker(connector);
    GLaneConnector* glc = connector->gLaneConnectors().first();
    ASSERT_EQ(glc->centerPoints().size(), 4);
    EXPECT_TRUE(pointNear(glc->centerPoints().at(1), QPointF(130, 5), 1e-6));
    EXPECT_FLOAT_EQ(glc->centerBreakPoint3Ds(Pixel).at(2).z(), 3.f);
    // The connector's own curve takes the stored line's point count.
    EXPECT_EQ(connector->centerPoints().size(), 4);
}

TEST_F(LaneConnectorItemTest, BorderHeightsRunBetweenTheLanesBorderEndsAlongTheBorderAndAreSavedAsRead)
{
    // The 3D borders are made from the 2D borders when asked for: the ends are the lanes' border
    // ends as they stood at the re-fit, the points between keep the 2D border's place with a
    // height interpolated along it; the saved columns and a piece of a border read the same.
    buildTurn(1, 4);
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        const QList<QPointF> flat = left ? mGlc->leftBreakPoints(Pixel) : mGlc->rightBreakPoints(Pixel);
        const QList<QVector3D> border = left ? mGlc->leftBreakPoint3Ds(Pixel) : mGlc->rightBreakPoint3Ds(Pixel);
        const QList<QVector3D> fromEnd =
            left ? mFrom->mlGLane.first()->leftBreakPoint3Ds(Pixel) : mFrom->mlGLane.first()->rightBreakPoint3Ds(Pixel);
        const QList<QVector3D> toStart =
            left ? mTo->mlGLane.first()->leftBreakPoint3Ds(Pixel) : mTo->mlGLane.first()->rightBreakPoint3Ds(Pixel);
        ASSERT_GE(flat.size(), 4);
        ASSERT_EQ(border.size(), flat.size());
        EXPECT_EQ(border.first(), fromEnd.last());
        EXPECT_EQ(border.last(), toStart.first());
        const double total = gGeometryTools.lengthOfLine(flat);
        double along = 0;
        for (int j = 1; j + 1 < flat.size(); ++j) {
            along += gGeometryTools.distanceTwoPoint(flat.at(j - 1), flat.at(j));
            EXPECT_FLOAT_EQ(border.at(j).x(), float(flat.at(j).x())) << j;
            EXPECT_FLOAT_EQ(border.at(j).y(), float(flat.at(j).y())) << j;
            EXPECT_FLOAT_EQ(border.at(j).z(), float(1 + 3 * along / total)) << j;
        }
        EXPECT_EQ(left ? mGlc->leftBreakPoint3Ds(Pixel) : mGlc->rightBreakPoint3Ds(Pixel), border) << "asked again";
        const QList<QVector3D> piece = left ? mGlc->leftBreak3DsPartly(flat.first(), flat.last(), Pixel)
                                            : mGlc->rightBreak3DsPartly(flat.first(), flat.last(), Pixel);
        EXPECT_FALSE(piece.isEmpty());
    }
    mGlc->buildJsonPoints();
    QList<QVector3D> savedLeft;
    QList<QVector3D> savedRight;
    PointColumns::read(mGlc->laneConnectorRecord()->leftBreakPointsJson, nullptr, &savedLeft);
    PointColumns::read(mGlc->laneConnectorRecord()->rightBreakPointsJson, nullptr, &savedRight);
    EXPECT_EQ(savedLeft, mGlc->leftBreakPoint3Ds(Pixel));
    EXPECT_EQ(savedRight, mGlc->rightBreakPoint3Ds(Pixel));

    // Borders given whole are kept as given, until the next re-fit computes them again.
    const QList<QVector3D> computedLeft = mGlc->leftBreakPoint3Ds(Pixel);
    const QList<QVector3D> centre{QVector3D(100, 0, 7), QVector3D(140, 40, 7)};
    const QList<QVector3D> left{QVector3D(100, -2, 7), QVector3D(120, 10, 8), QVector3D(142, 40, 9)};
    const QList<QVector3D> right{QVector3D(100, 2, 7), QVector3D(138, 40, 9)};
    mGlc->reBuildPoints(
        {{QStringLiteral("center"), centre}, {QStringLiteral("left"), left}, {QStringLiteral("right"), right}});
    EXPECT_EQ(mGlc->leftBreakPoint3Ds(Pixel), left);
    EXPECT_EQ(mGlc->rightBreakPoint3Ds(Pixel), right);
    mGlc->adjust();
    EXPECT_EQ(mGlc->leftBreakPoint3Ds(Pixel), computedLeft);
}

TEST_F(LaneConnectorItemTest, RoutingSelectionCountNeverGoesNegative)
{
    buildTurn(0, 0);
    mGlc->setRoutingSelected(false);
    EXPECT_EQ(mGlc->mRoutingSelectedCount, 0);
    mGlc->setRoutingSelected(true);
    mGlc->setRoutingSelected(true);
    mGlc->setRoutingSelected(false);
    EXPECT_EQ(mGlc->mRoutingSelectedCount, 1);
    EXPECT_FALSE(mGlc->isRoutingSelected());
}

namespace {
// Every line a connector and its lane connectors hold after a re-fit, for comparing two
// connectors point for point.
struct ConnectorGeometry
{
    QList<QList<QPointF>> lines;
    QList<QList<QVector3D>> heights;
    QList<double> lengths;

    explicit ConnectorGeometry(GConnector* c)
    {
        lines << c->centerPoints() << c->leftPoints() << c->rightPoints() << c->polygon().toList();
        lengths << c->length(Pixel);
        for (GLaneConnector* glc : c->gLaneConnectors()) {
            lines << glc->centerPoints().toList() << glc->leftBreakPoints(Pixel) << glc->rightBreakPoints(Pixel);
            heights << glc->centerBreakPoint3Ds(Pixel) << glc->leftBreakPoint3Ds(Pixel)
                    << glc->rightBreakPoint3Ds(Pixel);
            lengths << glc->length(Pixel);
            for (int i = 0; i + 1 < glc->centerPoints().size(); ++i)
                lengths << glc->segmLength(i);
            for (const SegmData& s : glc->segmData().toVector())
                lengths << s.startDist;
            for (const VirtualLaneConnector* path : glc->virtualLaneConnectors()) {
                lines << path->mlPoint;
                lengths << path->mLength << path->mFromIndex << path->mToIndex;
            }
        }
    }
    bool operator==(const ConnectorGeometry& o) const
    {
        return lines == o.lines && heights == o.heights && lengths == o.lengths;
    }
};
} // namespace

TEST_F(LaneConnectorItemTest, RefitAfterBuildingEqualsTheWholeRefit)
{
    // A connector made by the loader re-fits once after its lane connectors are built; it must
    // hold exactly what the whole re-fit computes, also where the connector's point count follows
    // a stored lane connector line and where a lane connector without one follows that count.
    const QList<QVector3D> fourPoints{QVector3D(100, 0, 1), QVector3D(130, 5, 2), QVector3D(138, 20, 3),
                                      QVector3D(140, 40, 4)};
    const struct
    {
        const char* name;
        double ext1, ext2;
        int extSize;
        QList<QPair<int, int>> pairs;
        QList<QList<QVector3D>> stored; // per lane connector, empty: none
        bool emptyDataStored;           // the first has a stored column without points
    } cases[] = {
        {"computed", 0, 0, 0, {{0, 0}, {1, 1}, {2, 1}}, {}, false},
        {"extended", 0.4, 0.2, 6, {{0, 0}, {1, 1}}, {}, false},
        {"first stored, second computed", 0, 0, 0, {{0, 0}, {1, 1}}, {fourPoints}, false},
        {"all stored", 0, 0, 0, {{0, 0}, {1, 1}}, {fourPoints, fourPoints}, false},
        {"stored column without points", 0, 0, 0, {{0, 0}, {1, 1}}, {}, true},
        {"no lane connector", 0, 0, 0, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QList<GConnector*> made;
        for (int copy = 0; copy < 2; ++copy) {
            const long base = 10 * (copy + 1);
            GLink* from = addLink(base + 1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.0, 3.5});
            GLink* to = addLink(base + 2, {{140, 40, 2}, {140, 90, 2}, {150, 140, 2}}, {3.5, 3.5});
            auto* record = new Connector(base + 3, from->mpLink, to->mpLink);
            record->ext1 = c.ext1;
            record->ext2 = c.ext2;
            record->extSize = c.extSize;
            for (int i = 0; i < c.pairs.size(); ++i) {
                auto* lc = new LaneConnector(record, from->mpLink->mlLane.at(c.pairs.at(i).first),
                                             to->mpLink->mlLane.at(c.pairs.at(i).second));
                lc->laneConnID = base * 100 + i + 1;
                if (i < c.stored.size())
                    lc->centerLinePointsJson = PointColumns::fromPoints(c.stored.at(i));
                if (i == 0 && c.emptyDataStored)
                    lc->centerLinePointsJson = QJsonObject{{QStringLiteral("unit"), QStringLiteral("px")}};
                record->mlLaneConnector.append(lc);
            }
            mConnectors.push_back(record);
            auto* connector = new GConnector(record, from, to);
            connector->buildGLaneConnectors();
            from->mlToGConnector.append(connector);
            to->mlFromGConnector.append(connector);
            if (copy == 0)
                connector->adjust();
            else
                connector->adjustAfterBuild();
            mScene->addGConnectorWithLocker(connector);
            made << connector;
        }
        ASSERT_EQ(made.at(0)->gLaneConnectors().size(), c.pairs.size());
        EXPECT_TRUE(ConnectorGeometry(made.at(0)) == ConnectorGeometry(made.at(1)));
        if (!c.stored.isEmpty()) // the case where the connector's own count follows the stored line
            EXPECT_EQ(made.at(1)->centerPoints().size(), c.stored.first().size());
    }
}

namespace {
// The geometry's numbers one after another, for an exact comparison (QPointF compares fuzzily).
std::vector<double> exactly(const ConnectorGeometry& g)
{
    std::vector<double> out;
    for (const QList<QPointF>& line : g.lines) {
        out.push_back(double(line.size()));
        for (const QPointF& p : line)
            out.insert(out.end(), {p.x(), p.y()});
    }
    for (const QList<QVector3D>& line : g.heights) {
        out.push_back(double(line.size()));
        for (const QVector3D& p : line)
            out.insert(out.end(), {double(p.x()), double(p.y()), double(p.z())});
    }
    out.insert(out.end(), g.lengths.cbegin(), g.lengths.cend());
    return out;
}
} // namespace

TEST_F(LaneConnectorItemTest, LinesComputedTogetherEqualEachConnectorMadeWhole)
{
    // The loader makes its connectors without their lane connectors' lines (and without their
    // own curves) and computes those for all of them at once, on worker threads, before each
    // connector's re-fit after building:
    // every number must be the one a connector made whole has, for any count of workers; with
    // stored lines, extended curves, strips (a cycle lane) and lanes missing from a link.
    const QList<QVector3D> fourPoints{QVector3D(100, 0, 1), QVector3D(130, 5, 2), QVector3D(138, 20, 3),
                                      QVector3D(140, 40, 4)};
    struct Kind
    {
        double ext1, ext2;
        int extSize;
        QList<QPair<int, int>> pairs;
        int storedFirst; // lane connectors with a stored centre line, from the first
    };
    const Kind kinds[] = {
        {0, 0, 0, {{0, 0}, {1, 1}, {2, 1}}, 0}, {0.4, 0.2, 6, {{0, 0}, {1, 1}}, 0}, {0, 0, 0, {{0, 0}, {1, 1}}, 1},
        {0, 0, 0, {{0, 0}, {1, 1}}, 2},         {0, 0, 0, {{2, 0}, {0, 1}}, 0},     {0, 0, 0, {}, 0},
    };
    constexpr int kConnectors = 30;
    // Workers 0: each made whole; else the workers of one batch, which computes the
    // connectors' own curves as well when they are made without them.
    const struct
    {
        int workers;
        bool curvesInBatch;
    } ways[] = {{0, false}, {1, true}, {4, true}, {7, true}, {4, false}};
    std::vector<std::vector<double>> results;
    for (const auto& w : ways) {
        const int way = w.workers;
        SCOPED_TRACE(testing::Message() << way << (w.curvesInBatch ? " with the curves" : ""));
        TearDown();
        SetUp();
        ConnectorLineBatch batch;
        QList<GConnector*> made;
        for (int n = 0; n < kConnectors; ++n) {
            const Kind& kind = kinds[n % std::size(kinds)];
            const long base = 10 * (n + 1);
            const double dx = 200.0 * n;
            GLink* from = addLink(base + 1, {{dx, 0, 0}, {dx + 100, 0, 0}}, {3.5, 3.0, 3.5});
            GLink* to = addLink(base + 2, {{dx + 140, 40, 2}, {dx + 140, 90, 2}, {dx + 150, 140, 2}}, {3.5, 3.5});
            if (n % 4 == 3)
                to->mpLink->mlLane.first()->actionType = gSpecialWords.getWord(QStringLiteral("非机动车道"));
            auto* record = new Connector(base + 3, from->mpLink, to->mpLink);
            record->ext1 = kind.ext1;
            record->ext2 = kind.ext2;
            record->extSize = kind.extSize;
            for (int i = 0; i < kind.pairs.size(); ++i) {
                auto* lc = new LaneConnector(record, from->mpLink->mlLane.at(kind.pairs.at(i).first),
                                             to->mpLink->mlLane.at(kind.pairs.at(i).second));
                lc->laneConnID = base * 100 + i + 1;
                if (i < kind.storedFirst) {
                    QList<QVector3D> stored;
                    for (const QVector3D& p : fourPoints)
                        stored << p + QVector3D(float(dx), 0, 0);
                    lc->centerLinePointsJson = PointColumns::fromPoints(stored);
                }
                record->mlLaneConnector.append(lc);
            }
            mConnectors.push_back(record);
            auto* connector = new GConnector(record, from, to, !w.curvesInBatch);
            EXPECT_EQ(connector->curvesPending(), w.curvesInBatch);
            connector->buildGLaneConnectors(way == 0);
            from->mlToGConnector.append(connector);
            to->mlFromGConnector.append(connector);
            if (way == 0)
                connector->adjustAfterBuild();
            else
                batch.add(connector);
            mScene->addGConnectorWithLocker(connector);
            made << connector;
        }
        if (way != 0) {
            EXPECT_EQ(batch.size(), kConnectors);
            batch.finish(way);
            EXPECT_EQ(batch.size(), 0);
        }
        std::vector<double> all;
        for (GConnector* connector : made) {
            const std::vector<double> one = exactly(ConnectorGeometry(connector));
            all.insert(all.end(), one.cbegin(), one.cend());
        }
        results.push_back(all);
        EXPECT_EQ(results.front(), results.back());
    }
    EXPECT_GT(results.front().size(), size_t(3000));
}

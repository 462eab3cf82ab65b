// The two sample networks built in a fresh network file through the network interface: sizes
// of what they hold, and a consistency check that every lane connector joins lanes of the
// scene, every route runs along joined links and every lamp sits on a lane connector.
// Over their lane connectors' lines, the geometry's vector forms (the lane connectors keep
// their centre line, segments and 3D line as vectors) answer as the list forms to the bit:
// the driving reads these answers every step, and the run's results must not move by one
// rounding.
#include <gtest/gtest.h>

#include <QLineF>
#include <QSet>
#include <cmath>
#include <cstring>
#include <utility>

#include "CenterLineQueries.h"
#include "GLaneConnector.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "IDecisionPoint.h"
#include "IDispatchPoint.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IRouting.h"
#include "ISignalLamp.h"
#include "KovaGlobals.h"
#include "NetInterfaceFixture.h"
#include "SampleNets.h"
#include "SegmData.h"

namespace sample_nets_test {

struct SampleSizes
{
    int links;
    int connectors;
    int laneConnectors;
    int lamps;
    int controllers;
    int decisionPoints;
    int routings;
    int departurePoints;
    int detectorsEach;
    int vehiclesPerHour;
};

class SampleNetsTest : public nettest::NetInterfaceFixture
{
protected:
    // Every lane connector of the scene joins two lanes the scene knows, on its connector's
    // links; every route of every decision point starts on the point's link and each link
    // leads to the next through a connector; every lamp sits on a lane connector of the scene.
    void expectConsistent()
    {
        QSet<std::pair<long, long>> joined;
        QSet<ILaneObject*> laneConnectors;
        for (IConnector* connector : net()->connectors()) {
            ASSERT_TRUE(connector->fromLink() && connector->toLink());
            joined.insert({connector->fromLink()->id(), connector->toLink()->id()});
            EXPECT_FALSE(connector->laneConnectors().isEmpty()) << connector->id();
            for (ILaneConnector* lc : connector->laneConnectors()) {
                ASSERT_TRUE(lc->fromLane() && lc->toLane()) << connector->id();
                EXPECT_EQ(net()->findLane(lc->fromLane()->id()), lc->fromLane());
                EXPECT_EQ(net()->findLane(lc->toLane()->id()), lc->toLane());
                EXPECT_EQ(lc->fromLane()->link(), connector->fromLink());
                EXPECT_EQ(lc->toLane()->link(), connector->toLink());
                EXPECT_EQ(net()->findLaneConnector(lc->fromLane()->id(), lc->toLane()->id()), lc);
                laneConnectors.insert(lc);
            }
        }
        for (IDecisionPoint* point : net()->decisionPoints()) {
            double shares = 0;
            for (const _RoutingFLowRatio& r : point->routingFLowRatios())
                shares += r.ratio;
            EXPECT_NEAR(shares, 1.0, 1e-9) << "shares of point " << point->id();
            for (IRouting* routing : point->routings()) {
                const QList<ILink*> links = routing->getLinks();
                ASSERT_GE(links.size(), 2);
                EXPECT_EQ(links.first(), point->link());
                for (int i = 0; i + 1 < links.size(); ++i)
                    EXPECT_TRUE(joined.contains({links.at(i)->id(), links.at(i + 1)->id()}))
                        << "route " << routing->id() << " breaks after link " << links.at(i)->id();
            }
        }
        for (ISignalLamp* lamp : net()->signalLamps()) {
            EXPECT_TRUE(dynamic_cast<ILaneConnector*>(lamp->laneObject()) != nullptr) << lamp->id();
            EXPECT_TRUE(laneConnectors.contains(lamp->laneObject())) << lamp->id();
            EXPECT_NE(lamp->signalPhase(), nullptr) << lamp->id();
        }
    }

    void expectSizes(const samplenets::SampleNetwork& built, const SampleSizes& want)
    {
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        EXPECT_EQ(net()->linkCount(), want.links);
        EXPECT_EQ(built.links.size(), want.links);
        EXPECT_EQ(net()->connectorCount(), want.connectors);
        int laneConnectors = 0;
        for (IConnector* connector : net()->connectors())
            laneConnectors += connector->laneConnectors().size();
        EXPECT_EQ(laneConnectors, want.laneConnectors);
        EXPECT_EQ(net()->signalLampCount(), want.lamps);
        EXPECT_EQ(net()->SignalControllerCount(), want.controllers);
        EXPECT_EQ(net()->decisionPoints().size(), want.decisionPoints);
        EXPECT_EQ(built.routings.size(), want.routings);
        EXPECT_EQ(net()->dispatchPoints().size(), want.departurePoints);
        EXPECT_EQ(net()->vehiInfoCollectors().size(), want.detectorsEach);
        EXPECT_EQ(net()->vehiQueueCounters().size(), want.detectorsEach);
        EXPECT_EQ(net()->vehiTravelDetectors().size(), want.detectorsEach);
        int perHour = 0;
        for (IDispatchPoint* point : net()->dispatchPoints())
            for (const Online::DispatchInterval& interval : point->dispatchIntervals())
                perHour += interval.vehiCount;
        EXPECT_EQ(perHour, want.vehiclesPerHour);
        EXPECT_EQ(built.vehiclesPerHour, want.vehiclesPerHour);
    }
};

TEST_F(SampleNetsTest, CrossroadsIsWholeAndConsistent)
{
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(net());
    // 4 approaches and 4 exits; from each approach 3 connectors (straight on with 2 lane
    // connectors, right and left with 1), a lamp on each lane connector.
    expectSizes(built, {8, 12, 16, 16, 1, 4, 12, 4, 4, 4 * samplenets::kCrossroadsFlowPerApproach});
    expectConsistent();
    for (ILink* link : built.entryLinks) {
        EXPECT_NEAR(link->length(Metric), samplenets::kCrossroadsArmLength, 1e-3);
        EXPECT_EQ(link->lanes().size(), 2);
    }
}

TEST_F(SampleNetsTest, GridIsWholeAndConsistent)
{
    const samplenets::SampleNetwork built = samplenets::buildGrid(net());
    const int n = samplenets::kGridSize;
    const int inner = 2 * 2 * n * (n - 1);
    const int edge = 4 * n * 2;
    expectSizes(built, {inner + edge, n * n * 12, n * n * 16, n * n * 16, n * n, 4 * n, 4 * n * 3, 4 * n, 0, 14000});
    expectConsistent();
    for (ILink* link : built.links)
        EXPECT_NEAR(link->length(Metric), samplenets::kGridLinkLength, 1e-3) << link->id();
    // Routes leave the grid on an exit link; the straight one crosses every row or column.
    QSet<ILink*> exits(built.exitLinks.begin(), built.exitLinks.end());
    for (IRouting* routing : built.routings)
        EXPECT_TRUE(exits.contains(routing->getLinks().last())) << routing->id();
    EXPECT_EQ(built.routings.first()->getLinks().size(), n + 1);

    // Ids drawn during the import stay taken: a link made afterwards gets a fresh one.
    QSet<long> ids;
    for (ILink* link : built.links)
        ids.insert(link->id());
    ILink* later = straightLink(0, 50, -500, 1);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(ids.contains(later->id()));
    EXPECT_EQ(net()->linkCount(), inner + edge + 1);
}

TEST_F(SampleNetsTest, NothingIsBuiltWithoutANetworkInterface)
{
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(nullptr);
    EXPECT_FALSE(built.ok());
    EXPECT_EQ(net()->linkCount(), 0);
}

} // namespace sample_nets_test

namespace lane_connector_vector_forms_test {

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const QPointF& a, const QPointF& b)
{
    return sameBits(a.x(), b.x()) && sameBits(a.y(), b.y());
}

bool sameBits(const QVector3D& a, const QVector3D& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const SegmData& a, const SegmData& b)
{
    return a.index == b.index && sameBits(a.length, b.length) && sameBits(a.startDist, b.startDist) &&
           sameBits(a.startPoint, b.startPoint) && sameBits(a.endPoint, b.endPoint);
}

// Points to ask about along a line: every vertex, and on every segment a point at a quarter
// and at the middle, each also moved 2 px off the line to the right and 30 px to the left.
QList<QPointF> queryPoints(const QVector<QPointF>& line)
{
    QList<QPointF> out;
    for (int i = 0; i < line.size(); ++i) {
        out.append(line.at(i));
        if (i + 1 >= line.size())
            continue;
        const QLineF segment(line.at(i), line.at(i + 1));
        const QLineF normal = segment.normalVector().unitVector();
        const QPointF towardsLeft = normal.p2() - normal.p1();
        for (double share : {0.25, 0.5}) {
            const QPointF on = segment.pointAt(share);
            out << on << on - 2 * towardsLeft << on + 30 * towardsLeft;
        }
    }
    out.append(QPointF(1e6, -1e6)); // far from everything
    return out;
}

struct Sample
{
    const char* name;
    samplenets::SampleNetwork (*build)(NetInterface*);
    // Lane connectors compared, the first ones: all of the crossroads; the grid's junctions
    // repeat one shape moved, so its first four junctions.
    int compared;
};

const Sample kSamples[] = {
    {"Crossroads", &samplenets::buildCrossroads, 1000},
    {"Grid", &samplenets::buildGrid, 64},
};

class LaneConnectorVectorFormsTest : public nettest::NetInterfaceFixture, public testing::WithParamInterface<Sample>
{
protected:
    // Compares every vector form with its list form over one lane connector's lines.
    void expectSameAnswers(GLaneConnector* glc)
    {
        const QVector<QPointF>& vector = glc->centerPoints();
        const QList<QPointF> list = vector.toList();
        ASSERT_GE(vector.size(), 2);
        const SegmentTable& segments = glc->segmData();
        const QList<SegmData> listSegments = SegmData::calcSegmData(list);

        // What the item stores is what the list forms compute from its line.
        ASSERT_EQ(segments.size(), listSegments.size());
        for (int i = 0; i < segments.size(); ++i)
            EXPECT_TRUE(sameBits(segments.at(i), listSegments.at(i))) << "segment " << i;
        const QVector<SegmData> recomputed = SegmData::calcSegmVector(vector);
        ASSERT_EQ(recomputed.size(), segments.size());
        for (int i = 0; i < segments.size(); ++i)
            EXPECT_TRUE(sameBits(recomputed.at(i), segments.at(i))) << "segment " << i;
        const std::vector<double> lengths = CenterLineQueries::segmentLengths(vector);
        const std::vector<double> listLengths = CenterLineQueries::segmentLengths(list);
        ASSERT_EQ(lengths.size(), listLengths.size());
        for (std::size_t i = 0; i < lengths.size(); ++i)
            EXPECT_TRUE(sameBits(lengths[i], listLengths[i])) << "segment " << i;
        EXPECT_EQ(glc->centerBreakPoints(Default), list);
        EXPECT_EQ(glc->centerBreakPoint3Ds(Default), glc->centerLine3D().toList());

        const GeometryTools& tools = gGeometryTools;
        const double total = tools.lengthOfLine(list);
        const QList<double> distances = {-1.0, 0.0, 1.5, total / 3, total - 1e-9, total, total + 1};
        const QList<QVector3D> border = glc->leftBreakPoint3Ds(Default);
        for (const QPointF& q : queryPoints(vector)) {
            SCOPED_TRACE(testing::Message() << "query (" << q.x() << ", " << q.y() << ")");
            for (int start : {-1, 0, 1, vector.size() / 2, vector.size() - 1, vector.size() + 3}) {
                QPointF footV(7, 7), footL(7, 7);
                int indexV = -7, indexL = -7;
                tools.getNearestProofFromPointToPoints(q, vector, footV, indexV, start);
                tools.getNearestProofFromPointToPoints(q, list, footL, indexL, start);
                EXPECT_EQ(indexV, indexL) << "start " << start;
                EXPECT_TRUE(sameBits(footV, footL)) << "start " << start;

                for (bool useIndex : {false, true}) {
                    int segmV = start, segmL = start;
                    const double dV = CenterLineQueries::distToFirst(vector, segments, q, segmV, useIndex);
                    const double dL = CenterLineQueries::distToFirst(list, listSegments, q, segmL, useIndex);
                    EXPECT_TRUE(sameBits(dV, dL)) << "start " << start << " useIndex " << useIndex;
                    EXPECT_EQ(segmV, segmL) << "start " << start << " useIndex " << useIndex;
                }
            }
            EXPECT_TRUE(sameBits(CenterLineQueries::distToStart(vector, segments, q),
                                 CenterLineQueries::distToStart(list, listSegments, q)));

            // The queries that want a point on the line get the query's foot on it.
            QPointF foot;
            int footIndex = -1;
            tools.getNearestProofFromPointToPoints(q, list, foot, footIndex, 0);
            for (const QPointF& p : {q, foot}) {
                int iV = -7, iL = -7;
                EXPECT_TRUE(sameBits(tools.distToFirstPoint(p, vector, iV), tools.distToFirstPoint(p, list, iL)));
                EXPECT_EQ(iV, iL);
                EXPECT_TRUE(sameBits(tools.distToFirstPoint(p, vector), tools.distToFirstPoint(p, list)));
                iV = iL = -7;
                EXPECT_TRUE(sameBits(tools.distToLastPoint(p, vector, iV), tools.distToLastPoint(p, list, iL)));
                EXPECT_EQ(iV, iL);
                for (double d : distances) {
                    QPointF outV(7, 7), outL(7, 7);
                    iV = iL = -7;
                    EXPECT_EQ(tools.getPointAndIndexByPointAndDist(p, d, vector, outV, iV),
                              tools.getPointAndIndexByPointAndDist(p, d, list, outL, iL))
                        << "dist " << d;
                    EXPECT_EQ(iV, iL) << "dist " << d;
                    EXPECT_TRUE(sameBits(outV, outL)) << "dist " << d;
                }
            }
            for (const QPointF& to : {foot, vector.last(), vector.first()}) {
                const QList<QVector3D> pieceV = CenterLineQueries::borderPiece(vector, border, q, to);
                const QList<QVector3D> pieceL = CenterLineQueries::borderPiece(list, border, q, to);
                ASSERT_EQ(pieceV.size(), pieceL.size());
                for (int i = 0; i < pieceV.size(); ++i)
                    EXPECT_TRUE(sameBits(pieceV.at(i), pieceL.at(i))) << "piece point " << i;
            }
        }
        for (double d : distances) {
            for (bool withEstimate : {false, true}) {
                QPointF pV(7, 7), pL(7, 7);
                int iV = -7, iL = -7;
                EXPECT_EQ(CenterLineQueries::pointAndIndexByDist(vector, segments, d, pV, iV, withEstimate),
                          CenterLineQueries::pointAndIndexByDist(list, listSegments, d, pL, iL, withEstimate))
                    << "dist " << d;
                EXPECT_EQ(iV, iL) << "dist " << d;
                EXPECT_TRUE(sameBits(pV, pL)) << "dist " << d;
            }
        }

        // The 3D line: points along it from its start and from a middle vertex.
        const QVector<QVector3D>& line3d = glc->centerLine3D();
        const QList<QVector3D> list3d = line3d.toList();
        ASSERT_EQ(line3d.size(), vector.size());
        for (const QVector3D& from : {line3d.first(), line3d.at(line3d.size() / 2)}) {
            for (double d : distances) {
                QVector3D outV(7, 7, 7), outL(7, 7, 7);
                int iV = -7, iL = -7;
                EXPECT_EQ(tools.getVect3DAndIndexByPointAndDist(from, d, line3d, outV, iV),
                          tools.getVect3DAndIndexByPointAndDist(from, d, list3d, outL, iL))
                    << "dist " << d;
                EXPECT_EQ(iV, iL) << "dist " << d;
                EXPECT_TRUE(sameBits(outV, outL)) << "dist " << d;
            }
        }
    }

    // The crossings of a lane connector with the others of its network, in both forms.
    void expectSameCrossings(GLaneConnector* glc, const QList<GLaneConnector*>& others)
    {
        for (GLaneConnector* other : others) {
            const QList<QPointF> crossingsV = gGeometryTools.lPointTwoLine(glc->centerPoints(), other->centerPoints());
            const QList<QPointF> crossingsL =
                gGeometryTools.lPointTwoLine(glc->centerPoints().toList(), other->centerPoints().toList());
            ASSERT_EQ(crossingsV.size(), crossingsL.size()) << "with " << other->id();
            for (int i = 0; i < crossingsV.size(); ++i)
                EXPECT_TRUE(sameBits(crossingsV.at(i), crossingsL.at(i))) << "with " << other->id();
        }
    }
};

TEST_P(LaneConnectorVectorFormsTest, EveryVectorFormAnswersAsTheListForm)
{
    const Sample& sample = GetParam();
    const samplenets::SampleNetwork built = sample.build(net());
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    const QList<GLaneConnector*> compared = gpScene->mlGLaneConnector.mid(0, sample.compared);
    ASSERT_FALSE(compared.isEmpty());
    int crossingPairs = 0;
    for (GLaneConnector* glc : compared) {
        SCOPED_TRACE(testing::Message() << "lane connector " << glc->id());
        expectSameAnswers(glc);
        expectSameCrossings(glc, compared);
        for (GLaneConnector* other : compared)
            if (!gGeometryTools.lPointTwoLine(glc->centerPoints(), other->centerPoints()).isEmpty())
                ++crossingPairs;
    }
    // The comparison of crossings means something only where lines do cross.
    EXPECT_GT(crossingPairs, 0);
}

INSTANTIATE_TEST_SUITE_P(SampleNetworks, LaneConnectorVectorFormsTest, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

} // namespace lane_connector_vector_forms_test

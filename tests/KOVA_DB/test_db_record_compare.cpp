#include "test_db_record_compare.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

#include "Connector.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Node.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "VehicleComposition.h"
#include "VehicleType.h"
#include "Vertex.h"

namespace dbcompare {

namespace {

// Within kTolerance; an infinite value (a record's "not set") must stay the same.
void expectNumber(double expected, double actual, const char* what)
{
    if (std::isinf(expected) || std::isnan(expected)) {
        EXPECT_EQ(std::isnan(expected), std::isnan(actual)) << what;
        if (!std::isnan(expected))
            EXPECT_EQ(expected, actual) << what;
        return;
    }
    EXPECT_NEAR(expected, actual, kTolerance) << what;
}

long linkIdOf(const Link* link)
{
    return link ? link->linkID : -1;
}

} // namespace

void expectSameJson(const QJsonValue& expected, const QJsonValue& actual, const QString& where)
{
    const std::string at = where.toStdString();
    if (expected.isDouble()) {
        ASSERT_TRUE(actual.isDouble()) << at;
        EXPECT_NEAR(expected.toDouble(), actual.toDouble(), kTolerance) << at;
    } else if (expected.isObject()) {
        ASSERT_TRUE(actual.isObject()) << at;
        const QJsonObject a = expected.toObject();
        const QJsonObject b = actual.toObject();
        EXPECT_EQ(a.keys(), b.keys()) << at;
        for (const QString& key : a.keys())
            expectSameJson(a.value(key), b.value(key), where + QLatin1Char('.') + key);
    } else if (expected.isArray()) {
        ASSERT_TRUE(actual.isArray()) << at;
        const QJsonArray a = expected.toArray();
        const QJsonArray b = actual.toArray();
        ASSERT_EQ(a.size(), b.size()) << at;
        for (int i = 0; i < a.size(); ++i)
            expectSameJson(a.at(i), b.at(i), where + QStringLiteral("[%1]").arg(i));
    } else {
        EXPECT_EQ(expected, actual) << at;
    }
}

void expectSameLane(const Lane& e, const Lane& a)
{
    SCOPED_TRACE(QStringLiteral("lane %1").arg(e.laneID).toStdString());
    EXPECT_EQ(e.laneID, a.laneID);
    EXPECT_EQ(e.linkID, a.linkID);
    EXPECT_EQ(e.serialNumber, a.serialNumber);
    expectNumber(e.width, a.width, "width");
    EXPECT_EQ(e.actionType, a.actionType);
    EXPECT_EQ(e.expectTravelDirection, a.expectTravelDirection);
    EXPECT_EQ(e.emergencyLane, a.emergencyLane);
    expectSameJson(e.centerLinePointsJson, a.centerLinePointsJson, QStringLiteral("lane centre"));
    expectSameJson(e.leftBreakPointsJson, a.leftBreakPointsJson, QStringLiteral("lane left"));
    expectSameJson(e.rightBreakPointsJson, a.rightBreakPointsJson, QStringLiteral("lane right"));
    expectSameJson(e.otherAttrsJson, a.otherAttrsJson, QStringLiteral("lane attrs"));

    ASSERT_EQ(e.mlLimitVehicleType.size(), a.mlLimitVehicleType.size());
    for (int k = 0; k < e.mlLimitVehicleType.size(); ++k) {
        EXPECT_EQ(e.mlLimitVehicleType[k].vehicleTypeCode, a.mlLimitVehicleType[k].vehicleTypeCode);
        EXPECT_EQ(e.mlLimitVehicleType[k].vehicleTypeName, a.mlLimitVehicleType[k].vehicleTypeName);
    }
    ASSERT_EQ(e.mlLimitChange.size(), a.mlLimitChange.size());
    for (int k = 0; k < e.mlLimitChange.size(); ++k) {
        const _LaneLimitChange& ec = e.mlLimitChange[k];
        const _LaneLimitChange& ac = a.mlLimitChange[k];
        EXPECT_EQ(ec.id, ac.id);
        EXPECT_EQ(ec.name, ac.name);
        EXPECT_EQ(ec.laneId, ac.laneId);
        expectNumber(ec.location, ac.location, "location");
        expectNumber(ec.length, ac.length, "length");
        expectNumber(ec.distToLeft, ac.distToLeft, "distToLeft");
        expectNumber(ec.distToRight, ac.distToRight, "distToRight");
        EXPECT_EQ(ec.allowForcedChange, ac.allowForcedChange);
        EXPECT_EQ(ec.fullLane, ac.fullLane);
        EXPECT_EQ(ec.direction, ac.direction);
    }
    ASSERT_EQ(e.mlLimitSpeed.size(), a.mlLimitSpeed.size());
    for (int k = 0; k < e.mlLimitSpeed.size(); ++k) {
        EXPECT_EQ(e.mlLimitSpeed[k].id, a.mlLimitSpeed[k].id);
        EXPECT_EQ(e.mlLimitSpeed[k].laneId, a.mlLimitSpeed[k].laneId);
        expectNumber(e.mlLimitSpeed[k].minSpeed, a.mlLimitSpeed[k].minSpeed, "minSpeed");
        expectNumber(e.mlLimitSpeed[k].maxSpeed, a.mlLimitSpeed[k].maxSpeed, "maxSpeed");
        EXPECT_EQ(e.mlLimitSpeed[k].vehicleTypeCode, a.mlLimitSpeed[k].vehicleTypeCode);
    }
}

void expectSameLink(const Link& e, const Link& a)
{
    SCOPED_TRACE(QStringLiteral("link %1 of network %2").arg(e.linkID).arg(e.netId).toStdString());
    EXPECT_EQ(e.linkID, a.linkID);
    EXPECT_EQ(e.netId, a.netId);
    EXPECT_EQ(e.roadId, a.roadId);
    EXPECT_EQ(e.linkName, a.linkName);
    EXPECT_EQ(e.laneNumber, a.laneNumber);
    expectNumber(e.laneWidth, a.laneWidth, "laneWidth");
    EXPECT_EQ(e.laneColor, a.laneColor);
    EXPECT_EQ(e.linkType, a.linkType);
    expectNumber(e.length, a.length, "length");
    expectNumber(e.curvature, a.curvature, "curvature");
    expectNumber(e.nonLinearCoefficient, a.nonLinearCoefficient, "nonLinearCoefficient");
    expectNumber(e.linkSaturationFlow, a.linkSaturationFlow, "linkSaturationFlow");
    expectNumber(e.linkTrafficFlow, a.linkTrafficFlow, "linkTrafficFlow");
    expectNumber(e.desiredSpeed, a.desiredSpeed, "desiredSpeed");
    expectNumber(e.limitSpeed, a.limitSpeed, "limitSpeed");
    expectNumber(e.minSpeed, a.minSpeed, "minSpeed");
    expectNumber(e.addValue, a.addValue, "addValue");
    EXPECT_EQ(e.mbAutoZ, a.mbAutoZ);
    expectSameJson(e.centerLinePointsJson, a.centerLinePointsJson, QStringLiteral("centre"));
    expectSameJson(e.leftBreakPointsJson, a.leftBreakPointsJson, QStringLiteral("left"));
    expectSameJson(e.rightBreakPointsJson, a.rightBreakPointsJson, QStringLiteral("right"));
    expectSameJson(e.otherAttrsJson, a.otherAttrsJson, QStringLiteral("attrs"));

    ASSERT_EQ(e.mlVertex.size(), a.mlVertex.size());
    for (int i = 0; i < e.mlVertex.size(); ++i) {
        EXPECT_EQ(e.mlVertex[i]->vertexID, a.mlVertex[i]->vertexID);
        expectNumber(e.mlVertex[i]->x, a.mlVertex[i]->x, "x");
        expectNumber(e.mlVertex[i]->y, a.mlVertex[i]->y, "y");
        expectNumber(e.mlVertex[i]->z, a.mlVertex[i]->z, "z");
    }
    ASSERT_TRUE(a.mpStartNode && a.mpEndNode);
    EXPECT_EQ(e.mpStartNode->nodeID, a.mpStartNode->nodeID);
    EXPECT_EQ(e.mpStartNode->nodeName, a.mpStartNode->nodeName);
    EXPECT_EQ(e.mpEndNode->nodeID, a.mpEndNode->nodeID);
    EXPECT_EQ(e.mpEndNode->nodeName, a.mpEndNode->nodeName);
    if (!a.mlVertex.isEmpty()) {
        EXPECT_EQ(a.mpStartNode->mpVertex, a.mlVertex.first());
        EXPECT_EQ(a.mpEndNode->mpVertex, a.mlVertex.last());
    }

    ASSERT_EQ(e.mlLane.size(), a.mlLane.size());
    for (int i = 0; i < e.mlLane.size(); ++i)
        expectSameLane(*e.mlLane[i], *a.mlLane[i]);
}

void expectSameLaneConnector(const LaneConnector& e, const LaneConnector& a)
{
    SCOPED_TRACE(QStringLiteral("lane connector %1").arg(e.laneConnID).toStdString());
    EXPECT_EQ(e.laneConnID, a.laneConnID);
    EXPECT_EQ(e.weight, a.weight);
    ASSERT_TRUE(a.mpFromLane && a.mpToLane);
    EXPECT_EQ(e.mpFromLane->laneID, a.mpFromLane->laneID);
    EXPECT_EQ(e.mpToLane->laneID, a.mpToLane->laneID);
    expectSameJson(e.centerLinePointsJson, a.centerLinePointsJson, QStringLiteral("lc centre"));
    expectSameJson(e.leftBreakPointsJson, a.leftBreakPointsJson, QStringLiteral("lc left"));
    expectSameJson(e.rightBreakPointsJson, a.rightBreakPointsJson, QStringLiteral("lc right"));
    expectSameJson(e.otherAttrsJson, a.otherAttrsJson, QStringLiteral("lc attrs"));
}

void expectSameConnector(const Connector& e, const Connector& a)
{
    SCOPED_TRACE(QStringLiteral("connector %1").arg(e.connID).toStdString());
    EXPECT_EQ(e.connID, a.connID);
    EXPECT_EQ(e.roadId, a.roadId);
    EXPECT_EQ(e.connAreaId, a.connAreaId);
    EXPECT_EQ(e.connName, a.connName);
    expectNumber(e.length, a.length, "length");
    expectNumber(e.curvature, a.curvature, "curvature");
    expectNumber(e.nonLinearCoefficient, a.nonLinearCoefficient, "nonLinearCoefficient");
    EXPECT_EQ(e.color, a.color);
    expectNumber(e.desiredSpeed, a.desiredSpeed, "desiredSpeed");
    expectNumber(e.limitSpeed, a.limitSpeed, "limitSpeed");
    expectSameJson(e.leftBreakPointsJson, a.leftBreakPointsJson, QStringLiteral("left"));
    expectSameJson(e.rightBreakPointsJson, a.rightBreakPointsJson, QStringLiteral("right"));
    expectSameJson(e.otherAttrsJson, a.otherAttrsJson, QStringLiteral("attrs"));
    expectNumber(e.ext1, a.ext1, "ext1");
    expectNumber(e.ext2, a.ext2, "ext2");
    EXPECT_EQ(e.extSize, a.extSize);
    EXPECT_EQ(linkIdOf(e.mpFromLink), linkIdOf(a.mpFromLink));
    EXPECT_EQ(linkIdOf(e.mpToLink), linkIdOf(a.mpToLink));
    ASSERT_EQ(e.mlLimitVehicleType.size(), a.mlLimitVehicleType.size());
    for (int k = 0; k < e.mlLimitVehicleType.size(); ++k) {
        EXPECT_EQ(e.mlLimitVehicleType[k].vehicleTypeCode, a.mlLimitVehicleType[k].vehicleTypeCode);
        EXPECT_EQ(e.mlLimitVehicleType[k].vehicleTypeName, a.mlLimitVehicleType[k].vehicleTypeName);
    }
    ASSERT_EQ(e.mlLaneConnector.size(), a.mlLaneConnector.size());
    for (int i = 0; i < e.mlLaneConnector.size(); ++i) {
        expectSameLaneConnector(*e.mlLaneConnector[i], *a.mlLaneConnector[i]);
        EXPECT_EQ(a.mlLaneConnector[i]->mpConnector, &a);
    }
}

void expectSameVehicleType(const VehicleType& e, const VehicleType& a)
{
    SCOPED_TRACE(QStringLiteral("vehicle type %1").arg(e.vehicleTypeCode).toStdString());
    EXPECT_EQ(e.vehicleTypeCode, a.vehicleTypeCode);
    EXPECT_EQ(e.vehicleTypeName, a.vehicleTypeName);
    const double VehicleType::*fields[] = {&VehicleType::Length,   &VehicleType::lengthSD, &VehicleType::width,
                                           &VehicleType::widthSD,  &VehicleType::avgSpeed, &VehicleType::speedSD,
                                           &VehicleType::maxSpeed, &VehicleType::avgAcce,  &VehicleType::acceSD,
                                           &VehicleType::maxAcce,  &VehicleType::avgDece,  &VehicleType::deceSD,
                                           &VehicleType::maxDece};
    for (const auto field : fields)
        EXPECT_DOUBLE_EQ(e.*field, a.*field);
    EXPECT_EQ(e.commercialVehicle, a.commercialVehicle);
    EXPECT_EQ(e.maxPassengerCapacity, a.maxPassengerCapacity);
}

void expectSameComposition(const VehicleComposition& e, const VehicleComposition& a)
{
    SCOPED_TRACE(QStringLiteral("composition %1").arg(e.vehicleConsCode).toStdString());
    EXPECT_EQ(e.vehicleConsCode, a.vehicleConsCode);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.isDefault, a.isDefault);
    ASSERT_EQ(e.mlDetail.size(), a.mlDetail.size());
    for (int i = 0; i < e.mlDetail.size(); ++i) {
        EXPECT_EQ(e.mlDetail[i].vehicleConsCode, a.mlDetail[i].vehicleConsCode) << i;
        EXPECT_EQ(e.mlDetail[i].vehicleTypeCode, a.mlDetail[i].vehicleTypeCode) << i;
        EXPECT_DOUBLE_EQ(e.mlDetail[i].proportion, a.mlDetail[i].proportion) << i;
    }
}

void expectSameDecisionPoint(const DecisionPoint& e, const DecisionPoint& a)
{
    SCOPED_TRACE(QStringLiteral("decision point %1").arg(e.deciPointID).toStdString());
    EXPECT_EQ(e.deciPointID, a.deciPointID);
    EXPECT_EQ(e.deciPointName, a.deciPointName);
    expectNumber(e.X, a.X, "X");
    expectNumber(e.Y, a.Y, "Y");
    expectNumber(e.Z, a.Z, "Z");
    EXPECT_EQ(linkIdOf(e.mpLink), linkIdOf(a.mpLink));

    ASSERT_EQ(e.mlRouting.size(), a.mlRouting.size());
    for (int i = 0; i < e.mlRouting.size(); ++i) {
        const Routing& er = *e.mlRouting[i];
        const Routing& ar = *a.mlRouting[i];
        SCOPED_TRACE(QStringLiteral("routing %1").arg(er.routingID).toStdString());
        EXPECT_EQ(er.routingID, ar.routingID);
        EXPECT_EQ(er.routingName, ar.routingName);
        EXPECT_DOUBLE_EQ(er.proportion, ar.proportion);
        EXPECT_EQ(ar.mpDecisionPoint, &a);
        ASSERT_EQ(er.mllLink.size(), ar.mllLink.size());
        for (int g = 0; g < er.mllLink.size(); ++g) {
            ASSERT_EQ(er.mllLink[g].size(), ar.mllLink[g].size()) << "group " << g;
            for (int k = 0; k < er.mllLink[g].size(); ++k)
                EXPECT_EQ(linkIdOf(er.mllLink[g][k]), linkIdOf(ar.mllLink[g][k])) << "group " << g;
        }
    }

    ASSERT_EQ(e.mlFlowInterval.size(), a.mlFlowInterval.size());
    long start = 1;
    for (int i = 0; i < e.mlFlowInterval.size(); ++i) {
        const RoutingFlowByInterval& ei = *e.mlFlowInterval[i];
        const RoutingFlowByInterval& ai = *a.mlFlowInterval[i];
        SCOPED_TRACE(QStringLiteral("interval %1").arg(i).toStdString());
        EXPECT_EQ(ei.endTime, ai.endTime);
        ASSERT_EQ(ei.mlRatio.size(), ai.mlRatio.size());
        for (int k = 0; k < ei.mlRatio.size(); ++k) {
            EXPECT_EQ(ei.mlRatio[k]->RoutingFLowRatioID, ai.mlRatio[k]->RoutingFLowRatioID);
            EXPECT_EQ(ei.mlRatio[k]->routingID, ai.mlRatio[k]->routingID);
            EXPECT_EQ(start, ai.mlRatio[k]->startDateTime);
            EXPECT_EQ(long(ei.endTime), ai.mlRatio[k]->endDateTime);
            EXPECT_DOUBLE_EQ(ei.mlRatio[k]->ratio, ai.mlRatio[k]->ratio);
        }
        start = ei.endTime + 1;
    }
}

void expectSameDeparturePoint(const DeparturePoint& e, const DeparturePoint& a)
{
    SCOPED_TRACE(QStringLiteral("departure point %1").arg(e.departurePointID).toStdString());
    EXPECT_EQ(e.departurePointID, a.departurePointID);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(linkIdOf(e.mpLink), linkIdOf(a.mpLink));
    ASSERT_EQ(e.mlInterval.size(), a.mlInterval.size());
    for (int i = 0; i < e.mlInterval.size(); ++i) {
        const DepartureInterval& ei = e.mlInterval[i];
        const DepartureInterval& ai = a.mlInterval[i];
        SCOPED_TRACE(QStringLiteral("interval %1").arg(ei.departureIntervalD).toStdString());
        EXPECT_EQ(ei.departureIntervalD, ai.departureIntervalD);
        EXPECT_EQ(ei.startTime, ai.startTime);
        EXPECT_EQ(ei.interval, ai.interval);
        EXPECT_EQ(ei.vehiCount, ai.vehiCount);
        expectSameComposition(ei.vehiCons, ai.vehiCons);
    }
}

} // namespace dbcompare

/*
 * Compares an expected record with an actual one through gtest assertions, field by field, so that
 * a failure names the record and what differs. Records that contain others pass them on, as a link
 * does with its lanes and a departure point with its compositions. The two sides are separate sets
 * of objects: references to other records are compared by id, while back pointers on the actual
 * side must lead to the actual side's own objects. List sizes are checked with ASSERT before
 * elements are indexed, and such a failure leaves only the function it occurs in, so the caller
 * goes on comparing.
 */
#include "test_db_record_compare.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <cmath>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "Connector.h"
#include "CrossWalkSignalLamp.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Node.h"
#include "PassengerArriving.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "VehicleComposition.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "VehicleType.h"
#include "Vertex.h"

namespace dbcompare {

namespace {

// Within kTolerance; an infinite value (a record's "not set") must stay the same.
void expectNumber(double expected, double actual, const char* what)
{
    // A distance is of no use here: infinity minus infinity is NaN, and NaN does not even equal
    // itself. NaN is therefore matched with NaN, and infinity with an infinity of the same sign.
    if (std::isinf(expected) || std::isnan(expected)) {
        EXPECT_EQ(std::isnan(expected), std::isnan(actual)) << what;
        if (!std::isnan(expected))
            EXPECT_EQ(expected, actual) << what;
        return;
    }
    // A finite expected value against an infinite or NaN actual one also fails here, because the
    // difference is then not within the tolerance.
    EXPECT_NEAR(expected, actual, kTolerance) << what;
}

long linkIdOf(const Link* link)
{
    // A missing link becomes -1, so two missing links count as equal and a link missing on one
    // side shows up as a differing id. No pointer is followed without this test.
    return link ? link->linkID : -1;
}

long phaseIdOf(const SignalPhase* phase)
{
    // Same rule as for links: a null phase stands as -1, which lets lamps without a phase be
    // compared.
    return phase ? phase->mId : -1;
}

QList<long> phaseIdsOf(const QList<SignalPhase*>& phases)
{
    // The ids keep the order of the list, and a null entry keeps its place as -1. Comparing two
    // results therefore checks length, order and content at once.
    QList<long> ids;
    for (const SignalPhase* phase : phases)
        ids.append(phaseIdOf(phase));
    return ids;
}

} // namespace

// Walks both values together, with the type of the expected one choosing the branch. The path
// grows on the way down, so a failure deep inside reads like "attrs.points[2].x".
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
        // keys() is sorted, so the order in which keys were inserted does not matter. A difference
        // is not fatal here: the keys of the expected object are still compared, and one missing
        // on the other side reads as undefined and is reported with its path.
        EXPECT_EQ(a.keys(), b.keys()) << at;
        for (const QString& key : a.keys())
            expectSameJson(a.value(key), b.value(key), where + QLatin1Char('.') + key);
    } else if (expected.isArray()) {
        ASSERT_TRUE(actual.isArray()) << at;
        const QJsonArray a = expected.toArray();
        const QJsonArray b = actual.toArray();
        // Elements are compared by position, so arrays of different length stop here instead of
        // producing a failure for each shifted element.
        ASSERT_EQ(a.size(), b.size()) << at;
        for (int i = 0; i < a.size(); ++i)
            expectSameJson(a.at(i), b.at(i), where + QStringLiteral("[%1]").arg(i));
    } else {
        // Strings, booleans, null and undefined must match exactly. A value that is undefined on
        // both sides counts as equal.
        EXPECT_EQ(expected, actual) << at;
    }
}

void expectSameLane(const Lane& e, const Lane& a)
{
    // The trace adds the lane id to each failure reported while this function runs, including
    // those from the helpers it calls. Together with the traces of the callers it gives the path
    // to the record.
    SCOPED_TRACE(QStringLiteral("lane %1").arg(e.laneID).toStdString());
    EXPECT_EQ(e.laneID, a.laneID);
    EXPECT_EQ(e.linkID, a.linkID);
    EXPECT_EQ(e.serialNumber, a.serialNumber);
    // The name is passed along because the message of a failure inside expectNumber would
    // otherwise show only that helper's own parameter names.
    expectNumber(e.width, a.width, "width");
    EXPECT_EQ(e.actionType, a.actionType);
    EXPECT_EQ(e.expectTravelDirection, a.expectTravelDirection);
    EXPECT_EQ(e.emergencyLane, a.emergencyLane);
    expectSameJson(e.centerLinePointsJson, a.centerLinePointsJson, QStringLiteral("lane centre"));
    expectSameJson(e.leftBreakPointsJson, a.leftBreakPointsJson, QStringLiteral("lane left"));
    expectSameJson(e.rightBreakPointsJson, a.rightBreakPointsJson, QStringLiteral("lane right"));
    expectSameJson(e.otherAttrsJson, a.otherAttrsJson, QStringLiteral("lane attrs"));

    // Restrictions are compared by position, so the same vehicle types in another order count as a
    // difference. The same holds for the two lists that follow.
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
        // These distances go through expectNumber because it lets an infinite "not set" value
        // match itself.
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
        // The speeds follow the same rule, while ids and the vehicle type code must be equal
        // exactly.
        expectNumber(e.mlLimitSpeed[k].minSpeed, a.mlLimitSpeed[k].minSpeed, "minSpeed");
        expectNumber(e.mlLimitSpeed[k].maxSpeed, a.mlLimitSpeed[k].maxSpeed, "maxSpeed");
        EXPECT_EQ(e.mlLimitSpeed[k].vehicleTypeCode, a.mlLimitSpeed[k].vehicleTypeCode);
    }
}

void expectSameLink(const Link& e, const Link& a)
{
    // The trace carries the network id as well as the link id, which tells apart the links of a
    // test that uses several networks.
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

    // Points are compared in order along the link, by id and by all three coordinates.
    ASSERT_EQ(e.mlVertex.size(), a.mlVertex.size());
    for (int i = 0; i < e.mlVertex.size(); ++i) {
        EXPECT_EQ(e.mlVertex[i]->vertexID, a.mlVertex[i]->vertexID);
        expectNumber(e.mlVertex[i]->x, a.mlVertex[i]->x, "x");
        expectNumber(e.mlVertex[i]->y, a.mlVertex[i]->y, "y");
        expectNumber(e.mlVertex[i]->z, a.mlVertex[i]->z, "z");
    }
    // Only the actual side is checked for missing nodes. The expected link must come with both
    // nodes set, since they are followed without a test.
    ASSERT_TRUE(a.mpStartNode && a.mpEndNode);
    EXPECT_EQ(e.mpStartNode->nodeID, a.mpStartNode->nodeID);
    EXPECT_EQ(e.mpStartNode->nodeName, a.mpStartNode->nodeName);
    EXPECT_EQ(e.mpEndNode->nodeID, a.mpEndNode->nodeID);
    EXPECT_EQ(e.mpEndNode->nodeName, a.mpEndNode->nodeName);
    // Addresses are compared here, not coordinates: the nodes of the actual link must share its
    // own first and last vertex objects, so that moving one moves the other. The test for an empty
    // list is needed because first() and last() require an element.
    if (!a.mlVertex.isEmpty()) {
        EXPECT_EQ(a.mpStartNode->mpVertex, a.mlVertex.first());
        EXPECT_EQ(a.mpEndNode->mpVertex, a.mlVertex.last());
    }

    ASSERT_EQ(e.mlLane.size(), a.mlLane.size());
    // A fatal failure inside expectSameLane ends only that call, so the remaining lanes are still
    // compared.
    for (int i = 0; i < e.mlLane.size(); ++i)
        expectSameLane(*e.mlLane[i], *a.mlLane[i]);
}

void expectSameLaneConnector(const LaneConnector& e, const LaneConnector& a)
{
    SCOPED_TRACE(QStringLiteral("lane connector %1").arg(e.laneConnID).toStdString());
    EXPECT_EQ(e.laneConnID, a.laneConnID);
    EXPECT_EQ(e.weight, a.weight);
    // Both lanes must be present on the actual side, and the expected side is taken to have them.
    // The lanes are then compared by id only; their content is compared where a link compares its
    // lanes.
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
    // The numeric fields accept kTolerance and an infinite "not set" value, while ids, names and
    // the colour have to be equal.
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
    // Unlike the lanes of a lane connector, the links may be missing: null on both sides is
    // accepted, null on one side is a difference.
    EXPECT_EQ(linkIdOf(e.mpFromLink), linkIdOf(a.mpFromLink));
    EXPECT_EQ(linkIdOf(e.mpToLink), linkIdOf(a.mpToLink));
    ASSERT_EQ(e.mlLimitVehicleType.size(), a.mlLimitVehicleType.size());
    for (int k = 0; k < e.mlLimitVehicleType.size(); ++k) {
        EXPECT_EQ(e.mlLimitVehicleType[k].vehicleTypeCode, a.mlLimitVehicleType[k].vehicleTypeCode);
        EXPECT_EQ(e.mlLimitVehicleType[k].vehicleTypeName, a.mlLimitVehicleType[k].vehicleTypeName);
    }
    // Lane connectors are matched by position, so both sides must list them in the same order.
    ASSERT_EQ(e.mlLaneConnector.size(), a.mlLaneConnector.size());
    for (int i = 0; i < e.mlLaneConnector.size(); ++i) {
        expectSameLaneConnector(*e.mlLaneConnector[i], *a.mlLaneConnector[i]);
        // Each lane connector must point back to this very object. The actual connector therefore
        // has to be passed as it was read; a copy has another address and would fail.
        EXPECT_EQ(a.mlLaneConnector[i]->mpConnector, &a);
    }
}

void expectSameVehicleType(const VehicleType& e, const VehicleType& a)
{
    SCOPED_TRACE(QStringLiteral("vehicle type %1").arg(e.vehicleTypeCode).toStdString());
    EXPECT_EQ(e.vehicleTypeCode, a.vehicleTypeCode);
    EXPECT_EQ(e.vehicleTypeName, a.vehicleTypeName);
    // The list of member pointers lets one loop compare all these fields in the same way. A double
    // field added to VehicleType is compared only once it is entered here.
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
    // The order of the shares counts, and a failure prints the index of the row it came from. Each
    // row also carries the code of the composition it belongs to.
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
    // The link is compared by id and may be missing, provided it is missing on both sides.
    EXPECT_EQ(linkIdOf(e.mpLink), linkIdOf(a.mpLink));

    ASSERT_EQ(e.mlRouting.size(), a.mlRouting.size());
    for (int i = 0; i < e.mlRouting.size(); ++i) {
        const Routing& er = *e.mlRouting[i];
        const Routing& ar = *a.mlRouting[i];
        // This trace adds to that of the decision point, so a failure below shows both ids.
        SCOPED_TRACE(QStringLiteral("routing %1").arg(er.routingID).toStdString());
        EXPECT_EQ(er.routingID, ar.routingID);
        EXPECT_EQ(er.routingName, ar.routingName);
        EXPECT_DOUBLE_EQ(er.proportion, ar.proportion);
        // The routing must lead back to the decision point passed in as the actual one, which
        // again rules out passing a copy.
        EXPECT_EQ(ar.mpDecisionPoint, &a);
        // A routing holds a list of link groups. The number of groups, the size of each group and
        // the order of the links in it are checked, and the group number is printed with a
        // failure.
        ASSERT_EQ(er.mllLink.size(), ar.mllLink.size());
        for (int g = 0; g < er.mllLink.size(); ++g) {
            ASSERT_EQ(er.mllLink[g].size(), ar.mllLink[g].size()) << "group " << g;
            for (int k = 0; k < er.mllLink[g].size(); ++k)
                EXPECT_EQ(linkIdOf(er.mllLink[g][k]), linkIdOf(ar.mllLink[g][k])) << "group " << g;
        }
    }

    ASSERT_EQ(e.mlFlowInterval.size(), a.mlFlowInterval.size());
    // Start times are worked out, not taken from the expected record. With intervals ending at 300
    // and 600, the ratios of the first must start at 1 and those of the second at 301.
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
            // The running value is compared with the actual ratio only, so a test does not need to
            // fill in start and end times on the ratios it expects.
            EXPECT_EQ(start, ai.mlRatio[k]->startDateTime);
            // The end time also comes from the expected interval and not from its ratio; the cast
            // to long makes both sides of the comparison the same type.
            EXPECT_EQ(long(ei.endTime), ai.mlRatio[k]->endDateTime);
            EXPECT_DOUBLE_EQ(ei.mlRatio[k]->ratio, ai.mlRatio[k]->ratio);
        }
        // Moves on by the expected end time, so a wrong end time on the actual side does not shift
        // the starts expected for later intervals. It also advances when an interval has no
        // ratios.
        start = ei.endTime + 1;
    }
}

void expectSameDeparturePoint(const DeparturePoint& e, const DeparturePoint& a)
{
    SCOPED_TRACE(QStringLiteral("departure point %1").arg(e.departurePointID).toStdString());
    EXPECT_EQ(e.departurePointID, a.departurePointID);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(linkIdOf(e.mpLink), linkIdOf(a.mpLink));
    // Intervals are compared by position, and each one has its own trace below that of the
    // departure point.
    ASSERT_EQ(e.mlInterval.size(), a.mlInterval.size());
    for (int i = 0; i < e.mlInterval.size(); ++i) {
        const DepartureInterval& ei = e.mlInterval[i];
        const DepartureInterval& ai = a.mlInterval[i];
        SCOPED_TRACE(QStringLiteral("interval %1").arg(ei.departureIntervalD).toStdString());
        EXPECT_EQ(ei.departureIntervalD, ai.departureIntervalD);
        EXPECT_EQ(ei.startTime, ai.startTime);
        EXPECT_EQ(ei.interval, ai.interval);
        EXPECT_EQ(ei.vehiCount, ai.vehiCount);
        // The composition is compared in full and not just by its code, so a departure interval
        // with the right code but wrong shares is found too.
        expectSameComposition(ei.vehiCons, ai.vehiCons);
    }
}

void expectSameController(const SignalController& e, const SignalController& a)
{
    SCOPED_TRACE(QStringLiteral("controller %1").arg(e.mId).toStdString());
    EXPECT_EQ(e.mId, a.mId);
    EXPECT_EQ(e.mName, a.mName);
    ASSERT_EQ(e.plans().size(), a.plans().size());
    // Plans and the phases inside them are matched by position. The order in which they are read
    // back is therefore part of what is compared.
    for (int p = 0; p < e.plans().size(); ++p) {
        const SignalPlan* ep = e.plans().at(p);
        const SignalPlan* ap = a.plans().at(p);
        SCOPED_TRACE(QStringLiteral("plan %1").arg(ep->mId).toStdString());
        EXPECT_EQ(ep->mId, ap->mId);
        EXPECT_EQ(ep->mName, ap->mName);
        EXPECT_EQ(ep->cycle(), ap->cycle());
        EXPECT_EQ(ep->startTime(), ap->startTime());
        EXPECT_EQ(ep->endTime(), ap->endTime());
        EXPECT_EQ(ep->phasedifference(), ap->phasedifference());
        // The controller id in the actual plan is checked against the controller, not against the
        // expected plan, whose own field may be left unset. The next check wants the pointer to
        // lead to the actual controller itself.
        EXPECT_EQ(ap->trafficLightId, e.mId);
        EXPECT_EQ(ap->controller, &a);
        ASSERT_EQ(ep->phaseList().size(), ap->phaseList().size());
        for (int i = 0; i < ep->phaseList().size(); ++i) {
            SignalPhase* x = ep->phaseList().at(i);
            SignalPhase* y = ap->phaseList().at(i);
            SCOPED_TRACE(QStringLiteral("phase %1").arg(x->mId).toStdString());
            EXPECT_EQ(x->mId, y->mId);
            EXPECT_EQ(x->name, y->name);
            EXPECT_EQ(x->lsignalLampsId, y->lsignalLampsId);
            EXPECT_EQ(y->plan(), ap);
            // Phases must be numbered from 1 in list order: the first has phaseNumber 1, the third
            // has 3. The number in the expected phase is not looked at.
            EXPECT_EQ(y->phaseNumber, i + 1);
            // Each colour list is fetched once and then indexed, so its size and its elements come
            // from the same list. Both the colour and its interval must match at every place.
            const QList<Online::ColorInterval> cx = x->listColor();
            const QList<Online::ColorInterval> cy = y->listColor();
            ASSERT_EQ(cx.size(), cy.size());
            for (int c = 0; c < cx.size(); ++c) {
                EXPECT_EQ(cx[c].color, cy[c].color) << c;
                EXPECT_EQ(cx[c].interval, cy[c].interval) << c;
            }
        }
    }
}

void expectSameSignalLamp(const SignalLamp& e, const SignalLamp& a)
{
    SCOPED_TRACE(QStringLiteral("signal lamp %1").arg(e.signalLampID).toStdString());
    EXPECT_EQ(e.signalLampID, a.signalLampID);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.laneID, a.laneID);
    EXPECT_EQ(e.toLaneID, a.toLaneID);
    expectNumber(e.x, a.x, "x");
    expectNumber(e.y, a.y, "y");
    expectNumber(e.z, a.z, "z");
    EXPECT_EQ(e.TrafficLightId, a.TrafficLightId);
    // A lamp has a single phase pointer and a list of phases, and both are compared by id. The
    // content of the phases is covered by expectSameController.
    EXPECT_EQ(phaseIdOf(e.signalPhase), phaseIdOf(a.signalPhase));
    EXPECT_EQ(phaseIdsOf(e.phases), phaseIdsOf(a.phases));
}

void expectSameCrossWalkLamp(const CrossWalkSignalLamp& e, const CrossWalkSignalLamp& a)
{
    SCOPED_TRACE(QStringLiteral("crosswalk lamp %1").arg(e.id).toStdString());
    EXPECT_EQ(e.id, a.id);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.crossWalkId, a.crossWalkId);
    EXPECT_EQ(e.trafficLightId, a.trafficLightId);
    EXPECT_EQ(e.pos, a.pos);
    // The direction is compared in single precision, which is less strict than the double
    // comparisons used for other records.
    EXPECT_FLOAT_EQ(e.direction.x(), a.direction.x());
    EXPECT_FLOAT_EQ(e.direction.y(), a.direction.y());
    EXPECT_EQ(phaseIdOf(e.signalPhase), phaseIdOf(a.signalPhase));
    // As with the other signal lamps, the order of the phases counts and not just which phases are
    // present.
    EXPECT_EQ(phaseIdsOf(e.phases), phaseIdsOf(a.phases));
}

void expectSameBusStation(const BusStation& e, const BusStation& a)
{
    SCOPED_TRACE(QStringLiteral("bus station %1").arg(e.busStationID).toStdString());
    EXPECT_EQ(e.busStationID, a.busStationID);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(linkIdOf(e.mpLink), linkIdOf(a.mpLink));
    EXPECT_EQ(e.laneNumber, a.laneNumber);
    // Position and length must match to a few units in the last place; kTolerance does not apply
    // here.
    EXPECT_DOUBLE_EQ(e.x, a.x);
    EXPECT_DOUBLE_EQ(e.y, a.y);
    EXPECT_DOUBLE_EQ(e.length, a.length);
    EXPECT_EQ(e.type, a.type);
}

void expectSameBusLine(const BusLine& e, const BusLine& a)
{
    // Only the fields of the line itself are compared. Its stops are separate records, which a
    // test has to pass to expectSameBusStop.
    SCOPED_TRACE(QStringLiteral("bus line %1").arg(e.busLineID).toStdString());
    EXPECT_EQ(e.busLineID, a.busLineID);
    EXPECT_EQ(e.name, a.name);
    EXPECT_DOUBLE_EQ(e.length, a.length);
    EXPECT_EQ(e.dischargeFreq, a.dischargeFreq);
    EXPECT_EQ(e.dischargeStartTime, a.dischargeStartTime);
    EXPECT_EQ(e.dischargeEndTime, a.dischargeEndTime);
    EXPECT_DOUBLE_EQ(e.startX, a.startX);
    EXPECT_DOUBLE_EQ(e.startY, a.startY);
    EXPECT_DOUBLE_EQ(e.endX, a.endX);
    EXPECT_DOUBLE_EQ(e.endY, a.endY);
    EXPECT_DOUBLE_EQ(e.desirSpeed, a.desirSpeed);
    EXPECT_DOUBLE_EQ(e.speedSD, a.speedSD);
    EXPECT_EQ(e.passCountAtStartTime, a.passCountAtStartTime);
}

void expectSameBusStop(const BusStationLine& e, const BusStationLine& a)
{
    SCOPED_TRACE(QStringLiteral("bus stop %1").arg(e.stationLineID).toStdString());
    EXPECT_EQ(e.stationLineID, a.stationLineID);
    EXPECT_EQ(e.busStationID, a.busStationID);
    EXPECT_EQ(e.busLineID, a.busLineID);
    // A stop holds plain ids of its station, line and link, so they are compared directly and no
    // object is followed.
    EXPECT_EQ(e.linkID, a.linkID);
    EXPECT_EQ(e.parkingTime, a.parkingTime);
    EXPECT_DOUBLE_EQ(e.leavingPercent, a.leavingPercent);
    EXPECT_DOUBLE_EQ(e.getOnTimePerson, a.getOnTimePerson);
    EXPECT_DOUBLE_EQ(e.getOutTimePerson, a.getOutTimePerson);
    // Arrivals are matched by position, and the entries on both sides must not be null. A failure
    // prints the index of the arrival.
    ASSERT_EQ(e.mlPassengerArriving.size(), a.mlPassengerArriving.size());
    for (int i = 0; i < e.mlPassengerArriving.size(); ++i) {
        const PassengerArriving& ea = *e.mlPassengerArriving[i];
        const PassengerArriving& aa = *a.mlPassengerArriving[i];
        EXPECT_EQ(ea.passengerArrivingID, aa.passengerArrivingID) << i;
        EXPECT_EQ(ea.startTime, aa.startTime) << i;
        EXPECT_EQ(ea.endTime, aa.endTime) << i;
        EXPECT_EQ(ea.passengerCount, aa.passengerCount) << i;
    }
}

void expectSameVehicleDetector(const VehicleDetector& e, const VehicleDetector& a)
{
    SCOPED_TRACE(QStringLiteral("vehicle detector %1").arg(e.vehicleDetectorId).toStdString());
    EXPECT_EQ(e.vehicleDetectorId, a.vehicleDetectorId);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.signalGroupID, a.signalGroupID);
    EXPECT_EQ(e.phaseNumber, a.phaseNumber);
    EXPECT_EQ(e.roadId, a.roadId);
    EXPECT_EQ(e.roadType, a.roadType);
    EXPECT_EQ(e.laneNumber, a.laneNumber);
    EXPECT_EQ(e.toLaneNumber, a.toLaneNumber);
    EXPECT_DOUBLE_EQ(e.length, a.length);
    EXPECT_DOUBLE_EQ(e.distToTerminal, a.distToTerminal);
    EXPECT_EQ(e.type, a.type);
    EXPECT_EQ(e.maxGreen, a.maxGreen);
    // Vehicle types are collected by code, so their order does not matter. Only code and name are
    // compared; other fields of VehicleType are not looked at here.
    QMap<long, QString> expectedTypes, actualTypes;
    for (const VehicleType& type : e.vehicleTypes)
        expectedTypes.insert(type.vehicleTypeCode, type.vehicleTypeName);
    for (const VehicleType& type : a.vehicleTypes)
        actualTypes.insert(type.vehicleTypeCode, type.vehicleTypeName);
    // The maps drop repeated codes, so the sizes are compared as well: codes 1, 2 against 1, 2, 2
    // give equal maps but sizes 2 and 3.
    EXPECT_EQ(e.vehicleTypes.size(), a.vehicleTypes.size());
    EXPECT_EQ(expectedTypes, actualTypes);
}

void expectSameCollector(const VehicleDrivInfoCollector& e, const VehicleDrivInfoCollector& a)
{
    SCOPED_TRACE(QStringLiteral("collector %1").arg(e.collecterID).toStdString());
    EXPECT_EQ(e.collecterID, a.collecterID);
    EXPECT_EQ(e.name, a.name);
    // The road is stored as an id, so no link has to be loaded for this comparison. The position
    // is compared both as coordinates and as a distance.
    EXPECT_EQ(e.roadID, a.roadID);
    EXPECT_EQ(e.laneNumber, a.laneNumber);
    EXPECT_EQ(e.toLaneNumber, a.toLaneNumber);
    EXPECT_DOUBLE_EQ(e.x, a.x);
    EXPECT_DOUBLE_EQ(e.y, a.y);
    EXPECT_DOUBLE_EQ(e.z, a.z);
    EXPECT_DOUBLE_EQ(e.distance, a.distance);
    EXPECT_EQ(e.dataInterval, a.dataInterval);
    EXPECT_EQ(e.startTime, a.startTime);
    EXPECT_EQ(e.endTime, a.endTime);
}

void expectSameQueueCounter(const VehicleQueueCounter& e, const VehicleQueueCounter& a)
{
    SCOPED_TRACE(QStringLiteral("queue counter %1").arg(e.queueCounterID).toStdString());
    EXPECT_EQ(e.queueCounterID, a.queueCounterID);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.roadID, a.roadID);
    EXPECT_EQ(e.laneNumber, a.laneNumber);
    EXPECT_EQ(e.toLaneNumber, a.toLaneNumber);
    EXPECT_DOUBLE_EQ(e.x, a.x);
    EXPECT_DOUBLE_EQ(e.y, a.y);
    EXPECT_DOUBLE_EQ(e.z, a.z);
    EXPECT_DOUBLE_EQ(e.distance, a.distance);
    // The speed limits and length limits use EXPECT_DOUBLE_EQ, so a value rounded on its way
    // through the database would show up as a failure.
    EXPECT_DOUBLE_EQ(e.speedLowLimit, a.speedLowLimit);
    EXPECT_DOUBLE_EQ(e.speedUpLimit, a.speedUpLimit);
    EXPECT_DOUBLE_EQ(e.maxDistInterval, a.maxDistInterval);
    EXPECT_DOUBLE_EQ(e.maxQueueLength, a.maxQueueLength);
    EXPECT_EQ(e.startTime, a.startTime);
    EXPECT_EQ(e.endTime, a.endTime);
    EXPECT_EQ(e.dataInterval, a.dataInterval);
    EXPECT_EQ(e.countInterval, a.countInterval);
}

void expectSameTravelDetector(const VehicleTravelDetector& e, const VehicleTravelDetector& a)
{
    SCOPED_TRACE(QStringLiteral("travel-time detector %1").arg(e.detectorId).toStdString());
    EXPECT_EQ(e.detectorId, a.detectorId);
    EXPECT_EQ(e.name, a.name);
    // The start and the end of the measured stretch have the same set of fields. Swapped ends are
    // noticed only if the expected record has different values at its two ends.
    EXPECT_EQ(e.startRoadId, a.startRoadId);
    EXPECT_EQ(e.start_laneNumber, a.start_laneNumber);
    EXPECT_EQ(e.start_toLaneNumber, a.start_toLaneNumber);
    EXPECT_DOUBLE_EQ(e.startDist, a.startDist);
    EXPECT_DOUBLE_EQ(e.startX, a.startX);
    EXPECT_DOUBLE_EQ(e.startY, a.startY);
    EXPECT_EQ(e.teminalRoadId, a.teminalRoadId);
    EXPECT_EQ(e.teminal_laneNumber, a.teminal_laneNumber);
    EXPECT_EQ(e.teminal_toLaneNumber, a.teminal_toLaneNumber);
    EXPECT_DOUBLE_EQ(e.teminalDist, a.teminalDist);
    EXPECT_DOUBLE_EQ(e.teminalX, a.teminalX);
    EXPECT_DOUBLE_EQ(e.teminalY, a.teminalY);
    EXPECT_EQ(e.startTime, a.startTime);
    EXPECT_EQ(e.endTime, a.endTime);
    EXPECT_EQ(e.dataInterval, a.dataInterval);
    EXPECT_DOUBLE_EQ(e.shortestDistance, a.shortestDistance);
}

void expectSameReduceSpeedArea(const ReduceSpeedArea& e, const ReduceSpeedArea& a)
{
    SCOPED_TRACE(QStringLiteral("reduced-speed area %1").arg(e.reduceSpeedAreaID).toStdString());
    EXPECT_EQ(e.reduceSpeedAreaID, a.reduceSpeedAreaID);
    EXPECT_EQ(e.name, a.name);
    EXPECT_DOUBLE_EQ(e.location, a.location);
    EXPECT_DOUBLE_EQ(e.areaLength, a.areaLength);
    EXPECT_EQ(e.roadID, a.roadID);
    EXPECT_EQ(e.laneNumber, a.laneNumber);
    EXPECT_EQ(e.toLaneNumber, a.toLaneNumber);
    ASSERT_EQ(e.intervals.size(), a.intervals.size());
    // Intervals are matched by id, so the order on either side does not matter. Since the sizes
    // are equal, distinct ids that are all found mean that the actual side has no extra interval.
    for (const ReduceSpeedInterval* want : e.intervals) {
        const ReduceSpeedInterval* got = nullptr;
        // The search runs to the end, so if an id occurs twice on the actual side the last one is
        // taken.
        for (const ReduceSpeedInterval* candidate : a.intervals)
            if (candidate->intervalID == want->intervalID)
                got = candidate;
        // Fatal, because got is followed right below and stays null when no interval has the
        // wanted id.
        ASSERT_TRUE(got) << "interval " << want->intervalID;
        // The owner's id is checked against the expected area, not against the expected interval,
        // so the latter need not carry it.
        EXPECT_EQ(got->reduceSpeedAreaID, e.reduceSpeedAreaID);
        EXPECT_EQ(got->startTime, want->startTime);
        EXPECT_EQ(got->endTime, want->endTime);
        ASSERT_EQ(got->vehiTypes.size(), want->vehiTypes.size()) << "interval " << want->intervalID;
        // The speeds per vehicle type are matched in the same way, by their own id and not by
        // vehicle type code, and a missing one ends the comparison of this area.
        for (const ReduceSpeedVehiType* type : want->vehiTypes) {
            const ReduceSpeedVehiType* match = nullptr;
            for (const ReduceSpeedVehiType* candidate : got->vehiTypes)
                if (candidate->reduceSpeedVehiTypeId == type->reduceSpeedVehiTypeId)
                    match = candidate;
            ASSERT_TRUE(match) << "vehicle type speed " << type->reduceSpeedVehiTypeId;
            EXPECT_EQ(match->reduceSpeedAreaID, e.reduceSpeedAreaID);
            // Each entry must name both the area and the interval it hangs under; these ids are
            // checked against the expected parents, as above.
            EXPECT_EQ(match->reduceSpeedIntervalId, want->intervalID);
            EXPECT_EQ(match->vehicleTypeCode, type->vehicleTypeCode);
            EXPECT_DOUBLE_EQ(match->avgSpeed, type->avgSpeed);
            EXPECT_DOUBLE_EQ(match->speedSD, type->speedSD);
        }
    }
}

} // namespace dbcompare

// Path-flow estimation of JunctionAlgorithm and the departure counts and route shares derived
// from its route flows.
#include <QSet>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GJunction.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "JunctionAlgorithm.h"
#include "JunctionRecords.h"
#include "KovaGlobals.h"
#include "Link.h"
#include "PathFlows.h"

// Estimates how many vehicles use each route of the scene in a period, so that flows over counted
// connectors approach the counts, then turns route flows into departures and percentage shares.
// connectorCountsByPeriod sums turn counts per connector; estimatePeriodFlows passes such a map to
// calculateFlows, which reads the scene once through buildFlowEstimationInputs and then iterates
// on plain ids and numbers. The connector tables are a second output of calculateFlows:
// estimatePeriodFlows empties them before the call and copies them into the turns after it.
// buildDepartureFlows extends the share table, so clearPathFlowTables must precede a fresh run
// over the same periods.
QMap<int, QMap<int, double>> gmPathFlows;
QMap<int, QVector<DepartureFlow>> gmDepartureFlows;
QMap<int, QList<_RoutingFLowRatio>> gmDecisionPointFlowRatios;
// The key set matters as much as the values: calculateFlows enters every connector of the scene,
// and later contains tests use that to tell whether a counted connector exists there.
QHash<int, double> ghConnectorAssignedFlows;
QHash<int, double> ghConnectorRelativeErrors;

namespace {
// With a target of 100 a flow of 0 goes to 20, then to 36, so it nears the target without jumping
// to it.
constexpr double kStep = 0.2;                   // share of the way each update moves
constexpr double kStopChange = 0.1;             // largest multiplier change that ends the iterations
constexpr double kMultiplierLimit = 1e9;        // bound of every multiplier
constexpr int kLaneConnectorCapacity = 1400;    // veh/h
constexpr double kDefaultSaturationFlow = 1600; // veh/h per lane

// Correction terms of one connector, added to the utility of the routes over it. A counted
// connector moves only the two count multipliers and an uncounted one only the capacity
// multiplier; the rest stay 0, so sum() needs no case distinction.
struct ConnectorMultipliers
{
    double upperCountMultiplier = 0; // <= 0
    double lowerCountMultiplier = 0; // >= 0
    double capacityMultiplier = 0;   // <= 0
    double sum() const { return upperCountMultiplier + lowerCountMultiplier + capacityMultiplier; }
};

// Halves round away from zero: 12.3456 becomes 12.346, and a flow below 0.0005 becomes 0.
double roundThreeDecimals(double value)
{
    return std::round(value * 1000) / 1000;
}
} // namespace

void clearPathFlowTables()
{
    gmPathFlows.clear();
    gmDepartureFlows.clear();
    gmDecisionPointFlowRatios.clear();
    ghConnectorAssignedFlows.clear();
    ghConnectorRelativeErrors.clear();
}

// Result is period, then connector id, then count. Turns that share a connector are added up: 120
// and 80 vehicles over connector 7 give 200.
QMap<int, QMap<int, int>> connectorCountsByPeriod()
{
    QMap<int, QMap<int, int>> totals;
    for (auto entry = ghJunctionTurnFlows.cbegin(); entry != ghJunctionTurnFlows.cend(); ++entry) {
        GJunction* junction = gmJunctions.value(entry.key().first);
        if (!junction)
            continue;
        // Taken before the turns are read, so a period of a known junction appears in the result
        // even when none of its turns has a connector.
        QMap<int, int>& period = totals[entry.key().second];
        for (auto count = entry->cbegin(); count != entry->cend(); ++count) {
            const auto turn = junction->junctionData->mTurnConnectors.value(count.key());
            // Id 0 stands for a turn without a connector. Keeping it out of the map also lets
            // estimatePeriodFlows use 0 for a null connector.
            if (turn && turn->nTurnningConnectorID != 0)
                period[turn->nTurnningConnectorID] += count.value();
        }
    }
    return totals;
}

// Runs one period and writes the estimates into the turns. If calculateFlows does not know the
// period, it fills nothing: an empty route map is stored and no turn is reported. Without the
// algorithm object the stored results of the period stay as they were, but the connector tables
// are already empty.
QList<EstimatedTurn> estimatePeriodFlows(int periodId, const QMap<int, int>& counts)
{
    QList<EstimatedTurn> estimated;
    ghConnectorAssignedFlows.clear();
    ghConnectorRelativeErrors.clear();
    if (!gpJunctionAlgorithm)
        return estimated;
    QMap<int, double> flows;
    gpJunctionAlgorithm->calculateFlows(counts, periodId, flows);
    gmPathFlows.insert(periodId, flows);
    // Departures belong to the route flows they were built from, so storing new route flows resets
    // them.
    gmDepartureFlows.insert(periodId, {});
    for (GJunction* junction : qAsConst(gmJunctions))
        for (const auto& turn : qAsConst(junction->junctionData->mTurnConnectors))
            for (GConnector* connector : qAsConst(turn->vecConnectors)) {
                const int id = connector ? static_cast<int>(connector->id()) : 0;
                // Only connectors that are both in the scene and counted give an estimate; the
                // others leave the turn untouched.
                if (!ghConnectorAssignedFlows.contains(id) || !counts.contains(id))
                    continue;
                // The reference is needed: operator[] adds a null pointer for a new period, and
                // the object created below must land in the map. An existing TurnFlow is reused,
                // so its other fields survive.
                auto& flow = turn->hTurnFlow[periodId];
                if (!flow)
                    flow = QSharedPointer<TurnFlow>::create();
                flow->realFlow = static_cast<int>(std::round(ghConnectorAssignedFlows.value(id)));
                if (ghConnectorRelativeErrors.contains(id))
                    flow->relativeError = std::round(ghConnectorRelativeErrors.value(id) * 1000) / 1000;
                estimated.append({junction, turn, id});
            }
    return estimated;
}

// Copies what the iterations need out of the scene objects. Links go first, because the routes
// need the finished list of links without speed. Without a scene the result is empty.
JunctionAlgorithm::FlowEstimationInputs JunctionAlgorithm::buildFlowEstimationInputs(const QMap<int, int>& counts) const
{
    FlowEstimationInputs inputs;
    if (!gpScene)
        return inputs;
    for (GLink* link : qAsConst(gpScene->mlGLink)) {
        FlowEstimationInputs::LinkParams params;
        // A missing link object and a saturation flow that is zero, negative, infinite or not a
        // number all fall back to the default; three such lanes give 4800 veh/h.
        const double saturation =
            link->mpLink && link->mpLink->linkSaturationFlow > 0 && std::isfinite(link->mpLink->linkSaturationFlow)
                ? link->mpLink->linkSaturationFlow
                : kDefaultSaturationFlow;
        params.capacity = link->laneCount() * saturation;
        // 54 km/h is 15 m/s, so a p2m length of 300 gives a free-flow time of 20. A speed of 0 or
        // less would give no usable time, so the link goes on the zero-speed list instead.
        const double speed = link->limitSpeed() / 3.6; // m/s
        if (speed > 0)
            params.freeFlowTime = p2m(link->length()) / speed;
        else
            inputs.zeroSpeedLinks.append(static_cast<int>(link->id()));
        for (GConnector* connector : qAsConst(link->mlFromGConnector))
            params.fromConnectors.append(static_cast<int>(connector->id()));
        inputs.links.insert(static_cast<int>(link->id()), params);
    }
    // Looks up the connector between two successive links of a route. If several connectors join
    // the same pair, the last one read is used.
    QHash<QPair<int, int>, int> connectorOfPair;
    for (GConnector* connector : qAsConst(gpScene->mlGConnector)) {
        const int id = static_cast<int>(connector->id());
        // A connector counts as observed when the map has its id, even with a count of 0. Two lane
        // connectors give a capacity of 2800 veh/h.
        inputs.connectors.insert(id,
                                 {counts.contains(id), kLaneConnectorCapacity * connector->gLaneConnectors().size()});
        if (connector->fromGLink() && connector->toGLink())
            connectorOfPair.insert(
                {static_cast<int>(connector->fromGLink()->id()), static_cast<int>(connector->toGLink()->id())}, id);
    }
    const QSet<int> zeroSpeed(inputs.zeroSpeedLinks.cbegin(), inputs.zeroSpeedLinks.cend());
    for (GRouting* routing : qAsConst(gpScene->mlGRouting)) {
        const QList<ILink*> links = routing->getLinks();
        if (links.isEmpty())
            continue;
        FlowEstimationInputs::Route route;
        route.id = static_cast<int>(routing->id());
        for (int i = 0; i < links.size(); ++i) {
            const int id = static_cast<int>(links.at(i)->id());
            // A link visited twice is listed once, so it adds its cost and its volume only once:
            // A, B, A becomes A, B. The connectors below still follow the full sequence.
            if (!route.links.contains(id))
                route.links.append(id);
            // One link without speed blocks the whole route.
            route.blocked = route.blocked || zeroSpeed.contains(id);
            if (i + 1 < links.size()) {
                const int connector = connectorOfPair.value({id, static_cast<int>(links.at(i + 1)->id())}, 0);
                if (connector != 0)
                    route.connectors.append(connector);
            }
        }
        inputs.routes.append(route);
    }
    return inputs;
}

// Each route flow moves towards exp(theta * (u - t)), where u sums the multipliers of its
// connectors and t the costs of its links. Too much flow on a connector lowers its multipliers and
// too little raises them, which shifts the next targets. An unknown period returns before any
// output is touched; otherwise each route gets an entry under its routing id.
void JunctionAlgorithm::calculateFlows(const QMap<int, int>& counts, int periodId, QMap<int, double>& routeFlows)
{
    if (!gmFlowTimeIntervals.contains(periodId))
        return;
    const FlowEstimationInputs inputs = buildFlowEstimationInputs(counts);
    // Warns only when the list differs from that of the previous run, so a series of periods over
    // the same scene gives one message.
    if (!inputs.zeroSpeedLinks.isEmpty() && inputs.zeroSpeedLinks != mReportedZeroSpeedLinks) {
        QStringList ids;
        for (int id : inputs.zeroSpeedLinks)
            ids << QString::number(id);
        // Their free-flow time has no value: the routes over them carry no flow.
        qWarning().noquote() << "Path flows: links with limit speed 0 take no flow:" << ids.join(QStringLiteral(", "));
    }
    // Stored even when empty, so that links which lose their speed again later are reported again.
    mReportedZeroSpeedLinks = inputs.zeroSpeedLinks;

    const int routeCount = inputs.routes.size();
    // Runs parallel to inputs.routes: index r is the same route in both.
    QVector<double> flows(routeCount, 0.0);
    QHash<int, ConnectorMultipliers> multipliers;
    QHash<int, double> linkVolume;
    QHash<int, double> linkCost;
    for (auto it = inputs.connectors.cbegin(); it != inputs.connectors.cend(); ++it) {
        multipliers.insert(it.key(), {});
        ghConnectorAssignedFlows.insert(it.key(), 0.0);
    }
    // Cost grows with volume over capacity. With a free-flow time of 20, bprA 0.15 and bprB 4,
    // half load gives 20 * (1 + 0.15 * 0.0625) = 20.19. A capacity of 0 counts as no load, which
    // avoids the division.
    const auto cost = [this](const FlowEstimationInputs::LinkParams& link, double volume) {
        const double ratio = link.capacity > 0 ? volume / link.capacity : 0.0;
        return link.freeFlowTime * (1 + bprA * std::pow(ratio, bprB));
    };
    // Reads linkVolume, so it has to run again after each change of the volumes and before weight
    // is used.
    const auto updateCosts = [&] {
        for (auto link = inputs.links.cbegin(); link != inputs.links.cend(); ++link)
            linkCost[link.key()] = cost(link.value(), linkVolume.value(link.key()));
    };
    // Target flow of a route under the current multipliers and costs. A blocked route has target 0
    // and starts at 0, so it never takes flow.
    const auto weight = [&](const FlowEstimationInputs::Route& route) {
        if (route.blocked)
            return 0.0;
        double u = 0;
        for (int connector : route.connectors)
            u += multipliers.value(connector).sum();
        double t = 0;
        for (int link : route.links)
            t += linkCost.value(link);
        // With theta 0.1, u = 40 and t = 20 the target is exp(2), about 7.39.
        return std::exp(theta * (u - t));
    };

    // The bound is inclusive, so a maxIterateNum of 0 still runs one pass.
    for (int iteration = 0; iteration <= maxIterateNum; ++iteration) {
        // 1, 2, 3: costs from the connector flows, a first flow update of the routes with connectors.
        for (auto link = inputs.links.cbegin(); link != inputs.links.cend(); ++link) {
            // In the first pass the connector flows are 0, so costs start at free flow. Links that
            // no connector feeds have volume 0 here and get their load only from the route sums
            // further down.
            double volume = 0;
            for (int connector : link->fromConnectors)
                volume += ghConnectorAssignedFlows.value(connector);
            linkVolume[link.key()] = volume;
        }
        updateCosts();
        for (int r = 0; r < routeCount; ++r) {
            const FlowEstimationInputs::Route& route = inputs.routes.at(r);
            // Without connectors the target here is 0, so a flow of 50 drops to 40; the second
            // update pulls the route towards its real weight.
            const double w = route.connectors.isEmpty() ? 0.0 : weight(route);
            flows[r] += kStep * (w - flows[r]);
        }
        // 4, 5: link and connector flows of the routes.
        for (auto it = linkVolume.begin(); it != linkVolume.end(); ++it)
            it.value() = 0;
        // Set to 0 rather than cleared, because the keys mark the connectors of the scene.
        for (auto it = ghConnectorAssignedFlows.begin(); it != ghConnectorAssignedFlows.end(); ++it)
            it.value() = 0;
        for (int r = 0; r < routeCount; ++r) {
            for (int link : inputs.routes.at(r).links)
                linkVolume[link] += flows.at(r);
            // A connector that a route passes twice takes the route's flow once, as the links do.
            QVector<int> seen;
            for (int connector : inputs.routes.at(r).connectors)
                if (!seen.contains(connector)) {
                    seen.append(connector);
                    ghConnectorAssignedFlows[connector] += flows.at(r);
                }
        }
        // 6, 10: the multipliers and their largest change.
        double change = 0;
        for (auto it = multipliers.begin(); it != multipliers.end(); ++it) {
            // The logarithms below divide by q, so a connector without flow keeps its multipliers
            // and does not count towards the change.
            const double q = ghConnectorAssignedFlows.value(it.key());
            if (q <= 0)
                continue;
            // A copy, since m writes into the same entry and the change is measured against the
            // former values.
            const ConnectorMultipliers old = it.value();
            ConnectorMultipliers& m = it.value();
            if (inputs.connectors.value(it.key()).observed) {
                const int n = counts.value(it.key());
                // The logarithm of 0 has no finite value, so a count of 0 leaves both multipliers
                // at 0.
                if (n <= 0)
                    continue;
                // The two multipliers hold q within 0.1 % of the count. For n = 200, q = 250 and
                // theta 0.1 the upper one moves by 2 * ln(200.2 / 250) = -0.44 while the lower one
                // is held at 0. For q = 160 the lower one rises by 0.44 and the upper one stays 0.
                // Between 199.8 and 200.2 both drift back to 0.
                m.upperCountMultiplier = std::clamp(
                    old.upperCountMultiplier + (kStep / theta) * std::log(1.001 * n / q), -kMultiplierLimit, 0.0);
                m.lowerCountMultiplier = std::clamp(
                    old.lowerCountMultiplier + (kStep / theta) * std::log(0.999 * n / q), 0.0, kMultiplierLimit);
            } else {
                const double capacity = inputs.connectors.value(it.key()).capacity;
                // Acts only above capacity: 3500 on 2800 adds (kStep / theta) * ln(0.8), a
                // negative step, and below capacity the value climbs back to 0. A capacity of 0
                // gives minus infinity, which the lower bound keeps finite.
                m.capacityMultiplier = std::clamp(old.capacityMultiplier + (kStep / theta) * std::log(capacity / q),
                                                  -kMultiplierLimit, 0.0);
            }
            change = std::max({change, std::fabs(m.upperCountMultiplier - old.upperCountMultiplier),
                               std::fabs(m.lowerCountMultiplier - old.lowerCountMultiplier),
                               std::fabs(m.capacityMultiplier - old.capacityMultiplier)});
        }
        // 7, 8, 9: costs from the route volumes, the second flow update of every route.
        updateCosts();
        // Uses the new multipliers and the costs of the route volumes, so both must be ready
        // before this loop.
        for (int r = 0; r < routeCount; ++r)
            flows[r] = roundThreeDecimals(flows[r] + kStep * (weight(inputs.routes.at(r)) - flows[r]));
        // 11: relative errors of the counted connectors of the scene.
        for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
            // Connectors outside the scene get no error entry.
            if (!ghConnectorAssignedFlows.contains(count.key()))
                continue;
            // This is the flow summed before the second update, so the errors belong to the
            // connector table and not to the newest route flows.
            const double q = ghConnectorAssignedFlows.value(count.key());
            // 190 estimated against 200 counted gives 0.05. A count of 0 cannot be divided by and
            // gets error 1. Each pass overwrites the errors of the one before.
            ghConnectorRelativeErrors.insert(count.key(),
                                             count.value() > 0 ? std::fabs(q - count.value()) / count.value() : 1.0);
        }
        // Tested after the errors are written, so they always match the last pass. An unclamped
        // multiplier changes by less than 0.1 when its logarithm is below theta / 2 in size.
        if (change < kStopChange)
            break;
    }
    for (int r = 0; r < routeCount; ++r)
        routeFlows.insert(inputs.routes.at(r).id, flows.at(r));
}

// Takes the departure points from the scene as pairs of point id and link id and passes them on;
// points without a link are left out.
void JunctionAlgorithm::buildDepartureFlows(const QMap<int, double>& routeFlows, int startTime, int endTime,
                                            QVector<DepartureFlow>& departures)
{
    QList<QPair<int, int>> points;
    if (gpScene)
        for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
            if (point->link())
                points.append({static_cast<int>(point->id()), static_cast<int>(point->link()->id())});
    buildDepartureFlows(routeFlows, startTime, endTime, points, departures);
}

// Finds the departure point of a route through its decision point: routing, decision point, link,
// departure point. The route flows of a point are added to one departure, and their shares go to
// the decision point. With no route flows nothing is appended.
void JunctionAlgorithm::buildDepartureFlows(const QMap<int, double>& routeFlows, int startTime, int endTime,
                                            const QList<QPair<int, int>>& departurePoints,
                                            QVector<DepartureFlow>& departures)
{
    if (routeFlows.isEmpty()) {
        qDebug() << "PFE_Itera 数据为空";
        return;
    }
    QHash<int, int> pointOfLink; // a later departure point on a link replaces an earlier one
    QMap<int, double> flowOfPoint;
    for (const auto& point : departurePoints) {
        pointOfLink.insert(point.second, point.first);
        // Starting at 0 gives a point without routes a departure with count 0.
        flowOfPoint.insert(point.first, 0.0);
    }
    QHash<int, int> decisionPointOfRoute;
    QHash<int, int> linkOfDecisionPoint;
    if (gpScene) {
        for (GRouting* routing : qAsConst(gpScene->mlGRouting))
            decisionPointOfRoute.insert(static_cast<int>(routing->id()), static_cast<int>(routing->deciPointId()));
        for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
            if (point->mpGLink)
                linkOfDecisionPoint.insert(static_cast<int>(point->id()), static_cast<int>(point->mpGLink->id()));
    }
    QMap<int, int> pointOfRoute;
    QHash<int, int> decisionPointOfPoint;
    for (auto route = routeFlows.cbegin(); route != routeFlows.cend(); ++route) {
        // Ids that cannot be resolved become 0, and the route is skipped as long as no departure
        // point lies on link 0.
        const int decisionPoint = decisionPointOfRoute.value(route.key(), 0);
        const int link = linkOfDecisionPoint.value(decisionPoint, 0);
        if (!pointOfLink.contains(link))
            continue;
        const int point = pointOfLink.value(link);
        flowOfPoint[point] += route.value();
        pointOfRoute.insert(route.key(), point);
        decisionPointOfPoint.insert(point, decisionPoint);
    }
    for (auto point = flowOfPoint.cbegin(); point != flowOfPoint.cend(); ++point) {
        const int count = static_cast<int>(std::round(point.value()));
        departures.append(DepartureFlow{point.key(), startTime, endTime, 1, count});
        // No route reached this point, so there is no decision point to take shares.
        if (!decisionPointOfPoint.contains(point.key()))
            continue;
        QList<_RoutingFLowRatio> shares;
        for (auto route = pointOfRoute.cbegin(); route != pointOfRoute.cend(); ++route) {
            if (route.value() != point.key())
                continue;
            _RoutingFLowRatio share;
            share.RoutingFLowRatioID = 0;
            share.routingID = route.key();
            share.startDateTime = startTime;
            share.endDateTime = endTime;
            // Percent of the rounded count, cut to a whole number. Flows of 100.4 and 49.2 round
            // to a count of 150 and give 66 and 32, so shares need not add up to 100. A count of 0
            // gives 0 and avoids the division.
            share.ratio = count < 1 ? 0.0 : std::trunc(routeFlows.value(route.key()) / count * 100);
            shares.append(share);
        }
        // Appended, so the shares of several periods stand side by side, told apart by their start
        // and end times.
        gmDecisionPointFlowRatios[decisionPointOfPoint.value(point.key())].append(shares);
    }
}

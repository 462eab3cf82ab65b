/*
 * Reconciles stored pedestrian settings with what currently exists, editing the caller's maps in
 * place. Decision points take two passes: the first removes stale points, keys and weights, the
 * second adds what is absent, so surviving values are never overwritten. Start points only lose
 * records, and a start point stays in the map even when its list becomes empty.
 */
#include "ConfigurationChecks.h"

#include <QSet>
#include <spdlog/spdlog.h>

namespace ConfigurationChecks {

namespace {
PedestrianTrafficDistributionInfo defaultInterval(const QList<long>& outgoing)
{
    PedestrianTrafficDistributionInfo interval;
    interval.timeInterval = DefaultIntervalMs;
    // Equal weights split the pedestrians evenly until someone edits them; without outgoing paths
    // the interval has no weights.
    for (long path : outgoing)
        interval.trafficRatio.insert(int(path), 1);
    return interval;
}
} // namespace

void verifyDecisionPoints(QMap<long, PedestrianDecisionPointConfigInfo>& configs,
                          const QList<DecisionPointSurvey>& points)
{
    QHash<long, DecisionPointSurvey> byId;
    // Taken by value so that adding -1 leaves the caller's survey alone. The extra entry keeps the
    // stored -1 key from being dropped in the first pass and gives it a default in the second. If
    // an id occurs twice, the later survey wins.
    for (DecisionPointSurvey point : points) {
        point.incoming.append(-1);
        byId.insert(point.id, point);
    }
    for (auto it = configs.begin(); it != configs.end();) {
        const auto point = byId.constFind(it.key());
        if (point == byId.constEnd()) {
            spdlog::info("pedestrian decision point {} is gone: its split settings are dropped", it.key());
            // erase() returns the following entry, so the loop advances only when a point is kept;
            // the inner loops work the same way.
            it = configs.erase(it);
            continue;
        }
        const QSet<long> incoming(point->incoming.begin(), point->incoming.end());
        const QSet<long> outgoing(point->outgoing.begin(), point->outgoing.end());
        auto& lists = it->pedestrianTrafficDistributionConfigInfo;
        for (auto key = lists.begin(); key != lists.end();) {
            if (!incoming.contains(key.key())) {
                spdlog::info("pedestrian decision point {}: path {} no longer passes, its split is dropped", it.key(),
                             key.key());
                key = lists.erase(key);
                continue;
            }
            for (PedestrianTrafficDistributionInfo& interval : key.value()) {
                for (auto weight = interval.trafficRatio.begin(); weight != interval.trafficRatio.end();) {
                    if (outgoing.contains(weight.key())) {
                        ++weight;
                        continue;
                    }
                    spdlog::info("pedestrian decision point {}: local path {} is gone", it.key(), weight.key());
                    weight = interval.trafficRatio.erase(weight);
                }
            }
            ++key;
        }
        ++it;
    }
    // The hash yields points in no fixed order, which does no harm because each point touches only
    // its own configuration.
    for (const DecisionPointSurvey& point : byId) {
        auto it = configs.find(point.id);
        if (it == configs.end()) {
            PedestrianDecisionPointConfigInfo config;
            config.id = int(point.id);
            for (long key : point.incoming)
                config.pedestrianTrafficDistributionConfigInfo.insert(int(key), {defaultInterval(point.outgoing)});
            configs.insert(point.id, config);
            continue;
        }
        auto& lists = it->pedestrianTrafficDistributionConfigInfo;
        for (long key : point.incoming) {
            auto list = lists.find(int(key));
            if (list == lists.end()) {
                lists.insert(int(key), {defaultInterval(point.outgoing)});
                continue;
            }
            // With local paths 5 and 7, stored weights {5: 3, 6: 2} lost 6 in the first pass and
            // become {5: 3, 7: 1} here. A present weight of 0 also stays, and a key whose interval
            // list is empty gets no interval.
            for (PedestrianTrafficDistributionInfo& interval : list.value())
                for (long path : point.outgoing)
                    if (!interval.trafficRatio.contains(int(path)))
                        interval.trafficRatio.insert(int(path), 1);
        }
    }
}

void verifyStartPointCompositions(QMap<long, PedestrianPathStartPointConfigInfo>& configs,
                                  const QHash<long, PedestrianComposition>& compositions)
{
    for (auto it = configs.begin(); it != configs.end(); ++it) {
        QList<GenPedestrianInfo>& records = it->genPedestrianConfigInfo;
        // The index moves on only past a kept record, because removeAt() shifts the next one into
        // its place: codes 1, 9, 9, 2 with 9 unknown are cut twice at index 1 and leave 1, 2.
        for (int i = 0; i < records.size();) {
            const int code = records.at(i).pedestrianCompositionCode;
            if (compositions.contains(code)) {
                ++i;
                continue;
            }
            spdlog::info("pedestrian start point {}: a generation interval of composition {} is dropped", it.key(),
                         code);
            records.removeAt(i);
        }
    }
}

} // namespace ConfigurationChecks

// The steps of one junction evaluation: the per-lane measures of the interval (passes, queues,
// stops, speeds, turn shares), the conflicts at the conflict points, the folding into junction,
// approach and turn results, and the histories. They run on the evaluation thread under
// evaluationMutex and read only the snapshots, the junction records and the network's lane list.
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "GJunction.h"
#include "JunctionAlgorithm.h"
#include "JunctionEvaluationRecords.h"
#include "JunctionRecords.h"

// Vehicle samples become lane tables first, and the lane tables are then folded into the results
// held in each junction's data. The pass step has to come early: its totals enter the stop
// measures and weight the means, and its turn volumes become the shares in ghLaneTurnShares (lane,
// then turn type, then a fraction from 0 to 1) that split a lane's flow over its turns. The
// folding sums the flow before it averages anything, since the means divide by that flow, and
// turns it into an hourly rate last. The histories then take the finished interval values and
// derive the whole-run figures from them.
QHash<LaneKey, QHash<int, double>> ghLaneTurnShares;

// Shares and lane measures go through here before they are stored, so 1.0 / 3 is kept as 0.33 and
// three such shares add up to 0.99, not 1.
double roundTwoDecimals(double x)
{
    return std::round(x * 100.0) / 100.0; // std::round rounds halves away from zero
}

namespace {
QString laneKeyText(const LaneKey& key)
{
    return QStringLiteral("QPair(%1,%2)").arg(key.first).arg(key.second);
}

void logMissingLane(const char* message, const LaneKey& key)
{
    // noquote() stops qDebug from wrapping the QString in quotation marks.
    qDebug().noquote() << QString::fromUtf8(message) + QLatin1Char(' ') + laneKeyText(key);
}

// A vehicle's samples on a lane, earliest first.
QVector<VehicleSamplePtr> trackOf(const QMap<int, QVector<VehicleSamplePtr>>& times)
{
    QVector<VehicleSamplePtr> track;
    // QMap iterates by ascending key, which is what puts the samples in time order; samples under
    // one time key keep their stored order.
    for (const auto& samples : times)
        track += samples;
    return track;
}

double indicator(const JunctionEvaluationResult& result, int id)
{
    // value() reads without creating the key. That matters because the histories treat a present
    // key as a value of the interval.
    return result.hIndicators.value(id, 0.0);
}
} // namespace

template <typename Data> void JunctionAlgorithm::giveEveryLane(QMap<LaneKey, Data>& table, const Data& initial) const
{
    // The second member of a link is its lane count and lanes are numbered from 0, so a link (12,
    // 3) yields the keys (12,0), (12,1) and (12,2). insert() overwrites the record of the last
    // interval, so a lane without samples falls back to the initial value.
    for (const auto& link : mNetworkLanes)
        for (int lane = 0; lane < link.second; ++lane)
            table.insert(LaneKey(link.first, lane), initial);
}

// ---- Pass volume and turn shares ----

void JunctionAlgorithm::computePassVolume()
{
    // Without samples the step returns before the reset below, so the tables keep what they held.
    if (mSampleSnapshot.isEmpty())
        return;
    giveEveryLane(mhPassVolumeData, PassVolumeData{});
    // Cleared together with the volumes they are derived from; computeLaneTurnShares fills them
    // again once the volumes are counted.
    ghLaneTurnShares.clear();
    mhLaneTurnVolume.clear();
    // Collects the vehicles that meet the pass condition in this interval, whether or not they are
    // counted again.
    QHash<LaneKey, QSet<int>> counted;
    for (auto lane = mSampleSnapshot.cbegin(); lane != mSampleSnapshot.cend(); ++lane) {
        auto data = mhPassVolumeData.find(lane.key());
        if (data == mhPassVolumeData.end()) {
            logMissingLane("Error No mhPassVolumeData", lane.key());
            continue;
        }
        // Vehicles that met the condition in the previous interval on this same lane. The memory
        // is per lane, so a vehicle can still be counted on the next lane it reaches.
        const QSet<int> countedBefore = mCountedPasses.value(lane.key());
        for (auto times = lane.value().cbegin(); times != lane.value().cend(); ++times) {
            const QVector<VehicleSamplePtr> track = trackOf(*times);
            if (track.isEmpty())
                continue;
            const double first = track.first()->distToEnd;
            const double last = track.last()->distToEnd;
            // A pass is a change of sign (or a zero) between the first and last distance, or a
            // last distance of at most 30. A track from 80 to 25 passes; one from 80 to 40 does
            // not, as the product is positive and 40 is above 30.
            if (!(first * last <= 0 || last <= 30))
                continue;
            // A vehicle waiting near the stop line over several intervals passes once.
            counted[lane.key()].insert(times.key());
            if (countedBefore.contains(times.key()))
                continue;
            ++data->total;
            const VehicleSample& earliest = *track.first();
            // The turn is the one the vehicle takes at the lane's end: far upstream (before its
            // decision point, say) its next road may still be another.
            const VehicleSample& latest = *track.last();
            // A vehicle with no next road, or one that has no known turn type, still counts in the
            // total but not in a turn. The turn volumes of a lane can therefore add up to less
            // than its total.
            if (latest.nextRoadId != 0 && ghConnectorTurnTypes.contains(latest.nextRoadId))
                ++mhLaneTurnVolume[lane.key()][ghConnectorTurnTypes.value(latest.nextRoadId)];
            // Codes 1 to 8 map to the slots 0 to 7; a vehicle with another code is counted in the
            // total only.
            if (earliest.vehicleTypeCode >= 1 && earliest.vehicleTypeCode <= 8)
                ++data->byVehicleType[static_cast<size_t>(earliest.vehicleTypeCode - 1)];
        }
    }
    // Replaces the old set instead of extending it, so a vehicle is held back only as long as it
    // meets the condition in consecutive intervals.
    mCountedPasses = counted;
}

void JunctionAlgorithm::computeLaneTurnShares()
{
    for (auto lane = mhLaneTurnVolume.cbegin(); lane != mhLaneTurnVolume.cend(); ++lane) {
        int sum = 0;
        for (int count : lane.value())
            sum += count;
        QHash<int, double> shares;
        // The divisor is the number of vehicles with a known turn, not the lane's pass total. With
        // 7 of one type and 3 of another the shares are 0.7 and 0.3.
        for (auto turn = lane.value().cbegin(); turn != lane.value().cend(); ++turn)
            shares.insert(turn.key(), roundTwoDecimals(sum >= 1 ? double(turn.value()) / sum : 0.0));
        ghLaneTurnShares.insert(lane.key(), shares);
    }
}

// ---- Queues, stops, speeds ----

void JunctionAlgorithm::computeLaneQueues()
{
    if (mSampleSnapshot.isEmpty())
        return;
    // Dividing by 3.6 converts km/h to m/s, the unit the sample speeds are compared in.
    const double slowBelow = stopSpeed / 3.6;
    // Keyed by vehicle alone, across all lanes, so a vehicle that changes lane while it is slow
    // keeps one list of slow times.
    QHash<int, QVector<int>> slowTimes;
    for (const auto& vehicles : mSampleSnapshot)
        for (auto vehicle = vehicles.cbegin(); vehicle != vehicles.cend(); ++vehicle)
            for (const auto& samples : vehicle.value())
                for (const VehicleSamplePtr& sample : samples)
                    if (sample->speed < slowBelow)
                        slowTimes[vehicle.key()].append(sample->simuTimeMs);
    QHash<int, QVector<int>> queueTimes;
    for (auto it = slowTimes.begin(); it != slowTimes.end(); ++it) {
        // Lanes are visited in key order, not time order, so the times need sorting before the
        // first and last can be compared.
        std::sort(it->begin(), it->end());
        // The span runs from the first to the last slow sample in milliseconds; a faster sample
        // between them does not end it. Vehicles with a shorter span never enter a queue.
        if (it->last() - it->first() >= stopTime)
            queueTimes.insert(it.key(), *it);
    }
    // (time, lane) -> vehicle id -> samples
    QMap<int, QMap<LaneKey, QMap<int, QVector<VehicleSamplePtr>>>> groups;
    for (auto lane = mSampleSnapshot.cbegin(); lane != mSampleSnapshot.cend(); ++lane)
        for (auto vehicle = lane.value().cbegin(); vehicle != lane.value().cend(); ++vehicle) {
            const auto times = queueTimes.constFind(vehicle.key());
            if (times == queueTimes.cend())
                continue;
            // An entry joins only if its time key equals one of the vehicle's slow times, so the
            // moments when a queued vehicle was moving faster are left out.
            for (auto entry = vehicle.value().cbegin(); entry != vehicle.value().cend(); ++entry)
                if (times->contains(entry.key()))
                    groups[entry.key()][lane.key()][vehicle.key()] += entry.value();
        }
    QHash<LaneKey, QPair<double, int>> maxima;
    if (!groups.isEmpty()) {
        // The queue is looked at every 10000 from the first queued moment, by exact key: with
        // groups at 600000, 605000 and 610000 only the first and third are read. The 64-bit
        // counter keeps the last addition from overflowing an int.
        for (qint64 t = groups.firstKey(); t <= groups.lastKey(); t += 10000) {
            const auto atTime = groups.constFind(static_cast<int>(t));
            if (atTime == groups.cend())
                continue;
            for (auto lane = atTime->cbegin(); lane != atTime->cend(); ++lane) {
                // The queue length is the distance from the lane's end to the farthest queued
                // vehicle at this moment.
                double length = -1;
                for (const auto& samples : lane.value())
                    for (const VehicleSamplePtr& sample : samples)
                        length = std::max(length, sample->distToEnd);
                // A new entry starts as (0, 0), so a queue whose distances are all negative leaves
                // the length at 0.
                QPair<double, int>& held = maxima[lane.key()];
                held.first = std::max(held.first, length);
                // Length and vehicle count are raised independently and may come from different
                // moments. The size is the number of distinct vehicles, because the inner map is
                // keyed by vehicle.
                held.second = std::max(held.second, lane.value().size());
            }
        }
    }
    giveEveryLane(mhLaneMaxQueue, LaneQueueData{});
    for (auto it = maxima.cbegin(); it != maxima.cend(); ++it) {
        // A lane with samples that is not in the network's lane list has no record here and is
        // passed over.
        auto data = mhLaneMaxQueue.find(it.key());
        if (data != mhLaneMaxQueue.end())
            *data = LaneQueueData{roundTwoDecimals(it->first), it->second};
    }
}

// Reads the pass totals, so computePassVolume has to run before it for the same interval.
void JunctionAlgorithm::computeLaneStops()
{
    if (mSampleSnapshot.isEmpty())
        return;
    const double slowBelow = stopSpeed / 3.6;
    giveEveryLane(mhLaneStopsPerVeh, LaneStopsData{});
    for (auto lane = mSampleSnapshot.cbegin(); lane != mSampleSnapshot.cend(); ++lane) {
        // One list per vehicle that was slow on this lane. Unlike the queue step, the times of
        // different lanes are not joined, and samples at or beyond the lane's end are ignored.
        QVector<QVector<int>> slowTimes;
        for (const auto& times : lane.value()) {
            QVector<int> slow;
            for (const auto& samples : times)
                for (const VehicleSamplePtr& sample : samples)
                    if (sample->speed < slowBelow && sample->distToEnd > 0)
                        slow.append(sample->simuTimeMs);
            if (!slow.isEmpty())
                slowTimes.append(slow);
        }
        if (slowTimes.isEmpty())
            continue;
        auto data = mhLaneStopsPerVeh.find(lane.key());
        const auto passes = mhPassVolumeData.constFind(lane.key());
        if (data == mhLaneStopsPerVeh.end() || passes == mhPassVolumeData.cend()) {
            logMissingLane("Error No mhLaneStopsPerVeh Or mhPassVolumeData", lane.key());
            continue;
        }
        // At least 1, because lanes without a slow vehicle were skipped above, so the divisions
        // below cannot divide by zero.
        const int n = slowTimes.size() + passes->total;
        int stops = 0;
        qint64 delay = 0;
        for (QVector<int>& times : slowTimes) {
            std::sort(times.begin(), times.end());
            const int span = times.last() - times.first();
            if (span >= stopTime) {
                ++stops;
                // Whole seconds only. With n = 10 and one vehicle whose span of 12500 ms reaches
                // stopTime, the delay is 12, giving 0.1 stops and 1.2 seconds per vehicle.
                delay += span / 1000;
            }
        }
        *data = LaneStopsData{roundTwoDecimals(double(stops) / n), roundTwoDecimals(double(delay) / n), n};
    }
}

void JunctionAlgorithm::computeLaneSpeeds()
{
    if (mSampleSnapshot.isEmpty())
        return;
    // A lane without samples keeps 33.0. It does not disturb the means of the junction, because
    // its pass total, and so its weight, is 0.
    giveEveryLane(mhLaneSpeed, LaneSpeedData{33.0, 0});
    for (auto lane = mSampleSnapshot.cbegin(); lane != mSampleSnapshot.cend(); ++lane) {
        int count = 0;
        double sum = 0;
        int records = 0;
        double recordSum = 0;
        QVector<int> recordTimes;
        for (const auto& times : lane.value())
            for (auto entry = times.cbegin(); entry != times.cend(); ++entry) {
                for (const VehicleSamplePtr& sample : entry.value()) {
                    ++count;
                    sum += sample->speed;
                }
                // One stop-line record per vehicle and time entry, from its sample of that second.
                if (!entry.value().isEmpty() && entry.value().first()->distToEnd < 5) {
                    ++records;
                    recordSum += entry.value().first()->speed;
                    recordTimes.append(entry.key());
                }
            }
        const int vehicles = lane.value().size();
        LaneSpeedData data{count > 0 ? roundTwoDecimals(sum / count) : 0.0, vehicles};
        // From 11 stop-line records on, their mean replaces the mean over all samples of the lane;
        // with fewer, the lane-wide mean stands.
        if (records >= 11) {
            // std::unique removes only neighbouring duplicates, so the times are sorted first to
            // get the number of distinct ones.
            std::sort(recordTimes.begin(), recordTimes.end());
            const int distinct =
                static_cast<int>(std::unique(recordTimes.begin(), recordTimes.end()) - recordTimes.begin());
            data = LaneSpeedData{roundTwoDecimals(recordSum / records), distinct};
        }
        mhLaneSpeed.insert(lane.key(), data);
    }
}

// ---- Conflicts ----

namespace {
struct PassedVehicle
{
    // The sample that first met the distance condition, with its time in seconds.
    VehicleSamplePtr sample;
    double passTime = 0;
};

QVector<PassedVehicle> passedVehicles(const QHash<int, QVector<VehicleSamplePtr>>& vehicles, int conflictDistance)
{
    QVector<PassedVehicle> passed;
    QList<int> ids = vehicles.keys();
    std::sort(ids.begin(), ids.end()); // a stable order for the PET file
    for (int id : ids)
        for (const VehicleSamplePtr& sample : vehicles.value(id))
            if (conflictDistance > sample->length * 0.5 + sample->distToEnd) {
                passed.append({sample, sample->simuTimeMs / 1000.0});
                break;
            }
    return passed;
}
} // namespace

void JunctionAlgorithm::computeConflicts(double fSimuTime)
{
    if (mSampleSnapshot.isEmpty())
        return;
    // The fraction is cut off, so conflicts of an evaluation at 300.9 are filed under 300.
    const int timeKey = static_cast<int>(fSimuTime);
    for (GJunction* junction : qAsConst(gmJunctions)) {
        JunctionData& data = *junction->junctionData;
        for (const auto& point : qAsConst(data.mConflictPoints)) {
            point->colorName.clear();
            const auto main =
                hConnectorSampleSnapshot.constFind({point->connectorId, point->fromLaneNumber, point->fromLinkId});
            const auto other = hConnectorSampleSnapshot.constFind(
                {point->otherConnectorId, point->otherFromLaneNumber, point->otherFromLinkId});
            // A conflict needs vehicles on both connectors. The count is set to 0 here so that the
            // one from an earlier interval does not remain.
            if (main == hConnectorSampleSnapshot.cend() || other == hConnectorSampleSnapshot.cend()) {
                point->conflictCount = 0;
                continue;
            }
            // Each side is measured against its own distance, since the point lies at a different
            // place on each connector.
            const QVector<PassedVehicle> a = passedVehicles(*main, point->distToEnd);
            const QVector<PassedVehicle> b = passedVehicles(*other, point->otherDistToEnd);
            int n = 0;
            for (const PassedVehicle& first : a)
                for (const PassedVehicle& second : b) {
                    const double d = std::fabs(first.passTime - second.passTime);
                    // This limit and the conflict time below are tested separately, so a pair can
                    // give a PET event without being a conflict, and the reverse.
                    if (d < petLimit) {
                        // On equal times the first vehicle counts as the earlier one, so the
                        // difference stored below is never negative.
                        const bool aFirst = first.passTime <= second.passTime;
                        const PassedVehicle& earlier = aFirst ? first : second;
                        const PassedVehicle& later = aFirst ? second : first;
                        glPetEvents.append({earlier.sample->vehicleId, later.sample->vehicleId, earlier.passTime,
                                            later.passTime, later.passTime - earlier.passTime, data.id});
                    }
                    // conflictTime is in milliseconds and the pass times are in seconds. With a
                    // conflictTime of 3000, passes at 100.0 and 102.5 are a conflict.
                    if (d < conflictTime / 1000.0) {
                        ++n;
                        auto conflict = QSharedPointer<ConflictSample>::create();
                        *conflict = ConflictSample{first.sample, second.sample, first.passTime, second.passTime};
                        point->mConflictSamples[timeKey].append(conflict);
                    }
                }
            if (data.junctionResult)
                data.junctionResult->hIndicators[5] += n;
            point->conflictCount = n;
        }
    }
}

// ---- Aggregation ----

namespace {
// What one lane of one junction feeds: its direction's approach, its turn types' results with the
// named turns that start on the lane, and the junction.
struct LaneTargets
{
    // These pointers are borrowed from the shared pointers in the junction's data and do not keep
    // the results alive, so the targets must not outlast the folding step that asked for them.
    JunctionData* data = nullptr;
    JunctionEvaluationResult* approach = nullptr;
    struct Turn
    {
        int turnType = 0;
        JunctionEvaluationResult* result = nullptr;
        QVector<TurnInfo*> named;
    };
    QVector<Turn> turns;
};

QVector<LaneTargets> targetsOf(const LaneKey& lane)
{
    QVector<LaneTargets> targets;
    const auto junctions = ghSectionJunctions.constFind(lane.first);
    if (junctions == ghSectionJunctions.cend())
        return targets;
    // A section can belong to several junctions; each gets its own target and is fed the lane's
    // full values.
    for (auto entry = junctions->cbegin(); entry != junctions->cend(); ++entry) {
        GJunction* junction = entry.value();
        if (gmJunctions.value(entry.key()) != junction)
            continue; // a junction drawn or removed since: not evaluated
        JunctionData& data = *junction->junctionData;
        if (!data.hLinkDirections.contains(lane.first) || !data.hLaneTurnTypes.contains(lane))
            continue;
        const int direction = data.hLinkDirections.value(lane.first);
        const auto approach = data.hApproachResults.value(direction);
        if (!approach || !data.junctionResult)
            continue; // a junction without its holders is skipped
        LaneTargets target;
        target.data = &data;
        target.approach = approach.data();
        for (int turnType : data.hLaneTurnTypes.value(lane)) {
            // Turn results are keyed by direction and turn type, so lanes of the same approach
            // with the same turn feed one result.
            const auto result = data.hTurnResults.value(qMakePair(direction, turnType));
            if (!result)
                continue;
            LaneTargets::Turn turn{turnType, result.data(), {}};
            // Direction and turn type names come from the same table and are joined into the name
            // that a named turn is matched by. The entry lane must match as well.
            const QString name = turnDirectionNames().value(direction) + turnDirectionNames().value(turnType);
            for (const auto& named : qAsConst(data.mTurnConnectors))
                if (named->turnResult && named->strDirectionName == name && named->vecEntryLanes.contains(lane))
                    turn.named.append(named.data());
            target.turns.append(turn);
        }
        targets.append(target);
    }
    return targets;
}

void raiseIndicator(JunctionEvaluationResult& result, int id, double value, double time)
{
    // A missing indicator reads as 0, so a value of 0 or less creates no key; fillIntervalGaps
    // adds it later.
    if (value > indicator(result, id))
        result.hIndicators[id] = value;
    result.time = time;
}

void addWeighted(JunctionEvaluationResult& result, int id, double weightedValue, double time)
{
    // Indicator 1 must already hold the complete flow of the interval. Lanes with 6 and 4 vehicles
    // and values 10 and 5 then give 60 / 10 + 20 / 10 = 8. Without flow nothing is added, which
    // avoids a division by zero.
    const double flow = indicator(result, 1);
    if (flow != 0.0)
        result.hIndicators[id] += weightedValue / flow;
    result.time = time;
}
} // namespace

// The flow goes first because the stop, delay and speed means divide by it. The values are added
// to or compared with what hIndicators already holds, so the indicators must start the interval
// empty.
void JunctionAlgorithm::aggregateJunctionResults(double time)
{
    aggregateFlow(time);
    aggregateQueues(time);
    aggregateStopsAndDelay(time);
    aggregateSpeed(time);
    // Scaling comes after the means, whose weights are vehicle counts; dividing those by an hourly
    // flow would make the means too small. An interval of 300000 ms gives the factor 12, so 10
    // vehicles become 120 per hour. The lower bound of 1 avoids a division by zero.
    const double factor = static_cast<double>(3600000 / std::max(1, evaluationInterval));
    const auto scale = [factor](const QSharedPointer<JunctionEvaluationResult>& result) {
        if (result)
            result->hIndicators[1] = factor * indicator(*result, 1);
    };
    for (GJunction* junction : qAsConst(gmJunctions)) {
        JunctionData& data = *junction->junctionData;
        for (const auto& result : qAsConst(data.hTurnResults))
            scale(result);
        for (const auto& result : qAsConst(data.hApproachResults))
            scale(result);
        scale(data.junctionResult);
    }
}

void JunctionAlgorithm::aggregateFlow(double time)
{
    for (auto lane = mhPassVolumeData.cbegin(); lane != mhPassVolumeData.cend(); ++lane) {
        const int n = lane->total;
        const QHash<int, double> shares = ghLaneTurnShares.value(lane.key());
        for (const LaneTargets& target : targetsOf(lane.key())) {
            // Approach and junction take the lane's whole count, and turns only their share: 10
            // vehicles with shares 0.7 and 0.3 give 7 and 3.
            target.approach->hIndicators[1] += n;
            target.approach->time = time;
            for (const LaneTargets::Turn& turn : target.turns) {
                // A turn the lane allows but no counted vehicle took has no share and receives
                // nothing from this lane.
                if (!shares.contains(turn.turnType))
                    continue;
                const double s = shares.value(turn.turnType);
                for (TurnInfo* named : turn.named) {
                    named->turnResult->hIndicators[1] += n * s;
                    named->turnResult->time = time;
                }
                turn.result->hIndicators[1] += n * s;
                turn.result->time = time;
            }
            target.data->junctionResult->hIndicators[1] += n;
            target.data->junctionResult->time = time;
        }
    }
}

// Queues are not divided by turn shares: the largest lane value counts at each level, so every
// turn that starts on a lane takes that lane's full queue.
void JunctionAlgorithm::aggregateQueues(double time)
{
    for (auto lane = mhLaneMaxQueue.cbegin(); lane != mhLaneMaxQueue.cend(); ++lane) {
        const double q = lane->maxQueueLength;
        const double c = lane->maxQueuedVehicles;
        const auto apply = [&](JunctionEvaluationResult& result) {
            raiseIndicator(result, 2, q, time);
            raiseIndicator(result, 7, c, time);
        };
        for (const LaneTargets& target : targetsOf(lane.key())) {
            apply(*target.approach);
            for (const LaneTargets::Turn& turn : target.turns) {
                apply(*turn.result);
                for (TurnInfo* named : turn.named)
                    apply(*named->turnResult);
            }
            apply(*target.data->junctionResult);
        }
    }
}

namespace {
// The weighted-mean rule for the values of one lane: (indicator id, lane value) pairs.
void foldWeighted(const QVector<LaneTargets>& targets, const QHash<int, double>& shares, int n,
                  const QVector<QPair<int, double>>& values, double time)
{
    for (const LaneTargets& target : targets) {
        for (const LaneTargets::Turn& turn : target.turns) {
            const bool hasShare = shares.contains(turn.turnType);
            const double s = shares.value(turn.turnType);
            for (const auto& value : values) {
                if (hasShare)
                    addWeighted(*turn.result, value.first, n * value.second * s, time);
                for (TurnInfo* named : turn.named) {
                    // The share is looked up by the turn type in the named turn's own key. Without
                    // one it is 0, which adds nothing to the mean.
                    const double sm = shares.value(named->turnKey.second, 0.0);
                    addWeighted(*named->turnResult, value.first, n * value.second * sm, time);
                }
            }
        }
        for (const auto& value : values) {
            // No share is applied here, because the approach and junction flows were summed from
            // whole lane counts. The weights have to match the flow they are divided by.
            addWeighted(*target.approach, value.first, n * value.second, time);
            addWeighted(*target.data->junctionResult, value.first, n * value.second, time);
        }
    }
}
} // namespace

void JunctionAlgorithm::aggregateStopsAndDelay(double time)
{
    // The weight is the pass total, not the vehicle number of the stops record, because indicator
    // 1 was summed from pass totals.
    for (auto lane = mhLaneStopsPerVeh.cbegin(); lane != mhLaneStopsPerVeh.cend(); ++lane)
        foldWeighted(targetsOf(lane.key()), ghLaneTurnShares.value(lane.key()),
                     mhPassVolumeData.value(lane.key()).total, {{4, lane->stopsPerVeh}, {3, lane->delayPerVeh}}, time);
}

void JunctionAlgorithm::aggregateSpeed(double time)
{
    for (auto lane = mhLaneSpeed.cbegin(); lane != mhLaneSpeed.cend(); ++lane)
        foldWeighted(targetsOf(lane.key()), ghLaneTurnShares.value(lane.key()),
                     mhPassVolumeData.value(lane.key()).total, {{8, lane->avgSpeed}}, time);
}

// ---- Histories ----

namespace {
// Every interval leaves one value in each series of the queue, stop, delay, speed and flow
// indicators, 0 where no vehicle gave one, so the n-th value of every series is the n-th interval
// (a turn without vehicles in an interval would otherwise shift its later values a period back).
void fillIntervalGaps(const QSharedPointer<JunctionEvaluationResult>& result)
{
    if (!result)
        return;
    // A value already present is left alone. Indicator 5 is not in the list and gets a history
    // value only when the conflict step has set it.
    for (int id : {1, 2, 3, 4, 7, 8})
        if (!result->hIndicators.contains(id))
            result->hIndicators.insert(id, 0.0);
}
} // namespace

void JunctionAlgorithm::updateResultHistories()
{
    const auto both = [](const QSharedPointer<JunctionEvaluationResult>& result) {
        // The order matters: gaps are filled so that the append reaches every series, and the
        // cumulative values are then computed from histories that include this interval.
        fillIntervalGaps(result);
        appendIntervalHistory(result);
        updateCumulativeIndicators(result);
    };
    for (GJunction* junction : qAsConst(gmJunctions)) {
        JunctionData& data = *junction->junctionData;
        for (const auto& result : qAsConst(data.hApproachResults))
            both(result);
        for (const auto& result : qAsConst(data.hTurnResults))
            both(result);
        both(data.junctionResult);
        for (const auto& turn : qAsConst(data.mTurnConnectors))
            if (turn) {
                // Named turns get only their history here; their whole-run values are computed in
                // aggregateTurnCumulatives.
                fillIntervalGaps(turn->turnResult);
                appendIntervalHistory(turn->turnResult);
            }
    }
}

void JunctionAlgorithm::appendIntervalHistory(const QSharedPointer<JunctionEvaluationResult>& result)
{
    if (!result)
        return;
    for (auto it = result->hIndicators.cbegin(); it != result->hIndicators.cend(); ++it)
        result->hIndicatorHistory[it.key()].append(it.value());
}

void JunctionAlgorithm::updateCumulativeIndicators(const QSharedPointer<JunctionEvaluationResult>& result)
{
    if (!result)
        return;
    // The whole-run values are recomputed from the full flow history on each call, not carried
    // forward from the last value.
    const QVector<double> flows = result->hIndicatorHistory.value(1);
    double total = 0;
    for (double flow : flows)
        total += flow;
    for (int id : gmJunctionIndicatorNames.keys()) {
        const QVector<double> history = result->hIndicatorHistory.value(id);
        if (history.isEmpty())
            continue;
        double value = 0;
        if (id == 1) {
            // The mean of the interval flows. The history was found non-empty just above and is
            // the same series as flows, so the size is not 0.
            value = total / flows.size();
        } else if (id == 2) {
            value = result->hCumulative.value(2, 0.0);
            for (double v : history)
                value = std::max(value, v);
        } else if (id == 3 || id == 4 || id == 7 || id == 8) {
            // Each interval counts by its flow: flows of 100 and 300 with delays of 20 and 40 give
            // (2000 + 12000) / 400 = 35, not 30.
            double weighted = 0;
            // The shorter length bounds the loop, so a series with fewer values than the flow is
            // not read past its end.
            for (int i = 0; i < std::min(flows.size(), history.size()); ++i)
                weighted += flows.at(i) * history.at(i);
            value = total != 0.0 ? weighted / total : 0.0;
        } else {
            continue; // conflict intensities have no whole-run value
        }
        result->hCumulative[id] = value;
        result->hCumulativeHistory[id].append(value);
    }
}

void JunctionAlgorithm::aggregateTurnCumulatives(GJunction* junction)
{
    if (!junction)
        return;
    // This function takes the mutex itself, and a std::mutex cannot be locked twice by one thread,
    // so it must not be called by code that already holds evaluationMutex.
    std::lock_guard<std::mutex> lock(evaluationMutex);
    JunctionData& data = *junction->junctionData;
    // A junction without named turns keeps the whole-run values it got from its histories.
    if (data.mTurnConnectors.isEmpty())
        return;
    // Static, so the lambda further down can use it without a capture.
    static const int kWeighted[] = {3, 4, 8, 7};
    for (const auto& turn : qAsConst(data.mTurnConnectors)) {
        if (!turn || !turn->turnResult)
            continue;
        const auto keyResult = data.hTurnResults.value(turn->turnKey);
        const auto approach = data.hApproachResults.value(turn->turnKey.first);
        // A turn feeds all three levels or none of them, so no level counts a turn that another
        // one lacks.
        if (!keyResult || !approach || !data.junctionResult)
            continue;
        // Has to come before the copy below, which would otherwise miss the newest intervals. Each
        // call also appends to the turn's cumulative history.
        updateCumulativeIndicators(turn->turnResult);
        const QHash<int, double> t = turn->turnResult->hCumulative;
        for (JunctionEvaluationResult* target : {keyResult.data(), approach.data(), data.junctionResult.data()}) {
            target->hCumulative[1] += t.value(1);
            target->hCumulative[2] = std::max(target->hCumulative.value(2), t.value(2));
            // Stored as flow times value for now; the division waits until the last turn has added
            // its flow.
            for (int id : kWeighted)
                target->hCumulative[id] += t.value(1) * t.value(id);
        }
    }
    const auto divide = [](const QSharedPointer<JunctionEvaluationResult>& result) {
        if (!result)
            return;
        // Without flow the weighted values become 0. Indicators 1 and 2 are a sum and a maximum
        // and are not divided.
        const double f = result->hCumulative.value(1);
        for (int id : kWeighted)
            result->hCumulative[id] = f != 0.0 ? result->hCumulative.value(id) / f : 0.0;
    };
    for (const auto& result : qAsConst(data.hTurnResults))
        divide(result);
    for (const auto& result : qAsConst(data.hApproachResults))
        divide(result);
    divide(data.junctionResult);
}

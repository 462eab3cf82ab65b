/*
 * Prunes a decision point's flow ratios before a save, regroups them after a read, matches lane
 * pairs and supplies the heavy goods vehicle type. The header's templates drive the ratio part:
 * the write calls dropRatiosOfMissingRoutings on an interval just before inserting it, and the
 * read gathers the ratios of the point's routings before one call to groupRatiosIntoIntervals. The
 * vehicle-type functions share one index, so column name, record field and heavy goods value at a
 * position must stay in step.
 */
#include "DemandRecordHelper.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

#include "Connector.h"
#include "DecisionPoint.h"
#include "LCStruct.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SpecialWords.h"
#include "VehicleType.h"

void DemandRecordHelper::dropRatiosOfMissingRoutings(RoutingFlowByInterval* interval, const QSet<long>& routingIds)
{
    QList<RoutingFLowRatio*> orphans;
    for (RoutingFLowRatio* ratio : qAsConst(interval->mlRatio)) {
        // Collected first, since removing from mlRatio inside this loop would disturb the
        // iteration; the orphans check keeps a pointer listed twice from being deleted twice.
        if (ratio && !routingIds.contains(ratio->routingID) && !orphans.contains(ratio))
            orphans.append(ratio);
    }
    for (RoutingFLowRatio* ratio : qAsConst(orphans)) {
        interval->mlRatio.removeAll(ratio);
        interval->mlRatio2.removeAll(ratio);
    }
    qDeleteAll(orphans);
}

// Takes ownership of the ratios, which must not be null. For (routing 1, end 600), (2, 600), (1,
// 300) and again (1, 600), the point gets an interval ending at 300 with one ratio and one ending
// at 600 with two; the last ratio is deleted.
void DemandRecordHelper::groupRatiosIntoIntervals(DecisionPoint* point, const QList<RoutingFLowRatio*>& ratios)
{
    QList<long> endTimes;
    for (const RoutingFLowRatio* ratio : ratios) {
        if (!endTimes.contains(ratio->endDateTime))
            endTimes.append(ratio->endDateTime);
    }
    // Ascending order matters to a later save, which starts each interval one second after the
    // previous end: ends 300 and 600 give starts 1 and 301.
    std::sort(endTimes.begin(), endTimes.end());
    QSet<RoutingFLowRatio*> placed;
    for (long endTime : qAsConst(endTimes)) {
        auto* interval = new RoutingFlowByInterval;
        interval->endTime = static_cast<int>(endTime);
        QSet<long> routingsSeen;
        for (RoutingFLowRatio* ratio : ratios) {
            if (ratio->endDateTime != endTime || routingsSeen.contains(ratio->routingID))
                continue;
            routingsSeen.insert(ratio->routingID);
            interval->mlRatio.append(ratio);
            placed.insert(ratio);
        }
        point->mlFlowInterval.append(interval);
    }
    // Duplicates that found no place belong to nobody.
    for (RoutingFLowRatio* ratio : ratios) {
        if (!placed.contains(ratio))
            delete ratio;
    }
}

bool DemandRecordHelper::hasLaneConnector(const Connector* connector, long laneID1, long laneID2)
{
    for (const LaneConnector* laneConnector : connector->mlLaneConnector) {
        // The direction counts: a connector from lane 1 to lane 2 does not match the pair 2, 1.
        // Entries lacking either lane are skipped.
        if (laneConnector && laneConnector->mpFromLane && laneConnector->mpToLane &&
            laneConnector->mpFromLane->laneID == laneID1 && laneConnector->mpToLane->laneID == laneID2)
            return true;
    }
    return false;
}

void DemandRecordHelper::appendLanePairIfConnected(QList<LCStruct*>& pairs, const Connector* connector, long laneID1,
                                                   long laneID2)
{
    if (!hasLaneConnector(connector, laneID1, laneID2))
        return;
    auto* pair = new LCStruct;
    pair->laneID1 = laneID1;
    pair->laneID2 = laneID2;
    pairs.append(pair);
}

const QStringList& DemandRecordHelper::vehicleTypeRealColumns()
{
    static const QStringList columns = {
        QStringLiteral("Length"),   QStringLiteral("lengthSD"), QStringLiteral("width"),    QStringLiteral("widthSD"),
        QStringLiteral("avgSpeed"), QStringLiteral("speedSD"),  QStringLiteral("maxSpeed"), QStringLiteral("avgAcce"),
        QStringLiteral("acceSD"),   QStringLiteral("maxAcce"),  QStringLiteral("avgDece"),  QStringLiteral("deceSD"),
        QStringLiteral("maxDece")};
    return columns;
}

double* DemandRecordHelper::vehicleTypeRealField(VehicleType& type, int index)
{
    // Same order as vehicleTypeRealColumns and heavyGoodsVehicleReal: index 4 is avgSpeed in both
    // lists and 50 in the values. The index is not checked and must be 0 to 12.
    double* const fields[] = {&type.Length,  &type.lengthSD, &type.width,   &type.widthSD, &type.avgSpeed,
                              &type.speedSD, &type.maxSpeed, &type.avgAcce, &type.acceSD,  &type.maxAcce,
                              &type.avgDece, &type.deceSD,   &type.maxDece};
    return fields[index];
}

double DemandRecordHelper::vehicleTypeReal(const VehicleType& type, int index)
{
    // The cast lets one field table serve both accessors; the field is only read here, so the
    // const record stays unchanged.
    return *vehicleTypeRealField(const_cast<VehicleType&>(type), index);
}

QString DemandRecordHelper::heavyGoodsVehicleName()
{
    return QStringLiteral("重型货车");
}

double DemandRecordHelper::heavyGoodsVehicleReal(int index)
{
    static const double values[] = {16, 2, 2.5, 0.25, 50, 5, 80, 2.5, 0.4, 4.5, 4, 0.5, 5.5};
    return values[index];
}

bool DemandRecordHelper::lacksHeavyGoodsVehicleType(QSqlDatabase& db, const QString& netFilter)
{
    const QString name = heavyGoodsVehicleName();
    // A type saved while the vocabulary was English holds the English word: that is the
    // same type, whatever the language now, and must not be added once more on every load.
    const QString storedName = gSpecialWords.words.value(name, name);
    QSqlQuery count(db);
    // The parentheses make netFilter apply to both names: AND binds tighter than OR, so without
    // them the stored name would also match rows of other networks.
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM VehicleType WHERE %1(vehicleTypeName = :vehicleTypeName OR "
                                 "vehicleTypeName = :storedName)")
                      .arg(netFilter));
    count.bindValue(QStringLiteral(":vehicleTypeName"), name);
    count.bindValue(QStringLiteral(":storedName"), storedName);
    return count.exec() && count.next() && count.value(0).toLongLong() == 0;
}

void DemandRecordHelper::addHeavyGoodsVehicleType(QHash<long, VehicleType>& types, const QList<long>& codesRead)
{
    // Codes 3 and 7 give 8. codesRead must cover the keys of types, because the insert below
    // replaces an entry that has the same code.
    long code = 1;
    for (long read : codesRead)
        code = std::max(code, read + 1);
    VehicleType heavy;
    heavy.vehicleTypeCode = code;
    heavy.vehicleTypeName = heavyGoodsVehicleName();
    for (int i = 0; i < vehicleTypeRealColumns().size(); ++i)
        *vehicleTypeRealField(heavy, i) = heavyGoodsVehicleReal(i);
    types.insert(code, heavy);
}

bool DemandRecordHelper::compositionIsDefault(const QVariant& value)
{
    // Case-sensitive; a null value converts to an empty string and so counts as not set.
    const QString text = value.toString();
    return text == QLatin1String("T") || text == QLatin1String("Y");
}

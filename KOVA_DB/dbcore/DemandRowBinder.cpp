/*
 * Copies fields of demand and vehicle records into the named placeholders of a statement that the
 * caller has already prepared. Each function handles one row and neither prepares nor executes, so
 * the caller runs the query after binding and adds whatever further placeholders its own statement
 * has. Values are matched by placeholder name, so the order of the calls within a function does
 * not matter, but the spelling must equal that in the SQL text. The records are taken by const
 * reference and stay unchanged.
 */
#include "DemandRowBinder.h"

#include <QSqlQuery>
#include <QStringList>

#include "DecisionPoint.h"
#include "DemandRecordHelper.h"
#include "DeparturePoint.h"
#include "Link.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

void DemandRowBinder::bind(QSqlQuery& query, const DecisionPoint& point)
{
    query.bindValue(QStringLiteral(":deciPointID"), qlonglong(point.deciPointID));
    query.bindValue(QStringLiteral(":deciPointName"), point.deciPointName);
    // The pointer is tested before it is followed, so a point without a link still gets a row: a
    // link with linkID 12 binds 12, no link binds the number 0 and not SQL NULL.
    query.bindValue(QStringLiteral(":linkID"), qlonglong(point.mpLink ? point.mpLink->linkID : 0));
    query.bindValue(QStringLiteral(":X"), point.X);
    query.bindValue(QStringLiteral(":Y"), point.Y);
    query.bindValue(QStringLiteral(":Z"), point.Z);
}

void DemandRowBinder::bind(QSqlQuery& query, const Routing& routing)
{
    query.bindValue(QStringLiteral(":routingID"), qlonglong(routing.routingID));
    query.bindValue(QStringLiteral(":deciPointID"),
                    qlonglong(routing.mpDecisionPoint ? routing.mpDecisionPoint->deciPointID : 0));
    query.bindValue(QStringLiteral(":routingName"), routing.routingName);
    query.bindValue(QStringLiteral(":proportion"), routing.proportion);
}

void DemandRowBinder::bindRoutingLink(QSqlQuery& query, long routingID, const Link* link, int num1, int num2)
{
    // QVariant has no constructor for long, so an uncast long would be an ambiguous call; hence
    // the qlonglong casts on the ids and times.
    query.bindValue(QStringLiteral(":routingID"), qlonglong(routingID));
    query.bindValue(QStringLiteral(":linkID"), qlonglong(link ? link->linkID : 0));
    query.bindValue(QStringLiteral(":num1"), num1);
    query.bindValue(QStringLiteral(":num2"), num2);
}

// Both times come from the caller, not from the ratio record, and are bound as given; any
// conversion has to happen before this call.
void DemandRowBinder::bind(QSqlQuery& query, const RoutingFLowRatio& ratio, long startTime, long endTime)
{
    query.bindValue(QStringLiteral(":RoutingFLowRatioID"), qlonglong(ratio.RoutingFLowRatioID));
    query.bindValue(QStringLiteral(":routingID"), qlonglong(ratio.routingID));
    query.bindValue(QStringLiteral(":startDateTime"), qlonglong(startTime));
    query.bindValue(QStringLiteral(":endDateTime"), qlonglong(endTime));
    query.bindValue(QStringLiteral(":ratio"), ratio.ratio);
}

void DemandRowBinder::bindRoutingLaneConnector(QSqlQuery& query, long routingID, long connID, long laneID1,
                                               long laneID2)
{
    query.bindValue(QStringLiteral(":routingID"), qlonglong(routingID));
    query.bindValue(QStringLiteral(":connID"), qlonglong(connID));
    query.bindValue(QStringLiteral(":laneID1"), qlonglong(laneID1));
    query.bindValue(QStringLiteral(":laneID2"), qlonglong(laneID2));
}

void DemandRowBinder::bind(QSqlQuery& query, const DeparturePoint& point)
{
    query.bindValue(QStringLiteral(":departurePointID"), qlonglong(point.departurePointID));
    query.bindValue(QStringLiteral(":linkID"), qlonglong(point.mpLink ? point.mpLink->linkID : 0));
    query.bindValue(QStringLiteral(":name"), point.name);
}

void DemandRowBinder::bind(QSqlQuery& query, const DepartureInterval& interval, long departurePointID)
{
    query.bindValue(QStringLiteral(":departureIntervalD"), qlonglong(interval.departureIntervalD));
    query.bindValue(QStringLiteral(":departurePointID"), qlonglong(departurePointID));
    query.bindValue(QStringLiteral(":interval"), interval.interval);
    query.bindValue(QStringLiteral(":vehiCount"), interval.vehiCount);
    // Only the code of the composition goes into the interval's row; its name and its details are
    // bound by overloads of their own.
    query.bindValue(QStringLiteral(":vehiCons"), qlonglong(interval.vehiCons.vehicleConsCode));
}

void DemandRowBinder::bind(QSqlQuery& query, const VehicleType& type)
{
    query.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
    query.bindValue(QStringLiteral(":vehicleTypeName"), gSpecialWords.trZhToEn(type.vehicleTypeName));
    const QStringList& reals = DemandRecordHelper::vehicleTypeRealColumns();
    // Name and value are paired by the index i alone, so vehicleTypeReal must follow the order of
    // vehicleTypeRealColumns. The column name with a colon in front is the placeholder.
    for (int i = 0; i < reals.size(); ++i)
        query.bindValue(QLatin1Char(':') + reals.at(i), DemandRecordHelper::vehicleTypeReal(type, i));
}

void DemandRowBinder::bind(QSqlQuery& query, const VehicleComposition& composition)
{
    // Placeholder names are matched with letter case: this one starts with a capital V, the one
    // for the detail rows does not.
    query.bindValue(QStringLiteral(":VehicleConsCode"), qlonglong(composition.vehicleConsCode));
    query.bindValue(QStringLiteral(":name"), composition.name);
    query.bindValue(QStringLiteral(":IsDefault"), composition.isDefault ? QStringLiteral("T") : QStringLiteral("F"));
}

void DemandRowBinder::bind(QSqlQuery& query, const VehicleConsDetail& detail)
{
    query.bindValue(QStringLiteral(":vehicleConsCode"), qlonglong(detail.vehicleConsCode));
    query.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(detail.vehicleTypeCode));
    query.bindValue(QStringLiteral(":proportion"), detail.proportion);
}

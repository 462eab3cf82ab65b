// Writers of public transport on single-network databases: bus stations, and bus lines with
// their stops, passenger arrivals and route.

#include "TransitStoreV5.h"

#include <QSqlQuery>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "DbFailureList.h"
#include "Link.h"
#include "PassengerArriving.h"
#include "TransitRows.h"

namespace dbtransit {

// Runs a bound statement and records its failure.
inline bool execTransitRecorded(QSqlQuery& query)
{
    query.exec();
    return DbFailureList::validateQuery(query);
}

} // namespace dbtransit

bool TransitStoreV5::writeStation(BusStation* station, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!station)
        return false;
    if (ownTransaction && !beginWriterTransaction())
        return false;
    const bool ok = TransitRows::writeBusStation(db, *station, QVariant());
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

bool TransitStoreV5::writeLine(BusLine* line, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!line)
        return false;
    if (ownTransaction && !beginWriterTransaction())
        return false;
    const bool ok = TransitRows::writeBusLine(db, *line, QVariant());
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

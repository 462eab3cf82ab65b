// Every global object of the record and database library is defined in this one file,
// in the order the library needs them, so that no global depends on the initialisation
// order of globals in other files. They are destroyed in the reverse order.
#include "KovaDbGlobals.h"

#include "Configuration.h"
#include "IdTable.h"
#include "RecordIdSource.h"

// Connections: gDB stays invalid until the database layer opens a network database.
QSqlDatabase gDB;
QSqlDatabase gDBForBackup;

// Records draw the ids of the parts they make themselves from the open network's id table.
namespace {
bool drawForRecords(const QString& table, long& id)
{
    return IdTable(gDB).draw(table, id).recorded();
}
[[maybe_unused]] const RecordIdSource::Draw kNoRecordIdsBefore = RecordIdSource::install(&drawForRecords);
} // namespace

// Vocabulary before the records: the network root and the defaults of new records take
// their words from it.
SpecialWords gSpecialWords;
DbWords gDbWords;

Net gNet;

QHash<long, PedestrianComposition> ghPedestrianComposition;
QHash<long, PedestrianType> ghPedestrianType;
QHash<long, VehicleComposition> ghVehicleComposition;
QHash<long, VehicleType> ghVehicleType;
QList<LinkType> glLinkType;

QString gsDbPath;

// Class-wide lists of records parked by Net::removeNet until Net::releaseNet.
QList<Link*> Net::mlLinkTemp;
QList<Lane*> Net::mlLaneTemp;
QList<Connector*> Net::mlConnectorTemp;
QList<SignalController*> Net::mlTrafficLightTemp;

// Guards ghVehicleType (non-recursive read-write lock).
std::shared_mutex VehicleType::mlock;

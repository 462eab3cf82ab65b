// Reset of the record and database library (see kovatest::resetGlobalState), through the
// library's own calls: the open network is taken down and released, every database
// connection (gDB and gDBForBackup included) is closed and removed, both database
// layers forget their settings, id blocks, key tables, failure lists and read caches, and
// the network's tables of types, compositions and display settings start over. Linked as
// an object library so that its registration always runs.
#include <QSqlDatabase>

#include <mutex>
#include <shared_mutex>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "KovaDbGlobals.h"
#include "KovaTestDb.h"
#include "KovaTestSupport.h"
#include "Link.h"

namespace kovatest {
void closeConnection(QSqlDatabase& db)
{
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    const QString connection = name.isEmpty() ? QLatin1String(QSqlDatabase::defaultConnection) : name;
    if (QSqlDatabase::contains(connection))
        QSqlDatabase::removeDatabase(connection);
}

void closeAllDbConnections()
{
    gDB.close();
    gDB = QSqlDatabase();
    gDBForBackup.close();
    gDBForBackup = QSqlDatabase();
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

void resetDatabaseState()
{
    gNet.removeNet();
    Net::releaseNet();
    gNet = Net();
    closeAllDbConnections();
    DBTools::resetState();
    DBTools_V6::resetState();
    Link::setLaneIdAllocator(Link::LaneIdAllocator());
    {
        std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        ghVehicleType.clear();
    }
    ghVehicleComposition.clear();
    ghPedestrianType.clear();
    ghPedestrianComposition.clear();
    glLinkType.clear();
    gsDbPath.clear();
    gSpecialWords = SpecialWords();
    gNetDisplayConfig.init();
    // The run-time switches are not part of init(): no run, detail shown.
    gNetDisplayConfig.simuRunning = false;
    gNetDisplayConfig.detailVisible = true;
}
} // namespace kovatest

namespace {
const bool registered = kovatest::registerReset(kovatest::ResetLayer::Database, &kovatest::resetDatabaseState);
} // namespace

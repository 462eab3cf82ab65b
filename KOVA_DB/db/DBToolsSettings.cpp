// Settings records of a single-network database (network configuration, display
// configuration, simulation settings, lane-change and car-following parameters) and the
// removal of a stored network before it is saved again. A writer with its own
// transaction commits only when every statement succeeded and rolls back otherwise.
#include "DBTools.h"
#include "DbSchema.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "ChangeLaneModelParam.h"
#include "Configuration.h"
#include "CustomerNet.h"
#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "ModelParamColumns.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "RunSettings.h"

bool DBTools::removeNetData(QSqlDatabase& db, long netId, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::removeNetData(db, netId, ownTransaction);
    }
    // A caller's open transaction is joined, never rolled back or closed.
    if (ownTransaction && !beginTransaction(db)) {
        validateDatabase(db);
        return false;
    }

    // The plug-in's and the models' writes join the transaction; a failure they record fails the save.
    const int failuresBefore = DbFailureList::snapshot().size();
    if (gpKovaPlugin && gpKovaPlugin->customerNet())
        gpKovaPlugin->customerNet()->deleteCustomerData();
    if (gpPubModel && gpPubModel->modelNet())
        gpPubModel->modelNet()->deleteCustomerData();
    bool ok = DbFailureList::snapshot().size() == failuresBefore;

    QStringList tables = DbSchema::networkTables();
    tables += DbSchema::looselyKeyedNetworkTables();
    // Every delete is checked, and the first failure ends the removal: after some failures (a
    // full disk) SQLite has ended the caller's transaction, and a later delete would commit on its
    // own. A table an older file does not have holds no rows to delete.
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    for (const QString& name : qAsConst(tables)) {
        if (!ok)
            break;
        if (sqlite && !hasTable(db, name))
            continue;
        ok = execChecked(db, QStringLiteral("delete from %1").arg(name));
    }
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}

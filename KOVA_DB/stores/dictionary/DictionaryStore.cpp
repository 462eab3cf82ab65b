// The dictionary rows of a new network.
#include "DictionaryStore.h"
#include "DbIdTables.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

#include "DBTools.h"
#include "DbFailureList.h"
#include "SpecialWords.h"

namespace {
struct DbCoreLinkTypeRow
{
    int id;
    const char* zhName;
    QVariant values[5]; // trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed
};

struct DbCoreVehicleTypeRow
{
    int code;
    const char* zhName;
    double values[13]; // Length ... maxDece
};

// Runs a statement with named values bound; true when it ran without error.
bool dbCoreRun(QSqlDatabase& db, const QString& statement, const QVariantMap& values, QSqlQuery* result = nullptr)
{
    QSqlQuery query(db);
    query.prepare(statement);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    if (result)
        *result = query;
    return ok;
}

// Number of rows of the network in a table; -1 when the count fails.
long long dbCoreCountRows(QSqlDatabase& db, const QString& statement, long netId)
{
    QVariantMap values;
    if (statement.contains(QLatin1String(":netId")))
        values.insert(QStringLiteral(":netId"), static_cast<qlonglong>(netId));
    QSqlQuery query(db);
    if (!dbCoreRun(db, statement, values, &query) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

QString dbCoreInsertStatement(const QString& table, const QStringList& columns)
{
    QStringList markers;
    for (const QString& column : columns)
        markers.append(QLatin1Char(':') + column);
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
}

QVariantMap dbCoreBind(const QStringList& columns, const QVariantList& values)
{
    QVariantMap map;
    for (int i = 0; i < columns.size() && i < values.size(); ++i)
        map.insert(QLatin1Char(':') + columns.at(i), values.at(i));
    return map;
}
} // namespace

bool DictionaryStore::writeDictionary(bool englishTexts)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    if (!beginWriterTransaction())
        return false;

    // English names are the vocabulary's own words, so that they translate back.
    const auto word = [englishTexts](const char* zh) {
        const QString chinese = QString::fromUtf8(zh);
        if (!englishTexts)
            return chinese;
        const QString english = gSpecialWords.words.value(chinese);
        return english.isEmpty() ? chinese : english;
    };
    const QVariant net = static_cast<qlonglong>(netId);
    const QVariantMap netOnly = {{QStringLiteral(":netId"), net}};
    bool ok = true;

    // 1. Network row.
    {
        const long long count =
            dbCoreCountRows(db, QStringLiteral("select count(*) from Net where NetId = :netId"), netId);
        if (count < 0) {
            ok = false;
        } else if (count == 0) {
            const bool hasCenter = DBTools::tableHasField(db, QStringLiteral("Net"), QStringLiteral("centerX"));
            const bool hasDefault = DBTools::tableHasField(db, QStringLiteral("Net"), QStringLiteral("isDefault"));
            const bool hasCaption = DBTools::tableHasField(db, QStringLiteral("Net"), QStringLiteral("caption"));
            QString values;
            if (!hasCenter)
                values = QStringLiteral(":netId, 'Template', null, 'KOVARI', null, null");
            else if (hasDefault && hasCaption)
                values = QStringLiteral(":netId, 'Template', null, 'KOVARI', null, 0, 0, null, null, 'F'");
            else if (hasDefault)
                values = QStringLiteral(":netId, 'Template', null, 'KOVARI', null, 0, 0, null, 'F'");
            else if (hasCaption)
                values = QStringLiteral(":netId, 'Template', null, 'KOVARI', null, 0, 0, null, null");
            else
                values = QStringLiteral(":netId, 'Template', null, 'KOVARI', null, 0, 0, null");
            ok = dbCoreRun(db, QStringLiteral("insert into Net values(%1)").arg(values), netOnly) && ok;
        }
    }

    // 2. Id allocator rows.
    {
        const bool keyed = DBTools::tableHasField(db, QStringLiteral("IDGenerater"), QStringLiteral("NetId"));
        const long long count =
            keyed ? dbCoreCountRows(db, QStringLiteral("select count(*) from IDGenerater where NetId = :netId"), netId)
                  : dbCoreCountRows(db, QStringLiteral("select count(*) from IDGenerater"), netId);
        if (count < 0) {
            ok = false;
        } else if (count == 0) {
            // The first generation's keys, then those later generations added.
            QStringList names = DbIdTables::firstGenerationKeys();
            names << QStringLiteral("GuideArrow") << QStringLiteral("VehicleDetector") << QStringLiteral("Net")
                  << QStringLiteral("VehicleDrivInfoCollector");
            for (const QString& name : qAsConst(names)) {
                ok = dbCoreRun(db,
                               QStringLiteral("insert into IDGenerater(NetId, TableName, ID) values(:netId, :name, 0)"),
                               {{QStringLiteral(":netId"), net}, {QStringLiteral(":name"), name}}) &&
                     ok;
            }
        }
    }

    // 3. Settings and type tables, each only when the network has no row in it.
    const auto block = [&](const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
        const long long count =
            dbCoreCountRows(db, QStringLiteral("select count(*) from %1 where NetId = :netId").arg(table), netId);
        if (count < 0) {
            ok = false;
            return;
        }
        if (count > 0)
            return;
        QStringList allColumns = columns;
        allColumns.prepend(QStringLiteral("NetId"));
        const QString statement = dbCoreInsertStatement(table, allColumns);
        for (QVariantList row : rows) {
            row.prepend(net);
            ok = dbCoreRun(db, statement, dbCoreBind(allColumns, row)) && ok;
        }
    };

    block(QStringLiteral("DriveFollowedModelParam"),
          {"modelParamID", "maxAcce", "safeTimeInterval", "desireDece", "spaceBetween", "alfa", "beit"},
          {{1, 5, 1.5, 2, 2, 4, 2}, {2, 3, 1.5, 1.5, 0.5, 4, 2}});
    block(QStringLiteral("DriveFollowedModelParamOVM"), {"modelParamID", "hc", "alpha"}, {{1, 13.0, 0.4}});
    block(QStringLiteral("DriveFollowedModelParamWiedemann74"),
          {"modelParamID", "AXAdd", "AXMult", "BXAdd", "BXMult", "EXAdd", "EXMult", "OPDVAdd", "OPDVMult", "CX",
           "BNULLMult", "BMAXadd", "BMINadd"},
          {{1, 1.25, 2.5, 2.0, 1.0, 1.5, 0.55, 1.5, 1.5, 40.0, 0.1, 3.5, -20.0}});
    block(QStringLiteral("DriveFollowedModelParamWiedemann99"),
          {"modelParamID", "CC0", "CC1", "CC2", "CC3", "CC4", "CC5", "CC6", "BNULLmult", "BMAXadd", "BMINadd"},
          {{1, 2.5, 2.0, 4.0, -8.0, -0.35, 0.35, 11.44, 0.1, 3.5, -20.0}});
    block(QStringLiteral("ChangeLaneModelParam"),
          {"modelParamID", "headBeit0", "headBeit1Coef", "headBeit2Coef", "headBeit3Coef", "headBeit4Coef",
           "headRandParam", "headDistParam", "lagBeit0", "lagBeit1Coef", "lagBeit2Coef", "lagBeit3Coef", "lagBeit4Coef",
           "lagRandParam", "lagDistParam"},
          {{1, 1, 0.1553, 0.2175, 0.1553, 0, 1, 0.008, 1.5, 0.0932, 0.2796, 0.1864, 0, 1.5, 0.008},
           {2, 1, 0.0932, 0.1864, 0.1243, 0.0621, 1, 0.008, 1.5, 0.0621, 0.2175, 0.1553, 0.0621, 1.5, 0.008},
           {3, 0.5, 0.0621, 0.1553, 0.0932, 0.031, 0.5, 0.008, 1, 0.3107, 0.1864, 0.1243, 0.031, 1, 0.008}});
    block(QStringLiteral("Configuration"),
          {"sceneWidth", "sceneHeight", "scale", "backgroundMap", "showBackgroundMap", "showGrid", "saveDate"},
          {{600, 400, 1, QVariant(QVariant::ByteArray), QStringLiteral("T"), QStringLiteral("T"),
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
    {
        QStringList columns = {"simuTimeInterval",
                               "recordTrace",
                               "vehiCollectDataInterval",
                               "vehiQueueDataInterval",
                               "vehiTravelDataInterval",
                               "acceMultiples",
                               "simuAccuracy",
                               "randSeed"};
        QVariantList row = {3600, QStringLiteral("F"), 0, 0, 0, 1, 20, 0};
        if (DBTools::tableHasField(db, QStringLiteral("SimulateConfiguration"),
                                   QStringLiteral("recordPedestrianTrace"))) {
            columns.append(QStringLiteral("recordPedestrianTrace"));
            row.append(0);
        }
        block(QStringLiteral("SimulateConfiguration"), columns, {row});
    }
    {
        QVariantList row;
        for (int i = 0; i < 14; ++i)
            row.append(QStringLiteral("F"));
        block(QStringLiteral("VehicleTraceOption"),
              {"recordTrace", "startTime", "endTime", "acce", "timeIntervalToFront", "distToFront", "timeInterval",
               "distance", "delay", "roadId", "laneIdOrNumber", "linkOrConnector", "vehiIdFront", "vehiSpeedFront"},
              {row});
    }
    {
        const QVariant none(QVariant::Double);
        const DbCoreLinkTypeRow linkTypes[] = {
            {1, "城市主干道", {1600, 60, 80, 40, 60}}, {2, "城市次干道", {1200, 40, 60, 20, 40}},
            {3, "城市支路", {900, 30, 40, 10, 30}},    {4, "高速路", {2200, 100, 120, 60, 100}},
            {5, "城市快速路", {1600, 60, 80, 40, 60}}, {6, "匝道", {0, 30, 40, 20, none}},
            {7, "公交专用道", {0, 40, 60, 20, none}},  {8, "非机动车道", {0, 20, 30, 5, none}},
            {9, "机非共享车道", {0, 20, 30, 5, none}}, {10, "人行道", {0, 5, 8, 1, none}},
        };
        QList<QVariantList> rows;
        for (const DbCoreLinkTypeRow& type : linkTypes) {
            QVariantList row = {type.id, word(type.zhName)};
            for (const QVariant& value : type.values)
                row.append(value);
            rows.append(row);
        }
        block(QStringLiteral("LinkType"),
              {"linkTypeID", "typeName", "trafficCapacity", "trafficSpeed", "limitSpeed", "minSpeed", "desiredSpeed"},
              rows);
    }
    {
        static const DbCoreVehicleTypeRow vehicleTypes[] = {
            {1, "小客车", {4.5, 0.5, 2, 0.2, 60, 10, 80, 4, 0.5, 5.5, 6, 0.5, 7.5}},
            {2, "大客车", {12, 0.6, 2.5, 0.25, 50, 5, 70, 3, 0.5, 5, 5, 0.5, 7.5}},
            {3, "公交车", {12, 0.6, 2.5, 0.25, 50, 5, 70, 3, 0.5, 5, 5, 0.5, 7.5}},
            {4, "货车", {8, 2, 2.5, 0.25, 50, 5, 70, 2.5, 0.4, 4.5, 4, 0.5, 5.5}},
            {5, "电动车", {2.5, 0.15, 0.7, 0.07, 25, 5, 30, 3.5, 0.5, 1.9, 5, 1, 2.3}},
            {6, "自行车", {1.8, 0.15, 0.6, 0.06, 12, 2, 15, 3.5, 0.5, 1.5, 5, 1, 1.7}},
            {7, "行人", {0.5, 0.1, 0.5, 0.05, 4.5, 1, 6, 3, 1, 4, 9, 3, 12}},
            {8, "工程车", {8.8, 0, 3, 0, 50, 5, 70, 2.5, 0.4, 4, 4, 0.5, 5.5}},
            {9, "消防车", {10.2, 0, 3, 0, 60, 10, 80, 4, 0.5, 5, 6, 0.5, 7.5}},
            {10, "救护车", {5.8, 0, 2.5, 0, 60, 10, 80, 4, 0.5, 5.5, 6, 0.5, 7.5}},
            {11, "大型飞机", {40, 0, 17.2, 0, 120, 20, 300, 4, 0.5, 5.5, 6, 0.5, 7.5}},
            {12, "小型飞机", {23.7, 0, 12.2, 0, 120, 20, 300, 4, 0.5, 5.5, 6, 0.5, 7.5}},
        };
        QStringList columns = {"vehicleTypeCode", "vehicleTypeName", "Length",  "lengthSD", "width",
                               "widthSD",         "avgSpeed",        "speedSD", "maxSpeed", "avgAcce",
                               "acceSD",          "maxAcce",         "avgDece", "deceSD",   "maxDece"};
        // Columns the in-place upgrade adds to older multi-network files.
        const bool commercial =
            DBTools::tableHasField(db, QStringLiteral("VehicleType"), QStringLiteral("commercialVehicle"));
        const bool capacity =
            DBTools::tableHasField(db, QStringLiteral("VehicleType"), QStringLiteral("maxPassengerCapacity"));
        if (commercial)
            columns.append(QStringLiteral("commercialVehicle"));
        if (capacity)
            columns.append(QStringLiteral("maxPassengerCapacity"));
        QList<QVariantList> rows;
        for (const DbCoreVehicleTypeRow& type : vehicleTypes) {
            QVariantList row = {type.code, word(type.zhName)};
            for (double value : type.values)
                row.append(value);
            if (commercial)
                row.append(0);
            if (capacity)
                row.append(1);
            rows.append(row);
        }
        block(QStringLiteral("VehicleType"), columns, rows);
    }
    {
        const long long count =
            dbCoreCountRows(db, QStringLiteral("select count(*) from VehicleConstitutent where NetId = :netId"), netId);
        if (count < 0) {
            ok = false;
        } else if (count == 0) {
            ok = dbCoreRun(db,
                           QStringLiteral("insert into VehicleConstitutent(NetId, vehicleConsCode, name, IsDefault) "
                                          "values(:netId, 1, :name, 'F')"),
                           {{QStringLiteral(":netId"), net}, {QStringLiteral(":name"), word("默认")}}) &&
                 ok;
            for (const auto& detail : {std::pair<int, int>(1, 90), std::pair<int, int>(2, 10)}) {
                ok = dbCoreRun(db,
                               QStringLiteral("insert into VehicleConsDetail(NetId, vehicleConsCode, vehicleTypeCode, "
                                              "proportion) values(:netId, 1, :type, :proportion)"),
                               {{QStringLiteral(":netId"), net},
                                {QStringLiteral(":type"), detail.first},
                                {QStringLiteral(":proportion"), detail.second}}) &&
                     ok;
            }
        }
    }

    // 4. A dictionary is written whole or not at all.
    return commitOrRollback(ok);
}

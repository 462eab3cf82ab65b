// Vehicle types and vehicle compositions (with their per-type shares) of one network in a
// multi-network database. The readers fill tables the caller owns and take no lock: the
// loader calls them from its own thread before anything else reads those tables.
#include "DBTools_V6.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include "DBTools.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

namespace {

// The thirteen dimension, speed and acceleration columns of VehicleType, in table order.
const char* const kDbV6VehicleTypeReals[] = {"Length",  "lengthSD", "width",   "widthSD", "avgSpeed",
                                             "speedSD", "maxSpeed", "avgAcce", "acceSD",  "maxAcce",
                                             "avgDece", "deceSD",   "maxDece"};

// The record fields of those columns, in the same order.
double* dbV6VehicleTypeField(VehicleType& type, int index)
{
    double* const fields[] = {&type.Length,  &type.lengthSD, &type.width,   &type.widthSD, &type.avgSpeed,
                              &type.speedSD, &type.maxSpeed, &type.avgAcce, &type.acceSD,  &type.maxAcce,
                              &type.avgDece, &type.deceSD,   &type.maxDece};
    return fields[index];
}

constexpr int kDbV6VehicleTypeRealCount = int(sizeof(kDbV6VehicleTypeReals) / sizeof(kDbV6VehicleTypeReals[0]));

QString dbV6HeavyGoodsVehicleName()
{
    return QStringLiteral("重型货车");
}

// The statement that writes a whole VehicleType row, every value a named bind.
QString dbV6VehicleTypeInsert()
{
    QStringList columns = {QStringLiteral("NetId"), QStringLiteral("vehicleTypeCode"),
                           QStringLiteral("vehicleTypeName")};
    for (const char* column : kDbV6VehicleTypeReals)
        columns.append(QLatin1String(column));
    QStringList binds;
    for (const QString& column : qAsConst(columns))
        binds.append(QLatin1Char(':') + column);
    return QStringLiteral("insert into VehicleType(%1) values(%2)")
        .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")));
}

// Stored default flags: "T" (and "Y" of older data) are set, everything else is not.
bool dbV6CompositionIsDefault(const QVariant& value)
{
    const QString text = value.toString();
    return text == QLatin1String("T") || text == QLatin1String("Y");
}

} // namespace

// ------------------------------------------------------------------------------------
// Writers
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertVehicleType(QSqlDatabase& db, long netId, VehicleType type, bool ownTxn)
{
    if (ownTxn && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(dbV6VehicleTypeInsert());
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
    query.bindValue(QStringLiteral(":vehicleTypeName"), gSpecialWords.trZhToEn(type.vehicleTypeName));
    for (int i = 0; i < kDbV6VehicleTypeRealCount; ++i)
        query.bindValue(QLatin1Char(':') + QLatin1String(kDbV6VehicleTypeReals[i]), *dbV6VehicleTypeField(type, i));
    query.exec();
    const bool ok = DBTools::validateQuery(query);
    if (ownTxn)
        return finishOwnTransaction(db, ok);
    return ok;
}

bool DBTools_V6::insertVehicleConsDetail(QSqlDatabase& db, long netId, VehicleConsDetail detail, bool ownTxn)
{
    if (ownTxn && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into VehicleConsDetail(NetId, vehicleConsCode, vehicleTypeCode, proportion) "
                                 "values(:NetId, :vehicleConsCode, :vehicleTypeCode, :proportion)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":vehicleConsCode"), qlonglong(detail.vehicleConsCode));
    query.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(detail.vehicleTypeCode));
    query.bindValue(QStringLiteral(":proportion"), detail.proportion);
    query.exec();
    const bool ok = DBTools::validateQuery(query);
    if (ownTxn)
        return finishOwnTransaction(db, ok);
    return ok;
}

bool DBTools_V6::insertVehicleConstitutent(QSqlDatabase& db, long netId, VehicleComposition composition, bool ownTxn)
{
    if (ownTxn && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into VehicleConstitutent(NetId, VehicleConsCode, name, IsDefault) "
                                 "values(:NetId, :VehicleConsCode, :name, :IsDefault)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":VehicleConsCode"), qlonglong(composition.vehicleConsCode));
    query.bindValue(QStringLiteral(":name"), composition.name);
    query.bindValue(QStringLiteral(":IsDefault"), flagText(composition.isDefault));
    const bool rowWritten = query.exec();

    // The details only under a written row, up to the first one that fails.
    bool detailsOk = true;
    if (rowWritten) {
        for (const VehicleConsDetail& detail : qAsConst(composition.mlDetail)) {
            if (!insertVehicleConsDetail(db, netId, detail, false)) {
                detailsOk = false;
                break;
            }
        }
    }
    const bool ok = DBTools::validateQuery(query) && detailsOk;
    if (ownTxn)
        return finishOwnTransaction(db, ok);
    return ok;
}

// ------------------------------------------------------------------------------------
// Readers
// ------------------------------------------------------------------------------------

void DBTools_V6::ensureHeavyGoodsVehicleType(QSqlDatabase& db, long netId)
{
    const QString net = QString::number(qlonglong(netId));
    const QString name = dbV6HeavyGoodsVehicleName();
    // A type saved while the vocabulary was English holds the English word: that is the
    // same type, whatever the language now, and must not be added once more on every load.
    const QString storedName = gSpecialWords.words.value(name, name);
    QSqlQuery count(db);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM VehicleType WHERE NetId = %1 AND "
                                 "(vehicleTypeName = :vehicleTypeName OR vehicleTypeName = :storedName)")
                      .arg(net));
    count.bindValue(QStringLiteral(":vehicleTypeName"), name);
    count.bindValue(QStringLiteral(":storedName"), storedName);
    if (!count.exec() || !count.next() || count.value(0).toLongLong() != 0)
        return;

    long code = 13;
    QSqlQuery max(db);
    if (!max.exec(QStringLiteral("SELECT MAX(vehicleTypeCode) FROM VehicleType WHERE NetId = %1").arg(net)))
        qWarning().noquote() << QStringLiteral("Failed to find max vehicleTypeCode: ") + max.lastError().text();
    else if (max.next())
        code = long(max.value(0).toLongLong() + 1); // no type yet: NULL reads as 0

    VehicleType heavy;
    heavy.vehicleTypeCode = code;
    const double values[] = {16, 2, 2.5, 0.25, 50, 5, 80, 2.5, 0.4, 4.5, 4, 0.5, 5.5};
    for (int i = 0; i < kDbV6VehicleTypeRealCount; ++i)
        *dbV6VehicleTypeField(heavy, i) = values[i];

    QSqlQuery insert(db);
    insert.prepare(dbV6VehicleTypeInsert());
    insert.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    insert.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(code));
    insert.bindValue(QStringLiteral(":vehicleTypeName"), name);
    for (int i = 0; i < kDbV6VehicleTypeRealCount; ++i)
        insert.bindValue(QLatin1Char(':') + QLatin1String(kDbV6VehicleTypeReals[i]), values[i]);
    if (!insert.exec())
        qDebug().noquote() << insert.lastError().text();
}

bool DBTools_V6::selectVehicleType(QSqlDatabase& db, long netId, QHash<long, VehicleType>& types)
{
    ensureHeavyGoodsVehicleType(db, netId);

    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from VehicleType where NetId = %1 order by vehicleTypeCode")
                   .arg(QString::number(qlonglong(netId))));
    while (query.next()) {
        VehicleType type;
        type.vehicleTypeCode = long(columnValue(query, QStringLiteral("vehicleTypeCode")).toLongLong());
        type.vehicleTypeName = gSpecialWords.trEnToZh(columnValue(query, QStringLiteral("vehicleTypeName")).toString());
        // A NULL reads as 0, not as the record's default.
        for (int i = 0; i < kDbV6VehicleTypeRealCount; ++i)
            *dbV6VehicleTypeField(type, i) = columnValue(query, QLatin1String(kDbV6VehicleTypeReals[i])).toDouble();
        types.insert(type.vehicleTypeCode, type);
    }
    return true;
}

void DBTools_V6::readVehicleComposition(QSqlDatabase& db, long netId, const QSqlQuery& query,
                                        VehicleComposition& composition)
{
    composition.vehicleConsCode = long(columnValue(query, QStringLiteral("vehicleConsCode")).toLongLong());
    composition.name = columnValue(query, QStringLiteral("name")).toString();
    composition.isDefault = dbV6CompositionIsDefault(columnValue(query, QStringLiteral("IsDefault")));
    composition.mlDetail = selectVehicleConsDetail(db, netId, composition.vehicleConsCode);
}

bool DBTools_V6::selectVehicleConstitutent(QSqlDatabase& db, long netId, QHash<long, VehicleComposition>& compositions)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from VehicleConstitutent where NetId = %1 order by vehicleConsCode")
                   .arg(QString::number(qlonglong(netId))));
    while (query.next()) {
        VehicleComposition composition;
        readVehicleComposition(db, netId, query, composition);
        compositions.insert(composition.vehicleConsCode, composition);
    }
    return true;
}

VehicleComposition DBTools_V6::selectVehicleComposition(QSqlDatabase& db, long netId, long consCode)
{
    VehicleComposition composition;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from VehicleConstitutent where NetId = %1 and vehicleConsCode = %2")
                   .arg(QString::number(qlonglong(netId)), QString::number(qlonglong(consCode))));
    if (query.next())
        readVehicleComposition(db, netId, query, composition);
    return composition;
}

QList<VehicleConsDetail> DBTools_V6::selectVehicleConsDetail(QSqlDatabase& db, long netId, long consCode)
{
    QList<VehicleConsDetail> details;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from VehicleConsDetail where NetId = %1 and vehicleConsCode = %2 "
                              "order by vehicleTypeCode")
                   .arg(QString::number(qlonglong(netId)), QString::number(qlonglong(consCode))));
    while (query.next()) {
        VehicleConsDetail detail;
        detail.vehicleConsCode = long(columnValue(query, QStringLiteral("vehicleConsCode")).toLongLong());
        detail.vehicleTypeCode = long(columnValue(query, QStringLiteral("vehicleTypeCode")).toLongLong());
        detail.proportion = columnValue(query, QStringLiteral("proportion")).toDouble();
        details.append(detail);
    }
    return details;
}

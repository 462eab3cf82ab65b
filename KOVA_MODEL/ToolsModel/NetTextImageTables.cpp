/*
 * Creates, reads and rewrites the tables behind the network's texts and pictures, using a database
 * connection the caller passes in. Loading turns rows into plain records, and saving empties both
 * tables and inserts the given lists afresh, so a save needs the complete lists, not just the
 * changes. No transaction is opened here: undoing a partly done save is left to the caller, which
 * learns of a failure from the returned flag.
 */
#include "NetTextImageTables.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "ModelStatements.h"

namespace netTextImageTables {

bool createTables(QSqlDatabase& db)
{
    const char* const statements[] = {
        "CREATE TABLE if not EXISTS LimitLaneChange (ID bigint not null, linkId bigint not null, laneId bigint not "
        "null, constraint PK_LimitLaneChange primary key (ID))",
        "CREATE TABLE if not EXISTS LimitLaneChangeDetail (ID bigint not null, limitLaneEntityId bigint not null, "
        "location Numeric(12, 2) NOT NULL, length Numeric(12, 2) NOT NULL, distToLeft Numeric(12, 2) NOT NULL, "
        "distToRight Numeric(12, 2) NOT NULL, allowForcedChange int not null, direction int not null, constraint "
        "PK_LimitLaneChangeDetail primary key (ID))",
        "CREATE TABLE if not EXISTS NetText (ID bigint not null, fontSize Numeric(6, 2) NOT NULL, frontColor bigint "
        "not null, frontFamily VARCHAR(100), text VARCHAR(256), angle int default 0, posX Numeric(12, 2) NOT NULL, "
        "posY Numeric(12, 2) NOT NULL, constraint PK_NETTEXT primary key (ID))",
        "CREATE TABLE if not EXISTS NetImage (ID bigint not null, angle int default 0, topLeftX Numeric(12, 2) NOT "
        "NULL, topLeftY Numeric(12, 2) NOT NULL, bottomRightX Numeric(12, 2) NOT NULL, bottomRightY Numeric(12, 2) "
        "NOT NULL, imgPath VARCHAR(256), constraint PK_NETIMAGE primary key (ID))",
    };
    // Each statement gets its own query. Tables made before a failure are not removed here, and a
    // later call passes over them through "if not EXISTS".
    for (const char* statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromLatin1(statement)))
            return false;
    }
    return true;
}

// A failed select and an empty table both give an empty list, so the caller can't tell them apart
// from the result.
QList<NetTextRecord> loadNetTextRecords(QSqlDatabase& db)
{
    QList<NetTextRecord> records;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from NetText")))
        return records;
    while (query.next()) {
        NetTextRecord r;
        // Columns are fetched by name, so their order in the table doesn't matter. A NULL reads as
        // 0 or an empty string and replaces the record's default, such as its font family.
        r.id = query.value("ID").toLongLong();
        r.fontSize = query.value("fontSize").toDouble();
        // Read as 64 bits and then cut to 32, so a colour stored unsigned keeps its bytes:
        // 4278190335 (ff0000ff) becomes -16776961, the same bit pattern.
        r.frontColor = qint32(query.value("frontColor").toLongLong());
        r.frontFamily = query.value("frontFamily").toString();
        r.text = query.value("text").toString();
        r.angle = query.value("angle").toInt();
        r.posX = query.value("posX").toDouble();
        r.posY = query.value("posY").toDouble();
        records.append(r);
    }
    return records;
}

QList<NetImageRecord> loadNetImageRecords(QSqlDatabase& db)
{
    QList<NetImageRecord> records;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from NetImage")))
        return records;
    while (query.next()) {
        NetImageRecord r;
        r.id = query.value("ID").toLongLong();
        r.angle = query.value("angle").toInt();
        r.imgPath = query.value("imgPath").toString();
        r.topLeft = QPointF(query.value("topLeftX").toDouble(), query.value("topLeftY").toDouble());
        r.bottomRight = QPointF(query.value("bottomRightX").toDouble(), query.value("bottomRightY").toDouble());
        records.append(r);
    }
    return records;
}

bool saveNetTextAndImageRecords(QSqlDatabase& db, const QList<NetTextRecord>& texts,
                                const QList<NetImageRecord>& images)
{
    // Old rows must go first: the new ones are numbered from 1 again and would collide with them
    // on the primary key.
    bool ok = modelsql::runBound(db, QStringLiteral("delete FROM NetText"));
    // The call stands to the left of "&& ok" here and below, so it runs even after an earlier
    // failure; swapping the two would skip the remaining statements.
    ok = modelsql::runBound(db, QStringLiteral("delete FROM NetImage")) && ok;
    qint64 id = 0;
    for (const NetTextRecord& r : texts) {
        ok = modelsql::runBound(
                 db,
                 QStringLiteral("insert into NetText (ID, fontSize, text, angle, frontColor, frontFamily, posX, posY) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {++id, r.fontSize, r.text, r.angle, r.frontColor, r.frontFamily, r.posX, r.posY}) &&
             ok;
    }
    // Pictures restart at 1, which is possible because each table has its own key.
    id = 0;
    for (const NetImageRecord& r : images) {
        ok = modelsql::runBound(
                 db,
                 QStringLiteral("insert into NetImage (ID, angle, topLeftX, topLeftY, bottomRightX, bottomRightY, "
                                "imgPath) values (?, ?, ?, ?, ?, ?, ?)"),
                 {++id, r.angle, r.topLeft.x(), r.topLeft.y(), r.bottomRight.x(), r.bottomRight.y(), r.imgPath}) &&
             ok;
    }
    return ok;
}

} // namespace netTextImageTables

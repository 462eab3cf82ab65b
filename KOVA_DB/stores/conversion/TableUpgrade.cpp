// The small steps every upgrade of a network file is made of: probes of a table's stored CREATE
// text, statements whose failure is logged only, added columns, seeded id rows, and the
// transactional rebuild of a table.
#include "TableUpgrade.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "DBTools.h"
#include "DbFailureList.h"
#include "DbIdentifier.h"

// ----------------------------------------------------------------------------------------
// Probes and small statements
// ----------------------------------------------------------------------------------------

bool TableUpgrade::textProbe(QSqlDatabase& db, const QString& tableName, const QString& text)
{
    // SQLite keeps the CREATE text of a table, with every column added later appended, so
    // a column counts as present when that text contains its name (letter case ignored).
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select * from sqlite_master where type = 'table' and name = :name and "
                                 "sql like(:pattern)"));
    query.bindValue(QStringLiteral(":name"), tableName);
    query.bindValue(QStringLiteral(":pattern"), QLatin1Char('%') + text + QLatin1Char('%'));
    return query.exec() && query.next();
}

bool TableUpgrade::exec(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    qDebug().noquote() << query.lastError().text();
    return false;
}

bool TableUpgrade::createText(QSqlDatabase& db, const QString& tableName, QString& text)
{
    text.clear();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select sql from sqlite_master where type = 'table' and name = :name"));
    query.bindValue(QStringLiteral(":name"), tableName);
    if (!query.exec() || !query.next())
        return false;
    // Letter case folded as LIKE folds it (ASCII only), so contains() below answers as
    // upgradeTextProbe does for a name without LIKE wildcards.
    text = query.value(0).toString();
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return true;
}

void TableUpgrade::addColumn(QSqlDatabase& db, const QString& tableName, const QString& column,
                             const QString& definition)
{
    TableUpgrade::addColumns(db, tableName, {{column, definition}});
}

void TableUpgrade::addColumns(QSqlDatabase& db, const QString& tableName, const QList<QPair<QString, QString>>& columns)
{
    QString tableText;
    if (!DbIdentifier::quote(db, tableName, tableText))
        return;
    // The CREATE text is read once and again only after a column was added.
    QString text;
    bool haveText = TableUpgrade::createText(db, tableName, text);
    for (const auto& column : columns) {
        const QString& name = column.first;
        QString nameText;
        if (!DbIdentifier::quote(db, name, nameText))
            continue;
        // An underscore is a LIKE wildcard: such a name is probed as before.
        const bool present = name.contains(QLatin1Char('_')) ? TableUpgrade::textProbe(db, tableName, name)
                                                             : haveText && text.contains(name.toLower());
        if (present)
            continue;
        // A table the file lacks changes nothing; the failure is logged only.
        if (TableUpgrade::exec(
                db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tableText, nameText, column.second)))
            haveText = TableUpgrade::createText(db, tableName, text);
    }
}

bool TableUpgrade::seedId(QSqlDatabase& db, const QString& tableName)
{
    // A multi-network id table keys its rows by network as well: each network the file lists
    // gets its row (one the allocator has not made yet), and a network added later gets it
    // from the allocator at its first id.
    QSqlQuery query(db);
    if (DBTools::tableHasField(db, QStringLiteral("IDGenerater"), QStringLiteral("NetId")))
        query.prepare(QStringLiteral("insert into IDGenerater(NetId, TableName, ID) select n.NetId, :tableName, 0 "
                                     "from Net n where not exists (select 1 from IDGenerater g where g.NetId = "
                                     "n.NetId and g.TableName = :tableName2)"));
    else
        query.prepare(QStringLiteral("insert into IDGenerater([TableName], [ID]) values(:tableName, 0)"));
    query.bindValue(QStringLiteral(":tableName"), tableName);
    query.bindValue(QStringLiteral(":tableName2"), tableName);
    if (query.exec())
        return true;
    qDebug().noquote() << query.lastError().text();
    return false;
}

bool TableUpgrade::createMissing(QSqlDatabase& db, const QString& tableName, const QString& createStatement)
{
    if (DBTools::hasTable(db, tableName))
        return false;
    return TableUpgrade::exec(db, createStatement);
}

bool TableUpgrade::hasColumnNamed(QSqlDatabase& db, const QString& tableName, const QString& column)
{
    // QSqlRecord compares field names without regard to letter case.
    return db.record(tableName).contains(column);
}

// ----------------------------------------------------------------------------------------
// Table rebuild
// ----------------------------------------------------------------------------------------

bool TableUpgrade::copyTableColumns(QSqlDatabase& db, const QString& fromTable, const QString& toTable,
                                    const QStringList& columns)
{
    QString fromText;
    QString toText;
    if (columns.isEmpty() || !DbIdentifier::quote(db, fromTable, fromText) || !DbIdentifier::quote(db, toTable, toText))
        return false;
    QStringList quoted;
    for (const QString& column : columns) {
        QString columnText;
        if (!DbIdentifier::quote(db, column, columnText))
            return false;
        quoted.append(columnText);
    }
    const QString list = quoted.join(QStringLiteral(", "));
    return TableUpgrade::exec(db, QStringLiteral("insert into %1(%2) select %2 from %3").arg(toText, list, fromText));
}

namespace {
// Number of rows of a table; -1 when it cannot be counted.
qlonglong dbUpgradeRowCount(QSqlDatabase& db, const QString& table)
{
    QString tableText;
    QSqlQuery query(db);
    if (!DbIdentifier::quote(db, table, tableText) ||
        !query.exec(QStringLiteral("select count(*) from %1").arg(tableText)) || !query.next()) {
        qDebug().noquote() << query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}
} // namespace

bool TableUpgrade::rebuildTable(QSqlDatabase& db, const QString& tableName, const QString& newName,
                                const QString& createStatement, RebuildCopy copyRows)
{
    QString tableText;
    QString newText;
    if (!copyRows || !DbIdentifier::quote(db, tableName, tableText) || !DbIdentifier::quote(db, newName, newText) ||
        tableName.compare(newName, Qt::CaseInsensitive) == 0) {
        qDebug().noquote() << QStringLiteral("Refused to rebuild table %1 as %2").arg(tableName, newName);
        return false;
    }
    if (!DBTools::hasTable(db, tableName)) {
        qDebug().noquote() << QStringLiteral("Cannot rebuild missing table %1").arg(tableName);
        return false;
    }
    if (DBTools::hasTable(db, newName)) {
        // Never drop or fill a table this operation did not make.
        qDebug().noquote() << QStringLiteral("Cannot rebuild table %1: table %2 exists").arg(tableName, newName);
        return false;
    }
    if (!db.transaction()) {
        qDebug().noquote() << QStringLiteral("Cannot rebuild table %1:").arg(tableName) << db.lastError().text();
        return false;
    }

    // Copy, check, and only then drop the original: a failure before the commit leaves
    // the file as it was.
    bool ok = TableUpgrade::exec(db, createStatement);
    if (ok && !DBTools::hasTable(db, newName)) {
        qDebug().noquote() << QStringLiteral("Rebuild of table %1 did not create table %2").arg(tableName, newName);
        ok = false;
    }
    if (ok && !copyRows(db, tableName, newName)) {
        qDebug().noquote() << QStringLiteral("Error copying table %1 into %2").arg(tableName, newName);
        ok = false;
    }
    if (ok) {
        const qlonglong before = dbUpgradeRowCount(db, tableName);
        const qlonglong after = dbUpgradeRowCount(db, newName);
        if (before < 0 || before != after) {
            qDebug().noquote()
                << QStringLiteral("Rebuild of table %1 copied %2 of %3 rows").arg(tableName).arg(after).arg(before);
            ok = false;
        }
    }
    ok = ok && TableUpgrade::exec(db, QStringLiteral("DROP TABLE %1").arg(tableText));
    ok = ok && TableUpgrade::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(newText, tableText));
    if (ok && !db.commit()) {
        qDebug().noquote() << db.lastError().text();
        ok = false;
    }
    if (!ok)
        db.rollback();
    return ok;
}

/*
 * Turns a SQLite file into sorted text lines and reports how two such dumps differ.
 * dumpDatabaseFile opens the file on a private connection and dumpOpen walks its tables, writing
 * each field through valueText. Failures become lines of the dump instead of stopping the test.
 * expectSameDump then compares two dumps as plain lists of lines.
 */
#include "KovaTestRecordDump.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

#include <algorithm>

namespace recorddump {
namespace {
QString valueText(const QVariant& value)
{
    // Tested before the type, because a null can still carry one and would otherwise print as 0 or
    // as empty text.
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.type()) {
    case QVariant::Double:
        // Twelve digits hide rounding noise: 0.1 + 0.2 prints as 0.3.
        return QString::number(value.toDouble(), 'g', 12);
    case QVariant::ByteArray:
        return QString::fromLatin1(value.toByteArray().toHex());
    default:
        return value.toString();
    }
}

QStringList dumpOpen(QSqlDatabase& db, const QStringList& skipTables)
{
    QStringList lines;
    QStringList tables;
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like "
                                       "'sqlite_%' order by name")))
            return {QStringLiteral("ERROR|") + query.lastError().text()};
        while (query.next())
            tables << query.value(0).toString();
    }
    for (const QString& table : tables) {
        if (skipTables.contains(table))
            continue;
        QSqlQuery query(db);
        // The table names come from the file's own catalogue; quoted as identifiers.
        QString quoted = table;
        // A quote inside a quoted identifier is doubled: a"b is queried as "a""b".
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!query.exec(QStringLiteral("select * from \"%1\"").arg(quoted))) {
            // A table that cannot be read leaves one line in its place and the others are still
            // dumped.
            lines << QStringLiteral("ERROR|%1|%2").arg(table, query.lastError().text());
            continue;
        }
        QStringList rows;
        while (query.next()) {
            const QSqlRecord record = query.record();
            QString line = table;
            for (int i = 0; i < record.count(); ++i)
                line += QLatin1Char('|') + record.fieldName(i) + QLatin1Char('=') + valueText(record.value(i));
            rows << line;
        }
        // The select has no order of its own, so rows are sorted as text, where id=10 comes before
        // id=9.
        std::sort(rows.begin(), rows.end());
        lines << rows;
    }
    return lines;
}
} // namespace

QStringList dumpDatabaseFile(const QString& path, const QStringList& skipTables)
{
    // A fresh name for each call keeps the dump from replacing a connection that is already open.
    const QString name = QStringLiteral("recorddump-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList lines;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read-only, so a wrong path is an error and not a new empty file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            lines << QStringLiteral("ERROR|") + db.lastError().text();
        else
            lines = dumpOpen(db, skipTables);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return lines;
}

void expectSameDump(const QStringList& before, const QStringList& after, const QString& context)
{
    if (before == after)
        return;
    QStringList a = before;
    QStringList b = after;
    // set_difference needs sorted input, and the dumps are ordered by table first. Repeated lines
    // count: a, a, b against a, b, c gives a as only before and c as only after.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    QStringList onlyBefore;
    QStringList onlyAfter;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyBefore));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyAfter));
    // Marks the test failed but lets it go on. At most 40 lines of each side are printed.
    ADD_FAILURE() << "records differ" << (context.isEmpty() ? "" : " (") << context.toStdString()
                  << (context.isEmpty() ? "" : ")") << "\n  only before:\n    "
                  << onlyBefore.mid(0, 40).join(QStringLiteral("\n    ")).toStdString() << "\n  only after:\n    "
                  << onlyAfter.mid(0, 40).join(QStringLiteral("\n    ")).toStdString();
}

} // namespace recorddump

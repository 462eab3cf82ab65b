// The schema-6 layout is written twice: the SQLite template's tables (brought up to date by the
// upgrade every SQLite file gets on open) and the PostgreSQL tables. Both must hold the same tables
// with the same columns; only the spelling of the types may differ.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "DBTools.h"
#include "DbSchema.h"
#include "KovaTestSupport.h"
#include "SchemaUpgrade.h"

namespace {

using Layout = QMap<QString, QSet<QString>>; // table -> columns, both in lower case

// An SQLite database under a connection of its own, closed and removed on destruction.
class SqliteFile
{
public:
    explicit SqliteFile(const QString& path)
        : mConnection(QStringLiteral("schema_layout_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mConnection);
        db.setDatabaseName(path);
        mOpen = db.open();
    }
    ~SqliteFile()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(mConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(mConnection);
    }
    bool isOpen() const { return mOpen; }
    QSqlDatabase db() const { return QSqlDatabase::database(mConnection, false); }

    Layout layout() const
    {
        Layout tables;
        QSqlQuery t(db());
        t.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' "
                              "escape '\\'"));
        while (t.next()) {
            const QString table = t.value(0).toString();
            QSqlQuery c(db());
            c.exec(QStringLiteral("select name from pragma_table_info('%1')").arg(table));
            QSet<QString>& columns = tables[table.toLower()];
            while (c.next())
                columns.insert(c.value(0).toString().toLower());
        }
        return tables;
    }

private:
    QString mConnection;
    bool mOpen = false;
};

// "table: a, b" lines for what one layout has and the other lacks.
QStringList missingFrom(const Layout& have, const Layout& other)
{
    QStringList lines;
    for (auto it = have.cbegin(); it != have.cend(); ++it) {
        if (!other.contains(it.key())) {
            lines << it.key() + QStringLiteral(": whole table");
            continue;
        }
        QStringList columns = (it.value() - other.value(it.key())).values();
        if (columns.isEmpty())
            continue;
        columns.sort();
        lines << it.key() + QStringLiteral(": ") + columns.join(QStringLiteral(", "));
    }
    return lines;
}

} // namespace

TEST(SchemaV6Layouts, SqliteFileAfterItsUpgradeAndServerTablesMatch)
{
    // A file made from the shipped schema-6 template and upgraded as every open does.
    const QString path = kovatest::tempRoot() + QStringLiteral("/layout_v6.kova");
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(DbSchema::templatePath(DbSchema::MultiNetwork), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    SqliteFile file(path);
    ASSERT_TRUE(file.isOpen());
    {
        QSqlDatabase db = file.db();
        SchemaUpgrade::updateDatabase(db, {});
    }
    Layout sqlite = file.layout();
    // The two vehicle tables of the template are written by nothing and not kept on a server.
    sqlite.remove(QStringLiteral("vehicle"));
    sqlite.remove(QStringLiteral("vehicledriving"));

    // The server's statements laid out by SQLite, which reads every type name the server knows.
    SqliteFile server(QStringLiteral(":memory:"));
    ASSERT_TRUE(server.isOpen());
    const QStringList serverTables = DbSchema::tableNames(DbSchema::MultiNetwork, DbSchema::Postgres);
    ASSERT_FALSE(serverTables.isEmpty());
    for (const QString& table : serverTables) {
        QSqlQuery q(server.db());
        const QString statement = DbSchema::createStatement(DbSchema::MultiNetwork, DbSchema::Postgres, table);
        ASSERT_TRUE(q.exec(statement)) << qPrintable(table) << ": " << qPrintable(q.lastError().text());
    }
    const Layout postgres = server.layout();
    ASSERT_EQ(postgres.size(), serverTables.size());

    const QStringList sqliteOnly = missingFrom(sqlite, postgres);
    const QStringList serverOnly = missingFrom(postgres, sqlite);
    EXPECT_TRUE(sqliteOnly.isEmpty()) << "in the SQLite file only:\n" << qPrintable(sqliteOnly.join(QLatin1Char('\n')));
    EXPECT_TRUE(serverOnly.isEmpty()) << "on the server only:\n" << qPrintable(serverOnly.join(QLatin1Char('\n')));
}

/*
 * Supplies what is needed to create a network database, either as a copied template file or as SQL
 * statements run on a server. For a file, selectTemplate() picks a resource path and
 * copyTemplate() writes it out. For statements, tableScript() and seedScript() choose a resource,
 * readResource() loads it and splitStatements() cuts it up; tableNames(), createStatement() and
 * createPostgresTables() all build on that result. Two fixed table lists serve the clearing of a
 * network. Nothing is kept between calls except constants built on first use.
 */
#include "DbSchema.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "DetectorKind.h"

namespace {
// The trailing slash is needed because readResource() appends the file name directly.
const char* const kDbSchemaSqlFolder = ":/KovaDbSchema/sql/";
} // namespace

QString DbSchema::templateFolder()
{
    return QStringLiteral(":/Resources/EmptyNet/EmptyNet/");
}

// The version in the name is not the enum value: Current is 5 but maps to "V2.1.1". An unexpected
// value falls into the same branch as Current.
QString DbSchema::templateName(Generation gen, bool releaseLine4)
{
    QString base;
    switch (gen) {
    case International:
        base = QStringLiteral("V3.0.0");
        break;
    case MultiNetwork:
        base = QStringLiteral("V6.0.0");
        break;
    case Current:
    default:
        base = QStringLiteral("V2.1.1");
        break;
    }
    return releaseLine4 ? QStringLiteral("EmptyNet_V4_") + base : QStringLiteral("EmptyNet_") + base;
}

QString DbSchema::templatePath(Generation gen, bool releaseLine4)
{
    return templateFolder() + templateName(gen, releaseLine4);
}

QStringList DbSchema::embeddedTemplateNames()
{
    // "EmptyNet_V2.1.1" (the release line before 4) has no table definitions of its own and
    // is not embedded; the two aliases carry the same bytes as their current-line names.
    return {templateName(Current), templateName(International), templateName(MultiNetwork),
            templateName(International, false), templateName(MultiNetwork, false)};
}

// The language is judged first and the version second, so the version wins. With "en", version 6
// and major 4 the result ends in "EmptyNet_V4_V6.0.0"; with "zh_CN", 5 and 4 it ends in
// "EmptyNet_V4_V2.1.1".
QString DbSchema::selectTemplate(const QVariant& language, int requestedVersion, int releaseMajor)
{
    Generation gen = Current;
    // An absent setting must keep Current. Without the two validity tests its empty text would
    // differ from "zh_CN" and select International. The comparison is exact, including letter
    // case.
    if (language.isValid() && !language.isNull() && language.toString() != QLatin1String("zh_CN"))
        gen = International;
    if (requestedVersion > 5)
        gen = MultiNetwork;
    return templatePath(gen, releaseMajor > 3);
}

bool DbSchema::copyTemplate(const QString& resourcePath, const QString& filePath, QString* errorText)
{
    // Stores the reason if the caller wants one and returns false, so each failure below is a
    // single return statement.
    auto fail = [errorText](const QString& text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    QFile source(resourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("template %1 not found").arg(resourcePath));
    // Data goes to a temporary file until commit(), which is why every early return leaves an
    // existing network file untouched.
    QSaveFile target(filePath);
    if (!target.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(filePath, target.errorString()));
    char chunk[1024];
    // Copies until read() reports the end: a template of 2500 bytes arrives as 1024, 1024 and 452,
    // and the following 0 ends the loop. A negative count is an error and must not be taken for
    // the end, or a truncated copy would be committed.
    for (;;) {
        const qint64 n = source.read(chunk, sizeof chunk);
        if (n < 0) {
            target.cancelWriting();
            return fail(QStringLiteral("cannot read %1: %2").arg(resourcePath, source.errorString()));
        }
        if (n == 0)
            break;
        // A short write counts as a failure too, since the next read would continue past the bytes
        // that were not stored.
        if (target.write(chunk, n) != n) {
            // Taken first: cancelling replaces the cause (a full disk) by its own text.
            const QString cause = target.errorString();
            target.cancelWriting();
            return fail(QStringLiteral("cannot write %1: %2").arg(filePath, cause));
        }
    }
    // Resource files report read-only permissions; the network file must be writable.
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther);
    if (!target.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(filePath, target.errorString()));
    // Removes text left from an earlier call, so an empty errorText goes with success.
    if (errorText)
        errorText->clear();
    return true;
}

// A resource that cannot be opened gives an empty string, which splitStatements() turns into an
// empty list; callers see no separate error.
QString DbSchema::readResource(const QString& fileName)
{
    QFile file(QLatin1String(kDbSchemaSqlFolder) + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// International and Current share one set of SQLite table definitions and differ only in their
// seed rows. A server script exists for MultiNetwork alone.
QString DbSchema::tableScript(Generation gen, Engine engine)
{
    if (engine == Postgres)
        return gen == MultiNetwork ? readResource(QStringLiteral("pgsql_v6_tables.sql")) : QString();
    return readResource(gen == MultiNetwork ? QStringLiteral("sqlite_v6_tables.sql")
                                            : QStringLiteral("sqlite_v5_tables.sql"));
}

QString DbSchema::seedScript(Generation gen, Engine engine)
{
    if (engine == Postgres)
        return gen == MultiNetwork ? readResource(QStringLiteral("pgsql_v6_seed.sql")) : QString();
    switch (gen) {
    case International:
        return readResource(QStringLiteral("sqlite_v3_seed_en.sql"));
    case MultiNetwork:
        return readResource(QStringLiteral("sqlite_v6_seed.sql"));
    case Current:
    default:
        return readResource(QStringLiteral("sqlite_v5_seed_zh.sql"));
    }
}

QStringList DbSchema::tableStatements(Generation gen, Engine engine)
{
    return splitStatements(tableScript(gen, engine));
}

QStringList DbSchema::seedStatements(Generation gen, Engine engine)
{
    return splitStatements(seedScript(gen, engine));
}

// Relies on splitStatements() having dropped comments and trimmed the text, because the pattern is
// anchored at the start. "CREATE TABLE Link (" gives "Link". The name must follow TABLE directly
// and unquoted: a quoted or bracketed name does not match.
QString DbSchema::createdTableName(const QString& statement)
{
    static const QRegularExpression createTable(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = createTable.match(statement);
    return m.hasMatch() ? m.captured(1) : QString();
}

QStringList DbSchema::tableNames(Generation gen, Engine engine)
{
    QStringList names;
    for (const QString& statement : tableStatements(gen, engine)) {
        const QString name = createdTableName(statement);
        // Statements that create something else, such as a sequence, have no table name and are
        // skipped.
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// Each call loads and splits the whole script again, so a caller looking up many tables does
// better to fetch tableStatements() once.
QString DbSchema::createStatement(Generation gen, Engine engine, const QString& table)
{
    for (const QString& statement : tableStatements(gen, engine)) {
        const QString name = createdTableName(statement);
        // The test for an empty name keeps an empty `table` argument from matching a statement
        // that creates no table.
        if (!name.isEmpty() && name.compare(table, Qt::CaseInsensitive) == 0)
            return statement;
    }
    return QString();
}

QStringList DbSchema::postgresSequenceNames()
{
    return {QStringLiteral("seq_connector_id"), QStringLiteral("seq_lane_id"),  QStringLiteral("seq_link_id"),
            QStringLiteral("seq_net_id"),       QStringLiteral("seq_table_id"), QStringLiteral("seq_vertex_id")};
}

// The checks run before the transaction opens, so a refusal changes nothing in the database.
bool DbSchema::createPostgresTables(QSqlDatabase& db, QString* errorText)
{
    auto fail = [errorText](const QString& text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    if (db.driverName() != QLatin1String("QPSQL"))
        return fail(QStringLiteral("not a PostgreSQL connection"));
    if (!db.isOpen())
        return fail(QStringLiteral("the connection is not open"));

    // Table statements come first because the seed rows are inserted into those tables.
    const QStringList statements = tableStatements(MultiNetwork, Postgres) + seedStatements(MultiNetwork, Postgres);
    if (statements.isEmpty())
        return fail(QStringLiteral("the server table definitions are missing from the library resources"));

    {
        // Unquoted names are folded to lower case by the server.
        QSqlQuery probe(db);
        // Only the current schema is searched, so a dbversion table in another schema does not
        // block creation. The enclosing block destroys the probe before the transaction begins.
        if (!probe.exec(QStringLiteral("select 1 from information_schema.tables where table_schema = current_schema() "
                                       "and table_name = 'dbversion'")))
            return fail(probe.lastError().text());
        if (probe.next())
            return fail(QStringLiteral("the database already holds network tables"));
    }

    // PostgreSQL includes table creation in transactions, so a rollback also removes the tables
    // made by earlier statements.
    if (!db.transaction())
        return fail(db.lastError().text());
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            // The message is saved before the query is finished and the transaction rolled back,
            // as that cleanup may reset the error.
            const QString text = query.lastError().text();
            query.finish();
            db.rollback();
            return fail(text);
        }
    }
    if (!db.commit()) {
        // Read before rollback(), which can replace the connection's last error.
        const QString text = db.lastError().text();
        db.rollback();
        return fail(text);
    }
    if (errorText)
        errorText->clear();
    return true;
}

// Scans once, collecting characters in `current` until a ';' outside quotes. "CREATE TABLE a(x);
// -- n;" followed on the next line by "INSERT INTO a VALUES('p;q');" gives two statements, the
// second keeping its inner ';'. Block comments and dollar quoting are not recognised, so the
// scripts must not put a ';' inside them.
QStringList DbSchema::splitStatements(const QString& script)
{
    QStringList statements;
    QString current;
    const int n = script.size();
    int i = 0;
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            // Stops on the line break without consuming it; the next pass copies it, which keeps
            // the words on either side of the comment apart.
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        // Consuming the quoted run here means that "--" or ';' inside it never reaches the outer
        // tests. A quote left open takes the rest of the script into the last statement.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // Copy a quoted text or name whole; a doubled quote stays inside it.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            current += c;
            ++i;
            while (i < n) {
                const QChar d = script.at(i);
                current += d;
                ++i;
                if (d == close) {
                    // In 'it''s' the first inner quote is followed by another, so both are copied
                    // and the scan goes on. Brackets have no such rule here and end at the first
                    // ']'.
                    if (close != QLatin1Char(']') && i < n && script.at(i) == close) {
                        current += close;
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        if (c == QLatin1Char(';')) {
            const QString statement = current.trimmed();
            // Empty pieces are dropped, so ";;" or a comment standing alone before a ';' adds no
            // statement.
            if (!statement.isEmpty())
                statements << statement;
            current.clear();
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement counts even without a closing ';'.
    const QString rest = current.trimmed();
    if (!rest.isEmpty())
        statements << rest;
    return statements;
}

// Built once, on the first call, and returned by reference. A table added here must stand before
// the tables its rows refer to, because the order is the deletion order.
const QStringList& DbSchema::networkTables()
{
    // Children before the rows they hang off; the detector kinds' tables after the speed areas.
    static const QStringList tables = [] {
        QStringList all{
            QStringLiteral("BusStationPassengerArriving"),
            QStringLiteral("BusStationLine"),
            QStringLiteral("BusLineRoad"),
            QStringLiteral("BusLine"),
            QStringLiteral("BusStation"),
            QStringLiteral("ReduceSpeedVehiType"),
            QStringLiteral("ReduceSpeedInterval"),
            QStringLiteral("ReduceSpeedArea"),
        };
        // Detector tables come from detectorRecordKinds(), so a new kind joins the list without an
        // edit here. Their order is taken over unchanged, so each kind's ownTables must already
        // list children first.
        QStringList detectors;
        for (const DetectorRecordKind& kind : detectorRecordKinds())
            detectors << kind.ownTables;
        QStringList rest{
            QStringLiteral("SignalLamp"),
            QStringLiteral("SignalColor"),
            QStringLiteral("SignalPhase"),
            QStringLiteral("SignalGroup"),
            QStringLiteral("VehicleConsDetail"),
            QStringLiteral("VehicleConstitutent"),
            QStringLiteral("VehicleType"),
            QStringLiteral("DepartureInterval"),
            QStringLiteral("DeparturePoint"),
            QStringLiteral("RoutingFLowRatio"),
            QStringLiteral("RoutingLaneConnector"),
            QStringLiteral("RoutingLink"),
            QStringLiteral("Routing"),
            QStringLiteral("DecisionPoint"),
            QStringLiteral("GuideArrow"),
            QStringLiteral("RoadWorkZoneWithLane"),
            QStringLiteral("RoadWorkZone"),
            QStringLiteral("AccidentZoneWithLane"),
            QStringLiteral("AccidentZoneInterval"),
            QStringLiteral("AccidentZone"),
            QStringLiteral("LimitedZoneWithLane"),
            QStringLiteral("LimitedZone"),
            QStringLiteral("PassagewayLanePoint"),
            QStringLiteral("Reconstruction"),
            QStringLiteral("LaneConnector"),
            QStringLiteral("Connector"),
            QStringLiteral("ConnectorArea"),
            QStringLiteral("LinkVertex"),
            QStringLiteral("Lane"),
            QStringLiteral("Link"),
            QStringLiteral("Node"),
            QStringLiteral("Vertex"),
            QStringLiteral("TrafficLight"),
            QStringLiteral("SignalPlan"),
            QStringLiteral("NweSignalPhase"),
            QStringLiteral("PedestrianType"),
            QStringLiteral("PedestrianComposition"),
            QStringLiteral("PedestrianRectArea"),
            QStringLiteral("PedestrianEllipseArea"),
            QStringLiteral("PedestrianTriangleArea"),
            QStringLiteral("PedestrianFanShapeArea"),
            QStringLiteral("PedestrianPolygonArea"),
            QStringLiteral("PedestrianSideWalk"),
            QStringLiteral("PedestrianCrossWalk"),
            QStringLiteral("PedestrianQueueRegion"),
            QStringLiteral("CrossWalkTrafficLight"),
            QStringLiteral("PedestrianPathStartPoint"),
            QStringLiteral("PedestrianDecisionPoint"),
            QStringLiteral("PedestrianPathEndPoint"),
            QStringLiteral("PedestrianPathMiddlePoint"),
            QStringLiteral("PedestrianPath"),
            QStringLiteral("PedestrianPathStartPointConfigInfo"),
            QStringLiteral("PedestrianDecisionPointConfigInfo"),
            QStringLiteral("PedestrianTravelDetector"),
            QStringLiteral("PedestrianModelParam"),
            QStringLiteral("LayerInfo"),
        };
        return all << detectors << rest;
    }();
    return tables;
}

// None of these five appears among the names written out in networkTables(), so clearing a network
// completely takes both lists.
const QStringList& DbSchema::looselyKeyedNetworkTables()
{
    static const QStringList tables{
        QStringLiteral("SignalMainLine"),  QStringLiteral("ConnectorLimitVehicle"), QStringLiteral("LaneLimitVehicle"),
        QStringLiteral("LaneLimitChange"), QStringLiteral("LaneLimitSpeed"),
    };
    return tables;
}

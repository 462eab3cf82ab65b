// Timing program of the road-network writers and readers on SQLite: generates a network
// of 10,000 links (three lanes and three vertices each) joined by connectors (three lane
// connectors each), writes it into a fresh file made from the schema-5 template in one
// transaction, as the saver does, and reads it back as the network loader does: links
// first, then connectors, once on one thread (on gDB) and once split over worker threads,
// each reading on its own clone of the connection (NetworkFile::cloneForThread)
// inside one read transaction. Prints records per second each way, for both reads, and
// the file size. The same network is then saved into a fresh schema-6 file (the
// multi-network layer on SQLite) and read back the same way. When PGHOST is set (PGPORT, PGUSER and PGPASSWORD as for
// the server's own tools) the same network is then saved into a throw-away schema-6 database on that server (removal of
// the old rows, links, connectors: one transaction, as the saver does) and read back inside one network read, as the
// loader does. Usage: db_roundtrip [linkCount] [workerThreads] (workerThreads defaults to the number of cores; 0 skips
// the parallel read). Environment: DBIO_KEEP keeps the file.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include "Configuration.h"
#include "Connector.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "KovaCommandLine.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkRead.h"
#include "NetworkStores.h"
#include "Node.h"
#include "PendingRoadLanes.h"
#include "RoadStore.h"
#include "RemovalStore.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace {

constexpr int kLanesPerLink = 3;
constexpr int kVerticesPerLink = 3;
constexpr double kLinkLength = 200; // scene units
constexpr double kLaneWidth = 3.5;  // scene units

QJsonObject line(double x0, double y0, double x1, double y1)
{
    QJsonArray data;
    data.append(QJsonObject{{"x", x0}, {"y", y0}, {"z", 0}});
    data.append(QJsonObject{{"x", x1}, {"y", y1}, {"z", 0}});
    return QJsonObject{{"data", data}};
}

// Link i runs along row i / 100, column i % 100; ids are derived from i so that the
// fresh file needs no allocator.
Link* makeLink(int i)
{
    const long id = i + 1;
    const double x0 = (i % 100) * (kLinkLength + 50);
    const double y0 = (i / 100) * 40.0;
    auto* link = new Link;
    link->linkID = id;
    link->linkName = QStringLiteral("L%1").arg(id);
    link->laneNumber = kLanesPerLink;
    link->laneWidth = kLaneWidth;
    link->linkType = gSpecialWords.getWord(QStringLiteral("城市主干道"));
    link->length = kLinkLength;
    QJsonArray center;
    for (int v = 0; v < kVerticesPerLink; ++v) {
        const double x = x0 + kLinkLength * v / (kVerticesPerLink - 1);
        link->mlVertex.append(new Vertex(id * kVerticesPerLink + v, x, y0));
        center.append(QJsonObject{{"x", x}, {"y", y0}, {"z", 0}});
    }
    link->centerLinePointsJson = QJsonObject{{"data", center}};
    link->mpStartNode->nodeID = id * 2;
    link->mpStartNode->mpVertex = link->mlVertex.first();
    link->mpEndNode->nodeID = id * 2 + 1;
    link->mpEndNode->mpVertex = link->mlVertex.last();
    for (int l = 0; l < kLanesPerLink; ++l) {
        auto* lane = new Lane;
        lane->laneID = id * kLanesPerLink + l;
        lane->linkID = id;
        lane->serialNumber = l + 1;
        lane->width = kLaneWidth;
        const double y = y0 + l * kLaneWidth;
        lane->centerLinePointsJson = line(x0, y + kLaneWidth / 2, x0 + kLinkLength, y + kLaneWidth / 2);
        lane->leftBreakPointsJson = line(x0, y + kLaneWidth, x0 + kLinkLength, y + kLaneWidth);
        lane->rightBreakPointsJson = line(x0, y, x0 + kLinkLength, y);
        link->mlLane.append(lane);
    }
    return link;
}

Connector* makeConnector(long id, Link* from, Link* to)
{
    auto* connector = new Connector(id, from, to);
    connector->length = 50;
    connector->leftBreakPointsJson = line(0, 0, 50, 0);
    connector->rightBreakPointsJson = line(0, 3, 50, 3);
    for (int l = 0; l < kLanesPerLink; ++l) {
        auto* item = new LaneConnector(connector, from->mlLane[l], to->mlLane[l]);
        item->weight = 1;
        item->centerLinePointsJson = line(0, l, 50, l);
        connector->mlLaneConnector.append(item);
    }
    return connector;
}

// Reads the links, then the connectors, split over threadCount threads; answers the
// records read (links, lanes, vertices, connectors, lane connectors).
long long readNetwork(long netId, int threadCount)
{
    QList<long> links;
    QList<long> connectors;
    NetworkStores stores(gDB, netId);
    RoadStore& road = stores.roadStore();
    road.linkIds(links).recorded();
    road.connectorIds(connectors).recorded();
    std::atomic<long long> records{0};
    const auto runPhase = [&](const QList<long>& ids, bool readLinks) {
        if (threadCount <= 1) {
            // One read transaction per phase, as a loader does: SQLite then takes its
            // file lock once instead of once per statement.
            NetworkRead read(gDB);
            for (long id : ids) {
                if (readLinks) {
                    if (Link* link = road.link(id).recorded())
                        records += 1 + link->mlLane.size() + link->mlVertex.size();
                } else if (Connector* connector = road.connector(id).recorded()) {
                    records += 1 + connector->mlLaneConnector.size();
                }
            }
            return;
        }
        std::vector<QThread*> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.push_back(QThread::create([&, t] {
                QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(gDB);
                NetworkRead::begin(clone).recorded();
                NetworkStores cloneStores(clone, netId, stores.schema());
                RoadStore& cloneRoad = cloneStores.roadStore();
                // A contiguous share of the ids: rows of neighbouring ids share pages, so each
                // clone's page cache serves its own share instead of every thread reading
                // every page of the file.
                const int first = static_cast<int>(static_cast<qint64>(ids.size()) * t / threadCount);
                const int last = static_cast<int>(static_cast<qint64>(ids.size()) * (t + 1) / threadCount);
                for (int i = first; i < last; ++i) {
                    if (readLinks) {
                        if (Link* link = cloneRoad.link(ids[i]).recorded())
                            records += 1 + link->mlLane.size() + link->mlVertex.size();
                    } else if (Connector* connector = cloneRoad.connector(ids[i]).recorded()) {
                        records += 1 + connector->mlLaneConnector.size();
                    }
                }
                NetworkRead::end(clone).recorded();
                DBTools::removeThreadConnection(clone);
            }));
            threads.back()->start();
        }
        for (QThread* thread : threads) {
            thread->wait();
            delete thread;
        }
    };
    QElapsedTimer timer;
    timer.start();
    runPhase(links, true);
    const long long linkRecords = records.load();
    const double linkSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    runPhase(connectors, false);
    const double connectorSeconds = timer.nsecsElapsed() / 1e9;
    PendingRoadLanes::complete();
    std::printf("  links: %.3f s, %.0f records/s; connectors: %.3f s, %.0f records/s\n", linkSeconds,
                linkRecords / linkSeconds, connectorSeconds, (records.load() - linkRecords) / connectorSeconds);
    return records.load();
}

// The generated network: links and the connectors between neighbours.
struct Network
{
    std::vector<std::unique_ptr<Link>> ownedLinks;
    std::vector<std::unique_ptr<Connector>> ownedConnectors;
    QList<Link*> links;
    QList<Connector*> connectors;
};

void makeNetwork(int linkCount, Network& net)
{
    for (int i = 0; i < linkCount; ++i) {
        net.ownedLinks.emplace_back(makeLink(i));
        net.links.append(net.ownedLinks.back().get());
    }
    for (int i = 0; i + 1 < linkCount; ++i) {
        net.ownedConnectors.emplace_back(makeConnector(i + 1, net.links[i], net.links[i + 1]));
        net.connectors.append(net.ownedConnectors.back().get());
    }
}

// Saves the network into gDB in one transaction (on a server first removing the network's
// rows, as the saver does), then reads it back once per thread count. False when the save
// fails.
bool saveAndRead(long netId, bool removeFirst, int linkCount, const QList<int>& threadCounts)
{
    const long long records = static_cast<long long>(linkCount) * (1 + kLanesPerLink + kVerticesPerLink) +
                              static_cast<long long>(linkCount - 1) * (1 + kLanesPerLink);
    double writeSeconds = 0;
    {
        Network net;
        makeNetwork(linkCount, net);
        QElapsedTimer timer;
        timer.start();
        bool ok = gDB.transaction();
        if (removeFirst)
            ok = ok && NetworkStores(gDB, netId).removalStore().removeNetData(false, NetRowOwners()).recorded();
        ok = ok && NetworkStores(gDB, netId).roadStore().insertLinks(net.links, false).recorded();
        ok = NetworkStores(gDB, netId).roadStore().insertConnectors(net.connectors, false).recorded() && ok;
        ok = gDB.commit() && ok;
        writeSeconds = timer.nsecsElapsed() / 1e9;
        if (!ok) {
            std::fprintf(stderr, "writing failed (%d failed statements%s%s)\n", DBTools::mlCallDbResult.size(),
                         DBTools::mlCallDbResult.isEmpty() ? "" : ": ",
                         DBTools::mlCallDbResult.isEmpty() ? ""
                                                           : qPrintable(DBTools::mlCallDbResult.first().errorText));
            gDB.rollback();
            return false;
        }
    }
    std::printf("network: %d links, %d connectors, %lld records (links, lanes, vertices, connectors, lane "
                "connectors)\n",
                linkCount, linkCount - 1, records);
    std::printf("write: %.3f s, %.0f records/s\n", writeSeconds, records / writeSeconds);

    for (int threads : threadCounts) {
        gNet.removeNet();
        Net::releaseNet();
        QElapsedTimer timer;
        timer.start();
        const long long read = readNetwork(netId, threads);
        const double readSeconds = timer.nsecsElapsed() / 1e9;
        std::printf("read (%d thread%s): %.3f s, %.0f records/s%s\n", threads, threads == 1 ? "" : "s", readSeconds,
                    read / readSeconds, read == records ? "" : " (record count differs!)");
    }
    gNet.removeNet();
    Net::releaseNet();
    return true;
}

// The round trip through the multi-network layer on SQLite: a file made from the schema-6
// table and seed scripts, holding one network row.
int sqliteV6RoundTrip(const QString& path, int linkCount, const QList<int>& threadCounts)
{
    {
        QSqlDatabase setup = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_setup"));
        setup.setDatabaseName(path);
        bool ok = setup.open() && setup.transaction();
        QString error;
        QStringList statements = DbSchema::tableStatements(DbSchema::MultiNetwork, DbSchema::Sqlite) +
                                 DbSchema::seedStatements(DbSchema::MultiNetwork, DbSchema::Sqlite);
        statements << QStringLiteral("insert into Net(NetId, name, sourceType, centerX, centerY, isDefault) "
                                     "values(1, 'bench', 'KOVARI', 0, 0, 'T')");
        for (const QString& statement : qAsConst(statements)) {
            QSqlQuery query(setup);
            if (ok && !query.exec(statement)) {
                error = query.lastError().text();
                ok = false;
            }
        }
        ok = ok && setup.commit();
        setup.close();
        if (!ok) {
            std::fprintf(stderr, "cannot make the schema-6 file: %s\n", qPrintable(error));
            return 1;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_setup"));
    if (!NetworkFile::ofOpenNetwork().open(gDB, path, true)) {
        std::fprintf(stderr, "cannot open the schema-6 file\n");
        return 1;
    }
    std::printf("SQLite file (schema 6):\n");
    const bool ok = saveAndRead(1, true, linkCount, threadCounts);
    std::printf("file size: %lld bytes\n", static_cast<long long>(QFileInfo(path).size()));
    return ok ? 0 : 1;
}

void closeAllConnections()
{
    gDB.close();
    gDB = QSqlDatabase();
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

// The same round trip on the server named by PGHOST: a throw-away database holding the
// schema-6 tables and one network row, dropped afterwards.
int serverRoundTrip(int linkCount, const QList<int>& threadCounts)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString adminName = QStringLiteral("bench_admin");
    // Hex digits only: safe as an identifier.
    const QString dbName = QStringLiteral("kovabench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    const auto configure = [&env](QSqlDatabase& db, const QString& name) {
        db.setHostName(env.value(QStringLiteral("PGHOST")));
        db.setPort(env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt());
        db.setUserName(env.value(QStringLiteral("PGUSER")));
        db.setPassword(env.value(QStringLiteral("PGPASSWORD")));
        db.setDatabaseName(name);
    };
    int status = 0;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), adminName);
        configure(admin, QStringLiteral("postgres"));
        QSqlQuery create(admin);
        if (!admin.open() || !create.exec(QStringLiteral("create database %1").arg(dbName))) {
            std::fprintf(stderr, "cannot make a server database: %s\n",
                         qPrintable(admin.lastError().text() + create.lastError().text()));
            return 1;
        }
        {
            QSqlDatabase setup = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_setup"));
            configure(setup, dbName);
            QString error;
            QSqlQuery net(setup);
            if (!setup.open() || !DbSchema::createPostgresTables(setup, &error) ||
                !net.exec(QStringLiteral("insert into Net(NetId, name, sourceType, centerX, centerY, isDefault) "
                                         "values(1, 'bench', 'KOVARI', 0, 0, 'T')"))) {
                std::fprintf(stderr, "cannot make the server tables: %s\n",
                             qPrintable(error + setup.lastError().text() + net.lastError().text()));
                status = 1;
            }
            setup.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_setup"));

        if (status == 0) {
            NetworkFile::ofOpenNetwork().settings().driver = QStringLiteral("QPSQL");
            NetworkFile::ofOpenNetwork().settings().host = env.value(QStringLiteral("PGHOST"));
            NetworkFile::ofOpenNetwork().settings().port =
                env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt();
            NetworkFile::ofOpenNetwork().settings().name = dbName;
            NetworkFile::ofOpenNetwork().settings().user = env.value(QStringLiteral("PGUSER"));
            NetworkFile::ofOpenNetwork().settings().password = env.value(QStringLiteral("PGPASSWORD"));
            if (!NetworkFile::ofOpenNetwork().open(gDB, QString(), true)) {
                std::fprintf(stderr, "cannot open the server database\n");
                status = 1;
            } else {
                std::printf("server (schema 6):\n");
                status = saveAndRead(1, true, linkCount, threadCounts) ? 0 : 1;
            }
            gDB.close();
            gDB = QSqlDatabase();
            QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
        }
        create.exec(QStringLiteral("drop database if exists %1").arg(dbName));
        admin.close();
    }
    QSqlDatabase::removeDatabase(adminName);
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    KovaCommandLine commandLine(
        QStringLiteral("db_roundtrip"),
        QStringLiteral("Writes a road network into a fresh network file and reads it back, timed."));
    commandLine.addPositional(QStringLiteral("linkCount"), QStringLiteral("Links of the network (default 10000)."),
                              QStringLiteral("[linkCount]"));
    commandLine.addPositional(QStringLiteral("workerThreads"),
                              QStringLiteral("Reader threads (default: the cores; 0 skips the parallel read)."),
                              QStringLiteral("[workerThreads]"));
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    QCoreApplication app(argc, argv);
    const int linkCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    if (linkCount < 2) {
        std::fprintf(stderr, "usage: db_roundtrip [linkCount >= 2]\n");
        return 2;
    }
    const int workers = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt()
                                 : (QThread::idealThreadCount() > 1 ? QThread::idealThreadCount() : 2);
    QList<int> threadCounts{1};
    if (workers > 1)
        threadCounts.append(workers);

    QTemporaryDir folder;
    // DBIO_KEEP keeps the network file for inspection.
    folder.setAutoRemove(!qEnvironmentVariableIsSet("DBIO_KEEP"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = folder.filePath(QStringLiteral("roundtrip.kova"));
    QString error;
    if (!DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error) ||
        !NetworkFile::ofOpenNetwork().open(gDB, path, true)) {
        std::fprintf(stderr, "cannot make the network file: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("SQLite file (schema 5):\n");
    const bool ok = saveAndRead(0, false, linkCount, threadCounts);
    std::printf("file size: %lld bytes (%s)\n", static_cast<long long>(QFileInfo(path).size()),
                folder.autoRemove() ? "removed at exit" : qPrintable(path));
    closeAllConnections();
    if (!ok)
        return 1;

    int status = sqliteV6RoundTrip(folder.filePath(QStringLiteral("roundtrip6.kova")), linkCount, threadCounts);
    closeAllConnections();
    if (!qEnvironmentVariableIsEmpty("PGHOST") && QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        status = serverRoundTrip(linkCount, threadCounts) || status;
    closeAllConnections();
    return status;
}

// Timing program of the road-network writers and readers on SQLite: generates a network
// of 10,000 links (three lanes and three vertices each) joined by connectors (three lane
// connectors each), writes it into a fresh file made from the schema-5 template in one
// transaction, as the saver does, and reads it back as the network loader does: links
// first, then connectors, once on one thread (on gDB) and once split over worker threads,
// each reading on its own clone of the connection (DBTools::cloneConnectionForThread)
// inside one read transaction. Prints records per second each way, for both reads, and
// the file size. Usage: db_roundtrip [linkCount] [workerThreads]
// (workerThreads defaults to the number of cores; 0 skips the parallel read).
// Environment: DBIO_KEEP keeps the file.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include "Configuration.h"
#include "Connector.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "Node.h"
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

QList<long> linkIds(QSqlDatabase& db)
{
    QList<long> ids;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select LinkID from Link order by LinkID"));
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return ids;
}

// Reads the links, then the connectors, split over threadCount threads; answers the
// records read (links, lanes, vertices, connectors, lane connectors).
long long readNetwork(int threadCount)
{
    const QList<long> links = linkIds(gDB);
    QList<long> connectors;
    DBTools::selectConnectorIDs(gDB, 0, connectors);
    std::atomic<long long> records{0};
    const auto runPhase = [&](const QList<long>& ids, bool readLinks) {
        if (threadCount <= 1) {
            // One read transaction per phase, as a loader does: SQLite then takes its
            // file lock once instead of once per statement.
            gDB.transaction();
            for (long id : ids) {
                if (readLinks) {
                    if (Link* link = DBTools::selectLinkByID(gDB, 0, id))
                        records += 1 + link->mlLane.size() + link->mlVertex.size();
                } else if (Connector* connector = DBTools::selectConnectorByID(gDB, 0, id)) {
                    records += 1 + connector->mlLaneConnector.size();
                }
            }
            gDB.commit();
            return;
        }
        std::vector<QThread*> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.push_back(QThread::create([&, t] {
                QSqlDatabase clone = DBTools::cloneConnectionForThread(gDB);
                clone.transaction();
                // A contiguous share of the ids: rows of neighbouring ids share pages, so each
                // clone's page cache serves its own share instead of every thread reading
                // every page of the file.
                const int first = static_cast<int>(static_cast<qint64>(ids.size()) * t / threadCount);
                const int last = static_cast<int>(static_cast<qint64>(ids.size()) * (t + 1) / threadCount);
                for (int i = first; i < last; ++i) {
                    if (readLinks) {
                        if (Link* link = DBTools::selectLinkByID(clone, 0, ids[i]))
                            records += 1 + link->mlLane.size() + link->mlVertex.size();
                    } else if (Connector* connector = DBTools::selectConnectorByID(clone, 0, ids[i])) {
                        records += 1 + connector->mlLaneConnector.size();
                    }
                }
                clone.commit();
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
    DBTools::createPendingRoadLanes();
    std::printf("  links: %.3f s, %.0f records/s; connectors: %.3f s, %.0f records/s\n", linkSeconds,
                linkRecords / linkSeconds, connectorSeconds, (records.load() - linkRecords) / connectorSeconds);
    return records.load();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int linkCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    if (linkCount < 2) {
        std::fprintf(stderr, "usage: db_roundtrip [linkCount >= 2]\n");
        return 2;
    }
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
        !DBTools::openDatabase(gDB, path, true)) {
        std::fprintf(stderr, "cannot make the network file: %s\n", qPrintable(error));
        return 1;
    }

    std::vector<std::unique_ptr<Link>> ownedLinks;
    std::vector<std::unique_ptr<Connector>> ownedConnectors;
    QList<Link*> links;
    QList<Connector*> connectors;
    for (int i = 0; i < linkCount; ++i) {
        ownedLinks.emplace_back(makeLink(i));
        links.append(ownedLinks.back().get());
    }
    for (int i = 0; i + 1 < linkCount; ++i) {
        ownedConnectors.emplace_back(makeConnector(i + 1, links[i], links[i + 1]));
        connectors.append(ownedConnectors.back().get());
    }
    const long long records = static_cast<long long>(linkCount) * (1 + kLanesPerLink + kVerticesPerLink) +
                              static_cast<long long>(linkCount - 1) * (1 + kLanesPerLink);

    QElapsedTimer timer;
    timer.start();
    gDB.transaction();
    bool ok = DBTools::insertLinks(gDB, 0, links, false);
    ok = DBTools::insertConnectors(gDB, 0, connectors, false) && ok;
    ok = gDB.commit() && ok;
    const double writeSeconds = timer.nsecsElapsed() / 1e9;
    if (!ok) {
        std::fprintf(stderr, "writing failed (%d failed statements)\n", DBTools::mlCallDbResult.size());
        return 1;
    }
    ownedConnectors.clear();
    ownedLinks.clear();

    std::printf("network: %d links, %d connectors, %lld records (links, lanes, vertices, connectors, lane "
                "connectors)\n",
                linkCount, linkCount - 1, records);
    std::printf("write: %.3f s, %.0f records/s\n", writeSeconds, records / writeSeconds);
    std::printf("file size: %lld bytes (%s)\n", static_cast<long long>(QFileInfo(path).size()),
                folder.autoRemove() ? "removed at exit" : qPrintable(path));

    const int workers = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt()
                                 : (QThread::idealThreadCount() > 1 ? QThread::idealThreadCount() : 2);
    QList<int> threadCounts{1};
    if (workers > 1)
        threadCounts.append(workers);
    for (int threads : qAsConst(threadCounts)) {
        gNet.removeNet();
        Net::releaseNet();
        timer.restart();
        const long long read = readNetwork(threads);
        const double readSeconds = timer.nsecsElapsed() / 1e9;
        std::printf("read (%d thread%s): %.3f s, %.0f records/s%s\n", threads, threads == 1 ? "" : "s", readSeconds,
                    read / readSeconds, read == records ? "" : " (record count differs!)");
    }

    gNet.removeNet();
    Net::releaseNet();
    gDB.close();
    gDB = QSqlDatabase();
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
    return 0;
}

// Timing program of saving and opening a network file through the main window: 100 parallel
// roads of 100 links each (10,000 two-lane links of 280 m, joined end to end by connectors) are
// built with NetBuilder into the network the window has open (a file made from the shipped
// template), saved by the window's Save (log row, backup copy, the saver's one transaction)
// and opened again by the window's open of a file path (the network loader). The ids are
// drawn in the allocator's bulk-import mode while the network is built (the building is not
// what is timed). Prints the save, how often the save window painted meanwhile, and the open,
// the open split into the database opening with its in-place upgrade, the database reads and
// the scene building, and how long the previous network's items take to go after the open
// (from the event loop), then that close again on its own. Aim: under 3 s for the save and for the open. Base folder and settings
// live in a temporary folder. Under a server named by PGHOST (scripts/with-postgres.sh) the
// network is also exported to it, opened from it through the window and read from it by the
// database layer in one network read (rows of many records per statement), each five times
// (aim: the window's best within 1.5 times the layer's best); the window's open is split as the
// file's is, and beside it the layer's read with each record on its own statements (of a tenth of
// the records) and the row checks the window's open runs before its reads; each open, save and
// read also with the CPU time of the whole process (all its threads). Exporting takes minutes on a loaded machine:
// WIN_OPEN_SAVE_SERVER_DB names a database of that server to keep between runs (made and filled
// by the first run, only read by the next ones, never dropped); WIN_OPEN_SAVE_PERF_CONTROL names a
// profiler's control file to switch it on for the timed server opens only.
// Usage: win_open_save [roads] [linksPerRoad]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVector3D>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

#include "BenchLargeWindowNet.h"
#include "Configuration.h"
#include "DBTools.h"
#include "DbRowChecks.h"
#include "DbSchema.h"
#include "FileHelper.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaCommandLine.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaInterface.h"
#include "Net.h"
#include "NetBuilder.h"
#include "NetFileController.h"
#include "NetFileSafety.h"
#include "NetworkFile.h"
#include "NetworkRead.h"
#include "NetworkStores.h"
#include "OpenFileWatcherWindow.h"
#include "RoadStore.h"
#include "SaveDataWatcherWindow.h"

using benchwin::ms;

namespace {
// Paints of the save window: their count and the longest stretch without one (ms).
class SavePaintLog : public QObject
{
public:
    QElapsedTimer mClock;
    int mCount = 0;
    QList<qint64> mAt; // ms since the save began

    qint64 longestGap(qint64 endMs) const
    {
        qint64 longest = 0;
        qint64 last = 0;
        for (qint64 at : mAt) {
            longest = std::max(longest, at - last);
            last = at;
        }
        return std::max(longest, endMs - last);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++mCount;
            mAt << mClock.elapsed();
        }
        return false;
    }
};

QString env(const char* key)
{
    return qEnvironmentVariable(key);
}

// CPU time of the whole process (every thread) in ns: beside a wall-clock figure taken on a
// machine other programs load.
qint64 processCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Switches a profiler on or off through the control file WIN_OPEN_SAVE_PERF_CONTROL names, when
// it names one (perf record -D -1 --control fifo:<file>): so that a profile holds the timed
// server opens only.
void perfControl(const char* command)
{
    const QString path = env("WIN_OPEN_SAVE_PERF_CONTROL");
    if (path.isEmpty())
        return;
    QFile control(path);
    if (control.open(QIODevice::WriteOnly | QIODevice::Append)) {
        control.write(command);
        control.write("\n");
    }
}

// Runs statements on a connection of its own to the server database named `database`.
bool onServer(const QString& database, const std::function<bool(QSqlDatabase&)>& work)
{
    const QString name = QStringLiteral("bench_server");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(env("PGHOST"));
        db.setPort(env("PGPORT").isEmpty() ? 5432 : env("PGPORT").toInt());
        db.setUserName(env("PGUSER"));
        db.setPassword(env("PGPASSWORD"));
        db.setDatabaseName(database);
        ok = db.open() && work(db);
        if (!ok)
            std::fprintf(stderr, "server: %s\n", qPrintable(db.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The open network exported to a new database on the server of the PG* variables through the
// window's export; then opened from there through the window, and read by the database layer in
// one network read (links and connectors, the layer's read-ahead): both timed.
bool serverOpen(KOVA* window, int links)
{
    const QString kept = env("WIN_OPEN_SAVE_SERVER_DB");
    if (!kept.isEmpty() && !QRegularExpression(QStringLiteral("^[a-z_][a-z0-9_]*$")).match(kept).hasMatch()) {
        std::fprintf(stderr, "WIN_OPEN_SAVE_SERVER_DB: lower-case letters, digits and _ only\n");
        return false;
    }
    const QString database =
        kept.isEmpty() ? QStringLiteral("kova_bench_%1").arg(QCoreApplication::applicationPid()) : kept;
    // A kept database that holds the network already is only read.
    int held = 0;
    if (!kept.isEmpty())
        onServer(database, [&](QSqlDatabase& db) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("select count(*) from Link")) && query.next())
                held = query.value(0).toInt();
            return true;
        });
    QString error;
    const bool fill = held != links;
    if (fill && held > 0) {
        std::fprintf(stderr, "server: %s holds %d links, not %d\n", qPrintable(database), held, links);
        return false;
    }
    if (fill && (!onServer(QStringLiteral("postgres"), [&](QSqlDatabase& admin) {
            return QSqlQuery(admin).exec(QStringLiteral("create database %1").arg(database));
        }) || !onServer(database, [&](QSqlDatabase& db) { return DbSchema::createPostgresTables(db, &error); }))) {
        std::fprintf(stderr, "server: no database made %s\n", qPrintable(error));
        return false;
    }
    FileHelper::updateConfigFile([&](QJsonObject& config) {
        config.insert(QStringLiteral("__pgdbdriver"), QStringLiteral("QPSQL"));
        config.insert(QStringLiteral("__pgdbhost"), env("PGHOST"));
        config.insert(QStringLiteral("__pgdbport"), env("PGPORT").isEmpty() ? 5432 : env("PGPORT").toInt());
        config.insert(QStringLiteral("__pgdbname"), database);
        config.insert(QStringLiteral("__pgdbuser"), env("PGUSER"));
        config.insert(QStringLiteral("__pgdbpassword"), env("PGPASSWORD"));
    });
    QElapsedTimer timer;
    timer.start();
    if (fill) {
        const qint64 cpuBefore = processCpuNs();
        QMetaObject::invokeMethod(&window->netFiles(), "expToPostgreSql", Qt::DirectConnection);
        std::printf("export to the server: %.0f ms (CPU %.0f ms)\n", ms(timer.nsecsElapsed()),
                    ms(processCpuNs() - cpuBefore));
    } else {
        std::printf("export to the server: skipped (%s holds the network)\n", qPrintable(database));
    }

    NetworkFile::ofOpenNetwork().settings().driver = QStringLiteral("QPSQL");
    NetworkFile::ofOpenNetwork().settings().host = env("PGHOST");
    NetworkFile::ofOpenNetwork().settings().port = env("PGPORT").isEmpty() ? 5432 : env("PGPORT").toInt();
    NetworkFile::ofOpenNetwork().settings().name = database;
    NetworkFile::ofOpenNetwork().settings().user = env("PGUSER");
    NetworkFile::ofOpenNetwork().settings().password = env("PGPASSWORD");
    constexpr int kRepeats = 5;
    long netId = 1;
    // The window's connection is on the server, as when a user opens a server network again:
    // the open first probes the network (on that connection, which it then keeps).
    gpScene->init();
    gDB.close();
    gDB = QSqlDatabase();
    NetworkFile::ofOpenNetwork().open(gDB, QString(), true);
    qint64 windowNs = -1;
    int opened = 0;
    for (int run = 1; run <= kRepeats; ++run) {
        gpScene->init();
        // The previous open's items go first (the window deletes them from the event loop).
        while (gpScene->releasedItemsPending() > 0)
            QCoreApplication::processEvents();
        perfControl("enable");
        const qint64 cpuBefore = processCpuNs();
        timer.restart();
        window->netFiles().openPostgreSql(netId);
        const qint64 ns = timer.nsecsElapsed();
        const qint64 cpuNs = processCpuNs() - cpuBefore;
        perfControl("disable");
        windowNs = windowNs < 0 ? ns : std::min(windowNs, ns);
        opened = gpScene->mlGLink.size();
        std::printf("server open through the window (%d of %d): %.0f ms (CPU %.0f ms), links %d, connectors %d%s\n", run,
                    kRepeats, ms(ns), ms(cpuNs), opened, int(gpScene->mlGConnector.size()),
                    opened == links ? "" : " FAILED");
        const OpenFileWatcherWindow::LoadTimes load = OpenFileWatcherWindow::lastLoadTimes();
        std::printf("  database open:             %.0f ms\n", ms(load.openAndUpgrade));
        std::printf("  database reads:            %.0f ms (row checks, records, row accounting)\n", ms(load.database));
        std::printf("  scene building:            %.0f ms\n", ms(load.total - load.openAndUpgrade - load.database));
        std::printf("  window around the load:    %.0f ms (its probe of the network before the load)\n",
                    ms(ns - load.total));
    }

    // The same network read by the layer alone, on a connection of its own: links and connectors
    // inside one network read, then each record on its own statements, then the window's row checks.
    gpScene->init();
    while (gpScene->releasedItemsPending() > 0)
        QCoreApplication::processEvents();
    gDB.close();
    gDB = QSqlDatabase();
    int read = 0;
    // Every id, or each tenth's worth from the first (a read on the records' own statements takes
    // minutes for the whole network).
    const auto layerRead = [&](bool insideNetworkRead, int share, int& linksRead, int& connectorsRead) {
        linksRead = 0;
        connectorsRead = 0;
        gNet.removeNet();
        Net::releaseNet();
        QElapsedTimer clock;
        clock.start();
        if (!NetworkFile::ofOpenNetwork().open(gDB, QString(), true))
            return qint64(-1);
        {
            std::unique_ptr<NetworkRead> scope;
            if (insideNetworkRead)
                scope = std::make_unique<NetworkRead>(gDB);
            NetworkStores stores(gDB, netId);
            RoadStore& road = stores.roadStore();
            QList<long> ids;
            road.linkIds(ids).recorded();
            for (long id : ids.mid(0, ids.size() / share))
                linksRead += road.link(id).recorded() ? 1 : 0;
            ids.clear();
            road.connectorIds(ids).recorded();
            for (long id : ids.mid(0, ids.size() / share))
                connectorsRead += road.connector(id).recorded() ? 1 : 0;
        }
        const qint64 elapsed = clock.nsecsElapsed();
        gDB.close();
        gDB = QSqlDatabase();
        return elapsed;
    };
    qint64 layerNs = -1;
    int connectors = 0;
    for (int run = 1; run <= kRepeats; ++run) {
        const qint64 cpuBefore = processCpuNs();
        const qint64 ns = layerRead(true, 1, read, connectors);
        const qint64 cpuNs = processCpuNs() - cpuBefore;
        layerNs = layerNs < 0 ? ns : std::min(layerNs, ns);
        std::printf("server read by the layer, one network read (%d of %d): %.0f ms (CPU %.0f ms), links %d, "
                    "connectors %d\n",
                    run, kRepeats, ms(ns), ms(cpuNs), read, connectors);
    }
    int perRecordLinks = 0;
    int perRecordConnectors = 0;
    const qint64 perRecordNs = layerRead(false, 10, perRecordLinks, perRecordConnectors);
    std::printf("server read by the layer, each record on its own statements: %.0f ms for the first tenth (links %d, "
                "connectors %d), about %.0f ms for the whole\n",
                ms(perRecordNs), perRecordLinks, perRecordConnectors, 10 * ms(perRecordNs));
    gNet.removeNet();
    Net::releaseNet();
    if (NetworkFile::ofOpenNetwork().open(gDB, QString(), true)) {
        NetworkRead scope(gDB);
        timer.restart();
        DbRowChecks::checkNetwork(gDB, netId);
        std::printf("  the window's row checks of the network, on their own: %.0f ms\n", ms(timer.nsecsElapsed()));
    }
    timer.restart();
    const QStringList probed = NetFileSafety::serverOpenFailures(gDB, netId);
    std::printf("  the window's probe of the network before its open, on its own: %.0f ms (%d failures)\n",
                ms(timer.nsecsElapsed()), int(probed.size()));
    // The probe keeps its snapshot for an open that follows; none does here.
    NetFileSafety::releaseServerVouch();
    std::printf("window / layer (best of %d each): %.2f (aim 1.5)\n", kRepeats,
                double(windowNs) / double(std::max<qint64>(1, layerNs)));
    gDB.close();
    gDB = QSqlDatabase();
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
    if (kept.isEmpty())
        onServer(QStringLiteral("postgres"), [&](QSqlDatabase& admin) {
            QSqlQuery(admin).exec(
                QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname = "
                               "'%1'")
                    .arg(database));
            return QSqlQuery(admin).exec(QStringLiteral("drop database if exists %1").arg(database));
        });
    return opened == links && read == links;
}

// Time of one PRAGMA over the whole file at `path` (ns), or -1 when it does not run.
qint64 pragmaTime(const QString& path, const QString& pragma)
{
    const QString name = QStringLiteral("bench_pragma");
    qint64 elapsed = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QElapsedTimer timer;
            timer.start();
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA %1").arg(pragma))) {
                while (query.next()) {
                }
                elapsed = timer.nsecsElapsed();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("win_open_save"),
                                QStringLiteral("Saves and opens a large network through the main window, timed."));
    if (const int code = benchwin::parseNetSizeArguments(commandLine, argc, argv); code >= 0)
        return code;
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    benchwin::prepareEnvironment(home);
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int roads = argc > 1 ? std::atoi(argv[1]) : 100;
    const int perRoad = argc > 2 ? std::atoi(argv[2]) : 100;
    if (roads < 1 || perRoad < 1) {
        std::fprintf(stderr, "usage: win_open_save [roads >= 1] [linksPerRoad >= 1]\n");
        return 2;
    }
    benchwin::SilentDialogs dialogs;
    KOVA* window = benchwin::openBuiltNetwork(home, "win_open_save", roads, perRoad, dialogs);
    if (!window)
        return 1;
    const QString path = gDB.databaseName();
    QElapsedTimer timer;
    timer.start();

    // How often the save window painted while the save ran, and how far apart (its progress
    // shows only in its paints).
    SavePaintLog paints;
    gpSaveDataWatcherWindow->installEventFilter(&paints);
    const qint64 saveCpuBefore = processCpuNs();
    timer.restart();
    paints.mClock.start();
    QMetaObject::invokeMethod(&window->netFiles(), "saveNetData", Qt::DirectConnection, Q_ARG(bool, false));
    const qint64 saveNs = timer.nsecsElapsed();
    const qint64 saveCpuNs = processCpuNs() - saveCpuBefore;
    gpSaveDataWatcherWindow->removeEventFilter(&paints);
    QSqlQuery count(gDB);
    const int storedLinks =
        count.exec(QStringLiteral("select count(*) from Link")) && count.next() ? count.value(0).toInt() : -1;
    std::printf("save through the window: %.0f ms (CPU %.0f ms, %d links stored)%s\n", ms(saveNs), ms(saveCpuNs),
                storedLinks, storedLinks == gpScene->mlGLink.size() ? "" : " FAILED");
    std::printf("  save window painted %d times, longest time without a paint %lld ms\n", paints.mCount,
                static_cast<long long>(paints.longestGap(saveNs / 1000000)));

    const qint64 openCpuBefore = processCpuNs();
    timer.restart();
    QMetaObject::invokeMethod(&window->netFiles(), "openFileByPath", Qt::DirectConnection, Q_ARG(QString, path));
    const qint64 openNs = timer.nsecsElapsed();
    const qint64 openCpuNs = processCpuNs() - openCpuBefore;
    const OpenFileWatcherWindow::LoadTimes load = OpenFileWatcherWindow::lastLoadTimes();
    const int links = gpScene->mlGLink.size();
    std::printf("open through the window: %.0f ms (CPU %.0f ms), links %d, connectors %d%s\n", ms(openNs),
                ms(openCpuNs), links, int(gpScene->mlGConnector.size()), links == storedLinks ? "" : " FAILED");
    std::printf("  database open and upgrade: %.0f ms\n", ms(load.openAndUpgrade));
    std::printf("  database reads:            %.0f ms\n", ms(load.database));
    std::printf("  scene building:            %.0f ms\n", ms(load.total - load.openAndUpgrade - load.database));
    std::printf("  window around the load:    %.0f ms (its start timer, closing the previous network)\n",
                ms(openNs - load.total));
    // The previous network's links and connectors are deleted from the event loop after the
    // open, a slice per turn: how long until the last is gone (the window answers meanwhile).
    const int waiting = gpScene->releasedItemsPending();
    int turns = 0;
    timer.restart();
    while (gpScene->releasedItemsPending() > 0 && turns < 1000000) {
        QCoreApplication::processEvents();
        ++turns;
    }
    std::printf("  previous network's items deleted after the open: %d in %.0f ms, %d turns of the event loop\n",
                waiting, ms(timer.nsecsElapsed()), turns);

    // The close inside an open on its own: the network just opened is released as the next open
    // releases it (its links and connectors left for the event loop), then opened again untimed.
    {
        const qint64 closeCpuBefore = processCpuNs();
        timer.restart();
        {
            const ItemDisposal::Hold loading = gpScene->holdReleasedItems();
            gpScene->initReleasingLater();
        }
        const qint64 closeNs = timer.nsecsElapsed();
        const qint64 closeCpuNs = processCpuNs() - closeCpuBefore;
        while (gpScene->releasedItemsPending() > 0)
            QCoreApplication::processEvents();
        std::printf("close of the network inside an open, on its own: %.0f ms (CPU %.0f ms), %.1f %% of the open\n",
                    ms(closeNs), ms(closeCpuNs), 100.0 * double(closeNs) / double(std::max<qint64>(1, openNs)));
        QMetaObject::invokeMethod(&window->netFiles(), "openFileByPath", Qt::DirectConnection, Q_ARG(QString, path));
        while (gpScene->releasedItemsPending() > 0)
            QCoreApplication::processEvents();
    }

    // What the open's whole integrity check (it compares every index with its table) costs
    // beside SQLite's quick check, on a connection of its own to the same file.
    const qint64 integrityNs = pragmaTime(path, QStringLiteral("integrity_check(10)"));
    const qint64 quickNs = pragmaTime(path, QStringLiteral("quick_check"));
    if (integrityNs >= 0 && quickNs >= 0) {
        const double withoutIndexCheck = ms(openNs - integrityNs + quickNs);
        std::printf("index check: integrity_check %.0f ms, quick_check %.0f ms; open without the index check "
                    "about %.0f ms, with it %.0f ms (+%.1f %%)\n",
                    ms(integrityNs), ms(quickNs), withoutIndexCheck, ms(openNs),
                    100.0 * (ms(openNs) - withoutIndexCheck) / std::max(1.0, withoutIndexCheck));
    }

    bool ok = storedLinks == links && links == roads * perRoad;
    if (!qEnvironmentVariableIsEmpty("PGHOST"))
        ok = serverOpen(window, links) && ok;
    else
        std::printf("server open: skipped (no server named by PGHOST; run under scripts/with-postgres.sh)\n");
    // The window releases the application interface it made.
    delete window;
    KovaDialogService::setInstance(nullptr);
    return ok ? 0 : 1;
}

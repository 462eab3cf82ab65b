// The network reader: opens a network database (a file whose header may be scrambled, a plain
// file, or a network on a PostgreSQL server), runs the row checks and the row accounting, and
// turns the records into the live network: scene items wrapping the records (through the
// creation workers, CreateGItemThread, whose IRoadNetLoader it is, and the factories made one by
// one), the global tables of the open network (vehicle types and compositions, link types),
// connector areas, relations and the view placement. It tells an observer what it does and what
// failed (it shows no box) and asks the layers above through its hooks (NetworkReadHooks).
//
// A reader is a short-lived local object of its caller, used for one entry point. Everything
// runs on the GUI thread; the creation workers run their batches on the GUI thread too. On a
// server the link and connector records come from a reader thread (RoadReaderThread) at the
// read's snapshot, taken here in order.
#pragma once
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <algorithm>
#include <memory>

#include "IRoadNetLoader.h"
#include "KovaNetGlobal.h"
#include "NetworkDocumentObserver.h"
#include "NetworkReadHooks.h"
#include "NetworkStores.h"
#include "StoreReply.h"

class QGraphicsItem;
class CreateGItemThread;
class RoadReaderThread;
class ConnectorLineBatch;
class LinkLineBatch;
class Link;
class Connector;
class SettingsStore;
class NetworkFile;

class KOVA_NET_EXPORT NetworkReader : public QObject, public IRoadNetLoader
{
    Q_OBJECT

public:
    // Without an observer nothing is shown; without hooks the reader's own (NetworkReadHooks)
    // serve. Both stay the caller's.
    explicit NetworkReader(NetworkDocumentObserver* observer = nullptr, NetworkReadHooks* hooks = nullptr,
                           QObject* parent = nullptr);
    ~NetworkReader() override;

    // --- Entry points ---
    // Closes the open network and reads the file at path into gDB, trying its header variants
    // (the file on disk is never left half toggled); true when it was read. When the read of an
    // existing file fails, the network that was open is read again (see reopenPrevious).
    bool readFile(const QString& path);
    // Whether a read of the file at path would be refused, judged before anything of the open
    // network is given up and without writing: a path that is no regular file (judged without
    // opening it: a named pipe never blocks), a file that is no network file, rows the read would
    // refuse (NetFileSafety::openFailures). The observer is told why (one notice); true when
    // refused. readFile asks first, so every caller is refused alike; a caller that prepares for a
    // read (a run stopped, the scene emptied) asks before it does, and the read that follows
    // does not judge the unchanged file again.
    bool refusesFile(const QString& path);
    // Reads network netId of the PostgreSQL server gDB is (or was) connected to; true when read.
    // A failed read reads the network that was open again, as readFile does.
    bool readServer(long netId);
    // Closes the open database and reads a plain file through db.
    void readPlainFile(QSqlDatabase& db, const QString& path, long netId);
    // Reads network netId again from where the open network is stored, for a caller recovering
    // it: false at once for an id below 0 (db is not touched). On a file (the driver QSQLITE)
    // the network is read from db as it is open, its file kept as the network's path; false
    // when db holds no open file or no such network. On a server (QPSQL) it is readServer's
    // read. False for any other driver. Shows nothing itself beyond the read's own notices.
    bool readForRecover(QSqlDatabase& db, long netId);

    // --- Creation passes ---
    void createItemsByThread(QSqlDatabase& db, int type, int chunkSize, QList<long> ids);
    void createThreadForCreateItems(int count);
    void createThreadForCreateItems(int chunkSize, int total);
    QList<QGraphicsItem*> waitForThreadsQuit(int total);
    void releaseThreadForCreateItems();
    void disConnectForThreads();

    // --- IRoadNetLoader ---
    GLink* createGLink(QSqlDatabase& db, long netId, long id, bool addToScene) override;
    GGuideArrow* createGGuideArrow(QSqlDatabase& db, long netId, long id, bool addToScene) override;
    GConnector* createGConnector(QSqlDatabase& db, long netId, long id, bool addToScene) override;
    GDecisionPoint* createGDecisionPoint(QSqlDatabase& db, long netId, long id, bool addToScene) override;
    GDeparturePoint* createGDeparturePoint(QSqlDatabase& db, long netId, long id, bool addToScene) override;
    GVehicleDrivInfoCollector* createGVehicleDrivInfoCollecter(QSqlDatabase& db, long netId, long id,
                                                               bool addToScene) override;
    GVehicleQueueCounter* createGVehicleQueueCounter(QSqlDatabase& db, long netId, long id, bool addToScene) override;
    GVehicleTravelDetector* createGVehicleTravelDetector(QSqlDatabase& db, long netId, long id,
                                                         bool addToScene) override;
    GReduceSpeedArea* createGReduceSpeedArea(QSqlDatabase& db, long netId, long id, bool addToScene) override;
    GBusStation* createGBusStation(QSqlDatabase& db, long netId, long id, bool addToScene) override;
    GBusLine* createGBusLine(QSqlDatabase& db, long netId, long id, bool addToScene) override;

    // --- Factories made one by one ---
    void createGVehicleDetector(QSqlDatabase& db, long netId, long id);
    // Zones become customer items of the scene. Road-work zones and reconstructions are read
    // through gDB for gNet's id (the arguments name the kind's table only).
    void createGRoadWorkZone(QSqlDatabase& db, long netId, long id);
    void createGAccidentZone(QSqlDatabase& db, long netId, long id);
    void createGLimitedZone(QSqlDatabase& db, long netId, long id);
    void createGReconstruction(QSqlDatabase& db, long netId, long id);
    void createPedestrianType(QSqlDatabase& db, long netId, long id);
    void createPedestrianComposition(QSqlDatabase& db, long netId, long id);
    void createLayerInfo(QSqlDatabase& db, long netId, long id);

    // The file a first-generation network is upgraded into: "\\" becomes "/", ".kova" is
    // appended to a name without suffix, and the suffix gives way to "_ver2.kova".
    static QString upgradedNetPath(const QString& databaseName);

    // Where the time of the last load went, in nanoseconds: opening the database with its
    // in-place upgrade (and the upgrade of a first-generation network), reading the database
    // (ids, records, tables), and the whole load; the rest of the whole is scene building.
    struct LoadTimes
    {
        qint64 total = 0;
        qint64 openAndUpgrade = 0;
        qint64 database = 0;
    };
    static LoadTimes lastLoadTimes();

    // --- State after a read ---
    bool isLoaded() const { return mbLoaded; }
    // The read was refused for a failed read or a row no reader can use (the observer was told).
    bool isRefused() const { return mbReadRefused; }
    long netId() const { return mNetId; }
    QString netPath() const { return mNetPath; }
    QString openMode() const { return mOpenMode; }
    QDateTime netFileCreatedTime() const { return mNetFileCreatedTime; }
    // The rows the last read did not make items of (the refusals it listed, one text each).
    QStringList unreadRows() const { return mUnreadRows; }
    // The same for the open network, whichever read made it: each read sets them (none as it
    // begins); the save asks before it drops them from the file and forgets them once it wrote the
    // network.
    static QStringList openNetworkUnreadRows();
    static void setOpenNetworkUnreadRows(const QStringList& rows);

    // --- Progress, for the read's steps in other files ---
    void setTitle(const QString& title);
    void setRange(int minimum, int maximum);
    // "done of total" in the message and the value: the first, the last, and one in each
    // twentieth of the pass between (each value shown may repaint a bar at once).
    void showCount(int done, int total);
    // A kind made one by one: title, ids, factory per id with the counter.
    template <typename Reader, typename Factory>
    void loadOneByOne(QSqlDatabase& db, long netId, const QString& title, Reader reader, Factory factory,
                      bool setRange = true, bool showCount = true);
    NetworkReadHooks& hooks() { return *mpHooks; }

signals:
    // A network was read through readFile or readServer.
    void forLoadedNetFile();
    // An entry point (readFile, readServer, readPlainFile, readForRecover) has ended, read or not:
    // a progress view that shows the read closes on it.
    void signalCloseWindow();
    // Declared for plug-ins that connect to it by name; the reader never emits it.
    void itemCreated(QGraphicsItem* item);
    void forThreadCreateGItems();

public slots:
    void addItemToScene(QGraphicsItem* pItem);

private slots:
    void addItemsToScene();

private:
    void notify(NetworkNotice::Kind kind, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok, bool overMainWindow = true);
    // The whole load; requestedNetId below 0 opens the file at the network path.
    bool openFile(QSqlDatabase& db, int requestedNetId);
    void loadBackgroundMap(QSqlDatabase& db, long netId);
    // Steps of openFile.
    bool openAndChooseNetwork(QSqlDatabase& db, int requestedNetId, bool notZh);
    // gNet as the network of id netId: its row, or for a database without any network row,
    // network 0 at its defaults (false otherwise).
    bool takeNetwork(QSqlDatabase& db, long netId);
    void loadElementKinds(QSqlDatabase& db, long netId);
    void buildConnectorAreas(QSqlDatabase& db, long netId, int linkCount);
    void loadLayers(QSqlDatabase& db, long netId);
    // Link, lane and connector rows that no scene item was built from are named as refusals,
    // each once: a row named by a failure from index firstFailure on is not named again.
    void accountRoadRows(QSqlDatabase& db, long netId, int firstFailure);
    // The tables of the row accounting (name, key column), in the order it names their rows.
    static QList<QPair<QString, QString>> accountedTables();
    // Rows 25 to 36: the eight area kinds, the crosswalk lights and the path start, decision and
    // end points (OpenFileWatcherPedestrian.cpp). Rows with unusable geometry are skipped and
    // logged by table and id.
    void loadPedestrianItems(QSqlDatabase& db, long netId);
    // Rows 39 to 42: the start-point and decision-point configurations, the travel detectors and
    // the model parameters, handed to the pedestrian model's manager when one is active
    // (OpenFileWatcherPedestrianSettings.cpp).
    void loadPedestrianSettings(QSqlDatabase& db, long netId);
    // Rows 37 and 38: the path middle points and the paths, handed to the pedestrian manager
    // (nothing without the pedestrian model). A path without its start or end point is skipped
    // and logged; middle points no path uses are dropped and logged.
    void loadPedestrianPaths(QSqlDatabase& db, long netId);
    void applyRunSettings();
    // The stored driving-model parameters, lane-change sets and run settings of the network
    // replace the open network's settings (NetworkSettings); the lane-change sets are cleared and
    // the run settings reset first.
    void readRunSettings(SettingsStore& store);
    // A first-generation network just loaded is written whole into a new file of the current
    // generation, which stays open as the network.
    void upgradeFirstGeneration(QSqlDatabase& db);
    // Tells the user of the records the readers refused from index firstFailure on (the
    // elements left out of the scene), once, listing the first few.
    void reportReadFailures(int firstFailure);
    // The read of the network as one moment of the database: begun on db before its first
    // record is read, ended after the last kind; every creation pass reads through db.
    void beginNetworkRead(QSqlDatabase& db);
    void endNetworkRead();
    // When the read recorded a failure from index firstFailure on (a statement that failed, a
    // row an id list named and the read did not find, a read that could not begin or end), the
    // network read is not the one stored: the scene is emptied, db closed and the user told
    // what failed, so that no Save can store the partial network. True when it was refused.
    bool refuseIncompleteRead(QSqlDatabase& db, int firstFailure);
    void placeView();
    void failOpen();
    // A kind made in a creation pass.
    template <typename Reader>
    QList<long> loadByPass(QSqlDatabase& db, long netId, const QString& title, Reader reader, int type);
    // On a server, the links or connectors of a pass are read ahead by a reader thread on a
    // connection of its own at the load's snapshot while the pass builds the items (nothing
    // for other kinds, outside a network read or on a file).
    void startRoadReader(QSqlDatabase& db, long netId, int type, const QList<long>& ids);
    // The record stores of netId over db, made for the database's layout when the read of a
    // network begins on db (kept until it ends; made again for another connection or network).
    // The layout is read once per open of the database: stores made again for another network
    // of it, or after the read ended, are of the same layout.
    NetworkStores& stores(QSqlDatabase& db, long netId);
    // Drops the stores and the layout read for them: db is opened again (another file, perhaps).
    void forgetStores();
    // The ids of a kind for loadByPass and loadOneByOne: the list call of one of the read's stores, its failures
    // recorded.
    template <class Store> auto idsOf(Store& (NetworkStores::*store)(), StoreReply<bool> (Store::*list)(QList<long>&))
    {
        return [this, store, list](QSqlDatabase& db, long netId, QList<long>& ids) {
            ((stores(db, netId).*store)().*list)(ids).recorded();
        };
    }
    // The record of id from the pass's reader thread, or read through db as without one.
    Link* readLink(QSqlDatabase& db, long netId, long id);
    Connector* readConnector(QSqlDatabase& db, long netId, long id);
    // After an open that failed once the network that was open had been closed (a failure no
    // probe could foresee: a disk that stops answering, a server lost in the middle of the read):
    // that network is read again from where it is stored, its file (path) or its id on the
    // server (netId), with the read's notices kept back, and the user is told that it is back
    // or that it could not be read either. Nothing without a previous network, or in a read that
    // is itself such a reopen. True when it was read.
    bool reopenPrevious(const QString& path, long netId);
    // Closes the database that was open and scrambles its file back (safely). With
    // keepConnection the server connection db stays open (and the open that follows keeps it if
    // it still answers); every other connection goes all the same.
    void closePreviousDatabase(QSqlDatabase& db, bool keepConnection = false);
    // Runs f and adds its time to the load's database time (or to the open-and-upgrade time).
    template <typename F> static decltype(auto) timedRead(F&& f, bool openOrUpgrade = false)
    {
        struct Clock
        {
            QElapsedTimer timer;
            qint64& sink;
            explicit Clock(qint64& s) : sink(s) { timer.start(); }
            ~Clock() { sink += timer.nsecsElapsed(); }
        } clock(openOrUpgrade ? sLoadTimes.openAndUpgrade : sLoadTimes.database);
        return f();
    }
    static LoadTimes sLoadTimes;
    static QStringList sOpenNetworkUnreadRows;

    // The error text of a failed open with the most recent failure of the read appended.
    QString failureText(const QString& head) const;
    // What the read under way recorded so far, oldest first (see ReadFailures).
    QList<CallDbResult> readFailures() const;

    // While one lives, what the layer records goes into the list of the read it belongs to
    // (DbFailureList::Collection), made by the outermost entry of this reader (readFile,
    // readServer, readPlainFile, readForRecover) and dropped when it returns.
    class ReadFailures
    {
    public:
        explicit ReadFailures(NetworkReader& reader);
        ~ReadFailures();
        ReadFailures(const ReadFailures&) = delete;
        ReadFailures& operator=(const ReadFailures&) = delete;

    private:
        NetworkReader& mReader;
        bool mbOwn;
    };

    bool mbLoaded = false;
    QDateTime mNetFileCreatedTime;
    NetworkDocumentObserver* mpObserver = nullptr;
    NetworkReadHooks mOwnHooks;
    NetworkReadHooks* mpHooks = nullptr;
    QStringList mUnreadRows;
    QString mNetPath;
    long mNetId = -1;
    // The network whose rows the row checks and the row accounting look at: mNetId in a database
    // of several networks, -1 (every row) in a file of one, whose readers read every row.
    long mCheckedNetId = -1;
    QString mOpenMode;
    QJsonObject mConfig;
    QList<CreateGItemThread*> mlCreateThread;
    // The connection of the open network read (not owned).
    QSqlDatabase* mpReadDb = nullptr;
    // The read's snapshot as exported for the reader threads (a server only), and the reader
    // of the pass under way.
    QString mReadSnapshot;
    std::unique_ptr<RoadReaderThread> mpRoadReader;
    // The record stores of the read under way (see stores), and the layout read for them with
    // the connection it was read on (its name and engine: a connection opened again has
    // another).
    std::unique_ptr<NetworkStores> mpStores;
    // The failures of the read under way (see ReadFailures).
    std::unique_ptr<DbFailureList::Collection> mpFailures;
    int mStoresSchema = -1;
    QString mStoresConnection;
    const void* mpStoresEngine = nullptr;
    // The database the open network lives in (the process's one, gDB's).
    NetworkFile& mFile;
    // The connectors of the connector pass under way whose lane connectors' lines are computed
    // together when the pass is done (null outside that pass, or with a plug-in's callbacks).
    std::unique_ptr<ConnectorLineBatch> mpConnectorLines;
    // The same for the lanes' lines of the link pass under way.
    std::unique_ptr<LinkLineBatch> mpLinkLines;
    // The last load was refused for a failed read (the user was told already).
    bool mbReadRefused = false;
    // The network read began at the snapshot of a probe that found no failure of the row rules.
    bool mbReadAtProbe = false;
    // The server open keeps the window's connection: the probe held for it connected to the
    // same server, database and account a moment ago.
    bool mbKeepServerConnection = false;
    // A failed open reads the previous network again (false in the reader doing that).
    bool mbReopensPrevious = true;
    // The count showCount showed last: its pass's total and its twentieth.
    int mCountTotal = -1;
    int mCountStep = -1;
};

// Defined here: the loader's pedestrian rows (another file) make their items through it too.
template <typename Reader, typename Factory>
inline void NetworkReader::loadOneByOne(QSqlDatabase& db, long netId, const QString& title, Reader reader,
                                        Factory factory, bool setRange, bool count)
{
    setTitle(title);
    QList<long> ids;
    timedRead([&] { reader(db, netId, ids); });
    if (setRange)
        this->setRange(1, std::max(1, int(ids.size())));
    for (int i = 0; i < ids.size(); ++i) {
        factory(db, netId, ids.at(i));
        if (count)
            showCount(i + 1, int(ids.size()));
    }
}

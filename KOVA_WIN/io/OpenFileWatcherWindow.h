// The network loader window: a small modal progress window that opens a network database
// (a file whose header may be scrambled, a plain file, or a network on a PostgreSQL server)
// and turns its records into the live network: scene items wrapping the records, the global
// tables of the open network (vehicle types and compositions, driving-model parameters, run
// settings, link types), connector areas, relations and the view placement. It is the
// IRoadNetLoader of the creation workers (CreateGItemThread): the eleven item factories of
// that interface are its virtual operations; the other kinds are made one by one.
//
// A loader is a short-lived local object of its caller: made with the main window as parent,
// used for one entry point and destroyed. Everything runs on the GUI thread; the creation
// workers run their batches on the GUI thread too. On a server the link and connector records
// come from a reader thread (RoadReaderThread) at the load's snapshot, taken here in order.
#pragma once
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QString>
#include <algorithm>
#include <memory>

#include "FormProgress.h"
#include "IRoadNetLoader.h"
#include "KovaWinGlobal.h"

class QGraphicsItem;
class CreateGItemThread;
class RoadReaderThread;
class ConnectorLineBatch;
class LinkLineBatch;
class Link;
class Connector;

class KOVA_WIN_EXPORT OpenFileWatcherWindow : public QDialog, public IRoadNetLoader
{
    Q_OBJECT

public:
    explicit OpenFileWatcherWindow(QWidget* parent = nullptr);
    ~OpenFileWatcherWindow() override;

    // --- Entry points ---
    // Shows the window (centred on the main window when asked) and loads the file at path
    // (header possibly scrambled) or, with an empty path on a server, network netId; runs the
    // modal loop until the load has ended.
    void openWindow(QString path, long netId, bool center);
    // Closes the open database and loads a plain file without showing the window.
    void openFileByPath(QSqlDatabase& db, QString path, long netId);
    // Loads network netId through the open connection without showing the window.
    bool openWindowForRecover(QSqlDatabase& db, long netId, bool center);
    // Toggles the header of the file at path with the key of the current schema version,
    // through a scrambled copy renamed over the file (a kill never leaves it half done).
    bool encryptFile(QString path);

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

    // --- State after a load ---
    bool isLoaded() const { return mbLoaded; }
    long netId() const { return mNetId; }
    QString netPath() const { return mNetPath; }
    QString openMode() const { return mOpenMode; }
    QDateTime netFileCreatedTime() const { return mNetFileCreatedTime; }
    FormProgress& form() { return mForm; }

signals:
    void forLoadedNetFile();
    void signalCloseWindow();
    void itemCreated(QGraphicsItem* item);
    void forThreadCreateGItems();

public slots:
    void addItemToScene(QGraphicsItem* pItem);

private slots:
    void openFileByKey();
    void openPostgreSql();
    void addItemsToScene();

private:
    // The whole load; requestedNetId below 0 opens the file at the network path.
    bool openFile(QSqlDatabase& db, int requestedNetId);
    void loadBackgroundMap(QSqlDatabase& db, long netId);
    // Steps of openFile.
    bool openAndChooseNetwork(QSqlDatabase& db, int requestedNetId, bool notZh);
    void loadElementKinds(QSqlDatabase& db, long netId);
    void buildConnectorAreas(QSqlDatabase& db, long netId, int linkCount);
    void loadLayers(QSqlDatabase& db, long netId);
    // Link, lane and connector rows that no scene item was built from are named as refusals.
    void accountRoadRows(QSqlDatabase& db, long netId);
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
    // A kind made one by one: title, ids, factory per id with the counter.
    template <typename Reader, typename Factory>
    void loadOneByOne(QSqlDatabase& db, long netId, const QString& title, Reader reader, Factory factory,
                      bool setRange = true, bool showCount = true);
    // A kind made in a creation pass.
    template <typename Reader>
    QList<long> loadByPass(QSqlDatabase& db, long netId, const QString& title, Reader reader, int type);
    // On a server, the links or connectors of a pass are read ahead by a reader thread on a
    // connection of its own at the load's snapshot while the pass builds the items (nothing
    // for other kinds, outside a network read or on a file).
    void startRoadReader(QSqlDatabase& db, long netId, int type, const QList<long>& ids);
    // The record of id from the pass's reader thread, or read through db as without one.
    Link* readLink(QSqlDatabase& db, long netId, long id);
    Connector* readConnector(QSqlDatabase& db, long netId, long id);
    // Closes the database that was open and scrambles its file back (safely). With
    // keepConnection the server connection db stays open (and the open that follows keeps it if
    // it still answers); every other connection goes all the same.
    void closePreviousDatabase(QSqlDatabase& db, bool keepConnection = false);
    void setTitle(const QString& title);
    // "done of total" in the label and the bar: the first, the last, and one in each twentieth
    // of the pass between (each value shown repaints the bar at once).
    void showCount(int done, int total);
    void resetMainWindowTitle();
    QString mainWindowBaseTitle() const;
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

    // The error text of a failed open with the most recent failed statement appended.
    static QString failureText(const QString& head);

    bool mbLoaded = false;
    QDateTime mNetFileCreatedTime;
    FormProgress mForm;
    QWidget* mpMainWindow = nullptr;
    QString mNetPath;
    long mNetId = -1;
    QString mOpenMode;
    QJsonObject mConfig;
    QList<CreateGItemThread*> mlCreateThread;
    // The connection of the open network read (not owned).
    QSqlDatabase* mpReadDb = nullptr;
    // The read's snapshot as exported for the reader threads (a server only), and the reader
    // of the pass under way.
    QString mReadSnapshot;
    std::unique_ptr<RoadReaderThread> mpRoadReader;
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
    // The count showCount showed last: its pass's total and its twentieth.
    int mCountTotal = -1;
    int mCountStep = -1;
};

// Defined here: the loader's pedestrian rows (another file) make their items through it too.
template <typename Reader, typename Factory>
inline void OpenFileWatcherWindow::loadOneByOne(QSqlDatabase& db, long netId, const QString& title, Reader reader,
                                                Factory factory, bool setRange, bool count)
{
    setTitle(title);
    QList<long> ids;
    timedRead([&] { reader(db, netId, ids); });
    if (setRange)
        mForm.progressBar->setRange(1, std::max(1, int(ids.size())));
    for (int i = 0; i < ids.size(); ++i) {
        factory(db, netId, ids.at(i));
        if (count)
            showCount(i + 1, int(ids.size()));
    }
}

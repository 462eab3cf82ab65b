#include "NetworkReader.h"
#include "DemandStore.h"
#include "DictionaryStore.h"
#include "LayerStore.h"
#include "LogStore.h"
#include "NetCallees.h"
#include "PedestrianStore.h"
#include "TransitStore.h"
#include "VehicleTypeStore.h"
#include "ZoneStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGraphicsItem>
#include <QMessageBox>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <spdlog/spdlog.h>
#include <type_traits>
#include <vector>

#include "BatchWorkers.h"
#include "Configuration.h"
#include "Connector.h"
#include "ConnectorArea.h"
#include "ConnectorLineBatch.h"
#include "CreateGItemThread.h"
#include "DBTools.h"
#include "DbFailureList.h"
#include "DbOpenRefusal.h"
#include "DbRowChecks.h"
#include "DbSharedRead.h"
#include "DetectorKindFiles.h"
#include "GBackgroundMap.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDeparturePoint.h"
#include "GLane.h"
#include "GLink.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "LayerManager.h"
#include "LinkLineBatch.h"
#include "MyLogger.h"
#include "LinkType.h"
#include "Logger.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetworkDatabase.h"
#include "NetFileSafety.h"
#include "NetFileStamp.h"
#include "NetItemType.h"
#include "NetStore.h"
#include "NetworkChanges.h"
#include "NetworkFile.h"
#include "NetworkLayout.h"
#include "NetworkRead.h"
#include "NetworkSettings.h"
#include "NetworkStores.h"
#include "RoadReaderThread.h"
#include "RoadStore.h"
#include "RoutingTools.h"
#include "SettingsStore.h"
#include "SignalStore.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

namespace {

const QString kCountText = QStringLiteral("正在创建%0/%1");

QString filledCount(int done, int total)
{
    return kCountText.arg(done).arg(total);
}

} // namespace

NetworkReader::NetworkReader(NetworkDocumentObserver* observer, NetworkReadHooks* hooks, QObject* parent)
    : QObject(parent),
      mNetFileCreatedTime(QDateTime::fromString(QStringLiteral("20000101000000"), QStringLiteral("yyyyMMddHHmmss"))),
      mpObserver(observer), mpHooks(hooks ? hooks : &mOwnHooks), mFile(NetworkFile::ofOpenNetwork())
{}

NetworkReader::~NetworkReader()
{
    mpRoadReader.reset();
    releaseThreadForCreateItems();
}

void NetworkReader::addItemToScene(QGraphicsItem* pItem)
{
    if (gpScene && pItem)
        gpScene->addItem(pItem);
}

void NetworkReader::addItemsToScene()
{
    auto* watcher = dynamic_cast<QFutureWatcher<QList<QGraphicsItem*>>*>(sender());
    if (!watcher || !gpScene)
        return;
    const QList<QGraphicsItem*> items = watcher->resultAt(0);
    for (QGraphicsItem* item : items)
        gpScene->addItem(item);
}

void NetworkReader::setTitle(const QString& title)
{
    if (mpObserver)
        mpObserver->progressTitle(title);
}

void NetworkReader::setRange(int minimum, int maximum)
{
    // A new stage: the count of the one before ("正在创建1200/1200") would stand above the
    // emptied bar while this stage works.
    if (mpObserver) {
        mpObserver->progressMessage(QString());
        mpObserver->progressRange(minimum, maximum);
    }
}

void NetworkReader::notify(NetworkNotice::Kind kind, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons, bool overMainWindow)
{
    NetworkDocumentObserver::tell(mpObserver, kind, title, text, buttons, overMainWindow);
}

void NetworkReader::showCount(int done, int total)
{
    // A bar paints a changed value before setValue returns: counted per record or per worker
    // of 200 records, a city network's passes spent more time painting the bar than counting.
    constexpr qint64 kSteps = 20;
    if (total <= 0) {
        // A pass with nothing to create counts nothing ("正在创建0/0" over an empty bar).
        if (mpObserver)
            mpObserver->progressMessage(QString());
        return;
    }
    const int step = total > 0 ? int(qint64(done) * kSteps / total) : 0;
    if (done > 1 && done != total && total == mCountTotal && step == mCountStep)
        return;
    mCountTotal = total;
    mCountStep = step;
    if (!mpObserver)
        return;
    mpObserver->progressMessage(filledCount(done, total));
    mpObserver->progressValue(done);
}

// ---------------------------------------------------------------------------------------------
// The load
// ---------------------------------------------------------------------------------------------

bool NetworkReader::openAndChooseNetwork(QSqlDatabase& db, int requestedNetId, bool notZh)
{
    // A network asked for by its id that the database does not hold is made with its default
    // rows (a network of a server database, a version of a file of several networks). A file
    // without any network is read as network 0 and written by the first save (takeNetwork).
    if (requestedNetId < 0) {
        mFile.setSchemaVersion(!mFile.settings().inFile() || mNetPath.isEmpty() ? 3 : 2);
        if (timedRead([&] { return NetworkDatabase::openFile(mFile, db, mNetPath); }, true)) {
            forgetStores();
            if (mNetId < 0) {
                Net* first = stores(db, -1).netStore().selectNetIdByName(QString()).recorded();
                mNetId = first ? first->id() : 0;
            } else if (!stores(db, mNetId).netStore().selectNetById().recorded()) {
                stores(db, mNetId).dictionaryStore().initDictionary(notZh).recorded();
                stores(db, mNetId).netStore().selectNetById().recorded();
            }
        }
    } else if (!gDB.isOpen() || mbKeepServerConnection) {
        if (timedRead([&] { return NetworkDatabase::openFile(mFile, db, mNetPath, mbKeepServerConnection); }, true)) {
            forgetStores();
            if (!stores(db, mNetId).netStore().selectNetById().recorded()) {
                stores(db, mNetId).dictionaryStore().initDictionary(notZh).recorded();
                stores(db, mNetId).netStore().selectNetById().recorded();
            }
        }
    }
    return gDB.isOpen();
}

bool NetworkReader::takeNetwork(QSqlDatabase& db, long netId)
{
    if (stores(db, netId).netStore().selectNetById().recorded())
        return true;
    // A database without any network row: read as it stands, as network 0 under its attributes'
    // defaults. The save writes the row (NetworkWriter), so that nothing goes into the file
    // before the user saves.
    QSqlQuery query(db);
    if (netId != 0 || !query.exec(QStringLiteral("select count(*) from Net")) || !query.next() ||
        query.value(0).toLongLong() != 0)
        return false;
    const Net defaults;
    gNet.mId = netId;
    gNet.mName = db.driverName() == QLatin1String("QSQLITE") ? QFileInfo(db.databaseName()).baseName() : QString();
    gNet.mSourceUrl = defaults.mSourceUrl;
    gNet.mSourceType = defaults.mSourceType;
    gNet.mBackgroundUrl = defaults.mBackgroundUrl;
    gNet.mCaption = defaults.mCaption;
    gNet.mOtherAttrsJson = defaults.mOtherAttrsJson;
    gNet.mCenterX = defaults.mCenterX;
    gNet.mCenterY = defaults.mCenterY;
    gNet.mIsDefault = defaults.mIsDefault;
    return true;
}

void NetworkReader::failOpen()
{
    gsDbPath.clear();
    mpHooks->rememberPath(gsDbPath);
    mbLoaded = false;
    mNetFileCreatedTime = QDateTime::fromString(QStringLiteral("20000101000000"), QStringLiteral("yyyyMMddHHmmss"));
}

NetworkReader::LoadTimes NetworkReader::sLoadTimes;

NetworkReader::LoadTimes NetworkReader::lastLoadTimes()
{
    return sLoadTimes;
}

QStringList NetworkReader::sOpenNetworkUnreadRows;

QStringList NetworkReader::openNetworkUnreadRows()
{
    return sOpenNetworkUnreadRows;
}

void NetworkReader::setOpenNetworkUnreadRows(const QStringList& rows)
{
    sOpenNetworkUnreadRows = rows;
}

namespace {

// The texts of the failures from index first on that are (or are not) refusals of records,
// the first ten and a line for the rest; empty when there are none.
QStringList listedFailures(const QList<CallDbResult>& failures, int first, bool refusals)
{
    QStringList texts;
    for (int i = std::max(0, first); i < failures.size(); ++i)
        if (failures.at(i).refusedRecord == refusals)
            texts << failures.at(i).errorText;
    return NetFileSafety::listedTexts(texts);
}

} // namespace

bool NetworkReader::openFile(QSqlDatabase& db, int requestedNetId)
{
    // Stores of a database read before are of its layout, not necessarily this one's.
    forgetStores();
    sLoadTimes = LoadTimes();
    QElapsedTimer wholeLoad;
    wholeLoad.start();
    struct TotalOnReturn
    {
        QElapsedTimer& timer;
        ~TotalOnReturn() { sLoadTimes.total = timer.nsecsElapsed(); }
    } totalOnReturn{wholeLoad};

    // 1. Language of the network texts.
    mConfig = gpKovaInterface ? gpKovaInterface->config() : QJsonObject();
    const QJsonValue language = mConfig.value(QStringLiteral("__language"));
    const bool notZh = !language.isUndefined() && !language.isNull() && language.toString() != QLatin1String("zh_CN");
    gSpecialWords.setLangIsNotZh(notZh);

    // 2. A read-only mark is cleared: the owner may read and write the file again; the
    // other bits stay as they are (the file never becomes unreadable).
    if (!mNetPath.isEmpty() && QFileInfo::exists(mNetPath)) {
        NetFileSafety::setNormalPermissions(mNetPath);
        // A Save As into this folder killed in an earlier session left its work copy here.
        NetFileSafety::removeStaleWorkCopies(QFileInfo(mNetPath).absolutePath());
    }

    // 3-4. Open and choose the network.
    mbReadRefused = false;
    mUnreadRows.clear();
    sOpenNetworkUnreadRows.clear();
    NetFileStamp::ofOpenNetwork() = NetFileStamp();
    if (mpObserver)
        mpObserver->unreadRows(mUnreadRows);
    if (!openAndChooseNetwork(db, requestedNetId, notZh)) {
        failOpen();
        return false;
    }
    if (!takeNetwork(db, mNetId))
        return false;

    // 5. Schema version. A server database connected before (the network selector's) is
    // checked as a file is when it is opened.
    const QString serverRefusal = NetworkFile::serverOpenRefusal(db);
    if (!serverRefusal.isEmpty()) {
        DbFailureList::add(CallDbResult(QString(), 0, serverRefusal));
        notify(NetworkNotice::Critical, QStringLiteral("错误信息"),
               QStringLiteral("路网未打开：%1").arg(serverRefusal));
        mbReadRefused = true;
        failOpen();
        return false;
    }
    const int storedVersion = stores(db, mNetId).schema();
    const int version = NetworkLayout::isFirstGeneration(db) ? 1 : storedVersion;
    mFile.setSchemaVersion(version);

    // From here to the last element kind every read (on db, the creation passes' too) sees one
    // moment of the database: another client's save in the middle of the load changes
    // nothing of what is read. (The probes above may fail on purpose, which on a server would
    // end the read's transaction.)
    const int failuresBeforeRead = int(readFailures().size());
    struct ReadEnd
    {
        NetworkReader* loader;
        ~ReadEnd() { loader->endNetworkRead(); }
    } readEnd{this};
    beginNetworkRead(db);
    // Every row the read uses is checked first: what no reader could use is named, and a value
    // of the wrong kind or out of bounds refuses the read below.
    // Such values (a connector extension of 1e308, a scale of 1e9) would make the item building
    // below crash or spin: the read is refused before any item is made.
    // The failures a probe of this file, unchanged since, found none of are not looked for again.
    // The checks look at the rows the readers read: in a file of one network every row of a table
    // whatever its NetId holds, in a database of several networks those of the one read.
    mCheckedNetId = storedVersion >= 6 ? mNetId : -1;
    const bool probed = (!mNetPath.isEmpty() && DbOpenRefusal::takeVouch(mNetPath)) || mbReadAtProbe;
    timedRead([&] {
        probed ? DbRowChecks::checkReferences(db, mCheckedNetId) : DbRowChecks::checkNetwork(db, mCheckedNetId);
    });
    if (!listedFailures(readFailures(), failuresBeforeRead, false).isEmpty()) {
        endNetworkRead();
        refuseIncompleteRead(db, failuresBeforeRead);
        return false;
    }

    // 6. Remember the path.
    gsDbPath = mNetPath;
    mpHooks->rememberPath(gsDbPath);

    // 7. The plug-in hears of the load.
    mpHooks->beforeBuild();

    // 8. A clean scene and the network record.
    gpScene->init();
    takeNetwork(db, mNetId);
    if (gpView)
        gpView->initView();

    // 9. Title of the main window.
    if (NetFileSafety::isTemporaryNetwork(mNetPath)) // a new network not saved yet has no file to show
        mpHooks->setTitleSuffix(QString());
    else if (!mNetPath.isEmpty())
        mpHooks->setTitleSuffix(mNetPath);
    else
        mpHooks->setTitleSuffix(QStringLiteral("DB:%1--NetId:%2").arg(gDB.databaseName()).arg(gNet.id()));

    // 10. Background and grid.
    setTitle(QStringLiteral("读配置信息、加载背景图及网格......"));
    if (mpObserver)
        mpObserver->progressMessage(QString());
    setRange(1, 10000);
    for (int i = 1; i < 100; ++i) {
        if (i == 10)
            loadBackgroundMap(db, mNetId);
        if (mpObserver)
            mpObserver->progressValue(i);
    }

    // 11. Element kinds, the end of the read. A read that failed anywhere is refused whole; what
    // the readers refused (a link with a vertex no editor makes, ...) is not in the scene: the
    // user hears of it now, before a save could make the loss permanent.
    loadElementKinds(db, mNetId);
    accountRoadRows(db, mCheckedNetId, failuresBeforeRead);
    endNetworkRead();
    if (refuseIncompleteRead(db, failuresBeforeRead))
        return false;
    reportReadFailures(failuresBeforeRead);

    // 12. Run settings from the configuration.
    mpHooks->applyRunSettings(mConfig);

    // 13-15. Models and plug-in.
    // An information line of the log folder's daily file ("Log/info_<yyyyMMdd>.log").
    MyLogger().info(QStringLiteral("gpKovaPlugin is %1\n")
                        .arg(NetCallees::plugin() ? QStringLiteral("not null") : QStringLiteral("null")));
    mpHooks->afterRead();

    // 16. The scene's own network record.
    if (mOpenMode == QLatin1String("openFileByKey"))
        gpScene->mNet = gNet;

    // 17. A run right after loading.
    mpHooks->runAfterRead(mConfig);

    // 18-19. View placement: the main window's tool reset and whole-network zoom, then the view
    // the file kept from its last session.
    if (gpView && mNetId == gNet.id())
        mpHooks->resetView();
    placeView();

    // 20-21.
    mbLoaded = true;
    mNetFileCreatedTime = QFileInfo::exists(mNetPath) ? QFileInfo(mNetPath).birthTime()
                                                      : QDateTime::fromString(QStringLiteral("20000101000000"),
                                                                              QStringLiteral("yyyyMMddHHmmss"));
    if (!mNetFileCreatedTime.isValid() && QFileInfo::exists(mNetPath))
        mNetFileCreatedTime = QFileInfo(mNetPath).metadataChangeTime();

    // 22. A first-generation file is upgraded into a new file beside it.
    if (version == 1)
        timedRead([&] { upgradeFirstGeneration(db); }, true);

    // 23. A snapshot named by the configuration.
    mpHooks->afterLoaded();
    // What a save compares the file with, to notice another program's change; the network as
    // read is the one the save question compares with, whichever host or window read it (a
    // server's network opened at a window's start included).
    if (db.connectionName() == gDB.connectionName()) {
        NetFileStamp::ofOpenNetwork() = NetFileStamp::take(db, db.databaseName());
        NetworkChanges::ofOpenNetwork().markUnchanged();
    }
    return true;
}

void NetworkReader::reportReadFailures(int firstFailure)
{
    QStringList unread;
    const QList<CallDbResult> failures = readFailures();
    for (int i = std::max(0, firstFailure); i < failures.size(); ++i)
        if (failures.at(i).refusedRecord)
            unread << failures.at(i).errorText;
    mUnreadRows = unread;
    sOpenNetworkUnreadRows = unread;
    if (mpObserver)
        mpObserver->unreadRows(mUnreadRows);
    const QStringList texts = listedFailures(failures, firstFailure, true);
    if (texts.isEmpty())
        return;
    notify(NetworkNotice::Warning, QStringLiteral("提示信息"),
           QStringLiteral("路网未能完整读取，以下 %1 行未加载；保存前将询问是否从文件中删除它们：\r\n%2")
               .arg(unread.size())
               .arg(texts.join(QStringLiteral("\r\n"))),
           QMessageBox::Ok);
}

QList<QPair<QString, QString>> NetworkReader::accountedTables()
{
    return {{QStringLiteral("Link"), QStringLiteral("LinkID")},
            {QStringLiteral("Lane"), QStringLiteral("LaneID")},
            {QStringLiteral("Connector"), QStringLiteral("ConnID")}};
}

void NetworkReader::accountRoadRows(QSqlDatabase& db, long netId, int firstFailure)
{
    QSet<long> links;
    QSet<long> lanes;
    for (GLink* link : qAsConst(gpScene->mlGLink)) {
        links.insert(link->id());
        for (GLane* lane : qAsConst(link->mlGLane))
            lanes.insert(lane->id());
    }
    QSet<long> connectors;
    for (GConnector* connector : qAsConst(gpScene->mlGConnector))
        connectors.insert(connector->id());
    QSet<long>* built[] = {&links, &lanes, &connectors};
    const QList<QPair<QString, QString>> tables = accountedTables();
    // A row the checks or a reader named already is not named once more as not built.
    const QList<CallDbResult> failures = readFailures();
    for (int f = std::max(0, firstFailure); f < failures.size(); ++f) {
        QString table;
        QString key;
        if (!failures.at(f).refusedRecord || !DbRowChecks::rowOfText(failures.at(f).errorText, &table, &key))
            continue;
        bool whole = false;
        const long id = long(key.toLongLong(&whole));
        for (int i = 0; whole && i < tables.size(); ++i)
            if (tables.at(i).first == table)
                built[i]->insert(id);
    }
    timedRead([&] {
        for (int i = 0; i < tables.size(); ++i) {
            const QString& table = tables.at(i).first;
            const QString& key = tables.at(i).second;
            // The ids the road reader read at the read's snapshot while the passes ran, or
            // read here as without one.
            QList<long> ids;
            if (mpRoadReader && mpRoadReader->takeAccountedIds(table, key, ids))
                DbRowChecks::accountIds(table, key, ids, *built[i]);
            else
                DbRowChecks::accountBuilt(db, netId, table, key, *built[i]);
        }
    });
}

void NetworkReader::beginNetworkRead(QSqlDatabase& db)
{
    endNetworkRead();
    mbReadAtProbe = false;
    // A server network a probe found nothing in is read at the probe's snapshot: the rows it
    // judged. The probe's transaction ends once the read holds the snapshot (or could not); one
    // the probe judged in on this very connection becomes the read's.
    const QString probed = NetFileSafety::takeServerVouch(db, mNetId);
    if (!probed.isEmpty() && DbSharedRead::join(db, probed, false)) {
        mpReadDb = &db;
        mbReadAtProbe = true;
    }
    NetFileSafety::releaseServerVouch();
    if (!mpReadDb && NetworkRead::begin(db).recorded())
        mpReadDb = &db;
    // On a server the links and connectors are read by reader threads at the read's snapshot,
    // exported before anything is read (a refused export ends the transaction: the read begins
    // again without one, and the loader reads every record itself).
    if (mpReadDb && db.driverName() == QLatin1String("QPSQL")) {
        mReadSnapshot = DbSharedRead::exportSnapshot(db);
        if (mReadSnapshot.isEmpty()) {
            DbSharedRead::abandon(db);
            mpReadDb = nullptr;
            mbReadAtProbe = false;
            if (NetworkRead::begin(db).recorded())
                mpReadDb = &db;
        }
    }
}

void NetworkReader::readRunSettings(SettingsStore& store)
{
    // The law index and the optional model's switch are not stored: they stay as they were.
    DrivingModelSettings& models = NetworkSettings::ofOpenNetwork().drivingModels;
    RunSettings& run = NetworkSettings::ofOpenNetwork().runSettings;
    models.laneChange.clear();
    run.inital();
    store.selectChangeLaneParam(models.laneChange).recorded();
    store.selectDriveFollowedModelParam(models.motor, models.nonMotor).recorded();
    store.selectDriveFollowedModelParamOVM(models.ovm).recorded();
    store.selectDriveFollowedModelParamWiedemann74(models.wiedemann74).recorded();
    store.selectDriveFollowedModelParamWiedemann99(models.wiedemann99).recorded();
    store.selectSimuConfiguration(run).recorded();
}

NetworkStores& NetworkReader::stores(QSqlDatabase& db, long netId)
{
    if (mpStores && &mpStores->connection() == &db && mpStores->netId() == netId)
        return *mpStores;
    const void* engine = db.driver();
    if (mStoresSchema < 0 || mStoresConnection != db.connectionName() || mpStoresEngine != engine) {
        mStoresSchema = static_cast<int>(NetworkLayout::storedVersion(db));
        mStoresConnection = db.connectionName();
        mpStoresEngine = engine;
    }
    mpStores = std::make_unique<NetworkStores>(db, netId, mStoresSchema);
    return *mpStores;
}

void NetworkReader::forgetStores()
{
    mpStores.reset();
    mStoresSchema = -1;
    mStoresConnection.clear();
    mpStoresEngine = nullptr;
}

void NetworkReader::endNetworkRead()
{
    mpStores.reset();
    // The snapshot lives as long as the read that exported it: a reader still on it ends first.
    mpRoadReader.reset();
    mReadSnapshot.clear();
    if (!mpReadDb)
        return;
    QSqlDatabase* db = mpReadDb;
    mpReadDb = nullptr;
    // Also on a connection lost in the read: what the readers kept for it goes.
    NetworkRead::end(*db).recorded();
}

bool NetworkReader::refuseIncompleteRead(QSqlDatabase& db, int firstFailure)
{
    const QStringList texts = listedFailures(readFailures(), firstFailure, false);
    if (texts.isEmpty())
        return false;
    // Nothing of the partial network stays: no item, no record, no connection a Save could use.
    gpScene->init();
    const QString connection = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
    mpHooks->setTitleSuffix(QString());
    failOpen();
    mbReadRefused = true;
    notify(NetworkNotice::Critical, QStringLiteral("错误信息"),
           QStringLiteral("读取路网时数据库报告错误，路网未打开（以免显示或保存不完整的路网）：\r\n%1")
               .arg(texts.join(QStringLiteral("\r\n"))),
           QMessageBox::Ok);
    return true;
}

void NetworkReader::placeView()
{
    if (!gpView)
        return;
    // A file written where no view was ever shown keeps the untouched view (origin, zoom 1),
    // which says nothing about where its network lies: the whole-network zoom stays then.
    const NetDisplayConfig& display = NetworkSettings::ofOpenNetwork().display;
    const double stored = display.scale;
    const bool storedView = display.centerPos != QPointF(0, 0) || (stored > 0 && stored != 1.0);
    if (!storedView) {
        if (gpScene->mpBackgroundMap)
            gpScene->mpBackgroundMap->setPos(display.backgroundMapPos);
        return;
    }
    gpView->updateScale(); // identity and scale value 1, then the stored zoom
    gpView->scaleBy(stored > 0 ? stored : 1.0);
    gpView->setCenterPoint(display.centerPos);
    gpView->centerOn(display.centerPos);
    if (QGraphicsScene* scene = gpView->scene())
        scene->update(gpView->sceneRect());
    if (gpScene->mpBackgroundMap)
        gpScene->mpBackgroundMap->setPos(display.backgroundMapPos);
}

void NetworkReader::loadBackgroundMap(QSqlDatabase& db, long netId)
{
    if (gpScene->mpBackgroundMap && !gpScene->mpBackgroundMap->scene())
        gpScene->addItem(gpScene->mpBackgroundMap);
    if (gpScene->mpItemGroup && !gpScene->mpItemGroup->scene())
        gpScene->addItem(gpScene->mpItemGroup);
    timedRead([&] { stores(db, netId).settingsStore().selectConfiguration(*gNet.config()).recorded(); });
    gpScene->setSceneRectByConfig();
    Configuration* config = gNet.config();
    if (gpScene->mpBackgroundMap && config) {
        {
            QWriteLocker lock(&gpScene->mpBackgroundMap->mPixmapLock);
            QPixmap pixmap;
            if (!config->backgroundMap.isEmpty())
                pixmap.loadFromData(config->backgroundMap);
            gpScene->mpBackgroundMap->setPixmap(pixmap);
        }
        gpScene->mpBackgroundMap->setScaleFactor(config->scaleFactor);
        gpScene->mpBackgroundMap->setVisible(config->showBackgroundMap);
    }
    if (gpScene->mpItemGroup && config)
        gpScene->mpItemGroup->setVisible(config->showGrid);
    if (QGraphicsScene* scene = gpScene->scene())
        scene->update(scene->sceneRect());
}

template <typename Reader>
QList<long> NetworkReader::loadByPass(QSqlDatabase& db, long netId, const QString& title, Reader reader, int type)
{
    if (!title.isEmpty())
        setTitle(title);
    QList<long> ids;
    timedRead([&] { reader(db, netId, ids); });
    setRange(1, std::max(1, int(ids.size())));
    startRoadReader(db, netId, type, ids);
    // The link and connector passes compute their lines together when they end.
    auto batched = [&](auto& held) {
        using Batch = typename std::decay_t<decltype(held)>::element_type;
        held = std::make_unique<Batch>();
        // Whatever leaves the pass, the batch ends with it (its items are finished while they
        // exist): the next load must not find it.
        struct LinesEnd
        {
            std::unique_ptr<Batch>& lines;
            ~LinesEnd() { lines.reset(); }
        } linesEnd{held};
        createItemsByThread(db, type, 200, ids);
        std::unique_ptr<Batch> lines = std::move(held);
        lines->finish();
    };
    if (type == NetItemType::GLinkType && LinkLineBatch::available())
        batched(mpLinkLines);
    else if (type == NetItemType::GConnectorType && ConnectorLineBatch::available())
        batched(mpConnectorLines);
    else
        createItemsByThread(db, type, 200, ids);
    // The links' reader goes on with the connectors meanwhile (see startRoadReader); after
    // them it reads the ids of the row accounting while the other passes run, and the read's
    // end ends it.
    return ids;
}

void NetworkReader::startRoadReader(QSqlDatabase& db, long netId, int type, const QList<long>& ids)
{
    if (type != NetItemType::GLinkType && type != NetItemType::GConnectorType)
        return;
    // The reader of the links reads the connectors after them while the links are built, when
    // it can: then the connector pass takes them from it.
    if (type == NetItemType::GConnectorType && mpRoadReader && mpRoadReader->continueWithConnectors(ids))
        return;
    mpRoadReader.reset();
    // Only inside the load's network read on a server, and for a list of distinct ids (the
    // loader's factories skip a repeated id, which the reader could not know).
    if (mpReadDb != &db || db.driverName() != QLatin1String("QPSQL") || ids.isEmpty() ||
        QSet<long>(ids.begin(), ids.end()).size() != ids.size())
        return;
    if (mReadSnapshot.isEmpty())
        return;
    const bool links = type == NetItemType::GLinkType;
    mpRoadReader = std::make_unique<RoadReaderThread>(
        db.connectionName(), mReadSnapshot, netId,
        links ? RoadReaderThread::Kind::Links : RoadReaderThread::Kind::Connectors, ids, links);
    mpRoadReader->accountAfterwards(accountedTables());
    mpRoadReader->start();
}

Link* NetworkReader::readLink(QSqlDatabase& db, long netId, long id)
{
    bool served = false;
    if (mpRoadReader)
        if (Link* link = mpRoadReader->takeLink(id, &served); served)
            return link;
    return stores(db, netId).roadStore().link(id).recorded();
}

Connector* NetworkReader::readConnector(QSqlDatabase& db, long netId, long id)
{
    bool served = false;
    if (mpRoadReader)
        if (Connector* connector = mpRoadReader->takeConnector(id, &served); served)
            return connector;
    return stores(db, netId).roadStore().connector(id).recorded();
}

void NetworkReader::loadElementKinds(QSqlDatabase& db, long netId)
{
    // 1. Links.
    const QList<long> linkIds =
        loadByPass(db, netId, QStringLiteral("创建路段......"), idsOf(&NetworkStores::roadStore, &RoadStore::linkIds),
                   NetItemType::GLinkType);
    // Links read through the clones wait for their generated lanes until now (gDB's thread).
    timedRead([&] { stores(db, netId).roadStore().completePendingLanes().recorded(); });
    NetFileSafety::killPoint(NetFileSafety::OpenLinksBuilt);
    std::sort(gpScene->mlGLink.begin(), gpScene->mlGLink.end(), [](GLink* a, GLink* b) { return a->id() < b->id(); });
    for (GLink* link : qAsConst(gpScene->mlGLink))
        gpScene->mrLowestZValue = std::min(gpScene->mrLowestZValue, link->zValue());

    // 2-3. Guide arrows, connectors.
    loadByPass(db, netId, QStringLiteral("创建导向箭头......"),
               idsOf(&NetworkStores::roadStore, &RoadStore::guideArrowIds), NetItemType::GGuideArrowType);
    loadByPass(db, netId, QStringLiteral("创建连接段......"),
               idsOf(&NetworkStores::roadStore, &RoadStore::connectorIds), NetItemType::GConnectorType);
    for (GLink* link : qAsConst(gpScene->mlGLink))
        for (GLane* lane : qAsConst(link->mlGLane))
            lane->calcDirectionType();

    // 4. Connector areas.
    buildConnectorAreas(db, netId, int(linkIds.size()));

    // 5-6. Bus stations and lines.
    loadByPass(db, netId, QStringLiteral("创建公交站点......"),
               idsOf(&NetworkStores::transitStore, &TransitStore::stationIds), NetItemType::GBusStationType);
    const QList<long> busLineIds =
        loadByPass(db, netId, QStringLiteral("创建公交线路......"),
                   idsOf(&NetworkStores::transitStore, &TransitStore::lineIds), NetItemType::GBusLineType);
    // Each line's stops in travel order, whatever order they were stored in.
    for (long id : busLineIds)
        if (GBusLine* line = gpScene->findGBusLineByID(id))
            line->sortGBusStation();

    // 7-8. Routings are staged before the decision points and dropped afterwards.
    timedRead([&] {
        stores(db, netId).demandStore().stageRoutings().recorded();
        stores(db, netId).demandStore().stageRoutingLaneConnectors().recorded();
    });
    loadByPass(db, netId, QStringLiteral("创建决策点......"),
               idsOf(&NetworkStores::demandStore, &DemandStore::decisionPointIds), NetItemType::GDecisionType);
    stores(db, netId).demandStore().clearStagedRoutings();

    // 9. Vehicle types and compositions.
    ghVehicleType.clear();
    ghVehicleComposition.clear();
    timedRead([&] {
        stores(db, netId).vehicleTypeStore().types(ghVehicleType).recorded();
        stores(db, netId).vehicleTypeStore().compositions(ghVehicleComposition).recorded();
    });

    // 10. Departure points.
    loadByPass(db, netId, QStringLiteral("创建发车点......"),
               idsOf(&NetworkStores::demandStore, &DemandStore::departurePointIds), NetItemType::GDeparturePointType);
    std::sort(gpScene->mlGDeparturePoint.begin(), gpScene->mlGDeparturePoint.end(),
              [](GDeparturePoint* a, GDeparturePoint* b) { return a->id() < b->id(); });
    // 11-14. The detector kinds, in their rows' order.
    for (const DetectorKindFile& kind : detectorKindFiles()) {
        if (kind.madeInPasses)
            loadByPass(db, netId, kind.openTitle, idsOf(&NetworkStores::detectorStore, kind.ids),
                       detectorRecordKind(kind.kind).itemType);
        else
            loadOneByOne(
                db, netId, kind.openTitle, idsOf(&NetworkStores::detectorStore, kind.ids),
                [this](QSqlDatabase& d, long n, long id) { createGVehicleDetector(d, n, id); }, true, false);
    }

    // 15. Signal control.
    gpScene->mlTrafficLight.clear();
    timedRead([&] {
        SignalStore& signalStore = stores(db, netId).signalStore();
        gpScene->loadTrafficLight(signalStore);
        gpScene->loadSignalGroup(signalStore);
        gpScene->loadSignalLamp(signalStore);
        gpScene->loadMainline(signalStore);
        // Crosswalk lamps of the older form read off gDB's thread get their ids now.
        signalStore.completePendingLamps().recorded();
    });

    // 16. Reduced-speed areas.
    loadByPass(db, netId, QStringLiteral("读限速区......"),
               idsOf(&NetworkStores::zoneStore, &ZoneStore::reduceSpeedAreaIds), NetItemType::GReduceSpeedAreaType);

    // 17. Driving-model parameters, run settings, link types.
    setTitle(QStringLiteral("读变道参数跟驰参数......"));
    glLinkType.clear();
    timedRead([&] {
        readRunSettings(stores(db, netId).settingsStore());
        stores(db, netId).roadStore().linkTypes(glLinkType).recorded();
    });

    // 18-21. Zones (the reconstructions after the road-work and limited zones they join).
    loadOneByOne(db, netId, QStringLiteral("创建施工区......"),
                 idsOf(&NetworkStores::zoneStore, &ZoneStore::roadWorkZoneIds),
                 [this](QSqlDatabase& d, long n, long id) { createGRoadWorkZone(d, n, id); });
    loadOneByOne(db, netId, QStringLiteral("创建事故区......"),
                 idsOf(&NetworkStores::zoneStore, &ZoneStore::accidentZoneIds),
                 [this](QSqlDatabase& d, long n, long id) { createGAccidentZone(d, n, id); });
    loadOneByOne(
        db, netId, QStringLiteral("创建限行区......"), idsOf(&NetworkStores::zoneStore, &ZoneStore::limitedZoneIds),
        [this](QSqlDatabase& d, long n, long id) { createGLimitedZone(d, n, id); }, false);
    loadOneByOne(
        db, netId, QStringLiteral("创建改扩建......"), idsOf(&NetworkStores::zoneStore, &ZoneStore::reconstructionIds),
        [this](QSqlDatabase& d, long n, long id) { createGReconstruction(d, n, id); }, false);

    // 22-23. Pedestrian types and compositions.
    ghPedestrianType.clear();
    loadOneByOne(db, netId, QStringLiteral("读取行人类型......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::typeIds),
                 [this](QSqlDatabase& d, long n, long id) { createPedestrianType(d, n, id); });
    ghPedestrianComposition.clear();
    loadOneByOne(db, netId, QStringLiteral("读取行人组成......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::compositionIds),
                 [this](QSqlDatabase& d, long n, long id) { createPedestrianComposition(d, n, id); });

    // 24. Layers.
    loadLayers(db, netId);

    // 25-36. Pedestrian areas, crosswalk lights and path points.
    loadPedestrianItems(db, netId);
    // 37-38. Path middle points and paths, made for the pedestrian model.
    loadPedestrianPaths(db, netId);
    // 39-42. Start-point and decision-point configurations, travel detectors, model parameters.
    loadPedestrianSettings(db, netId);

    // 43. Display settings and routing tools.
    timedRead([&] {
        stores(db, netId).settingsStore().selectNetDisplayConfig(NetworkSettings::ofOpenNetwork().display).recorded();
    });
    gRoutingTools.init();

    // 44. Relations of links, routings and bus lines; vertex handles as children of their link.
    setTitle(QStringLiteral("处理路段与路径及决策点之间关系......"));
    for (GLink* link : qAsConst(gpScene->mlGLink)) {
        link->withGRoutings();
        link->withGBusLine();
    }
    for (GConnector* connector : qAsConst(gpScene->mlGConnector))
        connector->withGBusLine();
    for (GLink* link : qAsConst(gpScene->mlGLink)) {
        if (link->mlGVertex.isEmpty())
            continue;
        for (GVertex* vertex : {link->mlGVertex.first(), link->mlGVertex.last()}) {
            // A handle already the link's child in the scene stays as it is: taking it out and
            // in again changes nothing and costs a search of every item the toolkit has not
            // indexed yet (all of them during a load).
            if (vertex->parentItem() == link && vertex->scene() == link->scene())
                continue;
            if (vertex->scene())
                vertex->scene()->removeItem(vertex);
            gpScene->addItem(vertex);
            vertex->setParentItem(link);
        }
    }
}

void NetworkReader::buildConnectorAreas(QSqlDatabase& db, long netId, int linkCount)
{
    GConnectorArea::generId = 0;
    setTitle(QStringLiteral("构建面域......"));
    setRange(1, std::max(1, linkCount));
    QElapsedTimer timer;
    timer.start();
    QList<long> areaIds;
    timedRead([&] { stores(db, netId).roadStore().connectorAreaIds(areaIds).recorded(); });
    const QString message = QStringLiteral("正在构建第%1条路段相关面域");
    if (areaIds.isEmpty()) {
        int n = 0;
        for (GLink* link : qAsConst(gpScene->mlGLink)) {
            link->adjustFromConnectorArea(false);
            link->adjustToConnectorArea(true);
            ++n;
            if (mpObserver) {
                mpObserver->progressMessage(message.arg(n));
                mpObserver->progressValue(n);
            }
        }
    } else {
        int n = 0;
        auto unassigned = [](const QList<GConnector*>& list) {
            return std::any_of(list.begin(), list.end(), [](GConnector* c) {
                return c->connectorRecord() && c->connectorRecord()->connAreaId == 0;
            });
        };
        for (GLink* link : qAsConst(gpScene->mlGLink)) {
            bool touched = false;
            if (unassigned(link->mlToGConnector)) {
                link->adjustToConnectorArea(false);
                touched = true;
            }
            if (unassigned(link->mlFromGConnector)) {
                link->adjustFromConnectorArea(true);
                touched = true;
            }
            if (touched) {
                ++n;
                if (mpObserver) {
                    mpObserver->progressMessage(message.arg(n));
                    mpObserver->progressValue(n);
                }
            }
        }
    }
    QHash<long, GConnectorArea*> areas;
    for (GConnectorArea* area : qAsConst(gpScene->mlGConnectorArea))
        areas.insert(area->id(), area);
    // The areas made here from their records get their members' outlines united afterwards,
    // all areas together on the batch workers (an area's union reads only its members' outlines).
    QList<GConnectorArea*> made;
    QSet<GConnectorArea*> madeHere;
    for (GConnector* connector : qAsConst(gpScene->mlGConnector)) {
        if (connector->mpGConnectorArea || !connector->connectorRecord())
            continue;
        const long areaId = connector->connectorRecord()->connAreaId;
        GConnectorArea* area = areas.value(areaId);
        if (!area || !area->areaRecord()) {
            ConnectorArea* record =
                timedRead([&] { return stores(db, netId).roadStore().connectorArea(areaId).recorded(); });
            if (!record)
                continue;
            area = new GConnectorArea(record);
            areas.insert(record->connAreaId, area);
            gpScene->mlGConnectorArea.append(area);
            gpScene->addItem(area);
            made.append(area);
            madeHere.insert(area);
        }
        area->addGConnector(connector, !madeHere.contains(area));
        connector->mpGConnectorArea = area;
        if (ConnectorArea* record = area->areaRecord())
            if (!record->mlMember.contains(connector->connectorRecord()))
                record->mlMember.append(connector->connectorRecord());
    }
    std::vector<QVector<QPolygonF>> outlines(size_t(made.size()));
    for (int i = 0; i < made.size(); ++i)
        for (GConnector* member : made.at(i)->gConnectors())
            outlines[size_t(i)].append(member->polygon());
    std::vector<QPolygonF> unions(outlines.size());
    batchworkers::run(batchworkers::threadsFor(outlines.size(), 64), outlines.size(),
                      [&](size_t i) { unions[i] = GConnectorArea::unionOf(outlines[i]); });
    for (int i = 0; i < made.size(); ++i)
        made.at(i)->takeUnion(outlines[size_t(i)], unions[size_t(i)]);
    spdlog::debug("build area time = {}", static_cast<long long>(timer.elapsed()));
    for (GConnectorArea* area : qAsConst(gpScene->mlGConnectorArea)) {
        area->unitGConnectors();
        area->adjust();
    }
    const QList<GConnectorArea*> all = gpScene->mlGConnectorArea;
    for (GConnectorArea* area : all) {
        if (!area->gConnectors().isEmpty())
            continue;
        if (area->scene())
            area->scene()->removeItem(area);
        gpScene->mlGConnectorArea.removeAll(area);
        if (!gpScene->mlRemovedGConnectorArea.contains(area))
            gpScene->mlRemovedGConnectorArea.append(area);
    }
}

void NetworkReader::loadLayers(QSqlDatabase& db, long netId)
{
    setTitle(QStringLiteral("读取层级信息......"));
    if (!gpLayerManager)
        return; // wired with the layer page
    gpLayerManager->clearLayerInfo();
    QList<long> ids;
    stores(db, netId).layerStore().selectLayerConfigInfoIds(ids).recorded();
    if (ids.isEmpty()) {
        // A default layer only in memory: its id is drawn, its row is written by the save
        // that writes layers (with the pedestrian model).
        long id = 0;
        if (IdAllocator::current().next(QStringLiteral("LayerId"), id) && id > 0)
            gpLayerManager->updateLayerInfo(id, QStringLiteral("基础%1").arg(id), 0, true, false);
        return;
    }
    setRange(1, int(ids.size()));
    for (int i = 0; i < ids.size(); ++i) {
        createLayerInfo(db, netId, ids.at(i));
        showCount(i + 1, int(ids.size()));
    }
}

QString NetworkReader::upgradedNetPath(const QString& databaseName)
{
    QString path = databaseName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".kova");
    return path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("_ver2.kova");
}

void NetworkReader::upgradeFirstGeneration(QSqlDatabase& db)
{
    const QString oldName = db.databaseName();
    const QString newPath = upgradedNetPath(oldName);
    notify(NetworkNotice::Information, QStringLiteral("提示信息"),
           QStringLiteral("%1 是旧版本，升级后保存到：\n%2").arg(oldName, newPath));
    // The old file stays as it is; the network goes into a new file made from the template.
    if (!mpHooks->createNetFile(newPath))
        return;

    const QList<Logger> logRows = stores(db, mNetId).logStore().selectLogger().recorded();
    forgetStores();
    db.close();
    db = QSqlDatabase();
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
    NetworkDatabase::openFile(mFile, db, newPath);
    mFile.setSchemaVersion(mFile.settings().inFile() ? 2 : 3);
    // The stores of the new file (the file read is of another layout).
    forgetStores();

    const long netId = gNet.id();
    mpHooks->writeUpgradedNetwork(db, netId);
    SettingsStore& settings = stores(db, netId).settingsStore();
    if (gpScene && gpView) {
        const QPointF background = gpScene->mpBackgroundMap ? gpScene->mpBackgroundMap->pos() : QPointF();
        settings
            .saveNetDisplayConfig(NetworkSettings::ofOpenNetwork().display, background,
                                  gpView->mapToScene(gpView->viewport()->rect().center()), gpView->scaleValue(), true)
            .recorded();
    }
    settings.updateConfigIfShowBackgroundMap(true).recorded();
    settings.updateConfigIfShowGrid(true).recorded();
    LogStore& log = stores(db, mNetId).logStore();
    for (const Logger& row : logRows)
        log.logInfo(row).recorded();
    log.logInfo(QStringLiteral("updateToDBVer2"),
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")))
        .recorded();

    mNetPath = newPath.isEmpty() ? db.databaseName() : newPath;
    // The remembered path follows the open file: the old one would be upgraded again at the
    // next start, over the new file and what was saved in it meanwhile.
    gsDbPath = mNetPath;
    mpHooks->rememberPath(gsDbPath);
    mpHooks->retitleUpgraded(mNetPath);
}

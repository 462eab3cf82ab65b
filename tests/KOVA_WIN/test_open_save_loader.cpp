// What the network loader makes of stored zones, bus lines and first-generation files: zones
// come back as the scene's customer items and a save writes each of them once; a bus line's
// stops come back in travel order whatever order they were stored in; a first-generation
// file is written into a new "_ver2" file that stays open, the old file left as it was; the
// recovery entry reads the open network again from its file; what the loader's and the saver's
// signals tell, the read's log lines and the header toggle.
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

#include <map>
#include <vector>

#include "AccidentZone.h"
#include "BusLine.h"
#include "BusStationLine.h"
#include "GAccidentZone.h"
#include "GBusLine.h"
#include "GLimitedZone.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "IAccidentZone.h"
#include "IBusLine.h"
#include "IBusStation.h"
#include "ILane.h"
#include "ILimitedZone.h"
#include "ILink.h"
#include "IReconstruction.h"
#include "IRoadWorkZone.h"
#include "FileHelper.h"
#include "LogStore.h"
#include "MyLogger.h"
#include "NetworkFile.h"
#include "NetworkReader.h"
#include "NetworkStores.h"
#include "WinIoFixture.h"
#include "ZoneLane.h"

namespace winiotest {
namespace loaderitemstest {

// Rows of every zone table in the file, in a fixed order, for comparing two saves.
QList<int> zoneRows(const QString& path)
{
    QList<int> rows;
    for (const char* table :
         {"RoadWorkZone", "RoadWorkZoneWithLane", "AccidentZone", "AccidentZoneInterval", "AccidentZoneWithLane",
          "LimitedZone", "LimitedZoneWithLane", "Reconstruction", "PassagewayLanePoint"})
        rows << rowsInFile(path, QString::fromLatin1(table));
    return rows;
}

// Ids of the zones of each kind on the scene, sorted.
struct ZoneIds
{
    QList<long> roadWork;
    QList<long> accident;
    QList<long> limited;
    QList<long> reconstruction;

    bool operator==(const ZoneIds& o) const
    {
        return roadWork == o.roadWork && accident == o.accident && limited == o.limited &&
               reconstruction == o.reconstruction;
    }
};

std::ostream& operator<<(std::ostream& os, const ZoneIds& ids)
{
    auto list = [&os](const char* name, const QList<long>& values) {
        os << name << " [";
        for (long v : values)
            os << ' ' << v;
        os << " ] ";
    };
    list("road work", ids.roadWork);
    list("accident", ids.accident);
    list("limited", ids.limited);
    list("reconstruction", ids.reconstruction);
    return os;
}

ZoneIds sceneZoneIds()
{
    ZoneIds ids;
    for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem)) {
        if (auto* z = dynamic_cast<GRoadWorkZone*>(item))
            ids.roadWork << z->id();
        else if (auto* a = dynamic_cast<GAccidentZone*>(item))
            ids.accident << a->id();
        else if (auto* l = dynamic_cast<GLimitedZone*>(item))
            ids.limited << l->id();
        else if (auto* r = dynamic_cast<GReconstruction*>(item))
            ids.reconstruction << r->id();
    }
    for (QList<long>* list : {&ids.roadWork, &ids.accident, &ids.limited, &ids.reconstruction})
        std::sort(list->begin(), list->end());
    return ids;
}

class LoaderItemsTest : public WinIoFixture
{
protected:
    NetInterface* net() { return mNetScope->host().netInterface(); }

    // The log folder's daily information file as a reopening of the saved crossroads leaves it
    // (empty when the file was not written).
    QString informationLogOfAReopening()
    {
        saveCrossroads();
        const QString log = FileHelper::logDir(QString()) + QStringLiteral("/info_") +
                            MyLogger::now().date().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
        QFile::remove(log);
        EXPECT_TRUE(reopen(mPath));
        QFile file(log);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << log.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    ILink* link(QList<QPointF> points, int lanes)
    {
        ILink* made = net()->createLink(points, lanes);
        EXPECT_NE(made, nullptr);
        return made;
    }

    // An accident zone of 30 m and a limited zone of 50 m on one lane of a link.
    IAccidentZone* accidentOn(ILink* road, int lane, double location)
    {
        Online::DynaAccidentZoneParam p;
        p.id = 0;
        p.roadId = road->id();
        p.location = location;
        p.length = 30;
        p.duration = 600;
        p.mlFromLaneNumber = {lane};
        return net()->createAccidentZone(p);
    }
    ILimitedZone* limitedOn(ILink* road, int lane, double location)
    {
        Online::DynaLimitedZoneParam p;
        p.id = 0;
        p.roadId = road->id();
        p.location = location;
        p.mlFromLaneNumber = {lane};
        return net()->createLimitedZone(p);
    }
};

TEST_F(LoaderItemsTest, ZonesLoadAsItemsAndRepeatedSavesWriteEachOnce)
{
    // A three-lane road for the plain zones; a pair of opposite roads for the reconstruction.
    ILink* road = link({QPointF(0, 100), QPointF(600, 100)}, 3);
    ILink* origin = link({QPointF(0, 0), QPointF(500, 0)}, 2);
    ILink* opposite = link({QPointF(500, -9), QPointF(0, -9)}, 2);
    ASSERT_TRUE(road && origin && opposite);

    Online::DynaRoadWorkZoneParam work;
    work.roadId = road->id();
    work.location = 60;
    work.length = 40;
    work.mlFromLaneNumber = {0};
    ASSERT_NE(net()->createRoadWorkZone(work), nullptr);

    ASSERT_NE(accidentOn(road, 1, 250), nullptr);
    ASSERT_NE(limitedOn(road, 2, 400), nullptr);

    Online::DynaRoadWorkZoneParam works = work;
    works.roadId = origin->id();
    works.location = 200;
    works.length = 100;
    works.mlFromLaneNumber = {1};
    IRoadWorkZone* source = net()->createRoadWorkZone(works);
    ASSERT_NE(source, nullptr);
    Online::DynaReconstructionParam reconstruction;
    reconstruction.roadWorkZoneId = source->id();
    reconstruction.beBorrowedLinkId = opposite->id();
    reconstruction.borrowedNum = 1;
    ASSERT_NE(net()->createReconstruction(reconstruction), nullptr);

    const ZoneIds built = sceneZoneIds();
    ASSERT_EQ(built.accident.size(), 1);
    ASSERT_EQ(built.limited.size(), 2); // the reconstruction's limited zone on the borrowed lanes
    ASSERT_EQ(built.reconstruction.size(), 1);

    const long roadId = road->id(); // the items are made anew by the loader
    ASSERT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
    const QList<int> firstSave = zoneRows(mPath);
    ASSERT_EQ(firstSave.at(0), 2) << "road-work zones stored";
    ASSERT_EQ(firstSave.at(7), 1) << "reconstruction stored";

    ASSERT_TRUE(reopen(mPath));
    // The zones a reconstruction generates over the lanes it borrows take new ids at each
    // borrowing; the stored zones keep theirs.
    const auto sameStoredZones = [&built](const ZoneIds& loaded) {
        EXPECT_EQ(loaded.accident, built.accident);
        EXPECT_EQ(loaded.limited, built.limited);
        EXPECT_EQ(loaded.reconstruction, built.reconstruction);
        ASSERT_EQ(loaded.roadWork.size(), built.roadWork.size());
        EXPECT_EQ(loaded.roadWork.first(), built.roadWork.first());
    };
    sameStoredZones(sceneZoneIds());
    // The accident zone keeps its link and lane.
    IAccidentZone* loaded = net()->findAccidentZone(built.accident.first());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->roadId(), roadId);
    const QList<ZoneLane*> lanes = GAccidentZone::iToGAccidentZone(loaded)->record()->lanes;
    ASSERT_EQ(lanes.size(), 1);
    EXPECT_EQ(lanes.first()->laneNumber, 1);

    // Saved twice from the loaded network: every zone row is there once.
    ASSERT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
    EXPECT_EQ(zoneRows(mPath), firstSave);
    ASSERT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
    EXPECT_EQ(zoneRows(mPath), firstSave);
    ASSERT_TRUE(reopen(mPath));
    sameStoredZones(sceneZoneIds());
}

// Every number of the zones' geometry on the scene, by zone id (limited zones by minus theirs).
std::map<long, std::vector<double>> zoneGeometry()
{
    std::map<long, std::vector<double>> out;
    const auto put = [](std::vector<double>& o, const auto& points) {
        o.push_back(double(points.size()));
        for (const QPointF& p : points)
            o.insert(o.end(), {p.x(), p.y()});
    };
    const auto putRect = [](std::vector<double>& o, const QRectF& r) {
        o.insert(o.end(), {r.x(), r.y(), r.width(), r.height()});
    };
    for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem)) {
        if (auto* z = dynamic_cast<GRoadWorkZone*>(item)) {
            std::vector<double>& o = out[z->id()];
            put(o, z->baseGeometry());
            put(o, z->bufferPolygon());
            put(o, z->upTransitionPolygon());
            put(o, z->downTransitionPolygon());
            put(o, z->controlPoints());
            put(o, z->broachPoints());
            putRect(o, z->boundingRect());
        } else if (auto* l = dynamic_cast<GLimitedZone*>(item)) {
            std::vector<double>& o = out[-l->id()];
            put(o, l->baseGeometry());
            put(o, l->storedOutline());
            put(o, QList<QPointF>{l->startPoint(), l->endPoint()});
            putRect(o, l->boundingRect());
        }
    }
    return out;
}

TEST_F(LoaderItemsTest, ZonesOpenWithTheGeometryTheyWereBuiltWith)
{
    // Bent roads joined end to end, road-work zones over one lane and over two (one reaching to
    // the end of its road) and limited zones on either road: the loader builds the links in one
    // pass and the zones after them; each zone must lie where it lay when it was built.
    ILink* first = link({QPointF(0, 100), QPointF(200, 130), QPointF(400, 90), QPointF(600, 160)}, 3);
    ILink* second = link({QPointF(620, 170), QPointF(800, 260), QPointF(900, 420)}, 2);
    ASSERT_TRUE(first && second);
    ASSERT_NE(net()->createConnector(first->id(), second->id(), {1, 2}, {1, 2}), nullptr);
    const struct
    {
        ILink* road;
        double location;
        double length;
        QList<int> lanes;
    } works[] = {{first, 60, 40, {0}}, {first, 380, 200, {1, 2}}, {second, 50, 80, {0, 1}}};
    for (const auto& w : works) {
        Online::DynaRoadWorkZoneParam work;
        work.roadId = w.road->id();
        work.location = w.location;
        work.length = w.length;
        work.mlFromLaneNumber = w.lanes;
        ASSERT_NE(net()->createRoadWorkZone(work), nullptr);
    }
    ASSERT_NE(limitedOn(first, 2, 250), nullptr);
    ASSERT_NE(limitedOn(second, 1, 120), nullptr);
    const std::map<long, std::vector<double>> built = zoneGeometry();
    ASSERT_EQ(built.size(), 5u);

    ASSERT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
    ASSERT_TRUE(reopen(mPath));
    const std::map<long, std::vector<double>> opened = zoneGeometry();
    ASSERT_EQ(opened.size(), built.size());
    // The file keeps its points as floats: the opened zones lie where they were built within
    // that rounding (a few hundred-thousandths of a pixel here; a zone fitted to lanes without
    // their lines, or to the wrong lanes, is off by metres).
    for (const auto& [id, numbers] : built) {
        SCOPED_TRACE(id);
        ASSERT_EQ(opened.count(id), 1u);
        const std::vector<double>& loaded = opened.at(id);
        ASSERT_EQ(loaded.size(), numbers.size());
        for (size_t i = 0; i < numbers.size(); ++i)
            ASSERT_NEAR(loaded[i], numbers[i], 1e-3) << "number " << i;
    }
}

TEST_F(LoaderItemsTest, ZonesWhoseRoadIsGoneAreNotLoaded)
{
    ILink* kept = link({QPointF(0, 0), QPointF(400, 0)}, 2);
    ILink* gone = link({QPointF(0, 100), QPointF(400, 100)}, 2);
    ASSERT_TRUE(kept && gone);
    for (ILink* road : {kept, gone}) {
        ASSERT_NE(accidentOn(road, 0, 100), nullptr);
        ASSERT_NE(limitedOn(road, 1, 250), nullptr);
    }
    ASSERT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
    QSqlQuery drop(gDB);
    ASSERT_TRUE(drop.exec(QStringLiteral("delete from Link where linkID = %1").arg(gone->id())))
        << drop.lastError().text().toStdString();
    const long keptId = kept->id();

    ASSERT_TRUE(reopen(mPath));
    const ZoneIds loaded = sceneZoneIds();
    EXPECT_EQ(loaded.accident.size(), 1);
    EXPECT_EQ(loaded.limited.size(), 1);
    for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem)) {
        ASSERT_NE(item->road(), nullptr);
        EXPECT_EQ(item->road()->id(), keptId);
    }
}

TEST_F(LoaderItemsTest, BusStopsComeBackInTravelOrderWhateverTheirStoredOrder)
{
    ILink* first = link({QPointF(0, 0), QPointF(400, 0)}, 2);
    ILink* second = link({QPointF(420, 0), QPointF(800, 0)}, 2);
    ASSERT_TRUE(first && second);
    ASSERT_NE(net()->createConnector(first->id(), second->id(), {1, 2}, {1, 2}), nullptr);
    IBusLine* line = net()->createBusLine({first, second});
    ASSERT_NE(line, nullptr);
    // On the first road the far stop, then the near one; one stop on the second road.
    IBusStation* far = net()->createBusStation(first->lanes().first(), 20, 300);
    IBusStation* near = net()->createBusStation(first->lanes().first(), 20, 50);
    IBusStation* next = net()->createBusStation(second->lanes().first(), 20, 100);
    ASSERT_TRUE(far && near && next);
    for (IBusStation* station : {next, far, near})
        ASSERT_TRUE(net()->addBusStationToLine(line, station));
    const long lineId = line->id();
    const QList<long> travelOrder{near->id(), far->id(), next->id()};
    ASSERT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));

    // The stop rows stored in the reverse of their travel order.
    QSqlQuery query(gDB);
    for (const char* statement :
         {"create table StopsReversed as select * from BusStationLine", "delete from BusStationLine",
          "insert into BusStationLine select * from StopsReversed order by rowid desc", "drop table StopsReversed"})
        ASSERT_TRUE(query.exec(QString::fromLatin1(statement))) << query.lastError().text().toStdString();

    ASSERT_TRUE(reopen(mPath));
    GBusLine* loaded = gpScene->findGBusLineByID(lineId);
    ASSERT_NE(loaded, nullptr);
    QList<long> stops;
    for (BusStationLine* stop : loaded->record()->mlStationLine)
        stops << stop->busStationID;
    EXPECT_EQ(stops, travelOrder);
}

// ---------------------------------------------------------------------------------------------
// First-generation files
// ---------------------------------------------------------------------------------------------

TEST(LoaderUpgradedPath, TakesTheNameBesideTheOldFileWithTheVer2Suffix)
{
    const struct
    {
        const char* from;
        const char* to;
    } cases[] = {
        {"C:\\nets\\old", "C:/nets/old_ver2.kova"},
        {"D:\\a.b\\net.kova", "D:/a.b/net_ver2.kova"},
        {"/home/u/nets/net.db", "/home/u/nets/net_ver2.kova"},
        {"/home/u/a.b/plain", "/home/u/a.b/plain_ver2.kova"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenFileWatcherWindow::upgradedNetPath(QString::fromLatin1(c.from)), QString::fromLatin1(c.to))
            << c.from;
}

TEST_F(LoaderItemsTest, AFirstGenerationFileIsWrittenIntoANewFileThatStaysOpen)
{
    const NetworkCounts saved = saveCrossroads();
    ASSERT_TRUE(NetworkStores(gDB, gNet.id())
                    .logStore()
                    .logInfo(QStringLiteral("made long ago"), QStringLiteral("20150101000000"))
                    .recorded());
    // The misspelt column names of the first generation mark the file as one.
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(QStringLiteral("create table FirstGenerationCounts (laneNnumber Integer)")))
        << query.lastError().text().toStdString();
    const int oldLinks = rowsInFile(mPath, QStringLiteral("Link"));
    const QString upgraded = QFileInfo(mPath).absolutePath() + QStringLiteral("/network_ver2.kova");
    ASSERT_FALSE(QFileInfo::exists(upgraded));

    OpenFileWatcherWindow loader;
    loader.openFileByPath(gDB, mPath, -1);
    ASSERT_TRUE(loader.isLoaded());

    ASSERT_EQ(mDialogs.texts(), QStringList{QStringLiteral("%1 是旧版本，升级后保存到：\n%2").arg(mPath, upgraded)});
    EXPECT_EQ(mDialogs.mlRequests.first().title, QStringLiteral("提示信息"));
    EXPECT_EQ(loader.netPath(), upgraded);
    EXPECT_EQ(gsDbPath, upgraded);
    EXPECT_EQ(gDB.databaseName(), upgraded);
    EXPECT_EQ(sceneCounts(), saved);
    // The new file holds the whole network and the log, old rows first; the old file is left.
    EXPECT_EQ(rowsInFile(upgraded, QStringLiteral("Link")), saved.links);
    EXPECT_EQ(rowsInFile(upgraded, QStringLiteral("FirstGenerationCounts")), -1);
    QStringList operations;
    QSqlQuery log(gDB);
    ASSERT_TRUE(log.exec(QStringLiteral("select operation from Logger order by logID")));
    while (log.next())
        operations << log.value(0).toString();
    ASSERT_GE(operations.size(), 2);
    EXPECT_TRUE(operations.contains(QStringLiteral("made long ago")));
    EXPECT_EQ(operations.last(), QStringLiteral("updateToDBVer2"));
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("Link")), oldLinks);
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("FirstGenerationCounts")), 0);

    // The new file opens again as a network of the current generation: no second upgrade.
    mDialogs.mlRequests.clear();
    ASSERT_TRUE(reopen(upgraded));
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sceneCounts(), saved);
}

} // namespace loaderitemstest
} // namespace winiotest

namespace winiotest::recovertest {

// What is around the recovery read, and what it answers and leaves.
struct RecoverCase
{
    const char* name;
    const char* driver; // the database layer's driver during the read
    long netId;         // -1: below 0; 0: the saved network; else an id the file does not hold
    bool fileOpen;      // gDB still holds the file
    bool read;          // the answer
    bool networkBack;   // the saved network is on the scene afterwards
};

class RecoverTest : public WinIoFixture, public testing::WithParamInterface<RecoverCase>
{};

// The loader's recovery entry reads the open network again from its file without showing
// anything; an id below 0 answers false before the database is touched, and so does a driver
// that is neither a file nor a server.
TEST_P(RecoverTest, ReadsTheOpenNetworkAgainOrAnswersFalse)
{
    const RecoverCase& c = GetParam();
    const NetworkCounts saved = saveCrossroads();
    ASSERT_GT(saved.links, 0);
    const long netId = c.netId == 0 ? gNet.id() : c.netId;
    const QString driver = NetworkFile::ofOpenNetwork().settings().driver;
    if (!c.fileOpen)
        gDB.close();
    // The scene as a recovery finds it: emptied, with the network still in its file.
    gpScene->init();
    NetworkFile::ofOpenNetwork().settings().driver = QString::fromLatin1(c.driver);
    mDialogs.mlRequests.clear();
    bool read = false;
    {
        OpenFileWatcherWindow loader;
        read = loader.openWindowForRecover(gDB, netId, true);
        EXPECT_FALSE(loader.isVisible());
    }
    NetworkFile::ofOpenNetwork().settings().driver = driver;
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(gDB.isOpen(), c.fileOpen) << "the open file stays open";
    if (c.fileOpen)
        EXPECT_EQ(gDB.databaseName(), mPath);
    if (c.networkBack) {
        EXPECT_EQ(sceneCounts(), saved);
        EXPECT_EQ(gNet.id(), netId);
        EXPECT_EQ(gsDbPath, mPath) << "the next Save writes where the network is stored";
    } else {
        EXPECT_TRUE(gpScene->mlGLink.isEmpty());
    }
    EXPECT_TRUE(mDialogs.texts().isEmpty()) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Loader, RecoverTest,
                         testing::Values(RecoverCase{"AnIdBelowZeroTouchesNothing", "QSQLITE", -1, true, false, false},
                                         RecoverCase{"TheOpenFileGivesItsNetworkBack", "QSQLITE", 0, true, true, true},
                                         RecoverCase{"ANetworkTheFileDoesNotHold", "QSQLITE", 4711, true, false, false},
                                         RecoverCase{"WithoutAnOpenFile", "QSQLITE", 0, false, false, false},
                                         RecoverCase{"NeitherAFileNorAServer", "QODBC", 0, true, false, false}),
                         [](const testing::TestParamInfo<RecoverCase>& info) { return std::string(info.param.name); });

} // namespace winiotest::recovertest

namespace winiotest::loadersignalstest {

using loaderitemstest::LoaderItemsTest;

// What the read's watchers hear of each entry point: forLoadedNetFile once a network was read
// through the file or server entry, signalCloseWindow once at the end of every entry (the view
// closes on it), whatever the outcome.
struct EntryCase
{
    const char* name;
    std::function<void(OpenFileWatcherWindow&, const QString& saved)> run;
    int loaded; // forLoadedNetFile
};

class LoaderSignalsTest : public WinIoFixture, public testing::WithParamInterface<EntryCase>
{};

TEST_P(LoaderSignalsTest, EveryEntryEndsWithTheCloseSignalAndAReadNetworkIsAnnounced)
{
    const EntryCase& c = GetParam();
    saveCrossroads();
    OpenFileWatcherWindow view;
    QSignalSpy loaded(&view, &OpenFileWatcherWindow::forLoadedNetFile);
    QSignalSpy closing(&view, &OpenFileWatcherWindow::signalCloseWindow);
    c.run(view, mPath);
    EXPECT_EQ(loaded.count(), c.loaded);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(view.isVisible()) << "closed on the signal";
}

INSTANTIATE_TEST_SUITE_P(
    Loader, LoaderSignalsTest,
    testing::Values(
        EntryCase{"AFileReadByItsPath",
                  [](OpenFileWatcherWindow& view, const QString& saved) { view.openWindow(saved, -1, false); }, 1},
        EntryCase{"AFileThatIsNotThere",
                  [](OpenFileWatcherWindow& view, const QString& saved) {
                      view.openWindow(saved + QStringLiteral(".gone"), -1, false);
                  },
                  0},
        EntryCase{"APlainFileOpenedWithoutTheView",
                  [](OpenFileWatcherWindow& view, const QString& saved) { view.openFileByPath(gDB, saved, -1); }, 0},
        EntryCase{"TheOpenNetworkReadAgain",
                  [](OpenFileWatcherWindow& view, const QString&) {
                      gpScene->init();
                      EXPECT_TRUE(view.openWindowForRecover(gDB, gNet.id(), false));
                  },
                  0}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(LoaderSignals, TheLoaderDeclaresTheSignalsPlugInsConnectToByName)
{
    const QMetaObject& meta = NetworkReader::staticMetaObject;
    int previous = -1;
    for (const char* signature :
         {"forLoadedNetFile()", "signalCloseWindow()", "itemCreated(QGraphicsItem*)", "forThreadCreateGItems()"}) {
        const int index = meta.indexOfSignal(signature);
        EXPECT_GT(index, previous) << signature << ": declared, in this order";
        previous = index;
    }
}

// The read of a network names in the log folder's daily information file whether a plug-in is
// loaded.
TEST_F(LoaderItemsTest, TheReadLogsWhetherAPlugInIsLoaded)
{
    EXPECT_TRUE(informationLogOfAReopening().contains(QStringLiteral("gpKovaPlugin is null\n")));
}

// Every creation pass of a read, also one with no record of its kind, leaves an information
// line with its kind's type code and the time it took in the log folder's daily file.
TEST_F(LoaderItemsTest, EveryCreationPassLogsItsKindAndTime)
{
    const QString text = informationLogOfAReopening();
    // Links, guide arrows, connectors, bus stations, bus lines, decision points, departure
    // points, data collectors, queue counters, travel detectors, reduce-speed areas.
    for (int type : {65538, 65552, 65540, 65550, 65551, 65542, 65543, 65546, 65547, 65548, 65549}) {
        const QRegularExpression line(QStringLiteral("create type: %1, elapsed: \\d+\\.").arg(type));
        EXPECT_TRUE(text.contains(line)) << "type " << type;
    }
}

// The header toggle of a network file: with a scrambling key for the open network's schema
// version the first bytes change and a second toggle gives the file back; without one (the
// current generation), or for a file that is not there, the answer is false and nothing changes.
TEST_F(LoaderItemsTest, TheHeaderToggleChangesTheFileWholeOrNotAtAll)
{
    saveCrossroads();
    gDB.close();
    const QByteArray original = [this] {
        QFile file(mPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(original.isEmpty());
    auto bytes = [this] {
        QFile file(mPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    NetworkFile& open = NetworkFile::ofOpenNetwork();
    const int version = open.schemaVersion();
    OpenFileWatcherWindow loader;

    EXPECT_FALSE(loader.encryptFile(mPath)) << "no key for the current generation";
    EXPECT_EQ(bytes(), original);
    EXPECT_FALSE(loader.encryptFile(mPath + QStringLiteral(".gone")));

    open.setSchemaVersion(2);
    EXPECT_TRUE(loader.encryptFile(mPath));
    const QByteArray toggled = bytes();
    EXPECT_EQ(toggled.size(), original.size());
    EXPECT_NE(toggled.left(16), original.left(16));
    EXPECT_EQ(toggled.mid(1024), original.mid(1024)) << "only the header";
    EXPECT_TRUE(loader.encryptFile(mPath));
    EXPECT_EQ(bytes(), original);
    open.setSchemaVersion(version);
}

// Every write of the saver view ends with its closeWindow signal, which closes it.
TEST_F(LoaderItemsTest, EveryWriteOfTheSaverViewEndsWithItsCloseSignal)
{
    QSignalSpy closing(gpSaveDataWatcherWindow, &SaveDataWatcherWindow::closeWindow);
    saveCrossroads();
    EXPECT_EQ(closing.count(), 1);
    gpSaveDataWatcherWindow->show();
    EXPECT_TRUE(gpSaveDataWatcherWindow->saveNet());
    EXPECT_EQ(closing.count(), 2);
    EXPECT_FALSE(gpSaveDataWatcherWindow->isVisible());
}

} // namespace winiotest::loadersignalstest

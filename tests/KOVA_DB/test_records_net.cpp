// Network root, configuration, links, lanes, vertices, nodes and segments.
#include <gtest/gtest.h>

#include <cstring>

#include <QCoreApplication>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#include "Configuration.h"
#include "Connector.h"
#include "DBTools.h"
#include "DbWords.h"
#include "GuideArrow.h"
#include "KovaDialogService.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "LinkType.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "Node.h"
#include "SegmData.h"
#include "SettingsStore.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace {

// Sets the scale of gNet's configuration for one test and restores it afterwards.
class ScaleGuard
{
public:
    // The old value is stored by the member initializer, which runs before the body overwrites the
    // scale. The guard must be declared before any record whose constructor reads the scale, such
    // as a Link.
    explicit ScaleGuard(double scale) : mOld(gNet.config()->scale) { gNet.config()->scale = scale; }
    // The destructor also runs when a failed ASSERT leaves the test early, so a changed scale
    // cannot leak into later tests.
    ~ScaleGuard() { gNet.config()->scale = mOld; }

private:
    double mOld;
};

// Hands out lane ids from a counter; fails from the call numbered failFrom on (1-based).
class LaneIdSource
{
public:
    // With failFrom at 0 no call fails. With firstId 10 and failFrom 3, the first two calls give
    // 10 and 11, and the third and all later ones fail.
    explicit LaneIdSource(long firstId = 500, int failFrom = 0) : mNext(firstId), mFailFrom(failFrom)
    {
        // The installed function holds this object's address, so it must be taken out again before
        // the object goes; the destructor does that.
        Link::setLaneIdAllocator([this](long& id) {
            // The count is raised before it is compared, which makes the first call number 1. A
            // failing call returns before touching id or the next number.
            const int call = ++mCalls;
            if (mFailFrom > 0 && call >= mFailFrom)
                return false;
            id = mNext++;
            return true;
        });
    }
    // An empty function takes the replacement out, so later tests are back on the database's
    // allocator.
    ~LaneIdSource() { Link::setLaneIdAllocator({}); }

private:
    // Both counters are atomic because createLanes() may ask for ids from a worker thread, as the
    // last test does.
    std::atomic<long> mNext;
    std::atomic<int> mCalls{0};
    int mFailFrom;
};

// Records every dialog request and the thread it was served on.
class RecordingDialogs : public KovaDialogService
{
public:
    // Registers itself as the one service in use, so only one such object should live at a time;
    // the destructor leaves no service registered.
    RecordingDialogs() { KovaDialogService::setInstance(this); }
    ~RecordingDialogs() override { KovaDialogService::setInstance(nullptr); }

    QList<KovaDialogRequest> requests() const
    {
        // The list is copied under the lock, so a caller can go through the result while another
        // thread adds a request.
        std::lock_guard<std::mutex> guard(mMutex);
        return mRequests;
    }
    QList<QThread*> threads() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mThreads;
    }

protected:
    // Answers Yes at once without opening a window, so an unattended run does not stop at a
    // message. Request and thread are appended under one lock, which keeps entry i of both lists
    // together.
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mRequests.append(request);
        mThreads.append(QThread::currentThread());
        KovaDialogAnswer answer;
        answer.button = QMessageBox::Yes;
        return answer;
    }

private:
    // Mutable so that the const getters can lock it.
    mutable std::mutex mMutex;
    QList<KovaDialogRequest> mRequests;
    QList<QThread*> mThreads;
};

// Looks up the UTF-8 Chinese word in the language gSpecialWords is set to at the moment of the
// call. Expected values must therefore be fetched after the language is switched, not before.
QString word(const char* zh)
{
    return gSpecialWords.getWord(QString::fromUtf8(zh));
}

} // namespace

// ---------------------------------------------------------------------------------------
// Configuration and Net
// ---------------------------------------------------------------------------------------

TEST(RecordsNetConfiguration, DefaultsInitAndCopy)
{
    Configuration config;
    EXPECT_EQ(config.sceneWidth, 100000);
    EXPECT_EQ(config.sceneHeight, 100000);
    EXPECT_EQ(config.scale, 1);
    EXPECT_TRUE(config.backgroundMap.isEmpty());
    EXPECT_TRUE(config.showBackgroundMap);
    EXPECT_TRUE(config.showGrid);
    EXPECT_TRUE(config.saveDate.isValid());
    EXPECT_EQ(config.scaleFactor, 1);
    // With no QObject parent, nothing but its holders decides when the configuration is destroyed;
    // the sharing between networks tested below relies on that.
    EXPECT_EQ(config.parent(), nullptr);

    // Every field gets a value different from its default, so a field that copy() left out would
    // show its default and fail.
    Configuration other;
    other.sceneWidth = 5;
    other.sceneHeight = 6;
    other.scale = 0.25;
    other.backgroundMap = QByteArray("png-bytes");
    other.showBackgroundMap = false;
    other.showGrid = false;
    other.saveDate = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    other.scaleFactor = 3;
    config.copy(other);
    // Changing the source after the copy proves that the image is independent: config still reads
    // "png-bytes", not "Xng-bytes".
    other.backgroundMap[0] = 'X';
    EXPECT_EQ(config.sceneWidth, 5);
    EXPECT_EQ(config.sceneHeight, 6);
    EXPECT_EQ(config.scale, 0.25);
    EXPECT_EQ(config.backgroundMap, QByteArray("png-bytes"));
    EXPECT_FALSE(config.showBackgroundMap);
    EXPECT_FALSE(config.showGrid);
    EXPECT_EQ(config.saveDate, QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(config.scaleFactor, 3);

    config.init();
    EXPECT_EQ(config.sceneWidth, 100000);
    EXPECT_EQ(config.scale, 1);
    EXPECT_TRUE(config.backgroundMap.isEmpty());
    EXPECT_TRUE(config.showGrid);
    // The date after init() is no fixed value, so it can only be tested against a lower limit.
    EXPECT_GE(config.saveDate, QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
}

TEST(RecordsNet, Defaults)
{
    Net net;
    EXPECT_EQ(net.id(), 0);
    EXPECT_TRUE(net.netName().isEmpty());
    EXPECT_TRUE(net.url().isEmpty());
    EXPECT_EQ(net.type(), QStringLiteral("KOVARI"));
    EXPECT_TRUE(net.bkgUrl().isEmpty());
    EXPECT_TRUE(net.explain().isEmpty());
    EXPECT_TRUE(net.otherAttrs().isEmpty());
    EXPECT_EQ(net.centerPoint(), QPointF(0, 0));
    EXPECT_FALSE(net.mIsDefault);
    EXPECT_FALSE(net.backgroundMapBusy());
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(net.config(), nullptr);
    EXPECT_EQ(net.config()->scale, 1);
    EXPECT_TRUE(net.lLink().isEmpty());
    EXPECT_TRUE(net.lConnector().isEmpty());
    // Looking up an unknown id gives null for each kind of record, so callers have to test the
    // result before using it.
    EXPECT_EQ(net.getLinkById(1), nullptr);
    EXPECT_EQ(net.getConnectorById(1), nullptr);
    EXPECT_EQ(net.getLaneById(1), nullptr);
    EXPECT_EQ(net.getLaneConnectorById(1, 2), nullptr);
    EXPECT_EQ(net.getSignalPhaseById(1), nullptr);
}

// Copies share one configuration, which goes exactly once, with the last record.
TEST(RecordsNet, SharedConfigurationIsDestroyedOnce)
{
    int destroyed = 0;
    // The first two networks live on the heap so that the test decides when each one goes; the
    // third is a local and becomes the last holder.
    auto* first = new Net;
    first->mName = QStringLiteral("a");
    Configuration* config = first->config();
    // Counts destructions of this one configuration only. Those that third and fresh start with
    // are not watched.
    QObject::connect(config, &QObject::destroyed, [&destroyed] { ++destroyed; });

    auto* second = new Net(*first);
    Net third;
    // Assignment swaps the configuration third was created with for the shared one, which now has
    // three holders.
    third = *second;
    EXPECT_EQ(second->config(), config);
    EXPECT_EQ(third.config(), config);
    EXPECT_EQ(third.netName(), QStringLiteral("a"));

    // A write through one network is seen through the others, because they hold the same object
    // and not equal copies.
    second->config()->scale = 0.5;
    EXPECT_EQ(first->config()->scale, 0.5);

    delete first;
    EXPECT_EQ(destroyed, 0);
    delete second;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(third.config()->scale, 0.5);

    // Assigning another network lets go of the shared one.
    Net fresh;
    // By now third is the only holder left, so this assignment destroys the old configuration: the
    // count goes from 0 to 1. From here on third and fresh share one.
    third = fresh;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(third.config(), fresh.config());
}

TEST(RecordsNet, CenterPointUnits)
{
    // The guard sets the scale of gNet, not that of net, and the conversion to metres follows it.
    ScaleGuard scale(0.5);
    Net net;
    net.mCenterX = 100;
    net.mCenterY = 50;
    // Metric multiplies by the scale: 100 * 0.5 = 50 and 50 * 0.5 = 25. Pixel and Default return
    // the stored numbers as they are.
    EXPECT_EQ(net.centerPoint(Metric), QPointF(50, 25));
    EXPECT_EQ(net.centerPoint(Pixel), QPointF(100, 50));
    EXPECT_EQ(net.centerPoint(Default), QPointF(100, 50));
}

TEST(RecordsNet, OtherAttrs)
{
    // Only text that parses to a JSON object gives attributes. Empty or broken text, and valid
    // JSON of another kind such as an array or a string, all give an empty object and no error.
    const struct
    {
        const char* text;
        QJsonObject expected;
    } cases[] = {
        {"", QJsonObject()},
        {"[1,2]", QJsonObject()},
        {"{broken", QJsonObject()},
        {"\"text\"", QJsonObject()},
        {"{\"a\":1,\"名\":\"值\"}", QJsonObject{{"a", 1}, {QString::fromUtf8("名"), QString::fromUtf8("值")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Net net;
        net.mOtherAttrsJson = QString::fromUtf8(c.text);
        EXPECT_EQ(net.otherAttrs(), c.expected);
    }
}

TEST(RecordsNet, LookUpsThroughLinksAndConnectors)
{
    // The network is put together by hand: link 1 has lanes 10 and 11, link 2 has lanes 20 and 21.
    Net net;
    Link* a = new Link;
    a->linkID = 1;
    Link* b = new Link;
    b->linkID = 2;
    for (int i = 0; i < 2; ++i) {
        auto* lane = new Lane;
        lane->laneID = 10 + i;
        a->mlLane.append(lane);
        auto* other = new Lane;
        other->laneID = 20 + i;
        b->mlLane.append(other);
    }
    net.mhLink.insert(1, a);
    net.mhLink.insert(2, b);

    // Two connectors join the same pair of links, so a lane pair cannot be found from the links
    // alone; the search has to go through the lane connectors of each connector.
    auto* c1 = new Connector(5, a, b);
    auto* c2 = new Connector(6, a, b);
    // The pairs are 10 to 20 in connector 5, and 10 to 21 and 11 to 21 in connector 6.
    c1->mlLaneConnector.append(new LaneConnector(c1, a->mlLane[0], b->mlLane[0]));
    c2->mlLaneConnector.append(new LaneConnector(c2, a->mlLane[0], b->mlLane[1]));
    c2->mlLaneConnector.append(new LaneConnector(c2, a->mlLane[1], b->mlLane[1]));
    net.mhConnector.insert(5, c1);
    net.mhConnector.insert(6, c2);

    EXPECT_EQ(net.getLinkById(2), b);
    EXPECT_EQ(net.getConnectorById(6), c2);
    // The lane search walks the links: the lane table is empty here.
    EXPECT_EQ(net.getLaneById(21), b->mlLane[1]);
    EXPECT_EQ(net.getLaneById(99), nullptr);
    // This pair is the second entry of the second connector, so a search that stopped at the first
    // connector or the first entry would miss it.
    EXPECT_EQ(net.getLaneConnectorById(11, 21), c2->mlLaneConnector[1]);
    EXPECT_EQ(net.getLaneConnectorById(10, 20), c1->mlLaneConnector[0]);
    // Lanes 11 and 20 both exist, but nothing joins them; both ends have to match in the same lane
    // connector.
    EXPECT_EQ(net.getLaneConnectorById(11, 20), nullptr);
    EXPECT_EQ(net.lLink().size(), 2);
    EXPECT_EQ(net.lConnector().size(), 2);

    // The tables hold plain pointers, so the test frees the records itself. The connectors go
    // first because they point to the links.
    delete c1;
    delete c2;
    delete a;
    delete b;
}

// removeNet parks, releaseNet destroys each record once, also when a lane is held both by
// the lane table and by its parked link, and when two network records park the same ones.
TEST(RecordsNet, RemoveAndReleaseNet)
{
    // The parking lists are static and shared by all networks. Emptying them first makes the sizes
    // checked below count this test's records only.
    Net::releaseNet();
    Net net;
    Link* link = new Link;
    link->linkID = 1;
    // Lane 7 can be reached both through its link and through the lane table, which would free it
    // twice if the release did not check for that.
    auto* lane = new Lane;
    lane->laneID = 7;
    lane->mlGuideArrow.append(new GuideArrow);
    link->mlLane.append(lane);
    auto* unlisted = new Lane; // in the link only, not in the lane table
    unlisted->laneID = 8;
    link->mlLane.append(unlisted);
    Link* to = new Link;
    to->linkID = 2;
    auto* connector = new Connector(3, link, to);
    connector->mlLaneConnector.append(new LaneConnector(connector, lane, lane));
    net.mhLink.insert(1, link);
    net.mhLink.insert(2, to);
    net.mhLane.insert(7, lane);
    net.mhConnector.insert(3, connector);
    // Moves the scale away from its default of 1, so the reset done by removeNet() can be seen.
    net.config()->scale = 0.1;
    const QDateTime before = net.config()->saveDate;

    // The copy's tables hold the same pointers as those of net, so both park the same records.
    Net copy(net);
    net.removeNet();
    copy.removeNet(); // parks the same records again: still one entry each

    EXPECT_TRUE(net.mhLink.isEmpty());
    EXPECT_TRUE(net.mhLane.isEmpty());
    EXPECT_TRUE(net.mhConnector.isEmpty());
    EXPECT_TRUE(net.mhSignalController.isEmpty());
    EXPECT_EQ(net.config()->scale, 1);
    EXPECT_GE(net.config()->saveDate, before);
    // Parked are the two links, the connector and lane 7. Lane 8 never was in the lane table, so
    // it is held through its link alone and makes no entry of its own.
    EXPECT_EQ(Net::mlLinkTemp.size(), 2);
    EXPECT_EQ(Net::mlLaneTemp.size(), 1);
    EXPECT_EQ(Net::mlConnectorTemp.size(), 1);
    // Parked records stay valid until releaseNet.
    EXPECT_EQ(link->mlLane.size(), 2);
    EXPECT_EQ(connector->mlLaneConnector.size(), 1);

    // Frees what is parked and empties the three lists; link, lane and connector must not be used
    // after this line.
    Net::releaseNet();
    EXPECT_TRUE(Net::mlLinkTemp.isEmpty());
    EXPECT_TRUE(Net::mlLaneTemp.isEmpty());
    EXPECT_TRUE(Net::mlConnectorTemp.isEmpty());
    Net::releaseNet(); // nothing left: harmless
}

// A link the database reads enters the table under its id; a different record it replaces there
// (two threads of a load that read the same link at once) waits for releaseNet with its lanes,
// once however often it is replaced, so that the release frees every record read (the address
// sanitizer's leak check sees a replaced record nobody frees).
TEST(RecordsNet, ALinkReadAgainParksTheRecordItReplaces)
{
    // Starts from empty parking lists, since the checks below compare the whole list and not just
    // its growth.
    Net::releaseNet();
    Net net;
    // Builds a link that owns one lane, so a parked link has something below it that must be freed
    // too.
    const auto linkWithLane = [](long linkId, long laneId) {
        auto* link = new Link;
        link->linkID = linkId;
        auto* lane = new Lane;
        lane->laneID = laneId;
        link->mlLane.append(lane);
        return link;
    };
    // The first two records carry the same link and lane ids but are separate objects, as if one
    // link had been read twice.
    Link* first = linkWithLane(1, 10);
    Link* again = linkWithLane(1, 10);
    Link* other = linkWithLane(2, 20);
    struct Step
    {
        const char* name;
        Link* put;
        QList<Link*> parked; // afterwards
    };
    // The steps build on each other: every row starts from the table and the parked list the row
    // before left behind, so their order matters.
    const Step steps[] = {
        {"a new id", first, {}},
        {"another id", other, {}},
        {"the same record again", first, {}},
        {"another record of the same id", again, {first}},
        {"the later record again", again, {first}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // putReadLink() is called with the table lock already held by the caller. The guard is
        // created anew in each turn and lets go at its end, so the lock is free again when
        // removeNet() runs.
        std::lock_guard<std::mutex> lock(net.tableLock());
        net.putReadLink(step.put);
        EXPECT_EQ(net.mhLink.value(step.put->linkID), step.put);
        // Putting in a record that is already in the table parks nothing. Only a different record
        // of the same id sends the old one to the list, and the last row shows that it is not
        // added twice.
        EXPECT_EQ(Net::mlLinkTemp, step.parked);
    }
    EXPECT_EQ(net.mhLink.size(), 2);
    net.removeNet();
    // One link was parked by the replacement, and removeNet() adds the two still in the table: 1 +
    // 2 = 3.
    EXPECT_EQ(Net::mlLinkTemp.size(), 3);
    Net::releaseNet();
    EXPECT_TRUE(Net::mlLinkTemp.isEmpty());
}

// ---------------------------------------------------------------------------------------
// readConfiguration
// ---------------------------------------------------------------------------------------

namespace {
// Owns a named in-memory SQLite connection with one Configuration table. Users must declare their
// QSqlDatabase and QSqlQuery objects after it, so that those are gone when the destructor removes
// the connection. The fixed name allows only one of these at a time.
class ConfigurationDb
{
public:
    ConfigurationDb() : mName(QStringLiteral("recordsNetConfig")) {}
    ~ConfigurationDb()
    {
        {
            // The inner block ends the life of this handle before removeDatabase() runs; Qt warns
            // that the connection is still in use if a handle remains. The false keeps the lookup
            // from opening the database.
            QSqlDatabase db = QSqlDatabase::database(mName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(mName);
    }
    QSqlDatabase open()
    {
        // An in-memory database lives only as long as its connection, so each object of this class
        // starts with an empty table. There is no NetId column; the test with several networks
        // adds it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
        db.setDatabaseName(QStringLiteral(":memory:"));
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral(
            "create table Configuration (sceneWidth real, sceneHeight real, scale real, backgroundMap blob, "
            "showBackgroundMap text, showGrid text, saveDate text, scaleFactor real)")));
        return db;
    }
    // Takes the grid flag before the map flag, while the table has them the other way round. The
    // named placeholders keep each value with its column.
    static void insert(QSqlDatabase& db, double width, double height, double scale, const QString& grid,
                       const QString& map, double factor, const QByteArray& image)
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into Configuration (sceneWidth, sceneHeight, scale, backgroundMap, "
                                     "showBackgroundMap, showGrid, saveDate, scaleFactor) "
                                     "values (:w, :h, :s, :b, :m, :g, '', :f)"));
        query.bindValue(QStringLiteral(":w"), width);
        query.bindValue(QStringLiteral(":h"), height);
        query.bindValue(QStringLiteral(":s"), scale);
        query.bindValue(QStringLiteral(":b"), image);
        query.bindValue(QStringLiteral(":m"), map);
        query.bindValue(QStringLiteral(":g"), grid);
        query.bindValue(QStringLiteral(":f"), factor);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

private:
    QString mName;
};
} // namespace

TEST(RecordsNetReadConfiguration, RowsAndSentinels)
{
    // The stored size is taken only when width is above 600 and height above 400, and then as a
    // pair: 1200 by 400 changes neither value, while 601 by 401 is taken. Of the flag texts only a
    // capital T counts as true; "t", "1" and empty text are false.
    const struct
    {
        double width, height;
        const char* grid;
        double expectWidth, expectHeight;
        bool expectGrid;
    } cases[] = {
        {1000, 800, "T", 1000, 800, true}, {600, 900, "F", 50, 60, false}, // width 600: the size stays
        {1200, 400, "t", 50, 60, false},                                   // height 400: the size stays
        {600, 400, "1", 50, 60, false},    {601, 401, "", 601, 401, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Created inside the loop, so every case reads from a database with exactly one row.
        ConfigurationDb dbs;
        QSqlDatabase db = dbs.open();
        ConfigurationDb::insert(db, c.width, c.height, 0.5, QString::fromUtf8(c.grid), QStringLiteral("T"), 2,
                                QByteArray("\x89PNG", 4));
        // The length is given explicitly because the image is binary data and not text that ends
        // at a zero byte.
        Net net;
        net.mId = gNet.mId;
        // 50 and 60 are neither in a row nor the defaults, so a kept size can be told from one
        // that was read or reset to 100000.
        net.config()->sceneWidth = 50;
        net.config()->sceneHeight = 60;
        EXPECT_TRUE(NetworkStores(db, gNet.mId, NetworkFile::ofOpenNetwork().schemaVersion())
                        .settingsStore()
                        .selectConfiguration(*net.config())
                        .recorded());
        EXPECT_EQ(net.config()->sceneWidth, c.expectWidth);
        EXPECT_EQ(net.config()->sceneHeight, c.expectHeight);
        EXPECT_EQ(net.config()->showGrid, c.expectGrid);
        EXPECT_TRUE(net.config()->showBackgroundMap);
        EXPECT_EQ(net.config()->scale, 0.5);
        EXPECT_EQ(net.config()->scaleFactor, 2);
        EXPECT_EQ(net.config()->backgroundMap, QByteArray("\x89PNG", 4));
    }
}

// Schema 6 keeps several networks: the row of the asked network is read, with its image as
// the connection's own driver stores it, whatever driver the kept settings name (a server's
// Base64 text is DbTransitPostgres's case).
TEST(RecordsNetReadConfiguration, NetworkRowAndItsBackgroundMap)
{
    // Driver and schema version belong to the open network shared by the whole program; they are
    // saved here and put back at the end.
    const QString oldDriver = NetworkFile::ofOpenNetwork().settings().driver;
    const int oldVersion = NetworkFile::ofOpenNetwork().schemaVersion();
    ConfigurationDb dbs;
    QSqlDatabase db = dbs.open();
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("alter table Configuration add column NetId integer")));
    ConfigurationDb::insert(db, 1000, 1000, 0.5, QStringLiteral("T"), QStringLiteral("T"), 1, QByteArray("image"));
    ConfigurationDb::insert(db, 2000, 2000, 0.25, QStringLiteral("F"), QStringLiteral("F"), 1, QByteArray());
    // The insert helper knows no NetId, so the rows get theirs afterwards, picked out by width:
    // 2000 becomes network 7 and 1000 becomes network 3.
    ASSERT_TRUE(query.exec(QStringLiteral("update Configuration set NetId = 7 where sceneWidth = 2000")));
    ASSERT_TRUE(query.exec(QStringLiteral("update Configuration set NetId = 3 where sceneWidth = 1000")));

    NetworkFile::ofOpenNetwork().setSchemaVersion(6);
    // Names a driver other than the SQLite connection really in use, so reading the image by the
    // kept setting instead of the connection would show.
    NetworkFile::ofOpenNetwork().settings().driver = QStringLiteral("QPSQL");
    Net net;
    // Network 7 is the row inserted second, so taking simply the first row of the table would give
    // a width of 1000 and fail.
    NetworkStores(db, 7, NetworkFile::ofOpenNetwork().schemaVersion()).settingsStore().selectConfiguration(*net.config()).recorded();
    EXPECT_EQ(net.config()->sceneWidth, 2000);
    EXPECT_EQ(net.config()->scale, 0.25);
    EXPECT_FALSE(net.config()->showBackgroundMap);
    const long oldId = gNet.mId;
    gNet.mId = 3;
    // Reading into the same configuration again must overwrite what network 7 left there: the
    // width goes from 2000 to 1000, and the image comes from the row of network 3.
    NetworkStores(db, 3, NetworkFile::ofOpenNetwork().schemaVersion()).settingsStore().selectConfiguration(*net.config()).recorded();
    EXPECT_EQ(net.config()->sceneWidth, 1000);
    EXPECT_EQ(net.config()->backgroundMap, QByteArray("image"));
    gNet.mId = oldId;
    NetworkFile::ofOpenNetwork().settings().driver = oldDriver;
    NetworkFile::ofOpenNetwork().setSchemaVersion(oldVersion);
}

TEST(RecordsNetReadConfiguration, NoRowGivesDefaults)
{
    ConfigurationDb dbs;
    QSqlDatabase db = dbs.open();
    Net net;
    // Each value differs from its default, so the checks show which fields are reset when the
    // table is empty.
    net.config()->sceneWidth = 5;
    net.config()->scale = 3;
    net.config()->showGrid = false;
    net.config()->scaleFactor = 4;
    net.config()->backgroundMap = QByteArray("keep");
    // A missing row is not reported as an error: recorded() is still true, and the defaults have
    // been filled in.
    EXPECT_TRUE(NetworkStores(db, 0, NetworkFile::ofOpenNetwork().schemaVersion()).settingsStore().selectConfiguration(*net.config()).recorded());
    EXPECT_EQ(net.config()->sceneWidth, 100000);
    EXPECT_EQ(net.config()->sceneHeight, 100000);
    EXPECT_EQ(net.config()->scale, 1);
    EXPECT_TRUE(net.config()->showGrid);
    EXPECT_EQ(net.config()->scaleFactor, 1);
    // The background image is the exception: it keeps what it held while the other checked fields
    // return to their defaults.
    EXPECT_EQ(net.config()->backgroundMap, QByteArray("keep"));

    // A failing statement (no table at all) counts as no row.
    QSqlQuery(db).exec(QStringLiteral("drop table Configuration"));
    // Set away from 1 again, because the first read has already reset it and a second reset could
    // not be seen.
    net.config()->scale = 3;
    EXPECT_TRUE(NetworkStores(db, 0, NetworkFile::ofOpenNetwork().schemaVersion()).settingsStore().selectConfiguration(*net.config()).recorded());
    EXPECT_EQ(net.config()->scale, 1);
}

// ---------------------------------------------------------------------------------------
// Link, lane, node, vertex, link type, segments
// ---------------------------------------------------------------------------------------

TEST(RecordsNetLink, DefaultsAtTwoScales)
{
    // The default lane width is 3.2 divided by the scale: 3.2 / 0.5 = 6.4 and 3.2 / 2 = 1.6.
    const struct
    {
        double scale;
        double laneWidth;
    } cases[] = {{1, 3.2}, {0.5, 6.4}, {2, 1.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // The guard has to come before the link, because the lane width is worked out while the
        // link is constructed.
        ScaleGuard scale(c.scale);
        Link link;
        EXPECT_DOUBLE_EQ(link.laneWidth, c.laneWidth);
        EXPECT_EQ(link.linkID, 0);
        EXPECT_TRUE(link.linkName.isEmpty());
        EXPECT_EQ(link.netId, 0);
        EXPECT_EQ(link.roadId, 0);
        EXPECT_EQ(link.laneNumber, 1);
        EXPECT_EQ(link.laneColor, QStringLiteral("cccccc"));
        EXPECT_TRUE(link.linkType.isEmpty());
        EXPECT_EQ(link.length, 0);
        EXPECT_EQ(link.curvature, 0);
        EXPECT_EQ(link.nonLinearCoefficient, 0);
        EXPECT_EQ(link.linkSaturationFlow, 0);
        EXPECT_EQ(link.linkTrafficFlow, 0);
        EXPECT_EQ(link.desiredSpeed, 50);
        EXPECT_EQ(link.limitSpeed, 60);
        EXPECT_EQ(link.minSpeed, 20);
        // Positive infinity marks addValue as not set, so 0 stays usable as a real value.
        EXPECT_TRUE(std::isinf(link.addValue) && link.addValue > 0);
        EXPECT_TRUE(link.mbAutoZ);
        EXPECT_TRUE(link.centerLinePointsJson.isEmpty());
        // A new link already has its own two end nodes, and they are separate objects.
        ASSERT_NE(link.mpStartNode, nullptr);
        ASSERT_NE(link.mpEndNode, nullptr);
        EXPECT_NE(link.mpStartNode, link.mpEndNode);
        EXPECT_TRUE(link.mlVertex.isEmpty());
        EXPECT_TRUE(link.mlLane.isEmpty());
        // Without lanes the width comes from the link's own fields.
        EXPECT_DOUBLE_EQ(link.width(), c.laneWidth);
    }
}

TEST(RecordsNetLink, LaneNodeVertexLinkTypeDefaults)
{
    Lane lane;
    EXPECT_EQ(lane.laneID, 0);
    EXPECT_EQ(lane.linkID, 0);
    EXPECT_EQ(lane.serialNumber, 0);
    EXPECT_EQ(lane.width, 3.5); // not converted by the scale
    EXPECT_FALSE(lane.emergencyLane);
    // Both texts are compared with the Chinese words directly, not through word().
    EXPECT_EQ(lane.expectTravelDirection, QString::fromUtf8("自由行驶"));
    EXPECT_EQ(lane.actionType, QString::fromUtf8("机动车道"));
    EXPECT_TRUE(lane.mlGuideArrow.isEmpty());
    EXPECT_EQ(lane.length(), 0);

    Node node;
    EXPECT_EQ(node.nodeID, 0);
    EXPECT_TRUE(node.nodeName.isEmpty());
    EXPECT_EQ(node.mpVertex, nullptr);

    const Vertex v0;
    const Vertex v1(1.5, 2.5);
    // With three arguments the first is the id, not x: this is vertex 9 at (3, 4). The third
    // argument does not set z.
    const Vertex v2(9, 3, 4);
    EXPECT_EQ(v0.vertexID, 0);
    EXPECT_EQ(v0.x, 0);
    EXPECT_EQ(v1.vertexID, 0);
    EXPECT_EQ(v1.x, 1.5);
    EXPECT_EQ(v1.y, 2.5);
    EXPECT_EQ(v1.z, 0);
    EXPECT_EQ(v2.vertexID, 9);
    EXPECT_EQ(v2.y, 4);

    LinkType type;
    EXPECT_TRUE(type.typeName.isEmpty());
}

TEST(RecordsNetLink, AssignValueRecordTakesOnlySetFields)
{
    ScaleGuard scale(1);
    // The link is filled with values that differ from its defaults, so the assignments below show
    // field by field what is kept and what is replaced.
    Link link;
    link.linkID = 4;
    link.linkName = QStringLiteral("keep");
    link.netId = 3;
    link.roadId = 8;
    link.curvature = 0.5;
    link.nonLinearCoefficient = 2;
    link.linkSaturationFlow = 1800;
    link.linkTrafficFlow = 900;
    link.addValue = 7;
    link.leftBreakPointsJson = QJsonObject{{"left", 1}};
    link.rightBreakPointsJson = QJsonObject{{"right", 1}};

    // A default value record: the four numbers that start at +infinity are "not set".
    _Link unset;
    // The network id is copied even when it is 0, as the second record shows, so it is set here to
    // the value the link already has.
    unset.netId = 3;
    unset.leftBreakPointsJson = QJsonObject{{"other", 1}};
    // Assigns a value record to a full link; the link's own id is not touched by it.
    link = unset;
    EXPECT_EQ(link.linkID, 4);
    EXPECT_EQ(link.linkName, QStringLiteral("keep"));
    EXPECT_EQ(link.roadId, 8);
    EXPECT_EQ(link.laneNumber, 1);
    EXPECT_EQ(link.curvature, 0); // 0 is a number: taken
    EXPECT_EQ(link.nonLinearCoefficient, 2);
    EXPECT_EQ(link.linkSaturationFlow, 1800);
    EXPECT_EQ(link.linkTrafficFlow, 900);
    EXPECT_EQ(link.addValue, 7);
    EXPECT_EQ(link.desiredSpeed, 50);
    EXPECT_EQ(link.leftBreakPointsJson, (QJsonObject{{"left", 1}})); // no centre line given
    EXPECT_DOUBLE_EQ(link.laneWidth, 3.2);

    _Link value;
    // This record mixes values that are taken with values that are refused. Refused are the link
    // id, the lane width 9, NaN, the negative speed limit, a road id of 0 and the automatic height
    // flag.
    value.linkID = 99;
    // Zero is treated differently by field: a netId of 0 is taken, while a roadId of 0 leaves the
    // link's 8 in place.
    value.netId = 0;
    value.roadId = 0;
    value.linkName = QStringLiteral("new");
    value.laneNumber = 3;
    value.laneWidth = 9;
    value.linkType = QStringLiteral("T");
    value.length = 12;
    value.curvature = std::numeric_limits<double>::quiet_NaN();
    value.nonLinearCoefficient = 0.25;
    value.addValue = std::numeric_limits<double>::quiet_NaN();
    value.desiredSpeed = 40;
    value.limitSpeed = -1;
    value.mbAutoZ = false;
    value.centerLinePointsJson = QJsonObject{{"data", QJsonArray()}};
    value.leftBreakPointsJson = QJsonObject();
    value.rightBreakPointsJson = QJsonObject{{"r", 2}};
    value.otherAttrsJson = QJsonObject{{"o", 3}};
    // The assignment before set the curvature to 0; 0.5 makes it visible that the NaN does not
    // replace it.
    link.curvature = 0.5;
    link = value;
    EXPECT_EQ(link.linkID, 4);
    EXPECT_EQ(link.netId, 0);
    EXPECT_EQ(link.roadId, 8);
    EXPECT_EQ(link.linkName, QStringLiteral("new"));
    EXPECT_EQ(link.laneNumber, 3);
    EXPECT_DOUBLE_EQ(link.laneWidth, 3.2);
    EXPECT_EQ(link.linkType, QStringLiteral("T"));
    EXPECT_EQ(link.length, 12);
    EXPECT_EQ(link.curvature, 0.5);
    EXPECT_EQ(link.nonLinearCoefficient, 0.25);
    EXPECT_EQ(link.addValue, 7);
    EXPECT_EQ(link.desiredSpeed, 40);
    EXPECT_EQ(link.limitSpeed, 60);
    EXPECT_TRUE(link.mbAutoZ);
    // The centre line brings both boundaries with it, even an empty one.
    EXPECT_EQ(link.centerLinePointsJson, value.centerLinePointsJson);
    EXPECT_TRUE(link.leftBreakPointsJson.isEmpty());
    EXPECT_EQ(link.rightBreakPointsJson, (QJsonObject{{"r", 2}}));
    EXPECT_EQ(link.otherAttrsJson, (QJsonObject{{"o", 3}}));

    // A lane count that is no finite number is not taken (createLanes would never end).
    _Link endless;
    // laneNumber is a floating-point field, so it can hold infinity in the first place.
    endless.laneNumber = std::numeric_limits<double>::infinity();
    link = endless;
    EXPECT_EQ(link.laneNumber, 3);
}

TEST(RecordsNetLink, GeometryHelpers)
{
    Link link;
    // Without points the result still has a "data" key with an empty array; it is not an empty
    // object.
    link.buildCenterLinePoints({});
    EXPECT_EQ(link.centerLinePointsJson, (QJsonObject{{"data", QJsonArray()}}));
    link.buildCenterLinePoints({QVector3D(1, 2, 3), QVector3D(4, 5, 6)});
    const QJsonArray data = link.centerLinePointsJson.value(QStringLiteral("data")).toArray();
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data[1].toObject(), (QJsonObject{{"x", 4}, {"y", 5}, {"z", 6}}));

    // A leftover length makes sure that calcuLength() really writes 0 when there are no vertices,
    // instead of leaving the field alone.
    link.length = 9;
    link.calcuLength();
    EXPECT_EQ(link.length, 0);
    link.mlVertex.append(new Vertex(0, 0));
    link.calcuLength();
    EXPECT_EQ(link.length, 0);
    link.mlVertex.append(new Vertex(3, 4));
    auto* high = new Vertex(3, 10);
    high->z = 100; // heights do not count
    link.mlVertex.append(high);
    // From (0,0) to (3,4) is 5 and from there to (3,10) is 6, together 11; the height of 100 on
    // the last vertex adds nothing.
    link.calcuLength();
    EXPECT_DOUBLE_EQ(link.length, 11);

    auto* a = new Lane;
    a->width = 3;
    auto* b = new Lane;
    b->width = 3.5;
    // Once lanes exist, the width is their sum, 3 + 3.5 = 6.5. The link's own fields, set here so
    // that 7 * 10 would give 70, are ignored.
    link.mlLane = {a, b};
    link.laneNumber = 7;
    link.laneWidth = 10;
    EXPECT_DOUBLE_EQ(link.width(), 6.5);

    // A segment needs two points, so a single point gives an empty list.
    const QList<SegmData> none = SegmData::calcSegmData({QPointF(1, 1)});
    EXPECT_TRUE(none.isEmpty());
    const QList<SegmData> segments = SegmData::calcSegmData({QPointF(0, 0), QPointF(3, 4), QPointF(3, 10)});
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0].index, 0);
    EXPECT_DOUBLE_EQ(segments[0].length, 5);
    EXPECT_DOUBLE_EQ(segments[0].startDist, 0);
    EXPECT_EQ(segments[1].index, 1);
    EXPECT_DOUBLE_EQ(segments[1].length, 6);
    // startDist is the sum of the lengths before the segment: 0 for the first, 5 for the second.
    EXPECT_DOUBLE_EQ(segments[1].startDist, 5);
    EXPECT_EQ(segments[1].startPoint, QPointF(3, 4));
    EXPECT_EQ(segments[1].endPoint, QPointF(3, 10));
}

// The compact segments of a line answer what the full records of the same points hold, bit for
// bit, and share the line's points instead of copying them.
TEST(RecordsNetSegments, TableAnswersTheFullRecordsOfTheSamePoints)
{
    // Compares bytes because == is too lenient here: it takes 0.0 and -0.0 as equal, and the == of
    // QPointF tolerates small differences.
    const auto same = [](const SegmData& a, const SegmData& b) {
        return a.index == b.index && std::memcmp(&a.length, &b.length, sizeof(double)) == 0 &&
               std::memcmp(&a.startDist, &b.startDist, sizeof(double)) == 0 &&
               std::memcmp(&a.startPoint, &b.startPoint, sizeof(QPointF)) == 0 &&
               std::memcmp(&a.endPoint, &b.endPoint, sizeof(QPointF)) == 0;
    };
    // 31 points on an arc give 30 segments with lengths that are no round numbers, so a different
    // order of additions would show in the last bits of startDist.
    QVector<QPointF> curve;
    for (int i = 0; i < 31; ++i)
        curve.append(QPointF(1000.1 + 17.3 * std::cos(i * 0.05), -250.7 + 17.3 * std::sin(i * 0.05)));
    // The lines cover no point, one point, a repeated point, and coordinates from 1e-9 up to 1e9,
    // where rounding is strongest.
    const QVector<QVector<QPointF>> lines = {
        {},
        {QPointF(1, 1)},
        {QPointF(0, 0), QPointF(3, 4)},
        {QPointF(0, 0), QPointF(3, 4), QPointF(3, 4), QPointF(3, 10)}, // a segment of no length
        {QPointF(-1e9, 0.1), QPointF(1e9, -0.3), QPointF(1e-9, 1e-9)},
        curve,
    };
    for (const QVector<QPointF>& line : lines) {
        SCOPED_TRACE(line.size());
        const SegmentTable table = SegmentTable::of(line);
        const QVector<SegmData> full = SegmData::calcSegmVector(line);
        // Stops before the loops below index into a result of the wrong size.
        ASSERT_EQ(table.size(), full.size());
        EXPECT_EQ(table.isEmpty(), full.isEmpty());
        const QVector<SegmData> vector = table.toVector();
        const QList<SegmData> list = table.toList();
        ASSERT_EQ(vector.size(), full.size());
        ASSERT_EQ(list.size(), full.size());
        for (int i = 0; i < full.size(); ++i) {
            // The same segment is fetched by index and through both conversions, so the three ways
            // cannot drift apart unnoticed.
            EXPECT_TRUE(same(table.at(i), full.at(i))) << "segment " << i;
            EXPECT_TRUE(same(vector.at(i), full.at(i))) << "segment " << i;
            EXPECT_TRUE(same(list.at(i), full.at(i))) << "segment " << i;
        }
        // first() and last() need at least one segment, and the lines of zero or one point have
        // none.
        if (!full.isEmpty()) {
            EXPECT_TRUE(same(table.first(), full.first()));
            EXPECT_TRUE(same(table.last(), full.last()));
            // An equal data address shows that the table refers to the line's own buffer; equal
            // contents alone would not.
            EXPECT_EQ(table.points().constData(), line.constData()) << "the points are shared, not copied";
        }
    }
}

TEST(RecordsNetLane, AssignValueRecordAndRemoveGuideArrow)
{
    Lane lane;
    lane.laneID = 5;
    // The lane takes serial number, width and action type from this record, but neither its id nor
    // the emergency flag.
    _Lane value;
    value.laneID = 9;
    value.serialNumber = 0;
    value.width = 4;
    value.emergencyLane = true;
    value.actionType = QStringLiteral("A");
    lane = value;
    EXPECT_EQ(lane.laneID, 5);
    EXPECT_EQ(lane.serialNumber, 0);
    EXPECT_EQ(lane.width, 4);
    EXPECT_FALSE(lane.emergencyLane);
    EXPECT_EQ(lane.expectTravelDirection, QString::fromUtf8("自由行驶"));
    EXPECT_EQ(lane.actionType, QStringLiteral("A"));
    value.serialNumber = 2;
    // A negative width is refused, so the 4 from the first assignment stays, while the serial
    // number in the same record is still taken.
    value.width = -1;
    lane = value;
    EXPECT_EQ(lane.serialNumber, 2);
    EXPECT_EQ(lane.width, 4);

    auto* first = new GuideArrow;
    first->guideArrowID = 1;
    auto* second = new GuideArrow;
    second->guideArrowID = 2;
    // The first arrow is in the list twice, so removing id 1 must take out both entries and leave
    // one of three.
    lane.mlGuideArrow = {first, second, first};
    // An id that is not in the list changes nothing.
    lane.removeGuideArrow(3);
    EXPECT_EQ(lane.mlGuideArrow.size(), 3);
    lane.removeGuideArrow(1);
    ASSERT_EQ(lane.mlGuideArrow.size(), 1);
    EXPECT_EQ(lane.mlGuideArrow[0], second);
    delete first; // taken out, not destroyed by the lane
}

// ---------------------------------------------------------------------------------------
// createLanes
// ---------------------------------------------------------------------------------------

TEST(RecordsNetCreateLanes, FromCountAtTwoScales)
{
    // The lane count is rounded up, 2.2 and 2.5 both giving 3 lanes, and zero or a negative count
    // gives none. The width of each lane is the link's default at that scale.
    const struct
    {
        double scale;
        double laneNumber;
        int lanes;
        double width;
    } cases[] = {{1, 2, 2, 3.2},   {1, 2.2, 3, 3.2},   {1, 0, 0, 3.2},
                 {0.5, 2, 2, 6.4}, {0.5, 2.5, 3, 6.4}, {1, -1, 0, 3.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.laneNumber);
        // Created before the link, whose constructor takes its lane width from the scale.
        ScaleGuard scale(c.scale);
        LaneIdSource ids(500);
        Link link;
        link.linkID = 42;
        link.laneNumber = c.laneNumber;
        link.createLanes();
        // An ASSERT, since the loop would otherwise index past the end of a list that is too
        // short.
        ASSERT_EQ(link.mlLane.size(), c.lanes);
        for (int i = 0; i < c.lanes; ++i) {
            const Lane* lane = link.mlLane[i];
            // Serial numbers start at 1 within the link, while ids come from the allocator in the
            // order the lanes are created.
            EXPECT_EQ(lane->serialNumber, i + 1);
            EXPECT_EQ(lane->laneID, 500 + i);
            EXPECT_EQ(lane->linkID, 42);
            EXPECT_DOUBLE_EQ(lane->width, c.width);
            EXPECT_EQ(lane->expectTravelDirection, word("自由行驶"));
        }
        EXPECT_TRUE(gNet.mhLane.isEmpty()); // lanes are not entered into any table
    }
}

TEST(RecordsNetCreateLanes, FromWidths)
{
    LaneIdSource ids(1);
    Link link;
    link.linkID = 3;
    // The number of lanes is the length of the list: the link's laneNumber is still at its default
    // of 1, and yet two lanes appear.
    link.createLanes({3.0, 3.75});
    ASSERT_EQ(link.mlLane.size(), 2);
    EXPECT_EQ(link.mlLane[0]->width, 3.0);
    EXPECT_EQ(link.mlLane[1]->width, 3.75);
    EXPECT_EQ(link.mlLane[1]->serialNumber, 2);
    EXPECT_EQ(link.mlLane[1]->laneID, 2);
    EXPECT_EQ(link.mlLane[1]->linkID, 3);
}

TEST(RecordsNetCreateLanes, LaneTypesByLinkType)
{
    // The two ways of creating lanes map some link types differently: for "人行道" the count gives
    // "非机动车道" and the widths give "机动车道". A null entry means that the lane carries the link's own
    // type text unchanged.
    const struct
    {
        const char* linkType;
        const char* fromCount;
        const char* fromWidths; // null: the link's own type text
    } cases[] = {
        {"机非共享车道", "机非共享", "机非共享车道"},
        {"机非共享", "机非共享", "机非共享车道"},
        {"非机动车道", "非机动车道", nullptr},
        {"人行道", "非机动车道", "机动车道"},
        {"公交专用道", nullptr, nullptr},
        {"城市主干道", "机动车道", "机动车道"},
        {"", "机动车道", "机动车道"},
    };
    for (bool english : {false, true}) {
        // Both language switches are set before word() is called, so link type and expected lane
        // type are in the same language.
        gSpecialWords.setDbIsEnglish(english);
        gSpecialWords.setLangIsNotZh(english);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.linkType) + (english ? " en" : " zh"));
            LaneIdSource ids;
            Link link;
            link.linkType = word(c.linkType);
            link.laneNumber = 1;
            link.createLanes();
            // The second call appends to the lanes already there, so entry 0 comes from the count
            // and entry 1 from the width list.
            link.createLanes({3.0});
            ASSERT_EQ(link.mlLane.size(), 2);
            EXPECT_EQ(link.mlLane[0]->actionType, c.fromCount ? word(c.fromCount) : link.linkType);
            EXPECT_EQ(link.mlLane[1]->actionType, c.fromWidths ? word(c.fromWidths) : link.linkType);
        }
    }
    // The language is shared by the whole program, so it is set back to Chinese for the tests that
    // follow.
    gSpecialWords.setDbIsEnglish(false);
    gSpecialWords.setLangIsNotZh(false);
}

TEST(RecordsNetCreateLanes, IdFailureStopsAndReportsThroughDialogService)
{
    RecordingDialogs dialogs;
    for (bool withWidths : {false, true}) {
        SCOPED_TRACE(withWidths);
        // Ids 10 and 11 are handed out and the third request fails, whether five lanes are wanted
        // by count or four by width.
        LaneIdSource ids(10, 3); // the third id fails
        Link link;
        link.laneNumber = 5;
        if (withWidths)
            link.createLanes({1, 2, 3, 4});
        else
            link.createLanes();
        // Lanes created before the failure stay in the link, and laneNumber is not lowered to
        // match: it still says 5 with two lanes present.
        EXPECT_EQ(link.mlLane.size(), 2);
        EXPECT_EQ(link.laneNumber, 5);
    }
    const QList<KovaDialogRequest> requests = dialogs.requests();
    // One report for each createLanes() call, not one for each missing lane: creation stops at the
    // first id that cannot be had.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].title, QString::fromUtf8("错误信息"));
    EXPECT_EQ(requests[0].text, QString::fromUtf8("在获取车道ID时发生错误！"));
    EXPECT_EQ(requests[0].title, gDbWords.errorTitle);
    EXPECT_EQ(requests[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    EXPECT_EQ(requests[0].parent, nullptr);
}

// Without a replacement the ids come from the database's allocator: with no network
// database open none can be had, and that is reported like any other id failure.
TEST(RecordsNetCreateLanes, DatabaseAllocatorWithoutDatabaseReportsFailure)
{
    RecordingDialogs dialogs;
    Link link;
    link.laneNumber = 2;
    link.createLanes();
    EXPECT_TRUE(link.mlLane.isEmpty());
    // Two lanes were asked for and neither could be made, yet the user is told only once.
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].text, gDbWords.laneIdError);
}

// The loader creates lanes in worker threads: the report is shown on the GUI thread.
TEST(RecordsNetCreateLanes, IdFailureFromWorkerThreadIsShownOnGuiThread)
{
    RecordingDialogs dialogs;
    // Failing from the first call on means that no lane is created and the report is due at once.
    LaneIdSource ids(10, 1);
    Link link;
    link.laneNumber = 2;
    // Written by the worker and read by this thread, hence atomic.
    std::atomic<bool> done{false};
    std::thread worker([&link, &done] {
        link.createLanes();
        done = true;
    });
    // This thread has to keep handling events, since the report is served here. Joining the worker
    // first would leave the request unhandled, and would hang if the worker waits for its answer.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_TRUE(link.mlLane.isEmpty());
    ASSERT_EQ(dialogs.threads().size(), 1);
    // The recorded thread is the one exec() ran on; it must be the application's thread, although
    // createLanes() was called in the worker.
    EXPECT_EQ(dialogs.threads()[0], QCoreApplication::instance()->thread());
}

// The road download of the map import against a fake Overpass server on 127.0.0.1: the request's
// form, every failure ending with a message and forSendOsmFinish(false), and imports of synthetic
// street grids (tools/gen_osm_city.py) into the main window's temporary network.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTimer>

#include <stdexcept>

#include "FakeHttpServer.h"
#include "GBackgroundMap.h"
#include "ILink.h"
#include "MainWindowTestSupport.h"
#include "NetFileController.h"
#include "NetInterface.h"
#include "TileDownloader.h"
#include "TileNetAnalyser.h"
#include "TileNetCreator.h"
#include "TileNetDownloader.h"
#include "TileNetGraph.h"

namespace {

using kovatest::FakeHttpResponse;

// Runs the generator script and returns what it prints as the server's answer. The checks do not
// stop the test: after a timeout or an error exit the caller still gets whatever was printed. The
// script's error output is read and shown when the exit code is not 0.
QByteArray cityAnswer(const QStringList& args)
{
    QProcess gen;
    gen.start(QStringLiteral("/usr/bin/python3"),
              QStringList{QStringLiteral(KOVA_WIN_SOURCE_DIR "/../tools/gen_osm_city.py")} + args);
    EXPECT_TRUE(gen.waitForFinished(60000));
    EXPECT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    return gen.readAllStandardOutput();
}

// Joins the main window fixture with a local HTTP server and points the configuration at that
// server. The window is not built here, so a test calls build() itself once its configuration is
// written.
class OsmDownloadTest : public mainwintest::MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(mServer.isListening());
        setConfig({});
    }
    // Starts from a new object holding just the server address, so settings of an earlier call are
    // not carried over. The extra keys go in last and replace equal ones, which lets a case
    // redirect "__overpassserver" itself.
    void setConfig(const QJsonObject& extra)
    {
        QJsonObject config{{"__overpassserver", mServer.baseUrl()}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            config.insert(it.key(), it.value());
        writeConfigFile(config);
    }
    // Starts an import of the synthetic grid's area and waits for its end; the finish flags emitted.
    QList<bool> import(TileNetDownloader& downloader, const QString& folder = QStringLiteral("osm"))
    {
        // The spy is attached before the import starts because the finish can be emitted inside
        // the call, as when the folder cannot be made. In that case the check below skips the
        // wait, which would otherwise run its full 20 seconds for a second signal.
        QSignalSpy finished(&downloader, &TileNetDownloader::forSendOsmFinish);
        // The area is given as west, north, east, south: the corner at the upper left, then the
        // one at the lower right.
        downloader.apply_import_network(116.2994, 39.9046, 116.3053, 39.8995, 3,
                                        QDir(kovatest::tempRoot()).filePath(folder));
        if (finished.isEmpty())
            finished.wait(20000);
        // wait() returns at the first signal. Handling the pending events gives a wrongly repeated
        // finish the chance to arrive, and comparing the returned list with a single flag would
        // then fail.
        QCoreApplication::processEvents();
        QList<bool> flags;
        for (const QList<QVariant>& args : finished)
            flags << args.at(0).toBool();
        return flags;
    }
    // Picks the import's failure messages out of the recorded dialogs, so other questions and
    // notices do not disturb the counts.
    QStringList warnings() const
    {
        QStringList out;
        for (const QString& asked : mDialogs.mlAsked)
            if (asked.startsWith(QStringLiteral("提示|路网导入失败")))
                out << asked;
        return out;
    }

    kovatest::FakeHttpServer mServer;
};

// The server answers 500 because only the request matters here. Exactly one request also shows
// that a failed answer is not retried.
TEST_F(OsmDownloadTest, QueryIsPostedAsAFormWithUserAgent)
{
    build();
    mServer.setHandler([](const kovatest::FakeHttpRequest&) { return FakeHttpResponse::error(500); });
    TileNetDownloader downloader;
    import(downloader);
    ASSERT_EQ(mServer.requests().size(), 1);
    const kovatest::FakeHttpRequest& r = mServer.requests().first();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/interpreter");
    EXPECT_EQ(r.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(r.headers.value("user-agent").startsWith("Kovari/")) << r.headers.value("user-agent").toStdString();
    ASSERT_TRUE(r.body.startsWith("data="));
    // Skips the five characters of "data=" and undoes the percent encoding, so the query is
    // compared as plain text.
    const QString query = QString::fromUtf8(QByteArray::fromPercentEncoding(r.body.mid(5)));
    // The corners are given here from the lower right to the upper left, the reverse of what
    // import() passes. Equal texts show that the area sorts its corners itself.
    EXPECT_EQ(query, TileNetDownloader::queryText(OsmArea::fromCorners(116.3053, 39.8995, 116.2994, 39.9046),
                                                  TileNetRawData::queryFilter(3)));
    // South, west, north, east, each with 15 decimals.
    const QString bbox = QStringList{QString::number(39.8995, 'f', 15), QString::number(116.2994, 'f', 15),
                                     QString::number(39.9046, 'f', 15), QString::number(116.3053, 'f', 15)}
                             .join(',');
    // Road class 3 asks for the seven highway values listed. The ">;" line makes Overpass add the
    // nodes of the ways found; without them the answer would hold no coordinates to draw from.
    EXPECT_EQ(query, "\n[out:json];\n(\n  way[\"highway\"~\"motorway|trunk|primary|secondary|tertiary|unclassified|"
                     "residential\"](" +
                         bbox + ");\n  >;\n);\nout body;\n");
    // A space becomes %20 and not a plus sign, "&" is encoded so that it cannot end the form
    // field, and "ü" is encoded as its two UTF-8 bytes. The characters "-._~" stay as they are.
    EXPECT_EQ(TileNetDownloader::formBody("a b&c=ü-._~"), "data=a%20b%26c%3D%C3%BC-._~");
}

TEST_F(OsmDownloadTest, EveryFailureEndsWithAMessageAndAFinish)
{
    build();
    // The rows cover HTTP errors, unusable bodies, broken or silent connections and local limits.
    // In the row above the limit the body is valid JSON behind 3000 spaces, so its size alone is
    // the ground for refusal. The row without a server goes to another port and would succeed in
    // reaching mServer only if its configuration were ignored.
    const struct
    {
        const char* what;
        FakeHttpResponse response;
        QJsonObject config;
        const char* reason;
        bool rawFileKept; // the answer was a JSON document: its raw file stays, as the import's record
    } cases[] = {
        {"not found", FakeHttpResponse::error(404), {}, "Error:", false},
        {"server error", FakeHttpResponse::error(504), {}, "Error:", false},
        {"no JSON", FakeHttpResponse::ok("<html>rate limited</html>", "text/html"), {}, "QJsonDocument", false},
        {"empty", FakeHttpResponse::ok(""), {}, "empty", false},
        {"no elements", FakeHttpResponse::ok(R"({"remark": "runtime error"})"), {}, "elements", true},
        {"closed early", FakeHttpResponse::closedEarly(R"({"elements": [{"type": "node"}]})"), {}, "Error:", false},
        {"silent", FakeHttpResponse::silent(), {{"__overpasstimeout", 1}}, "Error:", false},
        {"above the limit",
         FakeHttpResponse::ok(QByteArray(3000, ' ') + "{\"elements\": []}"),
         {{"__overpasslimitmb", 0.001}},
         "larger than the limit",
         false},
        {"no server",
         FakeHttpResponse::ok(R"({"elements": [{"type": "way", "id": 1}]})"),
         {{"__overpassserver", "http://127.0.0.1:1"}},
         "Error:",
         false},
    };
    // One downloader serves the whole table, so each failure must also leave it ready for the next
    // import.
    TileNetDownloader downloader;
    QDir raw(QDir(kovatest::tempRoot()).filePath("osm/before_process"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous row left, so that the file count below belongs to this row
        // alone. A folder that does not exist lists no files, which is what the rows expecting 0
        // may meet.
        raw.removeRecursively();
        mDialogs.mlAsked.clear();
        // The window has been built already; the address, timeout and limit therefore have to be
        // read again for each import.
        setConfig(c.config);
        // The lambda keeps its own copy of the response, so the handler does not depend on the
        // loop variable.
        const FakeHttpResponse response = c.response;
        mServer.setHandler([response](const kovatest::FakeHttpRequest&) { return response; });
        EXPECT_EQ(import(downloader), QList<bool>{false});
        ASSERT_EQ(warnings().size(), 1) << mDialogs.mlAsked.join("; ").toStdString();
        EXPECT_TRUE(warnings().first().contains(c.reason)) << warnings().first().toStdString();
        // A failed import must not leave a partly filled graph for the next one to build on.
        EXPECT_EQ(downloader.analyser()->edges().size(), 0);
        EXPECT_EQ(raw.entryList(QDir::Files).size(), c.rawFileKept ? 1 : 0);
    }
    EXPECT_EQ(gpScene->mlGLink.size(), 0) << "nothing created";
}

// "file" is made as an ordinary file, so no folder can be created below it. The empty request list
// shows that the folder is prepared before the server is asked.
TEST_F(OsmDownloadTest, AFolderThatCannotBeMadeEndsTheImport)
{
    build();
    QFile blocker(QDir(kovatest::tempRoot()).filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TileNetDownloader downloader;
    EXPECT_EQ(import(downloader, "file/osm"), QList<bool>{false});
    EXPECT_TRUE(mServer.requests().isEmpty());
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings().first().contains("Failed to create directory at"));
}

// The 3 x 3 grid: six two-way streets of two blocks, so 12 edges and 24 one-way links; connectors at
// four corners (2 each), four side junctions (6 each) and the centre (12).
TEST_F(OsmDownloadTest, GridIsImportedIntoTheTemporaryNetwork)
{
    build();
    // The open network is closed first, so the roads land in the window's temporary network. The
    // slot is called by name, and ASSERT_TRUE catches a name that no longer matches.
    ASSERT_TRUE(QMetaObject::invokeMethod(&mpWindow->netFiles(), "closeNet"));
    const QByteArray answer = cityAnswer({"--streets", "3"});
    int calls = 0;
    mServer.setHandler([&](const kovatest::FakeHttpRequest&) {
        ++calls;
        // The first import meets a server that never answers; the second gets the grid.
        return calls == 1 ? FakeHttpResponse::silent() : FakeHttpResponse::ok(answer);
    });
    // A short timeout ends the unanswered first import well inside the 20 seconds that import()
    // waits.
    setConfig({{"__overpasstimeout", 1}});
    TileNetDownloader downloader(mpWindow);
    EXPECT_EQ(import(downloader), QList<bool>{false});
    EXPECT_EQ(warnings().size(), 1);
    // The same downloader is used again right after its failure; a busy state left behind by the
    // timeout would show up here.
    EXPECT_EQ(import(downloader), QList<bool>{true}) << mDialogs.mlAsked.join("; ").toStdString();
    EXPECT_EQ(warnings().size(), 1) << "no second failure";

    EXPECT_EQ(gpScene->mlGLink.size(), 24);
    // 4 * 2 + 4 * 6 + 12 = 44. At a junction each arriving half joins every leaving half except
    // that of its own road: 2 * 1 at a corner, 3 * 2 at a side and 4 * 3 in the centre.
    EXPECT_EQ(gpScene->mlGConnector.size(), 44);
    QMap<int, int> lanes; // lane count to links
    for (ILink* link : gpKovaInterface->netInterface()->links())
        ++lanes[link->laneCount()];
    EXPECT_EQ(lanes, (QMap<int, int>{{1, 8}, {2, 8}, {3, 8}}));
    // The grid is about 520 m wide and high in web-mercator metres, centred on the origin.
    const QSizeF size = downloader.analyser()->creator()->lastSceneSize();
    EXPECT_GT(size.width(), 520);
    EXPECT_LT(size.width(), 620);
    EXPECT_GT(size.height(), 520);
    EXPECT_LT(size.height(), 620);
    // Raw answer and road file share their name.
    const QStringList raw = QDir(QDir(kovatest::tempRoot()).filePath("osm/before_process")).entryList(QDir::Files);
    const QStringList road = QDir(QDir(kovatest::tempRoot()).filePath("osm/after_process")).entryList(QDir::Files);
    EXPECT_FALSE(raw.isEmpty());
    EXPECT_TRUE(road.contains(raw.last()));
}

// Ways that refer to absent nodes are expected in a real answer. The import must build what is
// left, so the number of links lies strictly between 0 and the 24 of the full grid, and it must
// count as a success with no message.
TEST_F(OsmDownloadTest, MissingNodesCutTheGridWithoutFailing)
{
    build();
    ASSERT_TRUE(QMetaObject::invokeMethod(&mpWindow->netFiles(), "closeNet"));
    const QByteArray answer = cityAnswer({"--streets", "3", "--missing", "5"});
    mServer.setHandler([&](const kovatest::FakeHttpRequest&) { return FakeHttpResponse::ok(answer); });
    TileNetDownloader downloader(mpWindow);
    EXPECT_EQ(import(downloader), QList<bool>{true}) << mDialogs.mlAsked.join("; ").toStdString();
    EXPECT_GT(gpScene->mlGLink.size(), 0);
    EXPECT_LT(gpScene->mlGLink.size(), 24);
    EXPECT_TRUE(warnings().isEmpty());
}

} // namespace

namespace {

// The steps fit a tenth of the count, rounded down and never below 1: 35 gives 3, while 5 and 0
// give 1, which also keeps a step usable as a divisor. For connectors the step drops at 2000, to
// 100 instead of 200, while 1999 still gives 199.
TEST(OsmCreatorSteps, ProgressStepsAndMovedPoints)
{
    const struct
    {
        int count;
        bool connectors;
        int step;
    } cases[] = {{2000, true, 100}, {1999, true, 199}, {5, true, 1}, {0, false, 1}, {2000, false, 200}, {35, false, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(TileNetCreator::progressStep(c.count, c.connectors), c.step) << c.count << " " << c.connectors;

    const QVariantList points{QPointF(10, 20), QPointF(-5, 0)};
    // The move is added in metres first, then the result is converted by m2p() and y changes its
    // sign. For the second point x is -5 - 10 = -15 and y is 0 - 20 = -20, so the scene gets
    // -m2p(-20). Negating before the move would shift the roads the wrong way.
    const QList<QPointF> moved = TileNetCreator::movePoints(points, QVariantMap{{"x_move", -10.0}, {"y_move", -20.0}});
    ASSERT_EQ(moved.size(), 2);
    EXPECT_DOUBLE_EQ(moved[0].x(), m2p(0));
    EXPECT_DOUBLE_EQ(moved[1].x(), m2p(-15));
    EXPECT_DOUBLE_EQ(moved[1].y(), -m2p(-20)) << "north is up on the scene";
    // An invalid variant, as the analyser gives without a stored move, means no shift at all; the
    // conversion and the change of sign still apply.
    const QList<QPointF> unmoved = TileNetCreator::movePoints(points, QVariant());
    EXPECT_DOUBLE_EQ(unmoved[0].y(), -m2p(20));
    EXPECT_THROW(TileNetCreator::movePoints({QPointF(1, 1)}, QVariant()), std::invalid_argument);
}

class OsmCreatorTest : public mainwintest::MainWindowTest
{
protected:
    // The creator works on the window's open network, so the window is built and its first network
    // closed before the creator is made.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        build();
        ASSERT_TRUE(QMetaObject::invokeMethod(&mpWindow->netFiles(), "closeNet"));
        mCreator = new TileNetCreator(mpWindow);
    }
    // Makes a record with the same keys as the analyser's links: a straight horizontal line at y =
    // 0, starting at x0. As y does not vary, the scene heights expected below stay the same.
    static QVariantMap link(const QString& id, int lanes, double x0 = 0, double length = 100)
    {
        return {{"id", id},
                {"points", QVariantList{QPointF(x0, 0), QPointF(x0 + length, 0)}},
                {"lane_count", lanes},
                {"name", "primary: " + id}};
    }
    // Joins lane 1 to lane 1, a lane that any link with lanes has, so a connector is dropped
    // because of its links and not because of its lane numbers.
    static QVariantMap connector(const QString& from, const QString& to)
    {
        return {{"from_link_id", from},
                {"to_link_id", to},
                {"from_lane_numbers", QVariantList{1}},
                {"to_lane_numbers", QVariantList{1}}};
    }
    // Cancels the creator's progress dialog of that title the first time events are processed
    // while it shows.
    void cancelDuringPass(const QString& title)
    {
        mCanceller = new QTimer(mCreator);
        // With an interval of 0 the timer fires whenever events are processed. The tests call
        // create() directly and it returns when finished, so the events handled inside it are the
        // one chance to cancel.
        mCanceller->setInterval(0);
        // Passing the creator as context ends the connection along with it. The title tells the
        // link pass from the connector pass, and the visibility check skips a dialog that exists
        // but is not yet shown or already closed.
        QObject::connect(mCanceller, &QTimer::timeout, mCreator, [this, title] {
            for (QProgressDialog* d : mCreator->findChildren<QProgressDialog*>())
                if (d->windowTitle() == title && d->isVisible()) {
                    d->cancel();
                    // Stopping after the first hit keeps the timer from cancelling again in a
                    // later pass.
                    mCanceller->stop();
                }
        });
        mCanceller->start();
    }
    QTimer* mCanceller = nullptr;

    TileNetCreator* mCreator = nullptr;
};

// With no points there is no extent to measure, and the scene still needs a valid size. The same
// height of 410 returns in the tests below, whose roads have no vertical extent.
TEST_F(OsmCreatorTest, EmptyRecordsStillFitTheSceneSize)
{
    mCreator->create(OsmCreationRecords());
    EXPECT_EQ(mCreator->lastSceneSize(), QSizeF(610, 410));
    EXPECT_TRUE(gpScene->mlGLink.isEmpty());
}

TEST_F(OsmCreatorTest, LinksWithoutLanesOrPointsAreSkippedWithTheirConnectors)
{
    OsmCreationRecords r;
    QVariantMap shortLink = link("short", 1);
    // One point is too few to draw a link; movePoints() refuses such a list with an exception, so
    // the record has to be skipped and must not end the whole pass.
    shortLink["points"] = QVariantList{QPointF(0, 0)};
    r.links << link("a", 2, -150) << link("b", 1, 50) << link("zero", 0, 200) << shortLink;
    // Of three connectors just a to b has both links. The second leads to the link without lanes,
    // the third starts at an id that was in no record. Both are dropped silently, since a message
    // for each would flood a large import.
    r.connectors << connector("a", "b") << connector("b", "zero") << connector("missing", "a");
    mCreator->create(r);
    EXPECT_EQ(gpScene->mlGLink.size(), 2);
    EXPECT_EQ(gpScene->mlGConnector.size(), 1);
    EXPECT_EQ(mCreator->createdLinkIds().keys().size(), 2);
    EXPECT_TRUE(mDialogs.mlAsked.isEmpty()) << "no message of its own";
    EXPECT_DOUBLE_EQ(mCreator->lastSceneSize().height(), 410);
}

// The road lies 60000 out on one side. The width is capped at 100000, while the height keeps its
// ordinary value, so the cap works on each direction by itself.
TEST_F(OsmCreatorTest, FarPointsCapTheSceneSize)
{
    OsmCreationRecords r;
    r.links << link("far", 1, 60000, 100);
    mCreator->create(r);
    EXPECT_EQ(mCreator->lastSceneSize().width(), 100000);
    EXPECT_EQ(mCreator->lastSceneSize().height(), 410);
}

// Connectors need both of their links, so a cancelled link pass must also prevent the connector
// pass. The number of links made before the cancel arrives depends on when events are processed,
// hence a bound and not an exact count.
TEST_F(OsmCreatorTest, CancellingALinkPassCreatesNoConnector)
{
    OsmCreationRecords r;
    for (int i = 0; i < 5; ++i)
        r.links << link(QString::number(i), 1, i * 150);
    r.connectors << connector("0", "1");
    cancelDuringPass(QStringLiteral("路段创建"));
    mCreator->create(r);
    EXPECT_TRUE(mCreator->wasCancelled());
    EXPECT_LT(gpScene->mlGLink.size(), 5);
    EXPECT_TRUE(gpScene->mlGConnector.isEmpty());
    EXPECT_EQ(mDialogs.mlAsked, QStringList{"提示|路段创建已取消"});
    EXPECT_TRUE(mCreator->lastSceneSize().isValid()) << "the scene size is still set";
}

// Here the links are complete when the cancel comes and stay as a usable network. wasCancelled()
// remains false, as it reports a cancelled link pass; code that asks it will treat this import as
// done, though the user still gets the message.
TEST_F(OsmCreatorTest, CancellingAConnectorPassKeepsTheLinks)
{
    OsmCreationRecords r;
    for (int i = 0; i < 4; ++i)
        r.links << link(QString::number(i), 1, i * 150);
    r.connectors << connector("0", "1") << connector("1", "2") << connector("2", "3");
    cancelDuringPass(QStringLiteral("连接段创建"));
    mCreator->create(r);
    EXPECT_FALSE(mCreator->wasCancelled());
    EXPECT_EQ(gpScene->mlGLink.size(), 4);
    EXPECT_LT(gpScene->mlGConnector.size(), 3);
    EXPECT_EQ(mDialogs.mlAsked, QStringList{"提示|连接段创建已取消"});
}

} // namespace

namespace {

// The whole import through the main window: tiles from the fake tile server spliced into the base
// map, then the 3 x 3 grid's roads; a second request meanwhile is refused, and a failed import lets
// the next one start.
class OsmMainWindowImportTest : public OsmDownloadTest
{
protected:
    // The configuration is written before build(), so the window starts with the tile server's
    // address. One plain 256 by 256 image is encoded as PNG into mTile and serves as the answer to
    // every tile request. Since build() is called here, the tests of this class must not call it
    // again.
    void SetUp() override
    {
        OsmDownloadTest::SetUp();
        QImage tile(256, 256, QImage::Format_ARGB32);
        tile.fill(qRgb(200, 210, 220));
        QBuffer buffer(&mTile);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
        setConfig({{"__osmtileserver", mServer.baseUrl()}, {"__overpasstimeout", 1}});
        build();
    }
    // Starts an import from the window and waits until the window accepts the next one.
    void importThroughWindow()
    {
        mpWindow->startTileDownload(116.2994, 39.9046, 116.3053, 39.8995, 3, QDir(kovatest::tempRoot()).filePath("t/"),
                                    QDir(kovatest::tempRoot()).filePath("m/"), true, 16, false);
        // Checked straight after the call: if the flag were still true, the import would not have
        // started and the wait below would pass at once without proving anything.
        EXPECT_FALSE(mpWindow->prevIsFinishFlag());
        QTRY_VERIFY_WITH_TIMEOUT(mpWindow->prevIsFinishFlag(), 20000);
    }

    QByteArray mTile;
};

// "生成路网" replaces the open network: a changed one is asked about first, as New and Open ask,
// and 取消 (or Escape) keeps it and asks no server.
TEST_F(OsmMainWindowImportTest, AChangedNetworkIsAskedAboutFirstAndCancelKeepsIt)
{
    mainwintest::openCrossroadsNetwork(QStringLiteral("before-import.kova"));
    // The number of links is noted beforehand, and the ASSERT makes sure there is something to
    // lose; with an empty network the comparison below would say nothing.
    const int links = gpScene->mlGLink.size();
    ASSERT_GT(links, 0);
    // Opening the network may have asked questions of its own. The list is emptied so that the
    // check below sees just the question raised by the import.
    mDialogs.mlAsked.clear();
    mDialogs.mAnswer = QMessageBox::Cancel;
    mpWindow->startTileDownload(116.2994, 39.9046, 116.3053, 39.8995, 3, QDir(kovatest::tempRoot()).filePath("t/"),
                                QDir(kovatest::tempRoot()).filePath("m/"), true, 16, false);
    // The list must hold this one question, neither repeated nor followed by an import message. It
    // is checked without waiting, so the question has to be asked within the call itself.
    EXPECT_EQ(mDialogs.mlAsked, QStringList{QStringLiteral("提示信息|是否保存数据")});
    EXPECT_TRUE(mpWindow->prevIsFinishFlag()) << "no import started";
    EXPECT_EQ(gpScene->mlGLink.size(), links);
    EXPECT_TRUE(gDB.databaseName().endsWith(QStringLiteral("before-import.kova")));
    EXPECT_TRUE(mServer.requests().isEmpty());
}

TEST_F(OsmMainWindowImportTest, TilesAndRoadsArriveInTheTemporaryNetwork)
{
    const QByteArray answer = cityAnswer({"--streets", "3"});
    // The handler holds this flag by reference, so setting it to false later switches the road
    // answers without installing a new handler. Tiles are served in both runs, recognised by their
    // path with zoom level 16.
    bool silent = true;
    mServer.setHandler([&](const kovatest::FakeHttpRequest& r) {
        if (r.path.startsWith("/br/16/"))
            return FakeHttpResponse::ok(mTile, "image/png");
        return silent ? FakeHttpResponse::silent() : FakeHttpResponse::ok(answer);
    });
    importThroughWindow();
    EXPECT_EQ(warnings().size(), 1) << "the silent road server ends the first import";
    // The tiles could be loaded, but without a road answer no link may appear.
    EXPECT_TRUE(gpScene->mlGLink.isEmpty());

    silent = false;
    // Called directly and not through importThroughWindow(), because that helper returns after the
    // import has ended, and the next request has to come while this one is still running.
    mpWindow->startTileDownload(116.2994, 39.9046, 116.3053, 39.8995, 3, QDir(kovatest::tempRoot()).filePath("t/"),
                                QDir(kovatest::tempRoot()).filePath("m/"), true, 16, false);
    // A request while this one runs is refused and disturbs nothing.
    mpWindow->startTileDownload(0, 1, 1, 0, 3, QString(), QString(), true, 16, false);
    EXPECT_TRUE(mDialogs.mlAsked.contains(QStringLiteral("提示信息|路网正在构建中，不可执行当前操作")));
    QTRY_VERIFY_WITH_TIMEOUT(mpWindow->prevIsFinishFlag(), 20000);
    // Still the one failure of the first import: neither the refused request nor the second import
    // has added another.
    EXPECT_EQ(warnings().size(), 1) << mDialogs.mlAsked.join("; ").toStdString();
    EXPECT_EQ(gpScene->mlGLink.size(), 24);
    EXPECT_EQ(gpScene->mlGConnector.size(), 44);
    ASSERT_TRUE(gpScene->mpBackgroundMap);
    // The pixmap is read under the lock that belongs to it, held until the end of the test's
    // scope.
    QReadLocker lock(&gpScene->mpBackgroundMap->mPixmapLock);
    EXPECT_FALSE(gpScene->mpBackgroundMap->pixmap().isNull()) << "the spliced base map";
}

} // namespace

namespace {

class OsmConfigKeysTest : public mainwintest::MainWindowTest
{};

// Without configuration the name is "openstreetmap" and the key is empty. A configured name is
// passed on unchanged, even an unknown one, but the key is taken over for "thunderforest" alone:
// with "other" the configured "k2" is ignored.
TEST_F(OsmConfigKeysTest, TileServerNameAndKeyComeFromTheConfiguration)
{
    const struct
    {
        QJsonObject config;
        const char* name;
        const char* key;
    } cases[] = {
        {{}, "openstreetmap", ""},
        {{{"osm_map_server", "thunderforest"}, {"osm_apikey", "k1"}}, "thunderforest", "k1"},
        {{{"osm_map_server", "thunderforest"}}, "thunderforest", ""},
        {{{"osm_map_server", "other"}, {"osm_apikey", "k2"}}, "other", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written before the window is built, and each row gets a window of its own,
        // so the values seen belong to this row's configuration.
        writeConfigFile(c.config);
        build();
        ASSERT_TRUE(mpWindow->tileDownloader());
        EXPECT_EQ(mpWindow->tileDownloader()->serverName(), c.name);
        EXPECT_EQ(mpWindow->tileDownloader()->serverKey(), c.key);
        delete mpWindow;
        // Cleared so that the fixture is not left with a pointer to the deleted window, either for
        // the next build() or for its own cleanup.
        mpWindow = nullptr;
    }
}

} // namespace

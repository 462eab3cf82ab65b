// The map-tile side of the import against a fake tile server: tile numbers and block edges, tiles
// reused or fetched again, the spliced base map's size and scale, a cancel in the middle, a tile
// that keeps failing, a silent server, a block too large for one picture; each end with its finish.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSignalSpy>

#include <cmath>

#include "FakeHttpServer.h"
#include "MainWindowTestSupport.h"
#include "NetFileController.h"
#include "NetInterface.h"
#include "TileDownloader.h"
#include "TileNetDownloader.h"
#include "TileProgressDia.h"

namespace {

using kovatest::FakeHttpRequest;
using kovatest::FakeHttpResponse;

// Tiles are 256 pixels square, the size the 512-pixel maps below rest on. PNG is lossless, so a
// colour put in here can be compared exactly after splicing.
QByteArray pngTile(QRgb colour)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(OsmTileNumbers, NumbersAndEdges)
{
    // The numbers are those of zoom 16, with 65536 tiles along each axis. Longitude 0 and the
    // equator fall in the middle, at 32768.
    EXPECT_EQ(TileDownloader::tileColumn(0), 32768);
    EXPECT_EQ(TileDownloader::tileRow(0), 32768);
    EXPECT_EQ(TileDownloader::tileColumn(-180), 0);
    EXPECT_EQ(TileDownloader::tileColumn(179.9999), 65535);
    // Rows count from the north. 85.0511 lies just below the upper limit of the projection,
    // 85.0511287798, and so still within row 0.
    EXPECT_EQ(TileDownloader::tileRow(85.0511), 0);
    EXPECT_EQ(TileDownloader::tileRow(-85.0511), 65535);
    for (int x : {0, 1, 53957, 65535}) {
        EXPECT_NEAR(TileDownloader::tileWest(x), x / 65536.0 * 360 - 180, 1e-12);
        // The step of 1e-9 degrees to the east keeps the point off the edge between two tiles,
        // where rounding could give column x - 1. The rows below step south for the same reason.
        EXPECT_EQ(TileDownloader::tileColumn(TileDownloader::tileWest(x) + 1e-9), x);
    }
    for (int y : {1, 24828, 40000})
        EXPECT_EQ(TileDownloader::tileRow(TileDownloader::tileNorth(y) - 1e-9), y);
    EXPECT_NEAR(TileDownloader::tileNorth(0), 85.0511287798, 1e-9);
}

// A main window with no net open, and one fake server that plays both the tile server and
// Overpass. Tests set mTiles to change the tile answers and leave it empty for good tiles.
class OsmTileTest : public mainwintest::MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        build();
        ASSERT_TRUE(QMetaObject::invokeMethod(&mpWindow->netFiles(), "closeNet"));
        // Both settings name the same server, so the handler tells the two kinds of request apart
        // by their path.
        writeConfigFile({{"__osmtileserver", mServer.baseUrl()}, {"__overpassserver", mServer.baseUrl()}});
        // The handler looks at mTiles anew for each request, so a test can exchange or clear it
        // between two downloads without touching the server.
        mServer.setHandler([this](const FakeHttpRequest& r) {
            if (r.path == "/api/interpreter")
                return FakeHttpResponse::ok(R"({"elements": []})");
            return mTiles ? mTiles(r) : FakeHttpResponse::ok(pngTile(qRgb(90, 160, 90)), "image/png");
        });
        mDownloader = std::make_unique<TileDownloader>();
        // Short, so that a tile that gets no answer goes through its three attempts in about a
        // second.
        mDownloader->setTileTimeoutMs(300);
    }
    // The slash at the end is needed because tile paths are appended directly, as in
    // folder("tiles") + "16/...".
    QString folder(const QString& name) const { return QDir(kovatest::tempRoot()).filePath(name) + QLatin1Char('/'); }
    // True once the downloader told its end, waiting for it when it has not yet: under a sanitizer
    // on a busy machine the end of a request (a cancelled one too) comes seconds late.
    static bool waitForFinish(QSignalSpy& finished) { return !finished.isEmpty() || finished.wait(15000); }
    // One request over a 2 x 2 block near Beijing; the finish flags emitted.
    QList<bool> download(bool force = false, double lon2 = 116.3030, double lat2 = 39.9015)
    {
        // The spy has to be in place before the call, because a refused block tells its end before
        // the call returns.
        QSignalSpy finished(mDownloader.get(), &TileDownloader::forSendOsmFinish);
        mDownloader->downTilesByLonLatZoomLevel(116.3000, 39.9060, lon2, lat2, 3, folder("tiles"), folder("maps"), true,
                                                18, force);
        waitForFinish(finished);
        QList<bool> flags;
        for (const QList<QVariant>& args : finished)
            flags << args.at(0).toBool();
        // Callers compare the whole list, so a finish emitted twice by now fails the test just as
        // a wrong flag does.
        return flags;
    }
    // The server's record covers the whole test, so the count goes on over several downloads;
    // tests compare totals or take a difference.
    int tileRequests() const
    {
        int n = 0;
        for (const FakeHttpRequest& r : mServer.requests())
            n += r.path.startsWith("/br/16/");
        return n;
    }

    kovatest::FakeHttpServer mServer;
    std::function<FakeHttpResponse(const FakeHttpRequest&)> mTiles;
    // Declared last and therefore destroyed first, while the server and the tile handler still
    // exist.
    std::unique_ptr<TileDownloader> mDownloader;
};

TEST_F(OsmTileTest, TilesAreFetchedSplicedAndReused)
{
    QSignalSpy maps(mDownloader.get(), &TileDownloader::forSendKovaBaseMap);
    QSignalSpy area(mDownloader.get(), &TileDownloader::forSendKovaLonLat);
    EXPECT_EQ(download(), QList<bool>{true}) << mDialogs.mlAsked.join("; ").toStdString();
    // The tile numbers are inclusive at both ends, hence the + 1.
    const int columns = mDownloader->x2() - mDownloader->x1() + 1, rows = mDownloader->y2() - mDownloader->y1() + 1;
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(tileRequests(), 4);
    for (const FakeHttpRequest& r : mServer.requests())
        if (r.path.startsWith("/br/"))
            EXPECT_EQ(r.method, "GET");
    EXPECT_TRUE(
        QFile::exists(folder("tiles") + QStringLiteral("16/%1/%2.png").arg(mDownloader->x1()).arg(mDownloader->y1())));
    ASSERT_EQ(maps.size(), 1);
    const QPixmap map = maps.first().first().value<QPixmap>();
    EXPECT_EQ(map.size(), QSize(512, 512));
    // Pixel (300, 300) lies in the lower right tile, as the first one ends at 255, so the colour
    // shows that splicing reached past the first tile.
    EXPECT_EQ(map.toImage().pixel(300, 300), qRgb(90, 160, 90));
    ASSERT_EQ(area.size(), 1);
    const QList<QVariant> a = area.first();
    EXPECT_DOUBLE_EQ(a[0].toDouble(), mDownloader->west());
    EXPECT_DOUBLE_EQ(a[1].toDouble(), mDownloader->north());
    EXPECT_EQ(a[4].toInt(), 16) << "the zoom goes where the road class was";
    // 20037508.34 m is half the web-mercator circumference and belongs to 180 degrees. Two columns
    // are 0.010986 degrees, about 1223 m.
    const double width = (mDownloader->east() - mDownloader->west()) * 20037508.342789244 / 180;
    // The scale is scene units per picture pixel: 1223 m over 512 pixels is about 2.39 m, divided
    // by the scene's own scale.
    EXPECT_NEAR(a[8].toDouble(), width / gpKovaInterface->netInterface()->sceneScale() / 512, 1e-9);
    EXPECT_EQ(QDir(folder("maps")).entryList(QDir::Files).size(), 1);
    // The block is made of whole tiles, so its edges enclose the requested corners instead of
    // meeting them.
    EXPECT_TRUE(mDownloader->west() <= 116.3000 && mDownloader->east() >= 116.3030);
    EXPECT_TRUE(mDownloader->north() >= 39.9060 && mDownloader->south() <= 39.9015);

    // Again: every tile is there, so none is asked for; with force every one is.
    EXPECT_EQ(download(), QList<bool>{true});
    EXPECT_EQ(tileRequests(), 4);
    EXPECT_EQ(maps.size(), 2);
    EXPECT_EQ(download(true), QList<bool>{true});
    EXPECT_EQ(tileRequests(), 8);
    // Within the same tiles the block does not change.
    EXPECT_EQ(download(false, 116.3031, 39.9016), QList<bool>{true});
    EXPECT_EQ(maps.last().first().value<QPixmap>().size(), QSize(512, 512));
}

TEST_F(OsmTileTest, ATileThatKeepsFailingIsTriedThreeTimes)
{
    // The path is put together inside the handler because x1() and y1() belong to the block of the
    // running download, which is not known when the handler is set.
    mTiles = [this](const FakeHttpRequest& r) {
        const QByteArray bad =
            QStringLiteral("/br/16/%1/%2.png").arg(mDownloader->x1()).arg(mDownloader->y1()).toUtf8();
        return r.path == bad ? FakeHttpResponse::error(404) : FakeHttpResponse::ok(pngTile(qRgb(1, 2, 3)), "image/png");
    };
    QSignalSpy maps(mDownloader.get(), &TileDownloader::forSendKovaBaseMap);
    EXPECT_EQ(download(), QList<bool>{false});
    // Three good tiles asked for once, and the failing one three times.
    EXPECT_EQ(tileRequests(), 3 + 3);
    // One missing tile is enough to hold back the whole map; no map with a gap is sent.
    EXPECT_TRUE(maps.isEmpty());
    ASSERT_EQ(mDialogs.mlAsked.size(), 1);
    EXPECT_TRUE(
        mDialogs.mlAsked.first().contains(QStringLiteral("%1/%2").arg(mDownloader->x1()).arg(mDownloader->y1())))
        << mDialogs.mlAsked.first().toStdString();
}

// A body that is no image, served as a good answer, is a tile not downloaded: tried three times,
// then named as a missing tile is, and no base map comes; kept in the tile folder from an earlier
// download it is asked for again.
TEST_F(OsmTileTest, ATileThatIsNoImageCountsAsMissing)
{
    const QByteArray png = pngTile(qRgb(1, 2, 3));
    // Half an image still starts with a valid PNG signature, as do the first eight bytes alone, so
    // looking at the signature does not settle whether a tile is usable.
    const struct
    {
        const char* what;
        QByteArray body;
    } cases[] = {
        {"error page", "<html><body>429 Too Many Requests</body></html>"},
        {"empty body", ""},
        {"cut image", png.left(png.size() / 2)},
        {"text", "tile unavailable"},
        {"PNG signature only", png.left(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The good tiles of the case before would otherwise be reused, and the count of requests
        // would come out too low.
        QDir(folder("tiles")).removeRecursively();
        mDialogs.mlAsked.clear();
        const int asked = tileRequests();
        const QByteArray body = c.body;
        mTiles = [this, body, png](const FakeHttpRequest& r) {
            const QByteArray bad =
                QStringLiteral("/br/16/%1/%2.png").arg(mDownloader->x1()).arg(mDownloader->y1()).toUtf8();
            return FakeHttpResponse::ok(r.path == bad ? body : png, "image/png");
        };
        QSignalSpy maps(mDownloader.get(), &TileDownloader::forSendKovaBaseMap);
        EXPECT_EQ(download(), QList<bool>{false});
        EXPECT_EQ(tileRequests() - asked, 3 + 3);
        EXPECT_TRUE(maps.isEmpty());
        ASSERT_EQ(mDialogs.mlAsked.size(), 1);
        EXPECT_TRUE(
            mDialogs.mlAsked.first().contains(QStringLiteral("%1/%2").arg(mDownloader->x1()).arg(mDownloader->y1())))
            << mDialogs.mlAsked.first().toStdString();

        // The same body left in the tile folder: the next download asks for that tile again.
        const QString kept =
            folder("tiles") + QStringLiteral("16/%1/%2.png").arg(mDownloader->x1()).arg(mDownloader->y1());
        // The folder of the tile's column is made if it is not there; an existing one is no error.
        QDir().mkpath(QFileInfo(kept).absolutePath());
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
        file.close();
        // Without mTiles the handler from SetUp serves good tiles again.
        mTiles = nullptr;
        const int again = tileRequests();
        EXPECT_EQ(download(), QList<bool>{true}) << mDialogs.mlAsked.join("; ").toStdString();
        // The other three tiles are still good in the folder, so just the damaged one is fetched.
        EXPECT_EQ(tileRequests() - again, 1);
        // The spy has watched both downloads: the failed one sent no map, the repeated one sent
        // one.
        EXPECT_EQ(maps.size(), 1);
    }
}

TEST_F(OsmTileTest, ASilentServerEndsAfterThreeTimeOuts)
{
    mTiles = [](const FakeHttpRequest&) { return FakeHttpResponse::silent(); };
    EXPECT_EQ(download(), QList<bool>{false});
    // Each of the four tiles is given up after its third time-out, twelve requests in all, and the
    // failure is still told in a single box.
    EXPECT_EQ(tileRequests(), 4 * 3);
    ASSERT_EQ(mDialogs.mlAsked.size(), 1);
    EXPECT_TRUE(mDialogs.mlAsked.first().contains(QStringLiteral("瓦片下载失败")));
}

TEST_F(OsmTileTest, CancelEndsTheRequestAndLateAnswersAreIgnored)
{
    // Answers are held back for 200 ms while the cancel comes after 50 ms, so they are still on
    // their way when the download ends.
    mTiles = [](const FakeHttpRequest&) {
        FakeHttpResponse r = FakeHttpResponse::ok(pngTile(qRgb(4, 5, 6)), "image/png");
        r.delayMs = 200;
        return r;
    };
    // Well above the delay, so that a time-out cannot end the download in place of the cancel.
    mDownloader->setTileTimeoutMs(5000);
    QSignalSpy finished(mDownloader.get(), &TileDownloader::forSendOsmFinish);
    QSignalSpy maps(mDownloader.get(), &TileDownloader::forSendKovaBaseMap);
    QTimer::singleShot(50, mDownloader.get(), [this] { mDownloader->doCancelDown(); });
    mDownloader->downTilesByLonLatZoomLevel(116.3000, 39.9060, 116.3030, 39.9015, 3, folder("tiles"), folder("maps"),
                                            true, 16, false);
    ASSERT_TRUE(waitForFinish(finished));
    // Long enough for the delayed answers to come in, so a second finish or a late map would show.
    QTest::qWait(500);
    EXPECT_EQ(finished.size(), 1);
    // A cancel finishes with true, unlike a failed tile, which finishes with false.
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_TRUE(maps.isEmpty());
    EXPECT_EQ(mDialogs.mlAsked, QStringList{"提示|瓦片下载已取消"});
}

TEST_F(OsmTileTest, BlocksTooLargeForOnePictureAreRefusedBeforeAnyRequest)
{
    QSignalSpy finished(mDownloader.get(), &TileDownloader::forSendOsmFinish);
    // At zoom 16 the 0.4 degrees of longitude span 73 columns, 18688 pixels, more than the 16384
    // named in the message.
    mDownloader->downTilesByLonLatZoomLevel(116.0, 40.0, 116.4, 39.9, 3, folder("tiles"), folder("maps"), true, 16,
                                            false);
    // Nothing is waited for: the refusal emits its finish within the call.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(tileRequests(), 0);
    ASSERT_EQ(mDialogs.mlAsked.size(), 1);
    EXPECT_TRUE(mDialogs.mlAsked.first().contains("16384"));
}

TEST_F(OsmTileTest, WithoutATileServerOnlyTheRoadsCome)
{
    writeConfigFile({{"__overpassserver", mServer.baseUrl()}});
    QSignalSpy maps(mDownloader.get(), &TileDownloader::forSendKovaBaseMap);
    // A missing tile server does not count as a failure: the user is told, and the road request
    // goes on.
    EXPECT_EQ(download(), QList<bool>{true});
    EXPECT_EQ(tileRequests(), 0);
    EXPECT_TRUE(maps.isEmpty());
    // The area's answer holds no road: the import says that no link was made.
    ASSERT_EQ(mDialogs.mlAsked.size(), 2);
    EXPECT_TRUE(mDialogs.mlAsked.first().contains("__osmtileserver"));
    EXPECT_TRUE(mDialogs.mlAsked.last().contains(QStringLiteral("没有生成路段")))
        << mDialogs.mlAsked.last().toStdString();
    ASSERT_EQ(mServer.requests().size(), 1);
    EXPECT_EQ(mServer.requests().first().path, "/api/interpreter");
}

TEST_F(OsmTileTest, AnUnwritableTileFolderCountsAsAFailedTile)
{
    // A plain file takes the name of the tile folder, so the folder cannot be made. chopped(1)
    // removes the slash that folder() adds.
    QFile blocker(folder("tiles").chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(download(), QList<bool>{false});
    ASSERT_EQ(mDialogs.mlAsked.size(), 1);
    EXPECT_TRUE(mDialogs.mlAsked.first().contains(QStringLiteral("瓦片下载失败")));
}

TEST(OsmTileProgress, LabelShowsThePrefixAndTheShareDone)
{
    TileProgressDia dialog;
    dialog.resetProgress(QStringLiteral("下载瓦片:"), 8);
    dialog.addProgress(3);
    // 3 of 8 is 37.5 percent, shown with two decimals, while value() stays the plain count of 3.
    EXPECT_EQ(dialog.labelShown(), QStringLiteral("下载瓦片:37.50%"));
    EXPECT_EQ(dialog.value(), 3);
}

} // namespace

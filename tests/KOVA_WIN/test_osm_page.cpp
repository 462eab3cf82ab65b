// The front of the map import: the settings dialog through its widgets, and the online-map page in
// the main window's first tab, driven as a user does it (the toggle, a drag over the map, the
// dialog's create button) into an import from the fake tile and Overpass server on 127.0.0.1.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGeoCoordinate>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QtTest/QTest>

#include "FakeHttpServer.h"
#include "FileHelper.h"
#include "GBackgroundMap.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GraphicsView.h"
#include "KovaTestAreaOutline.h"
#include "MainWindowTestSupport.h"
#include "OnlineMapPage.h"
#include "TileDownConfigEditor.h"

namespace {

using kovatest::FakeHttpResponse;

// Answers folder choices with the queued paths (empty: cancelled) and records each request.
class FolderDialogs : public KovaDialogService
{
public:
    // Consumed from the front, one entry per folder request. With the queue empty, a folder
    // request gets the default answer unchanged.
    QStringList mlPaths;
    QList<KovaDialogRequest> mlRequests;

protected:
    // Starts from the service's default answer for any kind of request and adds to it only for
    // folder choices, so other dialogs get that default but are still recorded in mlRequests.
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        mlRequests << request;
        KovaDialogAnswer answer = defaultAnswer(request);
        // An empty entry adds no path, which leaves the default answer and stands for a cancel.
        if (request.kind == KovaDialogRequest::ExistingDirectory && !mlPaths.isEmpty() && !mlPaths.first().isEmpty())
            answer.paths << mlPaths.first();
        // Tested apart from the condition above because an empty entry has to be used up too;
        // otherwise one queued cancel would answer every later folder request.
        if (request.kind == KovaDialogRequest::ExistingDirectory && !mlPaths.isEmpty())
            mlPaths.removeFirst();
        return answer;
    }
};

// Puts mDialogs in place as the dialog service for the length of each test, so a click on a folder
// button is answered at once instead of waiting for a user.
class OsmConfigEditorTest : public kovatest::Test
{
protected:
    // setInstance hands back the service it replaces. TearDown reinstalls that one while mDialogs
    // still exists, since fixture members are destroyed only after TearDown.
    void SetUp() override { mpPrevious = KovaDialogService::setInstance(&mDialogs); }
    void TearDown() override { KovaDialogService::setInstance(mpPrevious); }

    // Looks a widget up by type and object name together, so either one changing in the form shows
    // up here with the name in the message. The check does not stop the test, and the pointer is
    // returned as found.
    template <class W>
    static W* child(const TileDownConfigEditor& editor, const char* name)
    {
        W* widget = editor.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // The values of the one forDownTiles the create button emits.
    static QList<QVariant> create(TileDownConfigEditor& editor)
    {
        // The spy records only what is emitted after it is made, so it comes before the click. The
        // signal is expected by the time click() returns, with no event loop run in between.
        QSignalSpy spy(&editor, &TileDownConfigEditor::forDownTiles);
        child<QPushButton>(editor, "btnCreateNet")->click();
        EXPECT_EQ(spy.size(), 1);
        // value(0) gives an empty list when nothing was emitted, where an index would be out of
        // range. Callers that index the result check its size first.
        return spy.value(0);
    }

    FolderDialogs mDialogs;
    KovaDialogService* mpPrevious = nullptr;
};

// The default folders lie in the data folder (a factory's window) or below the base folder, never in
// the process's current folder, and each is made only when first used: here, by its chooser.
TEST_F(OsmConfigEditorTest, FormStartsAsDescribedAndMakesFoldersOnlyWhenUsed)
{
    // An empty folder becomes the process's current one, so anything the editor made through a
    // relative path would show up as an entry in it.
    QTemporaryDir current;
    ASSERT_TRUE(current.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    for (const bool factory : {false, true}) {
        SCOPED_TRACE(factory);
        TileDownConfigEditor editor(nullptr, factory);
        EXPECT_EQ(editor.objectName(), QStringLiteral("TileDownConfigEditorClass"));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("OSM导入设置"));
        EXPECT_EQ(editor.size(), QSize(692, 390));
        EXPECT_TRUE(editor.testAttribute(Qt::WA_ShowModal));
        EXPECT_FALSE(editor.windowFlags() & Qt::WindowContextHelpButtonHint);
        EXPECT_FALSE(editor.isVisible());
        for (const char* name : {"editLon1", "editLat1", "editLon2", "editLat2"})
            EXPECT_FALSE(child<QLineEdit>(editor, name)->isEnabled()) << name;
        EXPECT_FALSE(child<QCheckBox>(editor, "boxFreeWay")->isEnabled());
        for (const char* name : {"boxFreeWay", "boxMainWay", "boxLowWay"})
            EXPECT_TRUE(child<QCheckBox>(editor, name)->isChecked()) << name;
        EXPECT_FALSE(child<QCheckBox>(editor, "boxCreateBaseMap")->isChecked());
        EXPECT_FALSE(child<QGroupBox>(editor, "groupBox_2")->isEnabled());
        EXPECT_EQ(child<QComboBox>(editor, "boxZoomLevel")->count(), 7);
        EXPECT_EQ(child<QComboBox>(editor, "boxZoomLevel")->currentText(), QStringLiteral("16"));

        // The two kinds differ in more than the root: the factory's prefix ends in "osm_" and
        // gives folders such as "osm_tiles/" directly in the data folder, while the other gives
        // "osm/tiles/" below the base folder. The data folder is "osm_data/" in both, hence the
        // different endings joined to the prefix further down.
        const QString root = factory ? FileHelper::dataDir() + QStringLiteral("/osm_")
                                     : QDir::cleanPath(kovatest::baseDir()) + QStringLiteral("/osm/");
        const QString tiles = child<QLineEdit>(editor, "editTilesPath")->text();
        const QString baseMap = child<QLineEdit>(editor, "editBaseMapPath")->text();
        EXPECT_EQ(tiles, root + QStringLiteral("tiles/"));
        EXPECT_EQ(baseMap, root + QStringLiteral("tiles_out/"));
        EXPECT_EQ(editor.dataPath(), root + QLatin1String(factory ? "data/" : "osm_data/"));
        // All three are cleared first, so that the checks after the click show what that click
        // alone made.
        for (const QString& folder : {tiles, baseMap, editor.dataPath()}) {
            QDir(folder).removeRecursively(); // an earlier case's chooser made it
            EXPECT_FALSE(QDir(folder).exists()) << folder.toStdString();
        }
        // Hidden entries count as well, so a dot file or dot folder would also fail this.
        EXPECT_TRUE(QDir(current.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

        child<QCheckBox>(editor, "boxCreateBaseMap")->setChecked(true); // enables the folder buttons
        // One queued cancel. The tiles folder must exist afterwards all the same: pressing its
        // button makes it, not accepting a choice. The other two folders stay absent because
        // nothing has used them.
        mDialogs.mlPaths = QStringList{QString()};
        child<QPushButton>(editor, "btnTilesPath")->click();
        EXPECT_TRUE(QDir(tiles).exists());
        EXPECT_FALSE(QDir(baseMap).exists());
        EXPECT_FALSE(QDir(editor.dataPath()).exists());
    }
    EXPECT_TRUE(QDir(current.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // Moves out of the temporary folder before `current` leaves scope and deletes it.
    QDir::setCurrent(before);
}

TEST_F(OsmConfigEditorTest, TheRectangleIsShownShortAndSentInFull)
{
    TileDownConfigEditor editor(nullptr, false);
    // The arguments go longitude, latitude, longitude, latitude. The fields show six significant
    // digits without trailing zeros: 121.3185432 becomes 121.319, and 31.20004 rounds to 31.2000
    // and is shown as 31.2.
    editor.openDiaByConfig(121.3185432, 31.2101234567, 121.3291, 31.20004);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(child<QLineEdit>(editor, "editLon1")->text(), QStringLiteral("121.319"));
    EXPECT_EQ(child<QLineEdit>(editor, "editLat1")->text(), QStringLiteral("31.2101"));
    EXPECT_EQ(child<QLineEdit>(editor, "editLon2")->text(), QStringLiteral("121.329"));
    EXPECT_EQ(child<QLineEdit>(editor, "editLat2")->text(), QStringLiteral("31.2"));

    child<QCheckBox>(editor, "boxCreateBaseMap")->setChecked(true);
    EXPECT_TRUE(child<QGroupBox>(editor, "groupBox_2")->isEnabled());
    child<QComboBox>(editor, "boxZoomLevel")->setCurrentText(QStringLiteral("18"));
    child<QCheckBox>(editor, "boxUpdateTiles")->setChecked(true);
    const QList<QVariant> a = create(editor);
    // The arguments are checked by position: 0 to 3 the rectangle, 4 the parse level, 5 and 6 the
    // tiles and base map folders, 7 whether a base map is wanted, 8 the zoom level, 9 whether
    // tiles are updated. The size is asserted because the lines below index the list.
    ASSERT_EQ(a.size(), 10);
    // Compared exactly on purpose: a value read back from the line edit would be 121.319 and fail.
    EXPECT_EQ(a[0].toDouble(), 121.3185432);
    EXPECT_EQ(a[1].toDouble(), 31.2101234567);
    EXPECT_EQ(a[2].toDouble(), 121.3291);
    EXPECT_EQ(a[3].toDouble(), 31.20004);
    EXPECT_EQ(a[4].toInt(), 3);
    EXPECT_EQ(a[5].toString(), child<QLineEdit>(editor, "editTilesPath")->text());
    EXPECT_EQ(a[6].toString(), child<QLineEdit>(editor, "editBaseMapPath")->text());
    EXPECT_TRUE(a[7].toBool());
    EXPECT_EQ(a[8].toInt(), 18);
    EXPECT_TRUE(a[9].toBool());
    EXPECT_FALSE(editor.isVisible()) << "the dialog closes after the request";

    // Unchecking the base map greys its box, whose values still go with the request.
    child<QCheckBox>(editor, "boxCreateBaseMap")->setChecked(false);
    EXPECT_FALSE(child<QGroupBox>(editor, "groupBox_2")->isEnabled());
    // The dialog was closed by the first request and is not opened again; click() works on a
    // hidden button as long as it is enabled. Zoom level 18 and the update flag are still those
    // set before the first request.
    const QList<QVariant> b = create(editor);
    EXPECT_FALSE(b[7].toBool());
    EXPECT_EQ(b[8].toInt(), 18);
    EXPECT_TRUE(b[9].toBool());
}

TEST_F(OsmConfigEditorTest, RoadClassesStayNestedAndGiveTheParseLevel)
{
    // The level equals the number of checked classes. Unchecking the main roads takes the low ones
    // along, so "m" gives 1; checking the low ones brings the main ones back, so "mL" gives 3.
    // Checking the main roads again does not restore the low ones, so "mM" gives 2.
    const struct
    {
        const char* steps; // m/M: uncheck/check "主干道路", l/L: uncheck/check "低等级道路"
        bool main;
        bool low;
        int level;
    } cases[] = {
        {"", true, true, 3}, {"l", true, false, 2}, {"m", false, false, 1},
        {"mL", true, true, 3}, {"lm", false, false, 1}, {"mM", true, false, 2},
    };
    // One editor serves all cases, so each case depends on openDiaByConfig to undo the boxes the
    // one before it changed.
    TileDownConfigEditor editor(nullptr, false);
    auto* main = child<QCheckBox>(editor, "boxMainWay");
    auto* low = child<QCheckBox>(editor, "boxLowWay");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        editor.openDiaByConfig(1, 2, 3, 4); // checks all three classes again
        ASSERT_TRUE(main->isChecked() && low->isChecked());
        // The letter picks the box and its case the state. For "mL" the main box is unchecked
        // first, then the low box is checked, each step acting on what the one before left.
        for (const char* s = c.steps; *s; ++s)
            (*s == 'm' || *s == 'M' ? main : low)->setChecked(*s == 'M' || *s == 'L');
        EXPECT_EQ(main->isChecked(), c.main);
        EXPECT_EQ(low->isChecked(), c.low);
        EXPECT_TRUE(child<QCheckBox>(editor, "boxFreeWay")->isChecked());
        EXPECT_EQ(create(editor).value(4).toInt(), c.level);
    }
}

TEST_F(OsmConfigEditorTest, AChosenFolderGetsItsSlashAndACancelKeepsTheOldOne)
{
    TileDownConfigEditor editor(nullptr, false);
    child<QCheckBox>(editor, "boxCreateBaseMap")->setChecked(true); // the folder buttons are in its box
    // Both texts are read before the first click, because the fields change with the rows below
    // while the choosers are expected to keep opening at these folders.
    const QString tilesStart = child<QLineEdit>(editor, "editTilesPath")->text();
    const QString baseStart = child<QLineEdit>(editor, "editBaseMapPath")->text();
    // The order of the rows matters, as they share one editor: an empty answer is a cancel and
    // must show what the row before it left, "C:/data2/" or "/srv/maps/". The second row has its
    // slash already and must not get another.
    const struct
    {
        const char* button;
        const char* edit;
        const char* title;
        QString answer;
        QString shown;
    } cases[] = {
        {"btnTilesPath", "editTilesPath", "选择本地瓦片数据保存文件夹", "C:/data", "C:/data/"},
        {"btnTilesPath", "editTilesPath", "选择本地瓦片数据保存文件夹", "C:/data2/", "C:/data2/"},
        {"btnTilesPath", "editTilesPath", "选择本地瓦片数据保存文件夹", "", "C:/data2/"},
        {"btnBaseMapPath", "editBaseMapPath", "选择底图保存文件夹", "/srv/maps", "/srv/maps/"},
        {"btnBaseMapPath", "editBaseMapPath", "选择底图保存文件夹", "", "/srv/maps/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + c.answer.toStdString());
        // Emptied for each row, so that the single request found after the click belongs to that
        // click.
        mDialogs.mlRequests.clear();
        mDialogs.mlPaths = QStringList{c.answer};
        child<QPushButton>(editor, c.button)->click();
        ASSERT_EQ(mDialogs.mlRequests.size(), 1);
        const KovaDialogRequest& asked = mDialogs.mlRequests.first();
        EXPECT_EQ(asked.kind, KovaDialogRequest::ExistingDirectory);
        EXPECT_EQ(asked.title, QString::fromUtf8(c.title));
        EXPECT_EQ(asked.parent, nullptr);
        EXPECT_TRUE(asked.options & QFileDialog::ShowDirsOnly);
        // Always at the default folder, whatever was chosen before.
        EXPECT_EQ(asked.dir, QString(c.button) == QLatin1String("btnTilesPath") ? tilesStart : baseStart);
        EXPECT_EQ(child<QLineEdit>(editor, c.edit)->text(), c.shown);
    }
}

} // namespace

namespace {

// Runs the city generator script, waits up to a minute for it to end and returns its standard
// output. A non-zero exit code is reported with the script's error output, but the test goes on
// with whatever was printed.
QByteArray runGenerator(const QStringList& args)
{
    QProcess gen;
    gen.start(QStringLiteral("/usr/bin/python3"),
              QStringList{QStringLiteral(KOVA_WIN_SOURCE_DIR "/../tools/gen_osm_city.py")} + args);
    EXPECT_TRUE(gen.waitForFinished(60000));
    EXPECT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    return gen.readAllStandardOutput();
}

// Adds a local HTTP server and one ready PNG tile to the main window fixture. A test sets the
// server's address in the configuration before it builds the window, and reaches the page through
// the window's QML view.
class OsmMapPageTest : public mainwintest::MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(mServer.isListening());
        QImage tile(256, 256, QImage::Format_ARGB32);
        tile.fill(qRgb(200, 210, 220));
        // The buffer writes the encoded PNG into mTile, so the bytes remain for the server's
        // answers after the buffer is gone. One plain 256 x 256 tile serves every tile request.
        QBuffer buffer(&mTile);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
    }
    QQuickItem* root() const { return mpWindow->onlineMapView()->rootObject(); }
    QQuickItem* pageItem(const char* name) const { return root()->findChild<QQuickItem*>(QLatin1String(name)); }
    // Worked out from the appDirPath the page itself was given, so it follows the window's setting
    // instead of repeating the path here.
    QString providerFolder() const
    {
        return onlinemap::providerFolder(
            mpWindow->onlineMapView()->rootContext()->contextProperty(QStringLiteral("appDirPath")).toString());
    }
    // The page's centre of a named item, in the view's coordinates.
    QPoint centreOf(const char* name) const
    {
        // Scene coordinates are those of the view's window, which is what the QTest mouse calls
        // take. A missing item is reported and yields the point (0, 0).
        QQuickItem* item = pageItem(name);
        EXPECT_TRUE(item) << name;
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }

    kovatest::FakeHttpServer mServer;
    QByteArray mTile;
};

TEST_F(OsmMapPageTest, ThePageIsTheFirstTabWithItsContextProperties)
{
    const struct
    {
        QJsonObject config;
        bool geoKey;
    } cases[] = {
        {{}, false},
        {{{"__geoapikey", "k-42"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geoKey);
        // Written before build(), so that the window is made with this case's configuration
        // already in place.
        writeConfigFile(c.config);
        build(QJsonObject(), false);
        QTabWidget* tabs = mpWindow->tabWidget();
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("在线地图"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("建模界面"));
        EXPECT_EQ(tabs->widget(1), static_cast<QWidget*>(mpWindow->view()));
        QQuickView* view = mpWindow->onlineMapView();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->source(), QUrl(QStringLiteral("qrc:/Resources/qml/qml/tiledownpage.qml")));
        EXPECT_EQ(view->status(), QQuickView::Ready);
        EXPECT_TRUE(view->errors().isEmpty());
        ASSERT_TRUE(root());

        QQmlContext* context = view->rootContext();
        EXPECT_EQ(context->contextProperty(QStringLiteral("tileDownConfigEditor")).value<QObject*>(),
                  mpWindow->tileDownConfigEditor());
        EXPECT_EQ(context->contextProperty(QStringLiteral("osmServerName")).toString(), QStringLiteral("openstreetmap"));
        EXPECT_EQ(context->contextProperty(QStringLiteral("appDirPath")).toString(),
                  QDir::cleanPath(kovatest::baseDir()) + QStringLiteral("/cache/"));
        // Without a key the context property is not set at all, rather than set to an empty text;
        // the page's own geoKey must then read as empty.
        EXPECT_EQ(context->contextProperty(QStringLiteral("mGeoApiKey")).isValid(), c.geoKey);
        EXPECT_EQ(QQmlProperty::read(root(), QStringLiteral("geoKey")).toString(),
                  c.geoKey ? QStringLiteral("k-42") : QString());

        // No tile server: no provider file, no map, no request anywhere.
        EXPECT_FALSE(QDir(providerFolder()).exists(QStringLiteral("street")));
        EXPECT_FALSE(QQmlProperty::read(root(), QStringLiteral("map")).value<QObject*>());
        // The next case builds its own window, so this one goes first. The pointer is cleared so
        // that neither that build nor the teardown finds a deleted window in it.
        delete mpWindow;
        mpWindow = nullptr;
    }
}

TEST_F(OsmMapPageTest, ProviderFilesNameTheTileServer)
{
    writeConfigFile({{"__osmtileserver", mServer.baseUrl() + QStringLiteral("/")}});
    const QString folder = QDir(kovatest::tempRoot()).filePath(QStringLiteral("providers/"));
    // The address is passed with a slash at its end, yet the template expected below has a single
    // slash before "br", so the writer has to join the two without doubling it.
    ASSERT_TRUE(onlinemap::writeProviderFiles(folder, mServer.baseUrl() + QStringLiteral("/")));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 13);
    for (const QString& name : files) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject provider = QJsonDocument::fromJson(file.readAll()).object();
        // The %z, %x and %y must be in the file as they stand, as placeholders for zoom, column
        // and row. Each file carries the same template, whatever its map type.
        EXPECT_EQ(provider.value("UrlTemplate").toString(), mServer.baseUrl() + QStringLiteral("/br/%z/%x/%y.png"))
            << name.toStdString();
        EXPECT_FALSE(provider.value("ID").toString().isEmpty());
        EXPECT_TRUE(provider.value("MapCopyRight").toString().contains(name == "satellite" ? "USGS" : "OpenStreetMap"));
    }
    // A folder that cannot be made is a reason, not a crash.
    QFile blocker(QDir(kovatest::tempRoot()).filePath(QStringLiteral("blocker")));
    // A plain file now has the name that the folder path below uses as its parent, so creating
    // "blocker/p/" must fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(onlinemap::writeProviderFiles(blocker.fileName() + QStringLiteral("/p/"), mServer.baseUrl(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(OsmMapPageTest, ADragOverTheMapImportsTheAreaThroughTheDialog)
{
    // A 3 x 3 street grid around the page's start position.
    const QStringList grid{"--streets", "3", "--origin", "31.2072", "121.3159"};
    const QByteArray answer = runGenerator(grid);
    // The same arguments with --bbox print the area as four numbers. As used below they are west,
    // south, east, north: box[0] and box[2] are longitudes, box[1] and box[3] latitudes.
    const QList<QByteArray> box = runGenerator(grid + QStringList{"--bbox"}).trimmed().split(' ');
    ASSERT_EQ(box.size(), 4);
    // Tile paths get the picture and everything else gets the generated map data, whatever area is
    // asked for, so the size of the imported network is known in advance. The handler is set
    // before the window is built because the page starts asking for tiles by itself.
    mServer.setHandler([&](const kovatest::FakeHttpRequest& r) {
        if (r.path.startsWith("/br/"))
            return FakeHttpResponse::ok(mTile, "image/png");
        return FakeHttpResponse::ok(answer);
    });
    // Both services point to the one fake server, which tells them apart by the request path.
    writeConfigFile({{"__osmtileserver", mServer.baseUrl()}, {"__overpassserver", mServer.baseUrl()}});
    build(QJsonObject(), false);
    mpWindow->resize(900, 800);
    mpWindow->show();
    QTabWidget* tabs = mpWindow->tabWidget();
    EXPECT_EQ(tabs->currentIndex(), 0) << "no network yet: the map page is shown";
    QQuickView* view = mpWindow->onlineMapView();
    QObject* map = QQmlProperty::read(root(), QStringLiteral("map")).value<QObject*>();
    ASSERT_TRUE(map) << "a tile server is set: the page has its map";
    // The map becomes ready, the view gets its size and the first tiles are fetched only while
    // events are processed, so each is waited for with a limit instead of being checked once.
    QTRY_VERIFY_WITH_TIMEOUT(QQmlProperty::read(map, QStringLiteral("mapReady")).toBool(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(view->width() > 300 && view->height() > 300, 5000);
    // The page's own tiles come from the configured server (the provider files work).
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(mServer.requests().begin(), mServer.requests().end(),
                                         [](const kovatest::FakeHttpRequest& r) { return r.path.startsWith("/br/"); }),
                             10000);

    // Without the toggle a drag is the map's own and opens nothing.
    TileDownConfigEditor* dialog = mpWindow->tileDownConfigEditor();
    // Presses, moves in four equal steps and releases, with 20 ms before each move and the
    // release, so the page sees a movement and not a jump. From (100, 400) to (140, 440) the moves
    // go to (110, 410), (120, 420), (130, 430) and (140, 440).
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(view, from + (to - from) * step / 4, 20);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to, 20);
    };
    drag(QPoint(100, 400), QPoint(140, 440));
    // Leaves time for a dialog that opens late, which an immediate check would miss.
    QTest::qWait(100);
    EXPECT_FALSE(dialog->isVisible());
    // The drag above may have shifted the map, so it is centred on the grid again before any
    // screen positions are worked out.
    QQmlProperty::write(map, QStringLiteral("center"), QVariant::fromValue(QGeoCoordinate(31.209, 121.318)));

    // The grid's area on the screen, with a margin; dragged from the south-east to the north-west.
    auto screenPoint = [&](double lon, double lat) {
        // QGeoCoordinate takes the latitude first, the reverse of this lambda's parameters. The
        // false turns off clipping to the viewport, so a point outside the view still gets a
        // position and the containment checks below can report it.
        QPointF point;
        EXPECT_TRUE(QMetaObject::invokeMethod(map, "fromCoordinate", Q_RETURN_ARG(QPointF, point),
                                              Q_ARG(QGeoCoordinate, QGeoCoordinate(lat, lon)), Q_ARG(bool, false)));
        return point;
    };
    auto coordinateAt = [&](QPoint point) {
        QGeoCoordinate coordinate;
        EXPECT_TRUE(QMetaObject::invokeMethod(map, "toCoordinate", Q_RETURN_ARG(QGeoCoordinate, coordinate),
                                              Q_ARG(QPointF, QPointF(point)), Q_ARG(bool, false)));
        return coordinate;
    };
    // Screen y grows downwards, so adding 25 to both parts moves the corner further south-east,
    // and subtracting 25 moves the other one further north-west. The drag thus encloses the whole
    // grid.
    const QPoint southEast = (screenPoint(box[2].toDouble(), box[1].toDouble()) + QPointF(25, 25)).toPoint();
    const QPoint northWest = (screenPoint(box[0].toDouble(), box[3].toDouble()) - QPointF(25, 25)).toPoint();
    ASSERT_TRUE(QRect(QPoint(0, 0), view->size()).contains(southEast)) << southEast.x() << "," << southEast.y();
    ASSERT_TRUE(QRect(QPoint(0, 0), view->size()).contains(northWest)) << northWest.x() << "," << northWest.y();
    // Taken back from the rounded pixels the mouse will really use, and before the drag. The
    // corners in box differ from these by the margin and the rounding, far more than the 1e-9
    // allowed below.
    const QGeoCoordinate expectNW = coordinateAt(northWest);
    const QGeoCoordinate expectSE = coordinateAt(southEast);

    // "[截取路网]" on, then the drag: the dialog opens with the north-west corner first.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centreOf("drawToggle"));
    // Asserted because without drawing mode the next drag would only move the map and the wait for
    // the dialog would run out.
    ASSERT_TRUE(QQmlProperty::read(root(), QStringLiteral("drawing")).toBool());
    drag(southEast, northWest);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
    // The drag began in the south-east, yet the first corner must be the north-western one: the
    // corners are put in order, not taken as pressed and released.
    EXPECT_NEAR(dialog->lon1(), expectNW.longitude(), 1e-9);
    EXPECT_NEAR(dialog->lat1(), expectNW.latitude(), 1e-9);
    EXPECT_NEAR(dialog->lon2(), expectSE.longitude(), 1e-9);
    EXPECT_NEAR(dialog->lat2(), expectSE.latitude(), 1e-9);
    EXPECT_GT(dialog->lat1(), dialog->lat2());
    EXPECT_LT(dialog->lon1(), dialog->lon2());

    // The base map wanted, folders chosen through the dialog service, then "生成路网".
    dialog->findChild<QCheckBox*>(QStringLiteral("boxCreateBaseMap"))->setChecked(true);
    // The paths go straight into the line edits, so no folder chooser is asked here, and they are
    // given with the ending slash that a chosen folder would get.
    dialog->findChild<QLineEdit*>(QStringLiteral("editTilesPath"))->setText(QDir(kovatest::tempRoot()).filePath("t/"));
    dialog->findChild<QLineEdit*>(QStringLiteral("editBaseMapPath"))->setText(QDir(kovatest::tempRoot()).filePath("m/"));
    dialog->findChild<QPushButton*>(QStringLiteral("btnCreateNet"))->click();
    EXPECT_FALSE(dialog->isVisible());
    // Checked before the wait because the flag is true when no import runs: without this, the wait
    // below could pass on an import that never started.
    EXPECT_FALSE(mpWindow->prevIsFinishFlag()) << "the import started inside the click";
    QTRY_VERIFY_WITH_TIMEOUT(mpWindow->prevIsFinishFlag(), 30000);
    // The counts fit a 3 x 3 grid of two-way streets. It has 12 stretches between crossings, so 24
    // links. Without U-turns the 4 corners give 2 connectors each, the 4 side crossings 6 each and
    // the middle one 12: 8 + 24 + 12 = 44.
    EXPECT_EQ(gpScene->mlGLink.size(), 24) << mDialogs.mlAsked.join("; ").toStdString();
    EXPECT_EQ(gpScene->mlGConnector.size(), 44);
    // Every connector lies in a connector area, and each area shows the union of its members'
    // outlines as uniting them all anew gives it.
    for (GConnector* connector : gpScene->mlGConnector)
        EXPECT_TRUE(connector->mpGConnectorArea && gpScene->mlGConnectorArea.contains(connector->mpGConnectorArea))
            << connector->id();
    for (GConnectorArea* area : gpScene->mlGConnectorArea)
        EXPECT_TRUE(kovatest::showsWholeUnion(area));
    ASSERT_TRUE(gpScene->mpBackgroundMap);
    {
        // The pixmap is read under its lock, and the inner block releases the lock again before
        // the remaining checks.
        QReadLocker lock(&gpScene->mpBackgroundMap->mPixmapLock);
        EXPECT_FALSE(gpScene->mpBackgroundMap->pixmap().isNull()) << "the spliced base map";
    }
    // The window began on the map page, so this shows that the import itself switched to the
    // modelling tab.
    EXPECT_EQ(tabs->currentWidget(), static_cast<QWidget*>(mpWindow->view())) << "the imported network is shown";
    // Shows that the map data came by way of the configured Overpass address, not only that the
    // tiles did.
    EXPECT_TRUE(std::any_of(mServer.requests().begin(), mServer.requests().end(),
                            [](const kovatest::FakeHttpRequest& r) { return r.path == "/api/interpreter"; }));
}

} // namespace

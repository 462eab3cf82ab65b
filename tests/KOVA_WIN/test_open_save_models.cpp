// The models' objects along the user's path: a copy of the shipped crossroads opened through
// the window's Open (the file dialog answered by the dialog service) gains a road-work zone and
// a pedestrian area of every kind (rectangle, ellipse, triangle, fan, polygon, side walk,
// crosswalk, stair); it is saved, opened again through the menu and compared. Then one damaged
// model row at a time: each is named, a refused open keeps the network that was open, and an
// open that left a row out makes Save ask before the row is dropped.
// In a window with the built-in models loaded as a started application has them, the same for
// the shipped samples that hold toll lanes with their points, a toll decision point with its
// routes, a parking region with its stalls, a parking decision point with its route, a junction
// and pedestrian paths with their points.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cctype>

#include "KovaTestSupport.h"
#include "GJunction.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IJunction.h"
#include "ILink.h"
#include "IParkingDecisionPoint.h"
#include "IParkingRegion.h"
#include "IParkingRouting.h"
#include "IPedestrianPath.h"
#include "IPedestrianPathPoint.h"
#include "ITollDecisionPoint.h"
#include "ITollLane.h"
#include "ITollRouting.h"
#include "JunctionChartConfig.h"
#include "JunctionChartConfigEditor.h"
#include "JunctionEvaluationRecords.h"
#include "JunctionRealTimeChartWidget.h"
#include "JunctionRecords.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "MainWindowTestSupport.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "NetFileCommands.h"
#include "NetInterface.h"
#include "OnlineRecords.h"
#include "WinIoFixture.h"

namespace modelstest {

using winiotest::RecordingDialogs;

// What the network holds of each model, kind by kind.
struct ModelCounts
{
    QList<int> counts;
    bool operator==(const ModelCounts& o) const { return counts == o.counts; }
};

std::ostream& operator<<(std::ostream& os, const ModelCounts& c)
{
    for (int n : c.counts)
        os << n << ' ';
    return os;
}

ModelCounts modelCounts(NetInterface* net)
{
    return {{int(net->roadWorkZones().size()), int(gpScene->mlRectRegion.size()), int(gpScene->mlEllipseRegion.size()),
             int(gpScene->mlTriangleRegion.size()), int(gpScene->mlFanShapeRegion.size()),
             int(gpScene->mlPolygonRegion.size()), int(gpScene->mlSideWalkRegion.size()),
             int(gpScene->mlCrossWalkRegion.size()), int(gpScene->mlQueueRegion.size())}};
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

bool runOnFile(const QString& path, const QStringList& statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("model-damage"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            const bool done = query.exec(statement);
            EXPECT_TRUE(done) << statement.toStdString() << ": " << query.lastError().text().toStdString();
            ok = ok && done;
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("model-damage"));
    return ok;
}

// The roads of the network library and the models' objects, as the application joins them.
class ModelsNetInterface : public kovatest::BuilderNetInterface, public ModelNetInterfaceBaseImpl
{};

class ReliabilityModelsTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        mNetScope->host().setNetInterface(&mNetif);
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        mFolder = QDir(kovatest::tempRoot()).filePath(QStringLiteral("models"));
        kovatest::removeFolder(mFolder);
        QDir().mkpath(mFolder);
        mPath = mFolder + QStringLiteral("/models.kova");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mPath));
        QFile::setPermissions(mPath, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        gpKovaInterface = nullptr;
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
        mNetScope->host().setNetInterface(&mNetScope->net());
        mNetScope.reset();
    }
    NetInterface* net() { return &mNetif; }
    // Open through the menu, the file dialog answered with path.
    void openThroughTheMenu(const QString& path)
    {
        mDialogs.mlRequests.clear();
        mDialogs.mlPaths = QStringList{path};
        mWindow->form().actionOpenFile->trigger();
    }
    QString said() const { return mDialogs.texts().join(QLatin1Char('|')); }

    // Every model's objects, made through the network interface as a plug-in or script makes them.
    void buildModelObjects()
    {
        QList<ILink*> links = net()->links();
        ASSERT_GE(links.size(), 4);
        Online::DynaRoadWorkZoneParam work;
        work.roadId = links.at(2)->id();
        work.location = 100;
        work.length = 40;
        work.mlFromLaneNumber = {0};
        ASSERT_NE(net()->createRoadWorkZone(work), nullptr);

        const QPointF at = net()->boundingRect().bottomLeft() + QPointF(0, 400);
        ASSERT_NE(net()->createPedestrianRectRegion(at - QPointF(0, 30), at - QPointF(-12, 22)), nullptr);
        ASSERT_NE(net()->createPedestrianSideWalkRegion({at - QPointF(0, 60), at - QPointF(-30, 60)}), nullptr);
        ASSERT_NE(net()->createPedestrianCrossWalkRegion(at - QPointF(-50, 60), at - QPointF(-50, 45)), nullptr);
        ASSERT_NE(net()->createPedestrianEllipseRegion(at, at + QPointF(10, 6)), nullptr);
        ASSERT_NE(net()->createPedestrianTriangleRegion(at + QPointF(20, 0), at + QPointF(30, 6)), nullptr);
        ASSERT_NE(net()->createPedestrianFanShapeRegion(at + QPointF(40, 0), at + QPointF(52, 5)), nullptr);
        ASSERT_NE(net()->createPedestrianPolygonRegion(QPolygonF(
                      {at + QPointF(60, 0), at + QPointF(80, 0), at + QPointF(85, 15), at + QPointF(60, 12)})),
                  nullptr);
        ASSERT_NE(net()->createPedestrianStairRegion(at + QPointF(100, 0), at + QPointF(112, 0)), nullptr);
    }

    RecordingDialogs mDialogs;
    ModelsNetInterface mNetif;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    KOVA* mWindow = nullptr;
    QString mFolder;
    QString mPath;
};

struct ModelDamage
{
    const char* name;
    QStringList statements;
    // The open is refused (else it opens with the row left out and Save asks).
    bool refused;
    QString named;
};

std::ostream& operator<<(std::ostream& os, const ModelDamage& d)
{
    return os << d.name;
}

QList<ModelDamage> modelDamages()
{
    const auto first = [](const char* table, const char* set) {
        return QStringLiteral("update %1 set %2 where rowid = (select min(rowid) from %1)")
            .arg(QLatin1String(table), QLatin1String(set));
    };
    return {
        {"RoadWorkZoneRoadHuge", {first("RoadWorkZone", "roadID = 1e18")}, true, QStringLiteral("RoadWorkZone")},
        {"RoadWorkZoneWithoutLanes",
         {QStringLiteral("delete from RoadWorkZoneWithLane")},
         false,
         QStringLiteral("RoadWorkZone")},
        {"FanRadiusText",
         {first("PedestrianFanShapeArea", "r2 = 'x'")},
         true,
         QStringLiteral("PedestrianFanShapeArea")},
        {"SideWalkWidthHuge",
         {first("PedestrianSideWalk", "width = 1e18")},
         false,
         QStringLiteral("PedestrianSideWalk")},
    };
}

class ReliabilityModelDamageTest : public ReliabilityModelsTest, public testing::WithParamInterface<ModelDamage>
{};

TEST_F(ReliabilityModelsTest, AZoneAndEveryPedestrianAreaAreSavedOpenedThroughTheMenuAndComparedWithoutAWord)
{
    openThroughTheMenu(mPath);
    ASSERT_EQ(gDB.databaseName(), mPath) << said().toStdString();
    buildModelObjects();
    const ModelCounts built = modelCounts(net());
    for (int n : built.counts)
        ASSERT_GT(n, 0) << built;

    mDialogs.mlRequests.clear();
    mWindow->form().actionSave->trigger();
    ASSERT_TRUE(NetFileCommands::lastSaveOutcome().saved) << said().toStdString();

    openThroughTheMenu(mPath);
    ASSERT_EQ(gDB.databaseName(), mPath);
    EXPECT_TRUE(mDialogs.mlRequests.size() == 1 && !mDialogs.mlRequests.first().isMessageBox()) << said().toStdString();
    EXPECT_TRUE(NetFileCommands::unreadRows().isEmpty());
    EXPECT_EQ(modelCounts(net()), built);

    // Saved again from the reopened network: the same objects once more.
    mWindow->form().actionSave->trigger();
    ASSERT_TRUE(NetFileCommands::lastSaveOutcome().saved) << said().toStdString();
    openThroughTheMenu(mPath);
    EXPECT_EQ(modelCounts(net()), built);
}

TEST_P(ReliabilityModelDamageTest, DamagedModelRowIsNamedAndNothingIsLost)
{
    const ModelDamage& d = GetParam();
    openThroughTheMenu(mPath);
    buildModelObjects();
    mWindow->form().actionSave->trigger();
    ASSERT_TRUE(NetFileCommands::lastSaveOutcome().saved) << said().toStdString();
    const ModelCounts sound = modelCounts(net());

    const QString damaged = mFolder + QStringLiteral("/damaged.kova");
    QFile::remove(damaged);
    ASSERT_TRUE(QFile::copy(mPath, damaged));
    ASSERT_TRUE(runOnFile(damaged, d.statements));
    const QByteArray before = fileHash(damaged);

    openThroughTheMenu(damaged);
    EXPECT_EQ(fileHash(damaged), before) << "the open changed the file";
    EXPECT_TRUE(said().contains(d.named)) << said().toStdString();
    if (d.refused) {
        // The network that was open stays, whole.
        EXPECT_EQ(gDB.databaseName(), mPath);
        EXPECT_EQ(modelCounts(net()), sound);
        return;
    }
    ASSERT_EQ(gDB.databaseName(), damaged) << said().toStdString();
    ASSERT_FALSE(NetFileCommands::unreadRows().isEmpty());
    mDialogs.mlRequests.clear();
    mWindow->form().actionSave->trigger();
    ASSERT_FALSE(mDialogs.mlRequests.isEmpty());
    EXPECT_EQ(mDialogs.mlRequests.first().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_FALSE(NetFileCommands::lastSaveOutcome().saved);
    EXPECT_EQ(fileHash(damaged), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReliabilityModelDamageTest, testing::ValuesIn(modelDamages()),
                         [](const testing::TestParamInfo<ModelDamage>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The window as a started application has it: its own application interface (no test host) and
// the built-in models registered and published, the models of the samples switched on.

// What the network holds of the toll, parking, junction and pedestrian path models, one text per
// object with the fields a save must keep.
QStringList modelObjects(NetInterface* net)
{
    QStringList objects;
    const auto at = [](double value) { return QString::number(value, 'f', 3); };
    for (ITollLane* lane : net->tollLanes())
        objects << QStringLiteral("toll lane %1 at %2 points %3")
                       .arg(lane->id())
                       .arg(at(lane->distance()))
                       .arg(lane->tollPoints().size());
    for (ITollDecisionPoint* point : net->tollDecisionPoints()) {
        QStringList routes;
        for (ITollRouting* routing : point->routings())
            routes << QString::number(routing->id()) + QLatin1Char('>') + QString::number(routing->tollLaneId());
        objects << QStringLiteral("toll decision %1 link %2 at %3 routes %4")
                       .arg(point->id())
                       .arg(point->link() ? point->link()->id() : -1)
                       .arg(at(point->distance()), routes.join(QLatin1Char(',')));
    }
    for (IParkingRegion* region : net->parkingRegions())
        objects << QStringLiteral("parking region %1 stalls %2").arg(region->id()).arg(region->parkingStalls().size());
    for (IParkingDecisionPoint* point : net->parkingDecisionPoints()) {
        QStringList routes;
        for (IParkingRouting* routing : point->routings())
            routes << QString::number(routing->id()) + QLatin1Char('>') + QString::number(routing->parkingRegionId());
        objects << QStringLiteral("parking decision %1 link %2 at %3 routes %4")
                       .arg(point->id())
                       .arg(point->link() ? point->link()->id() : -1)
                       .arg(at(point->distance()), routes.join(QLatin1Char(',')));
    }
    for (IJunction* junction : net->getAllJunctions())
        objects << QStringLiteral("junction %1 %2 links %3")
                       .arg(junction->getId())
                       .arg(junction->name())
                       .arg(junction->getJunctionLinks().size());
    for (IPedestrianPath* path : net->pedestrianPaths())
        objects << QStringLiteral("pedestrian path %1 from %2 to %3 via %4")
                       .arg(path->getId())
                       .arg(path->getPathStartPoint() ? path->getPathStartPoint()->getId() : -1)
                       .arg(path->getPathEndPoint() ? path->getPathEndPoint()->getId() : -1)
                       .arg(path->getPathMiddlePoints().size());
    objects << QStringLiteral("path points %1 %2 %3")
                   .arg(gpScene->mlPathStartPoint.size())
                   .arg(gpScene->mlPathEndPoint.size())
                   .arg(gpScene->mlPedestrianDecisionPoint.size());
    return objects;
}

// The rows of the models' tables in the file, table by table (tables the file lacks give -1).
QMap<QString, int> modelRows(const QString& path)
{
    static const char* const tables[] = {"TollLane",
                                         "TollPoint",
                                         "TollDecisionPoint",
                                         "TollRouting",
                                         "TollRoutingLink",
                                         "ParkingRegion",
                                         "ParkingStall",
                                         "ParkingDecisionPoint",
                                         "ParkingRouting",
                                         "ParkingRoutingLink",
                                         "Junction",
                                         "PedestrianPath",
                                         "PedestrianPathStartPoint",
                                         "PedestrianPathEndPoint",
                                         "PedestrianPathMiddlePoint",
                                         "PedestrianDecisionPoint"};
    QMap<QString, int> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("model-rows"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            for (const char* table : tables)
                rows.insert(QLatin1String(table),
                            query.exec(QStringLiteral("select count(*) from \"%1\"").arg(QLatin1String(table))) &&
                                    query.next()
                                ? query.value(0).toInt()
                                : -1);
            query.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("model-rows"));
    return rows;
}

class ModelWindowTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        ASSERT_NO_FATAL_FAILURE(mainwintest::switchOnBuiltInModels(mWindow));
        mFolder = QDir(kovatest::tempRoot()).filePath(QStringLiteral("model-window"));
        kovatest::removeFolder(mFolder);
        QDir().mkpath(mFolder);
    }
    void TearDown() override
    {
        delete mWindow;
        mWindow = nullptr;
        KovaDialogService::setInstance(nullptr);
    }
    NetInterface* net() { return gpKovaInterface->netInterface(); }
    // A writable copy of the sample in the test's folder.
    QString copyOf(const QString& sample)
    {
        const QString path = mFolder + QLatin1Char('/') + sample;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + sample, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    void openThroughTheMenu(const QString& path)
    {
        mDialogs.mlRequests.clear();
        mDialogs.mlPaths = QStringList{path};
        mWindow->form().actionOpenFile->trigger();
    }
    QString said() const { return mDialogs.texts().join(QLatin1Char('|')); }

    RecordingDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mFolder;
};

struct ModelSample
{
    const char* name;
    const char* file;
    QStringList kinds; // texts the objects of the sample begin with
};

std::ostream& operator<<(std::ostream& os, const ModelSample& s)
{
    return os << s.name;
}

class ModelWindowRoundTripTest : public ModelWindowTest, public testing::WithParamInterface<ModelSample>
{};

TEST_P(ModelWindowRoundTripTest, SampleOpenedThroughTheMenuSavedAndReopenedKeepsEveryModelObject)
{
    const ModelSample& sample = GetParam();
    const QString path = copyOf(QLatin1String(sample.file));
    const QMap<QString, int> stored = modelRows(path);
    openThroughTheMenu(path);
    ASSERT_EQ(gDB.databaseName(), path) << said().toStdString();
    EXPECT_TRUE(mDialogs.texts().isEmpty()) << said().toStdString();
    const QStringList opened = modelObjects(net());
    for (const QString& kind : sample.kinds)
        EXPECT_TRUE(std::any_of(opened.begin(), opened.end(), [&](const QString& o) { return o.startsWith(kind); }))
            << kind.toStdString() << " not read: " << opened.join(QLatin1Char('\n')).toStdString();

    mDialogs.mlRequests.clear();
    mWindow->form().actionSave->trigger();
    ASSERT_TRUE(NetFileCommands::lastSaveOutcome().saved) << said().toStdString();
    EXPECT_EQ(modelRows(path), stored) << "the save changed the models' rows";

    openThroughTheMenu(path);
    ASSERT_EQ(gDB.databaseName(), path) << said().toStdString();
    EXPECT_TRUE(mDialogs.texts().isEmpty()) << said().toStdString();
    EXPECT_TRUE(NetFileCommands::unreadRows().isEmpty());
    EXPECT_EQ(modelObjects(net()), opened);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ModelWindowRoundTripTest,
    testing::Values(ModelSample{"TollPlaza", "toll-plaza.kova", {"toll lane", "toll decision"}},
                    ModelSample{"RoadsideParking", "roadside-parking.kova", {"parking region", "parking decision"}},
                    ModelSample{"Junction", "junction.kova", {"junction"}},
                    ModelSample{"Crosswalk", "crosswalk.kova", {"pedestrian path"}}),
    [](const testing::TestParamInfo<ModelSample>& info) { return info.param.name; });

// The junction sample opens with its live charts on: the run's chart window has the junction's line
// charts of flow, queue length and delay; the setting is kept by a save and an open; a user's
// change in "实时折线图参数" (bar charts instead) is what the next open brings.
TEST_F(ModelWindowTest, TheJunctionSampleOpensWithItsLiveChartsAndKeepsAUsersChoice)
{
    const QString path = copyOf(QStringLiteral("junction.kova"));
    openThroughTheMenu(path);
    ASSERT_EQ(gDB.databaseName(), path) << said().toStdString();
    EXPECT_TRUE(gJunctionChartConfig.lineChartOn);
    EXPECT_EQ(gJunctionChartConfig.chartKind, 1);
    EXPECT_EQ(gJunctionChartConfig.lineChartIndicators, (QList<int>{1, 2, 3}));
    ASSERT_NE(gpJunctionRealTimeChartWidget, nullptr);
    EXPECT_EQ(gpJunctionRealTimeChartWidget->lineViews().size(), 3) << "the charts are there before the run";

    mWindow->form().actionSave->trigger();
    ASSERT_TRUE(NetFileCommands::lastSaveOutcome().saved) << said().toStdString();
    gJunctionChartConfig = JunctionChartConfig(); // what another network would have left
    openThroughTheMenu(path);
    EXPECT_TRUE(gJunctionChartConfig.lineChartOn);
    EXPECT_EQ(gJunctionChartConfig.lineChartIndicators, (QList<int>{1, 2, 3}));

    // The user switches the line charts off and the bar charts on, through their windows' OK.
    gJunctionChartConfig.lineChartOn = false;
    JunctionChartConfigEditor bars(JunctionChartConfigEditor::BarCharts);
    bars.show();
    bars.findChild<QCheckBox*>(QStringLiteral("isBarOpen"))->setChecked(true);
    bars.findChild<QCheckBox*>(QStringLiteral("boxPassVolume"))->setChecked(true);
    bars.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_TRUE(gJunctionChartConfig.barChartOn);
    gJunctionChartConfig = JunctionChartConfig();
    mDialogs.mlButtons = {QMessageBox::No}; // nothing else to save
    openThroughTheMenu(path);
    EXPECT_FALSE(gJunctionChartConfig.lineChartOn);
    EXPECT_TRUE(gJunctionChartConfig.barChartOn);
    EXPECT_EQ(gJunctionChartConfig.chartKind, 2);
}

// A model's live chart window, shown from its menu while its network is open, closes with the
// network (关闭): nothing of it stays up with the closed network's curves. The junction charts
// then offer no junction of the closed network to the next one.
TEST_F(ModelWindowTest, LiveChartWindowsCloseWithTheirNetwork)
{
    struct Case
    {
        const char* sample;
        const char* action; // the menu entry that shows the chart window
    };
    for (const Case& c : {Case{"junction.kova", "JunctionChart"}, Case{"emissions.kova", "actionEmissionRealTimeChart"}}) {
        SCOPED_TRACE(c.sample);
        openThroughTheMenu(copyOf(QLatin1String(c.sample)));
        ASSERT_TRUE(gDB.databaseName().endsWith(QLatin1String(c.sample))) << said().toStdString();
        QAction* show = mWindow->findChild<QAction*>(QLatin1String(c.action));
        ASSERT_NE(show, nullptr);
        const QWidgetList before = QApplication::topLevelWidgets();
        QList<QWidget*> shownBefore;
        for (QWidget* w : before)
            if (w->isVisible())
                shownBefore << w;
        show->trigger();
        QList<QPointer<QWidget>> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !shownBefore.contains(w))
                shown << w;
        ASSERT_EQ(shown.size(), 1) << "the menu entry shows one window";
        if (QString::fromLatin1(c.sample) == QLatin1String("junction.kova")) {
            ASSERT_NE(gpJunctionRealTimeChartWidget, nullptr);
            EXPECT_EQ(shown.first(), gpJunctionRealTimeChartWidget);
            EXPECT_GT(gpJunctionRealTimeChartWidget->findChild<QComboBox*>(QStringLiteral("comboJunctionBox"))->count(), 0);
        }

        mDialogs.mlRequests.clear();
        mDialogs.mlButtons = {QMessageBox::No}; // should it ask to save
        mWindow->form().actionClose->trigger();
        QCoreApplication::processEvents();
        ASSERT_FALSE(shown.first().isNull());
        EXPECT_FALSE(shown.first()->isVisible()) << shown.first()->windowTitle().toStdString() << " outlived its network";
    }

    // The next network, without junctions: the window shows none of the closed network's.
    openThroughTheMenu(copyOf(QStringLiteral("crossroads.kova")));
    ASSERT_TRUE(gDB.databaseName().endsWith(QLatin1String("crossroads.kova"))) << said().toStdString();
    ASSERT_NE(gpJunctionRealTimeChartWidget, nullptr);
    mWindow->findChild<QAction*>(QStringLiteral("JunctionChart"))->trigger();
    EXPECT_EQ(gpJunctionRealTimeChartWidget->findChild<QComboBox*>(QStringLiteral("comboJunctionBox"))->count(), 0);
    EXPECT_TRUE(gpJunctionRealTimeChartWidget->lineViews().isEmpty());
    EXPECT_TRUE(gpJunctionRealTimeChartWidget->barViews().isEmpty());
    EXPECT_TRUE(gpJunctionRealTimeChartWidget->lastImageFolder().isEmpty());
    gpJunctionRealTimeChartWidget->hide();
}

// A user's first look at a sample: opened through the menu in the shown window, every road of it
// stands in the view, not somewhere off the side where the file happened to be written.
class SampleFirstViewTest : public ModelWindowTest, public testing::WithParamInterface<const char*>
{};

TEST_P(SampleFirstViewTest, OpensWithEveryRoadInView)
{
    // The window as it comes up on a 1600 x 1000 screen.
    mWindow->resize(1600, 1000);
    mWindow->show();
    QCoreApplication::processEvents();
    const QString path = copyOf(QLatin1String(GetParam()));
    openThroughTheMenu(path);
    ASSERT_EQ(gDB.databaseName(), path) << said().toStdString();
    QCoreApplication::processEvents();
    ASSERT_NE(gpView, nullptr);
    QRectF roads;
    for (GLink* link : qAsConst(gpScene->mlGLink))
        roads |= link->sceneBoundingRect();
    ASSERT_FALSE(roads.isEmpty());
    const QRectF seen = gpView->mapToScene(gpView->viewport()->rect()).boundingRect();
    EXPECT_TRUE(seen.contains(roads)) << "view " << seen.x() << ' ' << seen.y() << ' ' << seen.width() << " x "
                                      << seen.height() << ", roads " << roads.x() << ' ' << roads.y() << ' '
                                      << roads.width() << " x " << roads.height();
}

INSTANTIATE_TEST_SUITE_P(Shipped, SampleFirstViewTest,
                         testing::Values("crossroads.kova", "grid10x10.kova", "crosswalk.kova", "toll-plaza.kova",
                                         "roadside-parking.kova", "junction.kova", "road-work.kova", "emissions.kova"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c && *c != '.'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The junction items with their turn and conflict-point records, as the junction model keeps
// them for the network that is open: weak handles on all of them.
struct JunctionHandles
{
    QList<QPointer<GJunction>> items;
    QList<QWeakPointer<TurnInfo>> turns;
    QList<QWeakPointer<JunctionConflictPoint>> conflictPoints;

    static JunctionHandles ofTheOpenNetwork()
    {
        JunctionHandles handles;
        QList<GJunction*> junctions = gmJunctions.values();
        junctions.append(gpJunctionPreviewItem);
        for (GJunction* junction : qAsConst(junctions)) {
            if (!junction)
                continue;
            handles.items.append(junction);
            for (const auto& turn : qAsConst(junction->junctionData->mTurnConnectors))
                handles.turns.append(turn.toWeakRef());
            for (const auto& point : qAsConst(junction->junctionData->mConflictPoints))
                handles.conflictPoints.append(point.toWeakRef());
        }
        return handles;
    }
    // How many of them still live.
    int alive() const
    {
        return int(std::count_if(items.begin(), items.end(), [](const auto& p) { return !p.isNull(); }) +
                   std::count_if(turns.begin(), turns.end(), [](const auto& p) { return !p.isNull(); }) +
                   std::count_if(conflictPoints.begin(), conflictPoints.end(),
                                 [](const auto& p) { return !p.isNull(); }));
    }
};

TEST_F(ModelWindowTest, AJunctionAndItsRecordsGoWhenAnotherNetworkOpensAndWhenTheWindowCloses)
{
    const QString junctionFile = copyOf(QStringLiteral("junction.kova"));
    const QString crossroads = copyOf(QStringLiteral("crossroads.kova"));
    openThroughTheMenu(junctionFile);
    ASSERT_EQ(gDB.databaseName(), junctionFile) << said().toStdString();
    const JunctionHandles first = JunctionHandles::ofTheOpenNetwork();
    // The sample's junction with its turns and their crossings, and the tools' preview junction.
    ASSERT_EQ(first.items.size(), 2);
    ASSERT_FALSE(first.turns.isEmpty());
    ASSERT_FALSE(first.conflictPoints.isEmpty());

    openThroughTheMenu(crossroads);
    ASSERT_EQ(gDB.databaseName(), crossroads) << said().toStdString();
    EXPECT_EQ(first.alive(), 0) << "records of the network opened before still live";

    openThroughTheMenu(junctionFile);
    ASSERT_EQ(gDB.databaseName(), junctionFile) << said().toStdString();
    const JunctionHandles second = JunctionHandles::ofTheOpenNetwork();
    ASSERT_EQ(second.items.size(), 2);
    delete mWindow;
    mWindow = nullptr;
    EXPECT_EQ(second.alive(), 0) << "records of the open network outlive the window";
    EXPECT_TRUE(gmJunctions.isEmpty());
    EXPECT_EQ(gpJunctionPreviewItem, nullptr);
}

struct SampleDamage
{
    const char* name;
    const char* file;
    QStringList statements;
    bool refused; // else the open goes on with the row left out and listed
    QString named;
};

std::ostream& operator<<(std::ostream& os, const SampleDamage& d)
{
    return os << d.name;
}

QList<SampleDamage> sampleDamages()
{
    const auto first = [](const char* table, const char* set) {
        return QStringLiteral("update %1 set %2 where rowid = (select min(rowid) from %1)")
            .arg(QLatin1String(table), QLatin1String(set));
    };
    return {
        {"TollPointLocationInfinite",
         "toll-plaza.kova",
         {first("TollPoint", "location = 9e999")},
         true,
         QStringLiteral("TollPoint")},
        {"TollLaneRoadText",
         "toll-plaza.kova",
         {first("TollLane", "roadID = 'NaN'")},
         true,
         QStringLiteral("TollLane")},
        {"TollDecisionPointLinkGone",
         "toll-plaza.kova",
         {first("TollDecisionPoint", "linkID = -1000000000")},
         false,
         QStringLiteral("TollDecisionPoint")},
        {"ParkingRegionIdText",
         "roadside-parking.kova",
         {first("ParkingRegion", "ID = 'x'")},
         true,
         QStringLiteral("ParkingRegion")},
        {"ParkingDecisionPointLocationNan",
         "roadside-parking.kova",
         {first("ParkingDecisionPoint", "location = 'nan'")},
         true,
         QStringLiteral("ParkingDecisionPoint")},
        {"ParkingDecisionPointIdHuge",
         "roadside-parking.kova",
         {first("ParkingDecisionPoint", "id = 1e308")},
         true,
         QStringLiteral("ParkingDecisionPoint")},
        {"JunctionAttributesCut",
         "junction.kova",
         {first("Junction", "otherAttrsJson = '[1, 2'")},
         true,
         QStringLiteral("Junction")},
        {"PedestrianPathStartText",
         "crosswalk.kova",
         {first("PedestrianPath", "pedestrianPathStartPointId = 'x'")},
         true,
         QStringLiteral("PedestrianPath")},
    };
}

class ModelWindowDamageTest : public ModelWindowTest, public testing::WithParamInterface<SampleDamage>
{};

TEST_P(ModelWindowDamageTest, DamagedModelRowIsNamedAndNoSaveLosesIt)
{
    const SampleDamage& d = GetParam();
    // A sound network open first: a refused open must keep it.
    const QString sound = copyOf(QStringLiteral("crossroads.kova"));
    openThroughTheMenu(sound);
    ASSERT_EQ(gDB.databaseName(), sound) << said().toStdString();
    const int soundLinks = int(net()->links().size());

    const QString damaged = copyOf(QLatin1String(d.file));
    ASSERT_TRUE(runOnFile(damaged, d.statements));
    const QByteArray before = fileHash(damaged);

    openThroughTheMenu(damaged);
    EXPECT_EQ(fileHash(damaged), before) << "the open changed the file";
    EXPECT_TRUE(said().contains(d.named)) << said().toStdString();
    if (d.refused) {
        EXPECT_EQ(gDB.databaseName(), sound) << said().toStdString();
        EXPECT_EQ(int(net()->links().size()), soundLinks);
        return;
    }
    ASSERT_EQ(gDB.databaseName(), damaged) << said().toStdString();
    ASSERT_FALSE(NetFileCommands::unreadRows().isEmpty());
    // Save asks before the unread row goes; No writes nothing.
    mDialogs.mlRequests.clear();
    mDialogs.mlButtons = {QMessageBox::No};
    mWindow->form().actionSave->trigger();
    ASSERT_FALSE(mDialogs.mlRequests.isEmpty());
    EXPECT_EQ(mDialogs.mlRequests.first().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_FALSE(NetFileCommands::lastSaveOutcome().saved);
    EXPECT_EQ(fileHash(damaged), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, ModelWindowDamageTest, testing::ValuesIn(sampleDamages()),
                         [](const testing::TestParamInfo<SampleDamage>& info) { return info.param.name; });

} // namespace modelstest

// The models' objects along the user's path: a copy of the shipped crossroads opened through
// the window's Open (the file dialog answered by the dialog service) gains a road-work zone and
// a pedestrian area of every kind (rectangle, ellipse, triangle, fan, polygon, side walk,
// crosswalk, stair); it is saved, opened again through the menu and compared. Then one damaged
// model row at a time: each is named, a refused open keeps the network that was open, and an
// open that left a row out makes Save ask before the row is dropped.
#include <QAction>
#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>

#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaGlobals.h"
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
        QDir(mFolder).removeRecursively();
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

} // namespace modelstest

// The model registry: registration, activation by type, lookups, ownership and the configuration
// file it writes for the model switches.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "FakeModels.h"
#include "FileHelper.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestHost.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include <QMainWindow>
#include <QToolBar>

using fakemodels::FakeModel;
using T = ModelTypes;

namespace {
class ModelManagerTest : public kovatest::Test
{
protected:
    ModelManagerTest() { gpModelManager = new ModelManager(); }
    // The models write into the log when destroyed: the registry goes before the log.
    ~ModelManagerTest() override
    {
        delete gpModelManager;
        gpModelManager = nullptr;
    }
    FakeModel* add(int type)
    {
        auto* model = new FakeModel(type, &log);
        gpModelManager->addModel(model, static_cast<ModelTypes::ModelType>(type));
        return model;
    }
    QStringList log;
};

TEST_F(ModelManagerTest, AddModelInitialisesTypesAndEntersEnabledModels)
{
    FakeModel* junction = add(T::junctionModel);
    EXPECT_EQ(log, QStringList{"6:init(true)"});
    EXPECT_EQ(junction->type(), T::junctionModel);
    EXPECT_EQ(gpModelManager->findModel(T::junctionModel), junction);

    // A value outside the enumeration gives a disabled model: initialised, typed, never active.
    log.clear();
    auto* stray = new FakeModel(12, &log);
    EXPECT_TRUE(gpModelManager->addModel(stray, static_cast<ModelTypes::ModelType>(12)));
    EXPECT_EQ(log, QStringList{"12:init(false)"});
    EXPECT_EQ(gpModelManager->findModel(static_cast<ModelTypes::ModelType>(12)), nullptr);
    EXPECT_EQ(gpModelManager->models(), QList<IKovaModel*>{junction});
}

TEST_F(ModelManagerTest, SecondModelOfAnActiveTypeIsRefusedButStillOwned)
{
    FakeModel* first = add(T::parkingGarage);
    auto* second = new FakeModel(80, &log);
    log.clear();
    EXPECT_FALSE(gpModelManager->addModel(second, T::parkingGarage));
    EXPECT_TRUE(log.isEmpty()) << "the refused model is neither initialised nor typed";
    EXPECT_EQ(gpModelManager->findModel(T::parkingGarage), first);

    delete gpModelManager;
    gpModelManager = nullptr;
    EXPECT_EQ(log, (QStringList{"8:unload", "8:destroyed", "80:unload", "80:destroyed"}));
}

TEST_F(ModelManagerTest, NullModelIsRefused)
{
    EXPECT_FALSE(gpModelManager->addModel(nullptr, T::toolsModel));
    EXPECT_EQ(gpModelManager->findModel(T::toolsModel), nullptr);
    delete gpModelManager; // must not touch the refused null
    gpModelManager = nullptr;
}

TEST_F(ModelManagerTest, ActiveModelTurnsTypesOffAndOnAgain)
{
    FakeModel* junction = add(T::junctionModel);
    FakeModel* tools = add(T::toolsModel);
    gpModelManager->activeModel(T::junctionModel, false);
    EXPECT_EQ(gpModelManager->findModel(T::junctionModel), nullptr);
    EXPECT_EQ(gpModelManager->models(), QList<IKovaModel*>{tools});
    gpModelManager->activeModel(T::junctionModel, false); // removing an absent type does nothing
    gpModelManager->activeModel(T::junctionModel, true);
    EXPECT_EQ(gpModelManager->findModel(T::junctionModel), junction) << "the same object comes back";
}

TEST_F(ModelManagerTest, SimulationPartTableFollowsRegistrationSwitchesAndRelease)
{
    // The composite model's dispatch reads this table instead of asking the model: it must give
    // the active model's part, nothing for a switched-off type, a partless model or a value
    // outside the enumeration, and nothing at all once the models are released.
    FakeModel* junction = add(T::junctionModel);
    auto* partless = new FakeModel(T::parkingGarage, &log, false);
    gpModelManager->addModel(partless, T::parkingGarage);
    ASSERT_NE(junction->modelSimu(), nullptr);
    EXPECT_EQ(gpModelManager->activeSimu(T::junctionModel), junction->modelSimu());
    EXPECT_EQ(gpModelManager->activeSimu(T::parkingGarage), nullptr);
    EXPECT_EQ(gpModelManager->activeSimu(T::toolsModel), nullptr);
    for (int stray : {-1, 10, 12})
        EXPECT_EQ(gpModelManager->activeSimu(static_cast<ModelTypes::ModelType>(stray)), nullptr) << stray;

    gpModelManager->activeModel(T::junctionModel, false);
    EXPECT_EQ(gpModelManager->activeSimu(T::junctionModel), nullptr);
    gpModelManager->activeModel(T::junctionModel, true);
    EXPECT_EQ(gpModelManager->activeSimu(T::junctionModel), junction->modelSimu());

    gpModelManager->releaseModels();
    for (int type = T::toolsModel; type <= T::kova3DModel; ++type)
        EXPECT_EQ(gpModelManager->activeSimu(static_cast<ModelTypes::ModelType>(type)), nullptr) << type;
}

TEST_F(ModelManagerTest, TypesWithoutModelStayAbsent)
{
    // No model of these types is built: turning them on enters nothing, so no lookup sees a null
    // entry and every composite caller passes them over.
    const T::ModelType types[] = {T::pedestrianModel, T::emissionsModel, T::kova3DModel, T::interactionModel};
    for (T::ModelType type : types) {
        gpModelManager->activeModel(type, true);
        EXPECT_EQ(gpModelManager->findModel(type), nullptr) << type;
    }
    EXPECT_TRUE(gpModelManager->models().isEmpty());

    // addModels creates only the models that exist, each under its own type, without a host too;
    // no type without a model is entered.
    gpModelManager->addModels();
    for (IKovaModel* model : gpModelManager->models())
        EXPECT_EQ(gpModelManager->findModel(model->type()), model) << model->type();
    for (T::ModelType type : {T::kova3DModel})
        EXPECT_EQ(gpModelManager->findModel(type), nullptr) << type;
    for (T::ModelType type : {T::tollStation, T::junctionModel, T::toolsModel,
                              T::generalStatisticsModel, T::interactionModel})
        EXPECT_NE(gpModelManager->findModel(type), nullptr) << type;
}

TEST_F(ModelManagerTest, ModelsListsByTypeNotRegistrationOrder)
{
    FakeModel* parking = add(T::parkingGarage);
    FakeModel* tools = add(T::toolsModel);
    FakeModel* junction = add(T::junctionModel);
    FakeModel* interaction = add(T::interactionModel);
    EXPECT_EQ(gpModelManager->models(), (QList<IKovaModel*>{tools, interaction, junction, parking}));
}

TEST_F(ModelManagerTest, DestructionAndReleaseFollowRegistrationOrder)
{
    add(T::parkingGarage);
    add(T::toolsModel);
    add(T::junctionModel);
    log.clear();
    delete gpModelManager;
    gpModelManager = nullptr;
    EXPECT_EQ(log, (QStringList{"8:unload", "8:destroyed", "0:unload", "0:destroyed", "6:unload", "6:destroyed"}));

    // releaseModels destroys without unload; the registry then hands out no destroyed model and
    // its own destruction destroys nothing twice.
    gpModelManager = new ModelManager();
    add(T::junctionModel);
    add(T::toolsModel);
    log.clear();
    gpModelManager->releaseModels();
    EXPECT_EQ(log, (QStringList{"6:destroyed", "0:destroyed"}));
    EXPECT_EQ(gpModelManager->findModel(T::junctionModel), nullptr);
    EXPECT_TRUE(gpModelManager->models().isEmpty());
    gpModelManager->activeModel(T::junctionModel, true);
    EXPECT_EQ(gpModelManager->findModel(T::junctionModel), nullptr);
    log.clear();
    delete gpModelManager;
    gpModelManager = nullptr;
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ModelManagerTest, ConfigRoundTripsThroughTheBaseFolder)
{
    EXPECT_TRUE(gpModelManager->readConfig().isEmpty()) << "no file yet";

    // The switch protocol: read the whole object, change one value, write it back.
    QJsonObject config = FileHelper::readConfigFile();
    config.insert("__models_actived", "junctionModel, parkingGarage");
    config.insert("__showtoolbar_junction", true);
    gpModelManager->writeConfig(config);
    EXPECT_EQ(gpModelManager->readConfig(), config);
    EXPECT_EQ(FileHelper::readConfigFile().value("__models_actived").toString(), "junctionModel, parkingGarage")
        << "the configuration reader sees what the registry wrote";

    QFile file(ModelManager::configFolder() + "config.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\n    \"")) << "written indented";
}

TEST_F(ModelManagerTest, ReadConfigAnswersEmptyForBrokenFiles)
{
    const QByteArray contents[] = {"{ not json", "[1, 2, 3]", "\"text\"", ""};
    for (const QByteArray& content : contents) {
        QFile file(ModelManager::configFolder() + "config.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_TRUE(gpModelManager->readConfig().isEmpty()) << content.constData();
    }
}

TEST_F(ModelManagerTest, WriteConfigThatCannotBeWrittenKeepsTheOldFile)
{
    const QJsonObject before{{"__workspace", "keep"}};
    gpModelManager->writeConfig(before);

    // A file that cannot be replaced (its place is taken by a folder) and a folder that does not
    // exist: nothing is written, nothing is reported, the earlier file stays whole.
    const QString base = FileHelper::appDir();
    FileHelper::setBaseDirPath(base + "missing/");
    gpModelManager->writeConfig(QJsonObject{{"__workspace", "lost"}});
    EXPECT_FALSE(QFileInfo::exists(base + "missing"));
    ASSERT_TRUE(QDir(base).mkpath("taken/config.json"));
    FileHelper::setBaseDirPath(base + "taken/");
    gpModelManager->writeConfig(QJsonObject{{"__workspace", "lost"}});
    EXPECT_TRUE(QFileInfo(base + "taken/config.json").isDir());

    FileHelper::setBaseDirPath(base);
    EXPECT_EQ(gpModelManager->readConfig(), before);
}
} // namespace

namespace {
TEST_F(ModelManagerTest, ActivationIsRefusedWhileASimulationRuns)
{
    kovatest::TestHostScope scope;
    FakeModel* junction = add(T::junctionModel);
    scope.host().setRunning(true);
    gpModelManager->activeModel(T::junctionModel, false);
    EXPECT_EQ(gpModelManager->findModel(T::junctionModel), junction) << "the worker threads read the map";
    scope.host().setRunning(false);
    gpModelManager->activeModel(T::junctionModel, false);
    EXPECT_EQ(gpModelManager->findModel(T::junctionModel), nullptr);
    scope.host().setRunning(true);
    gpModelManager->activeModel(T::junctionModel, true);
    EXPECT_EQ(gpModelManager->findModel(T::junctionModel), nullptr);
}

// A host whose main window the registry arranges the model tool bars in.
class WindowGuiInterface : public GuiInterface
{
public:
    WindowGuiInterface() { mPedestrianBar.setObjectName("pedestrianBar"); }
    QMainWindow* mainWindow() override { return &mWindow; }
    QToolBar* pedestrianToolBar() override { return &mPedestrianBar; }
    QMainWindow mWindow;
    QToolBar mPedestrianBar;
};

class WindowHost : public KovaInterface
{
public:
    GuiInterface* guiInterface() override { return &mGui; }
    WindowGuiInterface mGui;
};

TEST_F(ModelManagerTest, AddModelsPutsThePedestrianToolBarOnANewTopRow)
{
    WindowHost host;
    QToolBar* fileBar = host.mGui.mWindow.addToolBar("file");
    gpKovaInterface = &host;
    gpModelManager->addModels();
    gpKovaInterface = nullptr;
    QMainWindow& window = host.mGui.mWindow;
    EXPECT_EQ(window.toolBarArea(&host.mGui.mPedestrianBar), Qt::TopToolBarArea);
    EXPECT_TRUE(window.toolBarBreak(&host.mGui.mPedestrianBar)) << "behind the break";
    EXPECT_FALSE(window.toolBarBreak(fileBar));
    for (IKovaModel* model : gpModelManager->models())
        EXPECT_EQ(gpModelManager->findModel(model->type()), model) << model->type();
    EXPECT_NE(gpModelManager->findModel(T::tollStation), nullptr) << "registered with a main window too";
}
} // namespace

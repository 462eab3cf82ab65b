// The table of the built-in models and the owner of a model's parts: the rows the registry, the
// composite model, the model switches and the configuration read, and the order in which a
// model's parts are made and destroyed.
#include <QMetaEnum>
#include <QStringList>
#include <gtest/gtest.h>
#include <set>

#include "IModelGui.h"
#include "IModelNet.h"
#include "IModelSimu.h"
#include "ModelDescriptor.h"
#include "ModelGuiFactories.h"
#include "ModelParts.h"

namespace {
using T = ModelTypes;

TEST(ModelCatalogTest, EveryModelTypeHasOneRowAndEveryOrderIsUnambiguous)
{
    const QMetaEnum types = QMetaEnum::fromType<ModelTypes::ModelType>();
    std::set<int> rowTypes;
    for (const ModelDescriptor& row : builtInModels()) {
        const QString key = ModelTypes::modelTypeToString(row.type);
        EXPECT_FALSE(key.isEmpty()) << "row of type " << int(row.type) << " is no enumerator";
        EXPECT_LT(int(row.type), kModelTypeSlots) << key.toStdString();
        EXPECT_NE(row.create, nullptr) << key.toStdString();
        EXPECT_TRUE(rowTypes.insert(row.type).second) << "two rows of " << key.toStdString();
        EXPECT_EQ(modelDescriptor(row.type), &row) << key.toStdString();
    }
    EXPECT_EQ(int(rowTypes.size()), types.keyCount()) << "an enumerator without a row";
    EXPECT_EQ(modelDescriptor(static_cast<ModelTypes::ModelType>(types.keyCount() + 3)), nullptr);

    // Two rows of the same rank would leave a hook's order, or the tool bars', to the row order.
    for (int hook = 0; hook < int(ModelHook::count); ++hook) {
        std::set<int> ranks;
        for (const ModelDescriptor& row : builtInModels())
            if (row.hookRanks[hook] > 0)
                EXPECT_TRUE(ranks.insert(row.hookRanks[hook]).second)
                    << "rank " << row.hookRanks[hook] << " twice in hook " << hook;
        EXPECT_EQ(hookOrder(ModelHook(hook)).size(), ranks.size()) << hook;
    }
    std::set<int> guiRanks;
    for (const ModelDescriptor& row : builtInModels())
        if (row.guiRank > 0)
            EXPECT_TRUE(guiRanks.insert(row.guiRank).second) << "GUI rank " << row.guiRank << " twice";
}

TEST(ModelCatalogTest, RowOrderAndSwitchableKeysAreTheStoredOnes)
{
    // Registration, and so destruction, in this order; the 3D plug-in, which needs the main
    // window, last.
    std::vector<ModelTypes::ModelType> order;
    for (const ModelDescriptor& row : builtInModels())
        order.push_back(row.type);
    EXPECT_EQ(order, (std::vector<ModelTypes::ModelType>{T::toolsModel, T::interactionModel, T::generalStatisticsModel,
                                                         T::junctionModel, T::parkingGarage, T::tollStation,
                                                         T::pedestrianModel, T::emissionsModel, T::roadWorkZoneModel,
                                                         T::kova3DModel}));
    for (const ModelDescriptor& row : builtInModels())
        EXPECT_EQ(row.needsMainWindow, row.type == T::kova3DModel) << int(row.type);

    // "__models_actived" lists the switched-on models in this order, and a configuration naming
    // none switches all of them on: the list is part of every stored config.json.
    EXPECT_EQ(switchableModelKeys(), (QStringList{"pedestrianModel", "roadWorkZoneModel", "emissionsModel",
                                                  "junctionModel", "parkingGarage", "kova3DModel"}));
}

// Parts that write their destruction into a shared log.
template <typename Interface> struct LoggedPart : Interface
{
    LoggedPart(QStringList& log, QString name) : mLog(log), mName(std::move(name)) { mLog << "made " + mName; }
    ~LoggedPart() override { mLog << "destroyed " + mName; }
    QStringList& mLog;
    QString mName;
};
using Simu = LoggedPart<IModelSimu>;
using Net = LoggedPart<IModelNet>;
using Gui = LoggedPart<IModelGui>;

TEST(ModelPartsTest, PartsAreDestroyedSimulationNetworkGuiWhateverTheOrderOfMaking)
{
    QStringList log;
    {
        ModelParts parts;
        EXPECT_FALSE(parts.made());
        parts.makeGui<Gui>(log, "gui");
        parts.makeNet<Net>(log, "net");
        Simu* simu = parts.makeSimu<Simu>(log, "simu");
        EXPECT_TRUE(parts.made());
        EXPECT_EQ(parts.simu(), simu);
        ASSERT_NE(parts.net(), nullptr);
        ASSERT_NE(parts.gui(), nullptr);
        log.clear();
        parts.reset();
        EXPECT_EQ(log, (QStringList{"destroyed simu", "destroyed net", "destroyed gui"}));
        EXPECT_FALSE(parts.made());
        EXPECT_EQ(parts.simu(), nullptr);
        EXPECT_EQ(parts.net(), nullptr);
        EXPECT_EQ(parts.gui(), nullptr);

        parts.makeNet<Net>(log, "net 2");
        parts.makeSimu<Simu>(log, "simu 2");
        log.clear();
    }
    EXPECT_EQ(log, (QStringList{"destroyed simu 2", "destroyed net 2"})) << "the owner's end destroys them too";
}

TEST(ModelPartsTest, MakingAPartAgainReplacesItOnceTheNewOneExists)
{
    QStringList log;
    ModelParts parts;
    parts.makeSimu<Simu>(log, "first");
    Simu* second = parts.makeSimu<Simu>(log, "second");
    EXPECT_EQ(log, (QStringList{"made first", "made second", "destroyed first"}));
    EXPECT_EQ(parts.simu(), second);
}

TEST(ModelPartsTest, APartsModelAnswersItsPartsUntilUnload)
{
    struct Model : PartsModel
    {
        QStringList& log;
        explicit Model(QStringList& l) : log(l) {}
        void init(bool) override
        {
            mParts.makeSimu<Simu>(log, "simu");
            mParts.makeGui<Gui>(log, "gui");
        }
    };
    QStringList log;
    {
        Model model(log);
        EXPECT_EQ(model.modelSimu(), nullptr);
        model.init(true);
        EXPECT_NE(model.modelSimu(), nullptr);
        EXPECT_EQ(model.modelNet(), nullptr) << "a part not made";
        EXPECT_NE(model.modelGui(), nullptr);
        model.unload();
        EXPECT_EQ(model.modelSimu(), nullptr);
        EXPECT_EQ(model.modelGui(), nullptr);
        model.init(true);
        log.clear();
    }
    EXPECT_EQ(log, (QStringList{"destroyed simu", "destroyed gui"})) << "destroyed without unload";
}
// This executable links the GUI library: it registers, while loaded, the GUI part of every model
// that lays one out, the pedestrian tool bar's place and the 3D plug-in, each under its own type.
TEST(ModelCatalogTest, TheGuiLibraryRegistersEveryModelsWindowsUnderItsType)
{
    struct Expected
    {
        T::ModelType type;
        bool guiPart, place, finish, windowModel;
    };
    const Expected table[] = {
        {T::toolsModel, true, false, false, false},        {T::interactionModel, false, false, false, false},
        {T::tollStation, true, false, false, false},       {T::pedestrianModel, false, true, false, false},
        {T::roadWorkZoneModel, true, false, false, false}, {T::emissionsModel, true, false, false, false},
        {T::junctionModel, true, false, true, false},      {T::generalStatisticsModel, false, false, false, false},
        {T::parkingGarage, true, false, false, false},     {T::kova3DModel, false, false, false, true},
    };
    ASSERT_EQ(std::size(table), builtInModels().size());
    for (const Expected& row : table) {
        const std::string key = ModelTypes::modelTypeToString(row.type).toStdString();
        EXPECT_EQ(modelGuiFactory(row.type) != nullptr, row.guiPart) << key;
        EXPECT_EQ(modelGuiPlace(row.type) != nullptr, row.place) << key;
        EXPECT_EQ(modelGuiFinish(row.type) != nullptr, row.finish) << key;
        // A model that is not the window's is never made through the window registration.
        std::unique_ptr<IKovaModel> made(makeWindowModel(row.type));
        EXPECT_EQ(made != nullptr, row.windowModel) << key;
        // Every model that lays a GUI out has a GUI rank, and only those (and the statistics
        // model, whose rank places nothing).
        if (row.guiPart || row.place)
            EXPECT_GT(modelDescriptor(row.type)->guiRank, 0) << key;
    }
}
} // namespace

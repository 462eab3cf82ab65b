// The composite model itself, its network part and its GUI part.
#include <gtest/gtest.h>

#include "IModelGui.h"
#include "PubModelFixture.h"

namespace {
using PubModelTest = PubModelFixture;

// Checks that one composite model passes its network and GUI hooks on to the registered models in
// a fixed order of types that is not the numeric one. The fixture registers models that append
// "type:hook" to a shared log, and answers(type) sets what such a model replies. A test calls a
// hook through net(), simu() or gpPubModel and compares the log or the folded answer. Types are
// switched off through the global gpModelManager, which takes effect at the next call.
TEST_F(PubModelTest, PartsLiveFromInitToUnload)
{
    PubModel model;
    EXPECT_EQ(model.modelGui(), nullptr);
    EXPECT_EQ(model.modelNet(), nullptr);
    EXPECT_EQ(model.modelSimu(), nullptr);
    model.init(false);
    EXPECT_NE(model.modelGui(), nullptr);
    EXPECT_NE(model.modelNet(), nullptr);
    EXPECT_NE(model.modelSimu(), nullptr);
    model.unload();
    EXPECT_EQ(model.modelGui(), nullptr);
    EXPECT_EQ(model.modelNet(), nullptr);
    EXPECT_EQ(model.modelSimu(), nullptr);
}

TEST_F(PubModelTest, NetworkHooksAskTheirTypesInOrder)
{
    addAllModels();
    struct Case
    {
        const char* hook;
        std::function<void()> call;
        QStringList order;
    };
    // Types 3, 4 and 7 stand in none of these orders although they are registered, so a line from
    // one of them fails the comparison as well.
    const Case cases[] = {
        {"afterLoadNet", [&] { net()->afterLoadNet(); }, {"1", "2", "0", "5", "6", "8", "9"}},
        {"removeItemFromScene", [&] { net()->removeItemFromScene(nullptr); }, {"2", "0", "5", "6", "8", "9"}},
        {"deleteCustomerData", [&] { net()->deleteCustomerData(); }, {"2", "0", "5", "6", "8", "9"}},
        {"paintLaneObject", [&] { net()->paintLaneObject(nullptr, nullptr); }, {"1", "2", "0", "5", "6"}},
    };
    for (const Case& c : cases) {
        // The log only grows, so without this the lines of the previous case would be compared
        // too.
        log.clear();
        c.call();
        QStringList expected;
        for (const QString& type : c.order)
            expected << type + ":" + c.hook;
        EXPECT_EQ(log, expected) << c.hook;
    }
}

TEST_F(PubModelTest, PaintLaneObjectStopsAtTheFirstModelThatPaints)
{
    addAllModels();
    answers(1).decide = true;
    EXPECT_TRUE(net()->paintLaneObject(nullptr, nullptr));
    EXPECT_EQ(log, QStringList{"1:paintLaneObject"});

    answers(1).decide = false;
    // Types 2 and 0 decline before 5 is reached; 6 comes after 5 and must leave no line.
    answers(5).decide = true;
    log.clear();
    EXPECT_TRUE(net()->paintLaneObject(nullptr, nullptr));
    EXPECT_EQ(log, (QStringList{"1:paintLaneObject", "2:paintLaneObject", "0:paintLaneObject", "5:paintLaneObject"}));

    // With the asked types off the item draws itself.
    for (int type : {0, 1, 2, 5, 6})
        gpModelManager->activeModel(static_cast<ModelTypes::ModelType>(type), false);
    log.clear();
    EXPECT_FALSE(net()->paintLaneObject(nullptr, nullptr));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PubModelTest, RemoveItemFromSceneAsksEveryModelAndOrsTheAnswers)
{
    EXPECT_FALSE(net()->removeItemFromScene(nullptr)) << "no model";
    addAllModels();
    EXPECT_FALSE(net()->removeItemFromScene(nullptr));
    // Type 2 is asked first and type 9 last, so a line from 9 shows that a true answer does not
    // end the round.
    answers(2).decide = true;
    log.clear();
    EXPECT_TRUE(net()->removeItemFromScene(nullptr));
    EXPECT_TRUE(log.contains("9:removeItemFromScene")) << "the 3D model is still asked";
}

TEST_F(PubModelTest, ModelsTurnedOffOrWithoutPartsAreSkippedFromTheNextCall)
{
    addModels({1, 6});
    addModels({2}, false); // a toll station model without parts
    net()->afterLoadNet();
    EXPECT_EQ(log, (QStringList{"1:afterLoadNet", "6:afterLoadNet"}));

    gpModelManager->activeModel(ModelTypes::junctionModel, false);
    log.clear();
    net()->afterLoadNet();
    net()->deleteCustomerData();
    // deleteCustomerData adds nothing here: type 1 is not in its order, and type 6 has just been
    // turned off.
    EXPECT_EQ(log, QStringList{"1:afterLoadNet"});
}

TEST_F(PubModelTest, HooksWithoutRegistryReachNoModel)
{
    delete gpModelManager;
    // Set to null after the delete, so that nothing reads a dangling registry.
    gpModelManager = nullptr;
    bool keepOn = true;
    double acce = 1.5;
    net()->afterLoadNet();
    simu()->beforeStart(keepOn);
    EXPECT_FALSE(simu()->calcAcce(nullptr, acce));
    EXPECT_TRUE(keepOn);
    EXPECT_EQ(acce, 1.5);
    EXPECT_TRUE(gpPubModel->modelGui()->actions().isEmpty());
}

TEST_F(PubModelTest, ActionsFollowTheTypeOrderOfActiveModels)
{
    EXPECT_TRUE(gpPubModel->modelGui()->actions().isEmpty()) << "no model";
    addAllModels();
    auto texts = [] {
        QStringList out;
        for (QAction* action : gpPubModel->modelGui()->actions())
            out << action->text();
        return out;
    };
    // Each model gives two actions. Type 7 comes before 6, and types 1, 3 and 9 add none.
    EXPECT_EQ(texts(), (QStringList{"2.0", "2.1", "0.0", "0.1", "4.0", "4.1", "5.0", "5.1", "7.0", "7.1", "6.0", "6.1",
                                    "8.0", "8.1"}));
    gpModelManager->activeModel(ModelTypes::roadWorkZoneModel, false);
    gpModelManager->activeModel(ModelTypes::tollStation, false);
    EXPECT_EQ(texts(), (QStringList{"0.0", "0.1", "5.0", "5.1", "7.0", "7.1", "6.0", "6.1", "8.0", "8.1"}));
}
} // namespace

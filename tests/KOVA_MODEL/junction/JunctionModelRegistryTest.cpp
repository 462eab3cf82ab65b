// The junction model in the model registry: created by addModels without a main window, active,
// with its network and simulation parts reachable through the composite model's type.
#include <gtest/gtest.h>

#include "IKovaModel.h"
#include "JunctionModel.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"

namespace {

class JunctionModelRegistry : public kovatest::Test
{};

TEST_F(JunctionModelRegistry, AddModelsRegistersTheJunctionModel)
{
    gpModelManager = new ModelManager();
    gpModelManager->addModels();
    IKovaModel* model = gpModelManager->findModel(ModelTypes::junctionModel);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(dynamic_cast<JunctionModel*>(model), nullptr);
    EXPECT_EQ(model->type(), ModelTypes::junctionModel);
    EXPECT_NE(model->modelNet(), nullptr);
    EXPECT_NE(model->modelSimu(), nullptr);

    gpModelManager->activeModel(ModelTypes::junctionModel, false);
    EXPECT_EQ(gpModelManager->findModel(ModelTypes::junctionModel), nullptr);
    gpModelManager->activeModel(ModelTypes::junctionModel, true);
    EXPECT_EQ(gpModelManager->findModel(ModelTypes::junctionModel), model);
    // The registry is destroyed by the model library's reset, which unloads the model's parts.
}

} // namespace

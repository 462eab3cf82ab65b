// The emissions state belongs to the emissions model: models remade on the same network start
// from the network file and the settings file, not from what the last model was left holding; what
// was filled before any model existed is taken over by the next one and goes with it.
#include <gtest/gtest.h>

#include "EmissionsModel.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "IKovaModel.h"
#include "KovaModelRunFixture.h"
#include "ModelManager.h"
#include "ModelSampleNets.h"

namespace emissions_state_test {

class EmissionsStateTest : public kovatest::ModelRunFixture
{
protected:
    static EmissionsModel* emissionsModel()
    {
        return dynamic_cast<EmissionsModel*>(gpModelManager->findModel(ModelTypes::emissionsModel));
    }
};

TEST_F(EmissionsStateTest, RemadeModelsStartFromTheNetworkNotFromTheLastModelsState)
{
    EmissionsModel* first = emissionsModel();
    ASSERT_TRUE(first);
    ASSERT_EQ(&emissionsState(), &first->state()) << "the registered model's state is the current one";
    const QHash<long, EmissionVehicleEntry> loadedClasses = emissionsState().vehicles;
    const QList<long> loadedTypes = emissionsState().vehicleTypes;
    ASSERT_FALSE(loadedClasses.isEmpty());

    // What a session changes without saving the network or the settings file.
    EmissionsState& used = emissionsState();
    used.openEmissions = true;
    used.showAreaInSim = false;
    used.lineChart.cf = 5000;
    used.heatMap.gasType = QStringLiteral("NOx");
    const long code = loadedClasses.constBegin().key();
    used.vehicles[code].emissionClass = QStringLiteral("SUV");
    used.vehicleTypes = {code};
    ASSERT_TRUE(samplenets::addEmissionAreaOverTheNetwork(QStringLiteral("全路口")));
    ASSERT_EQ(used.areas.size(), 1);
    ASSERT_TRUE(used.sql.loadEmissionRates());
    ASSERT_FALSE(used.factors.isEmpty());

    releaseModels();
    createModels();

    EmissionsModel* second = emissionsModel();
    ASSERT_TRUE(second);
    const EmissionsState& fresh = emissionsState();
    EXPECT_EQ(&fresh, &second->state());
    EXPECT_FALSE(fresh.openEmissions);
    EXPECT_TRUE(fresh.showAreaInSim);
    EXPECT_EQ(fresh.lineChart.cf, 1000);
    EXPECT_EQ(fresh.heatMap.gasType, QStringLiteral("CO2"));
    EXPECT_TRUE(fresh.areas.isEmpty()) << "the area was never saved with the network";
    EXPECT_EQ(fresh.vehicles.value(code).emissionClass, loadedClasses.value(code).emissionClass);
    EXPECT_EQ(fresh.vehicleTypes, loadedTypes);
    EXPECT_TRUE(fresh.factors.isEmpty()) << "the rate table is read again by the next run that needs it";
}

TEST_F(EmissionsStateTest, StateFilledBeforeAnyModelGoesWithTheModelThatTookItOver)
{
    releaseModels();
    emissionsState().openEmissions = true;
    emissionsState().vehicleTypes = {42};
    {
        EmissionsModel model; // reads no settings file that is not there
        EXPECT_EQ(&emissionsState(), &model.state());
        EXPECT_TRUE(model.state().openEmissions);
        EXPECT_EQ(model.state().vehicleTypes, QList<long>{42});
    }
    EXPECT_FALSE(emissionsState().openEmissions);
    EXPECT_TRUE(emissionsState().vehicleTypes.isEmpty());
    EmissionsState::dropDetached();
    createModels(); // the fixture's tear-down releases them
}

} // namespace emissions_state_test

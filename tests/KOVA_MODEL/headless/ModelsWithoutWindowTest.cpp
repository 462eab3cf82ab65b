// The built-in models in a program that links the model library alone: every model but the 3D
// plug-in is made and registered, none has a GUI part, and neither the GUI library nor Qt's chart
// library is loaded into the process; nor is the server client library (with its TLS, Kerberos and
// LDAP libraries) while no server network is open.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "IKovaModel.h"
#include "KovaGlobals.h"
#include "KovaTestSupport.h"
#include "ModelDescriptor.h"
#include "ModelGuiFactories.h"
#include "ModelManager.h"

namespace {
using T = ModelTypes;

QString loadedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
}

class ModelsWithoutWindowTest : public kovatest::Test
{
protected:
    ModelsWithoutWindowTest() { gpModelManager = new ModelManager(); }
};

TEST_F(ModelsWithoutWindowTest, BuiltInModelsRegisterWithoutGuiPartsAndNoChartCodeIsLoaded)
{
    gpModelManager->addModels();
    for (const ModelDescriptor& row : builtInModels()) {
        const std::string key = ModelTypes::modelTypeToString(row.type).toStdString();
        EXPECT_EQ(modelGuiFactory(row.type), nullptr) << key;
        EXPECT_EQ(modelGuiPlace(row.type), nullptr) << key;
        IKovaModel* model = gpModelManager->findModel(row.type);
        if (row.type == T::kova3DModel) {
            EXPECT_EQ(model, nullptr) << "the 3D plug-in lives in the GUI library";
            continue;
        }
        ASSERT_NE(model, nullptr) << key;
        EXPECT_EQ(model->modelGui(), nullptr) << key;
    }
    // The models' run sides are there all the same.
    for (T::ModelType type : {T::toolsModel, T::tollStation, T::junctionModel, T::emissionsModel, T::parkingGarage,
                              T::roadWorkZoneModel, T::generalStatisticsModel})
        EXPECT_NE(gpModelManager->findModel(type)->modelSimu(), nullptr) << type;

    const QString libraries = loadedLibraries();
    ASSERT_FALSE(libraries.isEmpty());
    EXPECT_TRUE(libraries.contains(QStringLiteral("libKOVA_MODEL.so")));
    EXPECT_FALSE(libraries.contains(QStringLiteral("libKOVA_MODEL_GUI"))) << "the windows' library is loaded";
    EXPECT_FALSE(libraries.contains(QStringLiteral("libQt5Charts"))) << "chart code is loaded";
    EXPECT_FALSE(libraries.contains(QStringLiteral("libpq.so"))) << "the server client library is loaded";
}
} // namespace

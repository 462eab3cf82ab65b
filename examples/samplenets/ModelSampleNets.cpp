#include "ModelSampleNets.h"

#include <QHash>
#include <QRectF>
#include <mutex>
#include <shared_mutex>

#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "NetDisplayConfig.h"
#include "SimulateConfiguration.h"
#include "VehicleType.h"

namespace samplenets {

void applySamplePresentation()
{
    gSimuConfig.simuTimeInterval = 600;
    gSimuConfig.setAcceMultiples(4);
    gNetDisplayConfig.mbConn_Id_DispOrNot = false;
    gNetDisplayConfig.mbConn_Name_DispOrNot = false;
    gNetDisplayConfig.mbLink_Id_DispOrNot = false;
    gNetDisplayConfig.mbLink_Name_DispOrNot = false;
    gNetDisplayConfig.mbSL_Id_DispOrNot = false;
    gNetDisplayConfig.mbVehicle_Id_DispOrNot = false;
}

namespace {
const QHash<QString, QString>& sampleEmissionClasses()
{
    static const QHash<QString, QString> classes{{QStringLiteral("sample car"), QStringLiteral("小轿车")},
                                                 {QStringLiteral("sample lorry"), QStringLiteral("大客车")}};
    return classes;
}
} // namespace

void addSampleTypesToEmissionTable()
{
    QHash<long, VehicleType> types;
    {
        std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
        types = ghVehicleType;
    }
    for (auto it = types.constBegin(); it != types.constEnd(); ++it)
        if (sampleEmissionClasses().contains(it->vehicleTypeName) && !emissionsState().vehicles.contains(it.key()))
            emissionsState().vehicles.insert(it.key(), {it.value(), noEmissionClass()});
}

bool useSampleEmissionClasses(bool store)
{
    for (auto it = emissionsState().vehicles.begin(); it != emissionsState().vehicles.end(); ++it)
        if (sampleEmissionClasses().contains(it->vehicleType.vehicleTypeName))
            it->emissionClass = sampleEmissionClasses().value(it->vehicleType.vehicleTypeName);
    return !store || (emissionsState().sql.storeEmissionVehicles({}));
}

GEvaluateArea* addEmissionAreaOverTheNetwork(const QString& name, double margin)
{
    if (!gpScene)
        return nullptr;
    QRectF all;
    for (GLink* link : gpScene->mlGLink)
        all |= link->polygon().boundingRect();
    auto* area = new GEvaluateArea(1);
    area->setName(name);
    area->setCorners(all.bottomRight() + QPointF(margin, margin), all.topLeft() - QPointF(margin, margin));
    area->normalizeCorners();
    area->collectRoads();
    gpScene->addCustomerItem(area);
    emissionsState().areas.insert(1, area);
    return area;
}

} // namespace samplenets

#include "ModelManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QMainWindow>
#include <QMenu>
#include <QSaveFile>
#include <QToolBar>

#include "EmissionsModel.h"
#include "FileHelper.h"
#include "GeneralStatisticsModel.h"
#include "GuiInterface.h"
#include "IKovaModel.h"
#include "IModelGui.h"
#include "InteractionModel.h"
#include "JunctionModel.h"
#include "JunctionModelGui.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ParkingGarageModel.h"
#include "PedestrianModel.h"
#include "RoadWorkZoneModel.h"
#include "SimuInterface.h"
#include "TollStationModel.h"
#include "ToolsModel.h"
#include "VynTraffic3DPlugin.h"

ModelManager* gpModelManager = nullptr;

namespace {
bool isEnumeratedType(int type)
{
    return type >= ModelTypes::toolsModel && type <= ModelTypes::kova3DModel;
}

bool simulationRunning()
{
    if (!gpKovaInterface)
        return false;
    SimuInterface* simu = gpKovaInterface->simuInterface();
    return simu && simu->isRunning();
}
} // namespace

ModelManager::ModelManager() = default;

ModelManager::~ModelManager()
{
    for (IKovaModel* model : mModels) {
        model->unload();
        delete model;
    }
    mActiveModels.clear();
    mModels.clear();
}

IKovaModel*& ModelManager::member(ModelTypes::ModelType type)
{
    switch (type) {
    case ModelTypes::toolsModel:
        return mpToolsModel;
    case ModelTypes::interactionModel:
        return mpInteractionModel;
    case ModelTypes::tollStation:
        return mpTollStationModel;
    case ModelTypes::pedestrianModel:
        return mpPedestrianModel;
    case ModelTypes::roadWorkZoneModel:
        return mpRoadWorkZoneModel;
    case ModelTypes::emissionsModel:
        return mpEmissionsModel;
    case ModelTypes::junctionModel:
        return mpJunctionModel;
    case ModelTypes::generalStatisticsModel:
        return mpGeneralStatisticsModel;
    case ModelTypes::parkingGarage:
        return mpParkingGarageModel;
    case ModelTypes::kova3DModel:
        return mp3DPlugin;
    }
    mpNoModel = nullptr;
    return mpNoModel;
}

bool ModelManager::addModel(IKovaModel* model, ModelTypes::ModelType type)
{
    if (!model)
        return false;
    mModels.append(model);
    const bool enabled = isEnumeratedType(type);
    if (mActiveModels.contains(type))
        return false;
    model->init(enabled);
    model->setType(type);
    if (enabled) {
        mActiveModels.insert(type, model);
        takeActiveByType();
        IKovaModel*& slot = member(type);
        if (!slot)
            slot = model;
    }
    return true;
}

void ModelManager::addModels()
{
    // Creation order of the built-in models. Each slot stays empty until its model is built; a
    // missing model is simply not registered (addModel refuses null).

    mpToolsModel = new ToolsModel();

    mpInteractionModel = new InteractionModel;

    mpGeneralStatisticsModel = new GeneralStatisticsModel();

    member(ModelTypes::junctionModel) = new JunctionModel();

    mpParkingGarageModel = new ParkingGarageModel();

    mpTollStationModel = new TollStationModel();

    mpPedestrianModel = new PedestrianModel();

    mpEmissionsModel = new EmissionsModel();

    mpRoadWorkZoneModel = new RoadWorkZoneModel();

    // The 3D plug-in last: it belongs to the main window, so a run without one has no 3D part.
    if (gpKovaInterface && gpKovaInterface->guiInterface() && gpKovaInterface->guiInterface()->mainWindow())
        mp3DPlugin = new VynTraffic3DPlugin();

    // Registration by type in this order; destruction follows it. Models register without a main
    // window too (a script or a headless run uses them); only their GUI parts need the window.
    const ModelTypes::ModelType registrationOrder[] = {
        ModelTypes::toolsModel,      ModelTypes::interactionModel, ModelTypes::generalStatisticsModel,
        ModelTypes::junctionModel,   ModelTypes::parkingGarage,    ModelTypes::tollStation,
        ModelTypes::pedestrianModel, ModelTypes::emissionsModel,   ModelTypes::roadWorkZoneModel,
        ModelTypes::kova3DModel};
    for (ModelTypes::ModelType type : registrationOrder) {
        if (IKovaModel* model = member(type))
            addModel(model, type);
    }

    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    QMainWindow* window = gui ? gui->mainWindow() : nullptr;
    if (!window)
        return;
    window->addToolBarBreak(Qt::TopToolBarArea);
    const auto initGui = [this](ModelTypes::ModelType type) {
        IKovaModel* model = member(type);
        if (IModelGui* modelGui = model ? model->modelGui() : nullptr)
            modelGui->init(true);
    };
    for (ModelTypes::ModelType type : {ModelTypes::junctionModel, ModelTypes::parkingGarage, ModelTypes::tollStation})
        initGui(type);
    if (QToolBar* pedestrianBar = gui->pedestrianToolBar())
        window->addToolBar(Qt::TopToolBarArea, pedestrianBar);
    for (ModelTypes::ModelType type : {ModelTypes::emissionsModel, ModelTypes::toolsModel,
                                       ModelTypes::roadWorkZoneModel, ModelTypes::generalStatisticsModel})
        initGui(type);

    // The junction model's two menus go in front of the network menu's first separator, behind
    // the menus the other models placed there.
    auto* junctionGui = member(ModelTypes::junctionModel)
                            ? dynamic_cast<JunctionModelGui*>(member(ModelTypes::junctionModel)->modelGui())
                            : nullptr;
    QMenu* netMenu = gui->netMenu();
    if (junctionGui && junctionGui->editMenu() && netMenu) {
        for (QMenu* menu : {junctionGui->editMenu(), junctionGui->evaluationMenu()})
            netMenu->removeAction(menu->menuAction());
        QAction* separator = nullptr;
        for (QAction* action : netMenu->actions())
            if (action->isSeparator()) {
                separator = action;
                break;
            }
        for (QMenu* menu : {junctionGui->editMenu(), junctionGui->evaluationMenu()})
            netMenu->insertMenu(separator, menu);
    }
}

void ModelManager::activeModel(ModelTypes::ModelType type, bool active)
{
    // The simulation threads read the active map without a lock: it must not change under them.
    if (simulationRunning())
        return;
    IKovaModel* model = member(type);
    if (type == ModelTypes::kova3DModel) {
        if (auto* plugin = dynamic_cast<VynTraffic3DPlugin*>(model))
            plugin->setActive(active);
    }
    if (active) {
        if (model)
            mActiveModels.insert(type, model);
    } else {
        mActiveModels.remove(type);
    }
    takeActiveByType();
}

IKovaModel* ModelManager::findModel(ModelTypes::ModelType type) const
{
    return isEnumeratedType(type) ? mActiveByType[type] : nullptr;
}

void ModelManager::takeActiveByType()
{
    for (int type = ModelTypes::toolsModel; type <= ModelTypes::kova3DModel; ++type) {
        mActiveByType[type] = mActiveModels.value(static_cast<ModelTypes::ModelType>(type), nullptr);
        mActiveSimuByType[type] = mActiveByType[type] ? mActiveByType[type]->modelSimu() : nullptr;
    }
}

QList<IKovaModel*> ModelManager::models() const
{
    return mActiveModels.values();
}

QString ModelManager::configFolder()
{
    QString dir = FileHelper::appDir();
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QJsonObject ModelManager::readConfig()
{
    QFile file(configFolder() + QStringLiteral("config.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    return doc.isObject() ? doc.object() : QJsonObject();
}

void ModelManager::writeConfig(const QJsonObject& config)
{
    QSaveFile file(configFolder() + QStringLiteral("config.json"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(config).toJson(QJsonDocument::Indented));
    file.commit();
}

void ModelManager::releaseModels()
{
    for (IKovaModel* model : mModels)
        delete model;
    mModels.clear();
    // Nothing may hand out a destroyed model afterwards.
    mActiveModels.clear();
    takeActiveByType();
    for (int type = ModelTypes::toolsModel; type <= ModelTypes::kova3DModel; ++type)
        member(static_cast<ModelTypes::ModelType>(type)) = nullptr;
}

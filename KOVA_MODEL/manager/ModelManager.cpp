#include "ModelManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMainWindow>
#include <QSaveFile>
#include <algorithm>

#include "DbConnections.h"
#include "FileHelper.h"
#include "GuiInterface.h"
#include "IKovaModel.h"
#include "IModelGui.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelGuiFactories.h"
#include "SimuInterface.h"

ModelManager* gpModelManager = nullptr;

namespace {
// A type of the table: only those become active.
bool isEnumeratedType(ModelTypes::ModelType type)
{
    return modelDescriptor(type) != nullptr;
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
    if (unsigned(type) < unsigned(kModelTypeSlots) && isEnumeratedType(type))
        return mModelByType[type];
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
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    QMainWindow* window = gui ? gui->mainWindow() : nullptr;

    // Every model is made before the first registers. Models register without a main window too
    // (a script or a headless run uses them); only their GUI parts need the window.
    const std::vector<ModelDescriptor>& table = builtInModels();
    for (const ModelDescriptor& row : table) {
        if (!row.needsMainWindow || window)
            member(row.type) = row.create();
    }
    for (const ModelDescriptor& row : table) {
        if (IKovaModel* model = member(row.type))
            addModel(model, row.type);
    }
    if (!window)
        return;

    window->addToolBarBreak(Qt::TopToolBarArea);
    std::vector<const ModelDescriptor*> byGuiRank;
    for (const ModelDescriptor& row : table)
        if (row.guiRank > 0)
            byGuiRank.push_back(&row);
    std::stable_sort(byGuiRank.begin(), byGuiRank.end(),
                     [](const ModelDescriptor* a, const ModelDescriptor* b) { return a->guiRank < b->guiRank; });
    for (const ModelDescriptor* row : byGuiRank) {
        IKovaModel* model = member(row->type);
        if (const ModelGuiPlace place = modelGuiPlace(row->type))
            place(model, gui);
        else if (IModelGui* modelGui = model ? model->modelGui() : nullptr)
            modelGui->init(true);
    }
    // What a GUI part does once all are laid out (the junction model moves its menus behind the
    // others') is registered with its factory.
    for (const ModelDescriptor& row : table)
        if (const ModelGuiFinish finish = modelGuiFinish(row.type)) {
            IKovaModel* model = member(row.type);
            finish(model ? model->modelGui() : nullptr, gui);
        }
}

void ModelManager::activeModel(ModelTypes::ModelType type, bool active)
{
    // The simulation threads read the active map without a lock: it must not change under them.
    if (simulationRunning())
        return;
    IKovaModel* model = member(type);
    if (const ModelDescriptor* row = modelDescriptor(type); row && row->switched)
        row->switched(model, active);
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
    return unsigned(type) < unsigned(kModelTypeSlots) ? mActiveByType[type] : nullptr;
}

void ModelManager::takeActiveByType()
{
    for (int type = 0; type < kModelTypeSlots; ++type) {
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

QString ModelManager::resultsFolder()
{
    if (!FileHelper::baseDirIsLibraryFolder())
        return configFolder();
    const QFileInfo network(gDB.databaseName());
    return network.isFile() ? network.absolutePath() + QLatin1Char('/') : QString();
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
    // Never into the system's libraries' folder (a script without a workspace).
    if (FileHelper::baseDirIsLibraryFolder())
        return;
    const QString path = configFolder() + QStringLiteral("config.json");
    // A file there that cannot be read as settings stays for the user to mend: a writer read
    // nothing from it (readConfig gave an empty object) and would replace it with its one key.
    // A blank file holds nothing to lose.
    QFile existing(path);
    if (existing.exists()) {
        const QByteArray bytes = existing.open(QIODevice::ReadOnly) ? existing.readAll() : QByteArray("?");
        existing.close();
        if (!bytes.trimmed().isEmpty() && !QJsonDocument::fromJson(bytes).isObject()) {
            qWarning("The settings are not stored: %s cannot be read as settings.", qUtf8Printable(path));
            return;
        }
    }
    QSaveFile file(path);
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
    for (IKovaModel*& slot : mModelByType)
        slot = nullptr;
}

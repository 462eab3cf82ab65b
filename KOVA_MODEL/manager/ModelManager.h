// Registry of the built-in traffic models: owns every model handed to it, keeps the active one of
// each model type and answers lookups by type. One instance (gpModelManager) while the application
// runs. Changed on the GUI thread only; findModel is also read from the simulation threads.
#pragma once
#include <QJsonObject>
#include <QList>
#include <QMap>

#include "KovaModelGlobal.h"
#include "ModelDescriptor.h"
#include "ModelTypes.h"

class IKovaModel;
class IModelSimu;

class KOVA_MODEL_EXPORT ModelManager
{
public:
    ModelManager();
    // Unloads and destroys every registered model, in registration order.
    ~ModelManager();
    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;

    // Takes ownership of the model (a null model is refused) and registers it under the type: false
    // when the type is already active (the model stays owned and is destroyed with the registry).
    // A type outside the enumeration gives a disabled model that never becomes active.
    bool addModel(IKovaModel* model, ModelTypes::ModelType type);
    // Creates and registers every built-in model of the table (builtInModels()), in its order,
    // then lays out their GUI parts by their GUI ranks.
    void addModels();
    // Turns the model of the type on or off (telling the model first when its row asks for it). A
    // type without a model enters nothing; a change while a simulation runs is refused.
    void activeModel(ModelTypes::ModelType type, bool active);
    // The active model of the type, or null.
    IKovaModel* findModel(ModelTypes::ModelType type) const;
    // The simulation part of the active model of the type, or null. The composite model asks it
    // for every model of every hook of every vehicle step, so it is answered inline from a table
    // taken whenever a model is registered, switched on or off, or released; a model keeps its
    // parts from init until unload, which the registry does only when it is destroyed.
    IModelSimu* activeSimu(ModelTypes::ModelType type) const
    {
        return unsigned(type) < unsigned(kModelTypeSlots) ? mActiveSimuByType[type] : nullptr;
    }
    // The active models by ascending type.
    QList<IKovaModel*> models() const;

    // "config.json" of the base folder (the file the configuration reader reads): an empty object
    // when it is missing, unreadable or holds no JSON object.
    static QJsonObject readConfig();
    // Replaces that file by the object as indented JSON; when the file cannot be written it is
    // left as it was and nothing is reported.
    static void writeConfig(const QJsonObject& config);
    // Destroys every registered model (without unload) and forgets them: no type is active afterwards.
    void releaseModels();

    // Folder of "config.json", ending in "/".
    static QString configFolder();
    // The folder the models' result folders go below, with "/": the base folder, or the open
    // network file's folder when the base is the system's libraries' folder (a script without a
    // workspace), which a build or an install ships.
    static QString resultsFolder();

private:
    // The first model registered enabled under the type (or made for it by addModels), active or
    // not; a type outside the table answers a slot that stays null.
    IKovaModel*& member(ModelTypes::ModelType type);

    IKovaModel* mModelByType[kModelTypeSlots] = {};
    IKovaModel* mpNoModel = nullptr;
    QMap<ModelTypes::ModelType, IKovaModel*> mActiveModels;
    // The same by type, for findModel: the composite model asks it several times per vehicle step.
    void takeActiveByType();
    IKovaModel* mActiveByType[kModelTypeSlots] = {};
    IModelSimu* mActiveSimuByType[kModelTypeSlots] = {};
    QList<IKovaModel*> mModels;
};

extern KOVA_MODEL_EXPORT ModelManager* gpModelManager;

// Where a model's GUI part comes from. The model library holds the simulation and network sides
// only; the GUI library (KOVA_MODEL_GUI) registers, when it is loaded, one factory per model that
// has a GUI part. A model asks for its GUI part by its type; without the GUI library (a run with
// no window: the bench, a script, a window-less test) no factory is registered and the model has
// no GUI part. Registrations happen during static initialisation of the GUI library; lookups on
// the GUI thread afterwards. A type has at most one factory.
#pragma once
#include <memory>

#include "IKovaModel.h"
#include "KovaModelGlobal.h"
#include "ModelParts.h"
#include "ModelTypes.h"

class GuiInterface;

// Makes the GUI part of the model, whose simulation and network parts exist; the factory joins
// the part to them (run signals and the like). The model owns the part it is given.
using ModelGuiFactory = std::unique_ptr<IModelGui> (*)(IKovaModel& model);

// Runs once every model's GUI is laid out in the main window, with the type's GUI part (null
// when it has none).
using ModelGuiFinish = void (*)(IModelGui* part, GuiInterface* gui);

// Registers the factory of the type's GUI part and what runs once every GUI is laid out (null:
// nothing); a second registration of a type replaces the first.
KOVA_MODEL_EXPORT void registerModelGui(ModelTypes::ModelType type, ModelGuiFactory factory,
                                        ModelGuiFinish finish = nullptr);
// Lays the type's GUI out in its turn (its catalogue row's GUI rank) in place of the GUI part's
// init(true): for a model without a GUI part of its own (the model is null when it was not made).
using ModelGuiPlace = void (*)(IKovaModel* model, GuiInterface* gui);
KOVA_MODEL_EXPORT void registerModelGuiPlace(ModelTypes::ModelType type, ModelGuiPlace place);
// What is registered for the type, or null.
KOVA_MODEL_EXPORT ModelGuiFactory modelGuiFactory(ModelTypes::ModelType type);
KOVA_MODEL_EXPORT ModelGuiFinish modelGuiFinish(ModelTypes::ModelType type);
KOVA_MODEL_EXPORT ModelGuiPlace modelGuiPlace(ModelTypes::ModelType type);

// A model that exists only with a main window (the 3D plug-in) lives whole in the GUI library,
// which registers how it is made and what it does when the user switches it; its catalogue row
// asks here (makeWindowModel, windowModelSwitched). Without the GUI library it is not made.
struct WindowModelFactory
{
    IKovaModel* (*create)() = nullptr;
    void (*switched)(IKovaModel* model, bool on) = nullptr;
};
KOVA_MODEL_EXPORT void registerWindowModel(ModelTypes::ModelType type, WindowModelFactory factory);
// A new model of the type, owned by the caller; null when the GUI library registered none.
KOVA_MODEL_EXPORT IKovaModel* makeWindowModel(ModelTypes::ModelType type);
// Tells the type's registered model that the user switches it; nothing when none is registered.
KOVA_MODEL_EXPORT void windowModelSwitched(ModelTypes::ModelType type, IKovaModel* model, bool on);

// Registers from a static object: one in each model's gui/ folder.
struct ModelGuiRegistration
{
    ModelGuiRegistration(ModelTypes::ModelType type, ModelGuiFactory factory, ModelGuiFinish finish = nullptr)
    {
        registerModelGui(type, factory, finish);
    }
};

struct ModelGuiPlaceRegistration
{
    ModelGuiPlaceRegistration(ModelTypes::ModelType type, ModelGuiPlace place) { registerModelGuiPlace(type, place); }
};

struct WindowModelRegistration
{
    WindowModelRegistration(ModelTypes::ModelType type, WindowModelFactory factory)
    {
        registerWindowModel(type, factory);
    }
};

// The usual factory: a GUI part of type Gui made from no arguments, the simulation part (of type
// Simu) telling it when a run starts and stops.
template <typename Simu, typename Gui, Qt::ConnectionType connection = Qt::AutoConnection>
std::unique_ptr<IModelGui> makeGuiJoinedToRun(IKovaModel& model)
{
    auto gui = std::make_unique<Gui>();
    ModelParts::connectRunSignals(static_cast<Simu*>(model.modelSimu()), gui.get(), connection);
    return gui;
}

// The simulation, network and GUI parts of one built-in model, owned together. A model's init
// makes the parts it has; unload, a second make of the same part and the owner's destruction
// destroy them, always in the order simulation, network, GUI (a GUI part listens to the other
// two). A part not made answers null. Owned by its model; GUI thread.
#pragma once
#include <QObject>
#include <memory>
#include <utility>

#include "IKovaModel.h"
#include "IModelGui.h"
#include "IModelNet.h"
#include "IModelSimu.h"
#include "KovaModelGlobal.h"
#include "ModelTypes.h"

class KOVA_MODEL_EXPORT ModelParts
{
public:
    ModelParts();
    ~ModelParts();
    ModelParts(const ModelParts&) = delete;
    ModelParts& operator=(const ModelParts&) = delete;

    IModelSimu* simu() const { return mSimu.get(); }
    IModelNet* net() const { return mNet.get(); }
    IModelGui* gui() const { return mGui.get(); }
    // Whether any part is made.
    bool made() const { return mSimu || mNet || mGui; }

    // Makes the part of type T from the arguments; a part made before is destroyed after the
    // new one exists. The new part.
    template <typename T, typename... Args> T* makeSimu(Args&&... args)
    {
        return make<T>(mSimu, std::forward<Args>(args)...);
    }
    template <typename T, typename... Args> T* makeNet(Args&&... args)
    {
        return make<T>(mNet, std::forward<Args>(args)...);
    }
    template <typename T, typename... Args> T* makeGui(Args&&... args)
    {
        return make<T>(mGui, std::forward<Args>(args)...);
    }

    // Makes the GUI part the GUI library registered for the type (ModelGuiFactories.h), for the
    // model whose simulation and network parts these are; a part made before is destroyed after
    // the new one exists. Null, and no part, when no factory is registered (no GUI library).
    IModelGui* makeRegisteredGui(ModelTypes::ModelType type, IKovaModel& model);

    // Destroys the simulation, network and GUI parts, in this order.
    void reset();

    // The simulation part's run signals reach the GUI part: beforeSimulateStart its
    // beforeStartSim, afterSimulateStop its afterStopSim.
    template <typename Simu, typename Gui>
    static void connectRunSignals(Simu* simu, Gui* gui, Qt::ConnectionType type = Qt::AutoConnection)
    {
        QObject::connect(simu, &Simu::beforeSimulateStart, gui, &Gui::beforeStartSim, type);
        QObject::connect(simu, &Simu::afterSimulateStop, gui, &Gui::afterStopSim, type);
    }

private:
    template <typename T, typename Part, typename... Args> static T* make(std::unique_ptr<Part>& slot, Args&&... args)
    {
        auto part = std::make_unique<T>(std::forward<Args>(args)...);
        T* made = part.get();
        slot = std::move(part);
        return made;
    }

    std::unique_ptr<IModelSimu> mSimu;
    std::unique_ptr<IModelNet> mNet;
    std::unique_ptr<IModelGui> mGui;
};

// A built-in model whose parts are those of its ModelParts: the part accessors answer them and
// unload destroys them. Derived models make the parts in init, the GUI part through
// makeRegisteredGui, so that the model library names no window.
class KOVA_MODEL_EXPORT PartsModel : public IKovaModel
{
public:
    PartsModel();
    ~PartsModel() override;
    PartsModel(const PartsModel&) = delete;
    PartsModel& operator=(const PartsModel&) = delete;

    IModelGui* modelGui() override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Destroys the simulation part, then the network part, then the GUI part.
    void unload() override;

protected:
    ModelParts mParts;
};

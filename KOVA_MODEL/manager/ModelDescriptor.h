// The built-in models described once. builtInModels() holds one row per model in registration
// order: its type and key, how it is made, where its GUI part goes, whether the user switches it,
// and its rank in each hook the composite model asks in turn. The registry, the composite
// model's dispatch, the model switches and the configuration defaults read these rows; adding a
// model is adding its folder and one row (catalog/BuiltInModels.cpp). The rows are built on
// first use and never change; any thread may read them.
#pragma once
#include <QStringList>
#include <array>
#include <vector>

#include "KovaModelGlobal.h"
#include "ModelTypes.h"

class IKovaModel;

// The hooks of the composite model that ask the joined models one after the other.
enum class ModelHook : int {
    // simulation part
    beforeStart,
    afterStop,
    afterOneStep,
    afterStep,
    calcChangeLaneSafeDist,
    writeSimuResult,
    // network part
    afterLoadNet,
    removeItemFromScene,
    deleteCustomerData,
    paintLaneObject,
    // GUI part
    actions,
    count
};

// Size of the tables indexed by model type: every row's type is below it.
constexpr int kModelTypeSlots = 16;

struct ModelDescriptor
{
    using HookRanks = std::array<int, int(ModelHook::count)>;

    ModelTypes::ModelType type;
    // A new model, owned by the caller.
    IKovaModel* (*create)();
    // Made only when the host has a main window.
    bool needsMainWindow = false;
    // Switched by the user in the "menuActiveModel" menu, listed in "__models_actived" and on
    // when the configuration names no set.
    bool switchable = false;
    // The place of its GUI layout among the models' once they are registered (1 first; 0 none).
    int guiRank = 0;
    // Told before the registry turns the type on or off; null: nothing.
    void (*switched)(IKovaModel* model, bool on) = nullptr;
    // Its rank in each hook, 1 first; 0: the hook does not ask it.
    HookRanks hookRanks = {};

    int rank(ModelHook hook) const { return hookRanks[int(hook)]; }
};

// Every built-in model, in registration order (the order of making, registering and destroying).
KOVA_MODEL_EXPORT const std::vector<ModelDescriptor>& builtInModels();
// The row of the type, or null.
KOVA_MODEL_EXPORT const ModelDescriptor* modelDescriptor(ModelTypes::ModelType type);
// The types the hook asks, by rank.
KOVA_MODEL_EXPORT const std::vector<ModelTypes::ModelType>& hookOrder(ModelHook hook);
// The keys of the switchable models by ascending type: the order in which "__models_actived"
// lists them, and the set switched on when the configuration names none.
KOVA_MODEL_EXPORT QStringList switchableModelKeys();

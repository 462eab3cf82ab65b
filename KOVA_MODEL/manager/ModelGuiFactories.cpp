/*
 * Keeps two tables keyed by model type: the GUI functions of a model, and the functions of models
 * that exist only with a window. The register functions fill them and the lookups copy an entry
 * out, so a caller holds no reference into a table. Nothing is locked, so registrations must not
 * overlap with lookups.
 */
#include "ModelGuiFactories.h"

#include <map>

namespace {
struct Registered
{
    ModelGuiFactory factory = nullptr;
    ModelGuiFinish finish = nullptr;
    ModelGuiPlace place = nullptr;
};

// Made on first use, so registrations from any static object of the GUI library find it.
std::map<int, Registered>& registered()
{
    static std::map<int, Registered> byType;
    return byType;
}

Registered lookUp(ModelTypes::ModelType type)
{
    // Searching with find keeps a lookup from adding an entry; an unknown type gives an entry
    // whose pointers are all null.
    const auto found = registered().find(int(type));
    return found == registered().end() ? Registered() : found->second;
}
} // namespace

void registerModelGui(ModelTypes::ModelType type, ModelGuiFactory factory, ModelGuiFinish finish)
{
    // Only these two fields are set, so a place registered earlier for the type survives and the
    // two registrations may come in either order.
    Registered& entry = registered()[int(type)];
    entry.factory = factory;
    entry.finish = finish;
}

void registerModelGuiPlace(ModelTypes::ModelType type, ModelGuiPlace place)
{
    registered()[int(type)].place = place;
}

ModelGuiPlace modelGuiPlace(ModelTypes::ModelType type)
{
    return lookUp(type).place;
}

ModelGuiFactory modelGuiFactory(ModelTypes::ModelType type)
{
    return lookUp(type).factory;
}

ModelGuiFinish modelGuiFinish(ModelTypes::ModelType type)
{
    return lookUp(type).finish;
}

namespace {
std::map<int, WindowModelFactory>& windowModels()
{
    static std::map<int, WindowModelFactory> byType;
    return byType;
}

WindowModelFactory windowModel(ModelTypes::ModelType type)
{
    const auto found = windowModels().find(int(type));
    return found == windowModels().end() ? WindowModelFactory() : found->second;
}
} // namespace

void registerWindowModel(ModelTypes::ModelType type, WindowModelFactory factory)
{
    windowModels()[int(type)] = factory;
}

IKovaModel* makeWindowModel(ModelTypes::ModelType type)
{
    const WindowModelFactory factory = windowModel(type);
    return factory.create ? factory.create() : nullptr;
}

void windowModelSwitched(ModelTypes::ModelType type, IKovaModel* model, bool on)
{
    // The pointer is tested separately because a type may register create without switched.
    if (const WindowModelFactory factory = windowModel(type); factory.switched)
        factory.switched(model, on);
}

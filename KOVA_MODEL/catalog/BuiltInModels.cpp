// The table of the built-in models: one row each, in registration order. What the columns mean
// is told in ModelDescriptor.h; a hook rank says where the model comes in that hook's sequence.
#include <initializer_list>
#include <utility>

#include "EmissionsModel.h"
#include "GeneralStatisticsModel.h"
#include "InteractionModel.h"
#include "JunctionModel.h"
#include "ModelDescriptor.h"
#include "ModelGuiFactories.h"
#include "ParkingGarageModel.h"
#include "PedestrianModel.h"
#include "RoadWorkZoneModel.h"
#include "TollStationModel.h"
#include "ToolsModel.h"

namespace {
using T = ModelTypes;
using H = ModelHook;

// Gives each model class a plain function of one shared signature, so a row can hold it as its
// factory: make<ToolsModel> is only an address in the table, and no model exists until it is
// called. The class needs a constructor callable without arguments.
template <typename Model> IKovaModel* make()
{
    return new Model();
}

// A row under construction.
struct Row : ModelDescriptor
{
    // Columns not set here keep ModelDescriptor's defaults until a setter below changes them. Row
    // adds no data of its own, so storing it as a plain ModelDescriptor loses nothing; a new
    // column therefore belongs in ModelDescriptor, not here.
    Row(ModelTypes::ModelType modelType, IKovaModel* (*factory)())
    {
        type = modelType;
        create = factory;
    }
    // The enum value is the index into hookRanks, so a new ModelHook needs a slot there. Hooks not
    // named keep their default, a hook named twice takes the later rank, and a second call adds to
    // the first. Returning the row lets the setters be chained even on a temporary, which lives
    // until push_back has copied it.
    Row& hooks(std::initializer_list<std::pair<ModelHook, int>> joined)
    {
        for (const auto& [hook, rank] : joined)
            hookRanks[int(hook)] = rank;
        return *this;
    }
    // GUI ranks count apart from the hook ranks: 1 to 8 are given out once each below, and the
    // interaction and 3D rows set none.
    Row& gui(int rank)
    {
        guiRank = rank;
        return *this;
    }
    Row& userSwitch()
    {
        switchable = true;
        return *this;
    }
};

// The push_back calls give the registration order, while the ranks order each hook on its own. For
// afterLoadNet they give interaction 1, toll station 2, tools 3, emissions 4, junction 5, parking
// 6, 3D 7, although tools is the first row. No rank occurs twice within a hook, so a model put in
// the middle means renumbering those after it. In each row beforeStart and afterStop share one
// rank: models stop in the order they start, not in reverse.
std::vector<ModelDescriptor> rows()
{
    std::vector<ModelDescriptor> all;
    all.push_back(Row(T::toolsModel, make<ToolsModel>)
                      .gui(6)
                      .hooks({{H::beforeStart, 1},
                              {H::afterStop, 1},
                              {H::afterLoadNet, 3},
                              {H::removeItemFromScene, 2},
                              {H::deleteCustomerData, 2},
                              {H::paintLaneObject, 3},
                              {H::actions, 2}}));
    // Ranks ahead of the pedestrian model in beforeStart, afterStop and afterOneStep; that model
    // is constructed with InteractionModel::activeCrossWalkVehicles, so look at both rows when
    // changing either.
    all.push_back(Row(T::interactionModel, make<InteractionModel>)
                      .hooks({{H::beforeStart, 2},
                              {H::afterStop, 2},
                              {H::afterOneStep, 1},
                              {H::afterLoadNet, 1},
                              {H::paintLaneObject, 1}}));
    all.push_back(Row(T::generalStatisticsModel, make<GeneralStatisticsModel>)
                      .gui(8)
                      .hooks({{H::beforeStart, 8}, {H::afterStop, 8}, {H::afterOneStep, 7}, {H::actions, 5}}));

    Row junction(T::junctionModel, make<JunctionModel>);
    junction.userSwitch().gui(1).hooks({{H::beforeStart, 7},
                                        {H::afterStop, 7},
                                        {H::afterOneStep, 6},
                                        {H::afterStep, 3},
                                        {H::writeSimuResult, 3},
                                        {H::afterLoadNet, 5},
                                        {H::removeItemFromScene, 4},
                                        {H::deleteCustomerData, 4},
                                        {H::paintLaneObject, 5},
                                        {H::actions, 6}});
    // push_back copies, so the row has to be complete by now; later changes to junction would not
    // reach the table.
    all.push_back(junction);

    all.push_back(Row(T::parkingGarage, make<ParkingGarageModel>)
                      .userSwitch()
                      .gui(2)
                      .hooks({{H::beforeStart, 9},
                              {H::afterStop, 9},
                              {H::afterOneStep, 8},
                              {H::afterStep, 4},
                              {H::calcChangeLaneSafeDist, 2},
                              {H::afterLoadNet, 6},
                              {H::removeItemFromScene, 5},
                              {H::deleteCustomerData, 5},
                              {H::actions, 7}}));
    all.push_back(Row(T::tollStation, make<TollStationModel>)
                      .gui(3)
                      .hooks({{H::beforeStart, 3},
                              {H::afterStop, 3},
                              {H::afterOneStep, 2},
                              {H::afterStep, 1},
                              {H::calcChangeLaneSafeDist, 1},
                              {H::afterLoadNet, 2},
                              {H::removeItemFromScene, 1},
                              {H::deleteCustomerData, 1},
                              {H::paintLaneObject, 2},
                              {H::actions, 1}}));
    // No GUI part of its own: its place among the tool bars is the window's pedestrian tool bar
    // (PedestrianModel/gui/PedestrianToolBarPlace.cpp).
    all.push_back(
        Row(T::pedestrianModel,
            [] { return static_cast<IKovaModel*>(new PedestrianModel(&InteractionModel::activeCrossWalkVehicles)); })
            .userSwitch()
            .gui(4)
            .hooks({{H::beforeStart, 4},
                    {H::afterStop, 4},
                    {H::afterOneStep, 3},
                    {H::calcChangeLaneSafeDist, 3},
                    {H::writeSimuResult, 1}}));
    all.push_back(Row(T::emissionsModel, make<EmissionsModel>)
                      .userSwitch()
                      .gui(5)
                      .hooks({{H::beforeStart, 6},
                              {H::afterStop, 6},
                              {H::afterOneStep, 5},
                              {H::afterStep, 2},
                              {H::writeSimuResult, 2},
                              {H::afterLoadNet, 4},
                              {H::removeItemFromScene, 3},
                              {H::deleteCustomerData, 3},
                              {H::paintLaneObject, 4},
                              {H::actions, 4}}));
    all.push_back(Row(T::roadWorkZoneModel, make<RoadWorkZoneModel>)
                      .userSwitch()
                      .gui(7)
                      .hooks({{H::beforeStart, 5}, {H::afterStop, 5}, {H::afterOneStep, 4}, {H::actions, 3}}));

    // Last: the 3D plug-in belongs to the main window, so a run without one has no 3D part. It
    // lives in the GUI library, which registers how it is made (traffic3d/VynTraffic3DPlugin.cpp).
    Row plugin3d(T::kova3DModel, [] { return makeWindowModel(T::kova3DModel); });
    // The one row that sets this. Its ranks are the highest in each hook it joins, so a new
    // model's rank there should push these up.
    plugin3d.needsMainWindow = true;
    plugin3d.userSwitch().hooks({{H::beforeStart, 10},
                                 {H::afterStop, 10},
                                 {H::afterOneStep, 9},
                                 {H::afterStep, 5},
                                 {H::afterLoadNet, 7},
                                 {H::removeItemFromScene, 6},
                                 {H::deleteCustomerData, 6}});
    // Captures nothing: the model type is a constant, so no reference to this function's locals
    // outlives it.
    plugin3d.switched = [](IKovaModel* model, bool on) { windowModelSwitched(T::kova3DModel, model, on); };
    all.push_back(plugin3d);
    return all;
}
} // namespace

const std::vector<ModelDescriptor>& builtInModels()
{
    // Built on the first call and never changed, so references to the table and its rows hold
    // until the program ends. The language runs this initialisation once even when threads arrive
    // together.
    static const std::vector<ModelDescriptor> table = rows();
    return table;
}

#include "TollStationModel.h"

#include "TollStationModelGui.h"
#include "TollStationModelNet.h"
#include "TollStationModelSimu.h"

TollStationModel::TollStationModel() = default;

TollStationModel::~TollStationModel()
{
    unload();
}

void TollStationModel::init(bool enabled)
{
    mEnabled = enabled;
    if (!enabled)
        return;
    mpSimu = std::make_unique<TollStationModelSimu>();
    mpNet = std::make_unique<TollStationModelNet>();
    mpGui = std::make_unique<TollStationModelGui>();
    QObject::connect(mpSimu.get(), &TollStationModelSimu::beforeSimulateStart, mpGui.get(),
                     &TollStationModelGui::beforeStartSim, Qt::DirectConnection);
    QObject::connect(mpSimu.get(), &TollStationModelSimu::afterSimulateStop, mpGui.get(),
                     &TollStationModelGui::afterStopSim, Qt::DirectConnection);
}

IModelGui* TollStationModel::modelGui()
{
    return mpGui.get();
}

IModelNet* TollStationModel::modelNet()
{
    return mpNet.get();
}

IModelSimu* TollStationModel::modelSimu()
{
    return mpSimu.get();
}

void TollStationModel::unload()
{
    mpSimu.reset();
    mpNet.reset();
    mpGui.reset();
}

#include "TollStationModel.h"

#include "TollStationModelGui.h"
#include "TollStationModelNet.h"
#include "TollStationModelSimu.h"

void TollStationModel::init(bool enabled)
{
    mEnabled = enabled;
    if (!enabled)
        return;
    auto* simu = mParts.makeSimu<TollStationModelSimu>();
    mParts.makeNet<TollStationModelNet>();
    ModelParts::connectRunSignals(simu, mParts.makeGui<TollStationModelGui>(), Qt::DirectConnection);
}

#include "RoadWorkZoneModel.h"

#include "RoadWorkZoneModelGui.h"
#include "RoadWorkZoneModelNet.h"
#include "RunSignalModelSimu.h"

void RoadWorkZoneModel::init(bool)
{
    if (mParts.made())
        return;
    auto* simu = mParts.makeSimu<RunSignalModelSimu>();
    mParts.makeNet<RoadWorkZoneModelNet>();
    ModelParts::connectRunSignals(simu, mParts.makeGui<RoadWorkZoneModelGui>());
}

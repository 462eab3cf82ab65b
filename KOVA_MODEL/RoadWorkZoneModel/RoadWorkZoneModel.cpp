#include "RoadWorkZoneModel.h"

#include "RoadWorkZoneModelNet.h"
#include "RunSignalModelSimu.h"

RoadWorkZoneModel::RoadWorkZoneModel() = default;

RoadWorkZoneModel::~RoadWorkZoneModel()
{
    unload();
}

void RoadWorkZoneModel::init(bool)
{
    if (mpSimu)
        return;
    mpSimu = new RunSignalModelSimu();
    mpNet = new RoadWorkZoneModelNet();
}

IModelNet* RoadWorkZoneModel::modelNet()
{
    return mpNet;
}

IModelSimu* RoadWorkZoneModel::modelSimu()
{
    return mpSimu;
}

void RoadWorkZoneModel::unload()
{
    delete mpSimu;
    mpSimu = nullptr;
    delete mpNet;
    mpNet = nullptr;
}

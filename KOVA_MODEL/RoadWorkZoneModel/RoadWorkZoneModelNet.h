// Network part of the road-work-zone model: the zones and passages are the network's own records,
// loaded and saved with it, so nothing is done here. GUI thread.
#pragma once
#include <QObject>

#include "IModelNet.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT RoadWorkZoneModelNet : public QObject, public IModelNet
{
    Q_OBJECT
public:
    ~RoadWorkZoneModelNet() override;
    void afterLoadNet() override {}
    bool paintLaneObject(ILaneObject*, QPainter*) override { return false; }
};

// The road-work-zone model: the switch and drawing tools of road work zones and reconstruction
// passages. The zones, passages and limited zones are facility items of the network, loaded,
// saved and obeyed by the other libraries, so the model keeps no tables and decides nothing in a
// run; its simulation part only tells when a run starts and stops. Created and owned by the model
// manager; GUI thread.
#pragma once
#include <QObject>

#include "KovaModelGlobal.h"
#include "ModelParts.h"

class KOVA_MODEL_EXPORT RoadWorkZoneModel : public QObject, public PartsModel
{
    Q_OBJECT
public:
    // Creates the simulation, network and GUI parts (a second call changes nothing); the GUI
    // part's actions are off while a run goes.
    void init(bool bCreateParts) override;
};

// The road-work-zone model: the switch and drawing tools of road work zones and reconstruction
// passages. The zones, passages and limited zones are facility items of the network, loaded,
// saved and obeyed by the other libraries, so the model keeps no tables and decides nothing in a
// run; its simulation part only tells when a run starts and stops. Created and owned by the model
// manager; GUI thread.
#pragma once
#include <QObject>

#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class RunSignalModelSimu;
class RoadWorkZoneModelGui;
class RoadWorkZoneModelNet;

class KOVA_MODEL_EXPORT RoadWorkZoneModel : public QObject, public IKovaModel
{
    Q_OBJECT
public:
    RoadWorkZoneModel();
    // Released models are destroyed without unload; their parts go with them.
    ~RoadWorkZoneModel() override;

    // Creates the simulation, network and GUI parts (a second call changes nothing); the GUI
    // part's actions are off while a run goes.
    void init(bool bCreateParts) override;
    IModelGui* modelGui() override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Destroys the simulation part, then the network part, then the GUI part.
    void unload() override;

private:
    RunSignalModelSimu* mpSimu = nullptr;
    RoadWorkZoneModelNet* mpNet = nullptr;
    RoadWorkZoneModelGui* mpGui = nullptr;
};

// A holder of the 3D plug-in's three parts for outside users (a script, a test): the GUI part is
// only referred to, the network and simulation parts are owned and shared by copies of the
// holder, destroyed once when the last copy goes (the simulation part before the network part).
// The default holder makes a fresh network and simulation part and needs no window. GUI thread.
#pragma once
#include <QString>
#include <memory>

#include "KovaModelGlobal.h"

class VynGui;
class VynNet;
class VynSimulator;

class KOVA_MODEL_EXPORT VynTraffic3D
{
public:
    VynTraffic3D();
    // Takes the network and simulation parts over; the GUI part stays its owner's.
    VynTraffic3D(VynGui* gui, VynNet* net, VynSimulator* simulator);

    VynGui* vynGui() const { return mpGui; }
    VynNet* vynNet() const { return mNet.get(); }
    VynSimulator* vynSimulatior() const { return mSimulator ? mSimulator->get() : nullptr; }
    void setVynGui(VynGui* gui) { mpGui = gui; }
    void setVynNet(VynNet* net);
    void setVynSimulator(VynSimulator* simulator);
    QString libMySelf() const { return mLibPath; }
    void setLibMySelf(const QString& path) { mLibPath = path; }

private:
    // The simulator refers to the network part: its holder keeps the network alive.
    struct SimulatorHold
    {
        SimulatorHold(VynSimulator* simulator, std::shared_ptr<VynNet> net);
        ~SimulatorHold();
        VynSimulator* get() const { return mpSimulator; }
        VynSimulator* mpSimulator;
        std::shared_ptr<VynNet> mNet;
    };

    QString mLibPath;
    VynGui* mpGui = nullptr;
    std::shared_ptr<VynNet> mNet;
    std::shared_ptr<SimulatorHold> mSimulator;
};

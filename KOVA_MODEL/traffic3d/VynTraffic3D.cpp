/*
 * Pairs a network part with a simulation part so that shared ownership destroys them in the right
 * order, whichever holder goes last.
 */
#include "VynTraffic3D.h"

#include "VynNet.h"
#include "VynSimulator.h"

VynTraffic3D::SimulatorHold::SimulatorHold(VynSimulator* simulator, std::shared_ptr<VynNet> net)
    : mpSimulator(simulator), mNet(std::move(net))
{
}

VynTraffic3D::SimulatorHold::~SimulatorHold()
{
    delete mpSimulator; // before the network part it refers to
}

VynTraffic3D::VynTraffic3D() : mNet(std::make_shared<VynNet>())
{
    mSimulator = std::make_shared<SimulatorHold>(new VynSimulator(mNet.get()), mNet);
}

VynTraffic3D::VynTraffic3D(VynGui* gui, VynNet* net, VynSimulator* simulator) : mpGui(gui), mNet(net)
{
    if (simulator)
        mSimulator = std::make_shared<SimulatorHold>(simulator, mNet);
}

void VynTraffic3D::setVynNet(VynNet* net)
{
    // A simulation part already held keeps the earlier network part alive through its own hold;
    // only one set afterwards is tied to the new part.
    mNet.reset(net);
}

void VynTraffic3D::setVynSimulator(VynSimulator* simulator)
{
    mSimulator = simulator ? std::make_shared<SimulatorHold>(simulator, mNet) : nullptr;
}

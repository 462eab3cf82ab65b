#include "VynTraffic3DPlugin.h"

#include <QGuiApplication>
#include <QScreen>

#include "ModelGuiFactories.h"
#include "VynNet.h"
#include "VynSimulator.h"

// The parts exist from the start: the 3D tables are filled with every network load.
VynTraffic3DPlugin::VynTraffic3DPlugin()
{
    mParts.makeSimu<VynSimulator>(mParts.makeNet<VynNet>());
}

VynTraffic3DPlugin::~VynTraffic3DPlugin()
{
    unload();
}

void VynTraffic3DPlugin::init(bool createParts)
{
    IKovaModel::init(createParts);
    initUI_V4();
}

VynNet* VynTraffic3DPlugin::vynNet() const
{
    return static_cast<VynNet*>(mParts.net());
}

VynSimulator* VynTraffic3DPlugin::vynSimulator() const
{
    return static_cast<VynSimulator*>(mParts.simu());
}

void VynTraffic3DPlugin::unload()
{
    releaseView();
    mParts.reset();
}

double VynTraffic3DPlugin::GetScreenFactor()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() * screen->devicePixelRatio() / 96.0 : 1.0;
}

namespace {
// The catalogue's row of the 3D plug-in makes it and switches it through this registration.
const WindowModelRegistration traffic3DPluginRegistration(ModelTypes::kova3DModel,
                                                          {[]() -> IKovaModel* { return new VynTraffic3DPlugin(); },
                                                           [](IKovaModel* model, bool on) {
                                                               if (auto* plugin =
                                                                       dynamic_cast<VynTraffic3DPlugin*>(model))
                                                                   plugin->setActive(on);
                                                           }});
} // namespace

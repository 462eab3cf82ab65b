#include "VynTraffic3DPlugin.h"

#include <QGuiApplication>
#include <QScreen>

#include "VynNet.h"
#include "VynSimulator.h"

VynTraffic3DPlugin::VynTraffic3DPlugin() : mpNet(new VynNet), mpSimulator(new VynSimulator(mpNet)) {}

VynTraffic3DPlugin::~VynTraffic3DPlugin()
{
    unload();
}

void VynTraffic3DPlugin::init(bool createParts)
{
    IKovaModel::init(createParts);
    initUI_V4();
}

IModelNet* VynTraffic3DPlugin::modelNet()
{
    return mpNet;
}

IModelSimu* VynTraffic3DPlugin::modelSimu()
{
    return mpSimulator;
}

void VynTraffic3DPlugin::unload()
{
    releaseView();
    delete mpSimulator;
    mpSimulator = nullptr;
    delete mpNet;
    mpNet = nullptr;
}

double VynTraffic3DPlugin::GetScreenFactor()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() * screen->devicePixelRatio() / 96.0 : 1.0;
}

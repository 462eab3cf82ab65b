/*
 * Keeps the 3D state of the open network in step with the database and edits its list of road
 * textures. After a load the state is read from gDB, or reset where the database holds no 3D
 * tables, and listeners are told only if the read succeeded. Saving writes the same state back.
 */
#include "VynNet.h"

#include <QImage>
#include <spdlog/spdlog.h>

#include "FileHelper.h"
#include "ILink.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

VynNet::VynNet()
{
    // The object starts with the models folder's walkway images; a load replaces them.
    const QString folder = FileHelper::models3dDir() + QStringLiteral("/材质纹理/其他贴图/");
    mState.pedestrians.textures = {QString(), QString(), folder + QStringLiteral("PedWalkWay5.jpg"),
                                   folder + QStringLiteral("PedWalkWay6.tif")};
}

VynNet::~VynNet() = default;

float VynNet::KovaPtr() const
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    if (!net)
        return 1;
    // The larger side of the map decides: 2000 by 1000 pixels give 100. Without a map, a scene
    // scale of 0.5 gives 1500 / 0.5 / 20 = 150.
    const QByteArray map = net->backgroundMap();
    if (!map.isEmpty()) {
        const QImage image = QImage::fromData(map);
        return std::max(float(image.width()) / 20.0f, float(image.height()) / 20.0f);
    }
    const double scale = net->sceneScale();
    // A scale of 0 would give an infinite factor: such a network is taken at one metre a pixel.
    return float(1500.0 / (scale > 0 ? scale : 1.0) / 20.0);
}

void VynNet::afterLoadNet()
{
    mNetJson.clear();
    if (!Scene3DTables::holdsTables(gDB)) {
        spdlog::info("3D tables are kept in single-network files only; the 3D scene starts empty");
        mState = Scene3DState();
        return;
    }
    // Worked out before the signal below goes out, so its receivers meet the new network's factor.
    mKovaPtr = KovaPtr();
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    // Without a network interface no link counts as existing.
    const auto linkExists = [net](int id) { return net && net->findLink(id); };
    if (!Scene3DTables::load(gDB, mState, linkExists))
        return;
    emit forOpenNetFile();
    _afterLoadNet();
}

// Writes the state to the database, whatever its name suggests; mState itself stays as it is.
void VynNet::deleteCustomerData()
{
    if (!Scene3DTables::holdsTables(gDB)) {
        spdlog::warn("3D plug-in: 3D tables are kept in single-network files only; nothing written");
        return;
    }
    if (!Scene3DTables::save(gDB, mState))
        spdlog::error("3D plug-in: some 3D rows were refused; the save fails");
}

void VynNet::settKovaRI3droadTexture(const tKovaRI3droadTexture& entry)
{
    // An entry that sameEntry matches keeps its place and takes over just path and texture;
    // without a match the new one goes to the end.
    for (tKovaRI3droadTexture& existing : mState.roadTextures) {
        if (existing.sameEntry(entry)) {
            existing.path = entry.path;
            existing.texture = entry.texture;
            return;
        }
    }
    mState.roadTextures.append(entry);
}

void VynNet::deltKovaRI3droadTexture(const tKovaRI3droadTexture& entry)
{
    for (int k = 0; k < mState.roadTextures.size(); ++k) {
        if (mState.roadTextures.at(k).sameEntry(entry)) {
            mState.roadTextures.removeAt(k);
            return;
        }
    }
}

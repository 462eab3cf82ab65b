// What the network library asks of the loaded plug-in and of the active models, in one place:
// the plug-in's network callbacks (painting, editing, the read's hooks) and the models' network
// part. The host that loads the plug-in and makes the models publishes them (gpKovaPlugin,
// gpPubModel); the network library only reads them, on the GUI thread.
#pragma once
#include "CustomerNet.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"

namespace NetCallees {
// The loaded plug-in, or null.
inline KovaPlugin* plugin()
{
    return gpKovaPlugin;
}

// The network callbacks of the loaded plug-in, or null without a plug-in or callbacks.
inline CustomerNet* pluginNet()
{
    KovaPlugin* loaded = plugin();
    return loaded ? loaded->customerNet() : nullptr;
}

// The network part of the active models, or null without models.
inline IModelNet* modelNet()
{
    return gpPubModel ? gpPubModel->modelNet() : nullptr;
}
} // namespace NetCallees

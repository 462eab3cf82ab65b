#include "KOVA_SIMU.h"

#include "KovaGlobals.h"
#include "KovaPlugin.h"

KOVA_SIMU::KOVA_SIMU()
{
    gpKovaPlugin = nullptr;
}

KOVA_SIMU::~KOVA_SIMU()
{
    // Cleared before the delete, so that nothing the plug-in's destructor reaches sees a
    // dangling pointer.
    KovaPlugin* plugin = gpKovaPlugin;
    gpKovaPlugin = nullptr;
    delete plugin;
}

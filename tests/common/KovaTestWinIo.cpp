// Reset of the window library's network-file area: the saver window a test made and the hook
// of a killed-save test.
#include "KovaTestSupport.h"
#include "NetFileSafety.h"
#include "SaveDataWatcherWindow.h"

namespace {
void resetWinIo()
{
    NetFileSafety::setKillHook({});
    delete gpSaveDataWatcherWindow;
    gpSaveDataWatcherWindow = nullptr;
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetWinIo);
} // namespace

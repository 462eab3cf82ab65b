// Reset of the window library's network-file area: the saver window a test made, the hook of
// a killed-save test and the temporary networks the process made.
#include "KovaTestSupport.h"
#include "NetFileCommands.h"
#include "NetFileSafety.h"
#include "SaveDataWatcherWindow.h"

namespace {
void resetWinIo()
{
    NetFileSafety::setKillHook({});
    NetFileCommands::forgetTemporaryFiles();
    delete gpSaveDataWatcherWindow;
    gpSaveDataWatcherWindow = nullptr;
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetWinIo);
} // namespace

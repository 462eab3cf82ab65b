// Reset of the window library's network-file area: the saver window a test made, the hook of
// a killed-save test, the temporary networks the process made and the rows the last open did
// not read (a save would otherwise ask about another test's refusals).
#include "KovaTestSupport.h"
#include "NetFileCommands.h"
#include "NetFileSafety.h"
#include "SaveDataWatcherWindow.h"

namespace {
void resetWinIo()
{
    NetFileSafety::setKillHook({});
    NetFileCommands::forgetTemporaryFiles();
    NetFileCommands::setUnreadRows({});
    delete gpSaveDataWatcherWindow;
    gpSaveDataWatcherWindow = nullptr;
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetWinIo);
} // namespace

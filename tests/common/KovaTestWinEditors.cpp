// Reset of the window library's editors (see kovatest::resetGlobalState): the editor globals a
// test published are forgotten (the test owns the windows) and the display settings go back to
// their defaults, as the main window sets them.
#include "ConnectorEditor.h"
#include "KovaTestSupport.h"
#include "LinkEditor.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"

namespace {
void resetEditors()
{
    gpLinkEditor = nullptr;
    gpConnectorEditor = nullptr;
    NetworkSettings::ofOpenNetwork().display.init();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetEditors);
} // namespace

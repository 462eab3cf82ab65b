// Reset of the main window's globals (see kovatest::resetGlobalState): the dialog scaling, the
// database layer's connection settings the window copies from the configuration, and the set of
// active optional models the window reads from config.json. Each test owns (and deletes) the
// windows it builds.
#include "DBTools.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "KovaWinGlobals.h"
#include "NetworkFile.h"

namespace {
void resetMainWindowState()
{
    gScreenScaling = 1.0;
    NetworkFile::ofOpenNetwork().settings().driver = QStringLiteral("QSQLITE");
    NetworkFile::ofOpenNetwork().settings().host = QStringLiteral("localhost");
    NetworkFile::ofOpenNetwork().settings().port = 5432;
    NetworkFile::ofOpenNetwork().settings().name.clear();
    NetworkFile::ofOpenNetwork().settings().user.clear();
    NetworkFile::ofOpenNetwork().settings().password.clear();
    kovatest::runSettings().modelsActived.clear();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetMainWindowState);
} // namespace

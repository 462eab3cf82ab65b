// Reset of the main window's globals (see kovatest::resetGlobalState): the dialog scaling, the
// database layer's connection settings the window copies from the configuration, and the set of
// active optional models the window reads from config.json. Each test owns (and deletes) the
// windows it builds.
#include "DBTools.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "KovaWinGlobals.h"

namespace {
void resetMainWindowState()
{
    gScreenScaling = 1.0;
    DBTools::mDbDriver = QStringLiteral("QSQLITE");
    DBTools::mDbHost = QStringLiteral("localhost");
    DBTools::mDbPort = 5432;
    DBTools::mDbName.clear();
    DBTools::mDbUser.clear();
    DBTools::mDbPassword.clear();
    kovatest::runSettings().modelsActived.clear();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetMainWindowState);
} // namespace

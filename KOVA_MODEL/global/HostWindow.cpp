/*
 * Looks the window up afresh on each call and stops at the first missing link.
 */
#include "HostWindow.h"

#include <QMainWindow>

#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"

QMainWindow* hostMainWindow()
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    return gui ? gui->mainWindow() : nullptr;
}

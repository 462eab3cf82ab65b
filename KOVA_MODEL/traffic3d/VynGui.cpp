/*
 * Adds menus and tool bars to the application's main window and remembers them, so that later
 * queries can return them. The window is looked up through the global interface at each call, and
 * creation gives null while there is none.
 */
#include "VynGui.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"

namespace {
GuiInterface* gui()
{
    return gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
}
} // namespace

VynGui::~VynGui() = default;

QMenu* VynGui::createMenu(const QString& objectName, const QString& title)
{
    QMenuBar* bar = gui() ? gui()->menuBar() : nullptr;
    if (!bar)
        return nullptr;
    auto* menu = new QMenu(bar);
    menu->setObjectName(objectName);
    menu->setTitle(title);
    bar->addAction(menu->menuAction());
    mMenus.append(menu);
    return menu;
}

QToolBar* VynGui::createToolBar(const QString& objectName, const QString& title, bool floatable)
{
    QMainWindow* window = gui() ? gui()->mainWindow() : nullptr;
    if (!window)
        return nullptr;
    auto* bar = new QToolBar(window);
    bar->setObjectName(objectName);
    bar->setWindowTitle(title);
    bar->setFloatable(floatable);
    window->addToolBar(Qt::TopToolBarArea, bar);
    mToolBars.append(bar);
    return bar;
}

QList<QAction*> VynGui::actions()
{
    QList<QAction*> out;
    // Read from the menus at each call, so entries added after createMenu are included. Sub-menus
    // are not entered: just their own menu action is listed.
    for (QMenu* menu : qAsConst(mMenus))
        for (QAction* action : menu->actions())
            if (!out.contains(action))
                out.append(action);
    return out;
}

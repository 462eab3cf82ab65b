// A ready-made GUI callback part for plug-ins: keeps the menus and tool bars it creates in the
// main window (their Qt parents own them). GUI thread.
#pragma once
#include <QList>
#include <QString>

#include "CustomerGui.h"
#include "KovaModelGlobal.h"

class QMenu;
class QToolBar;
class QAction;

class KOVA_MODEL_EXPORT VynGui : public CustomerGui
{
public:
    VynGui() = default;
    ~VynGui() override;

    // A menu in the main window's menu bar (null without a window).
    QMenu* createMenu(const QString& objectName, const QString& title);
    // A tool bar in the main window's top area (null without a window).
    QToolBar* createToolBar(const QString& objectName, const QString& title, bool floatable);

    QList<QMenu*> menus() override { return mMenus; }
    QList<QToolBar*> toolBars() override { return mToolBars; }
    // Every action of every created menu, each once, in menu order.
    QList<QAction*> actions() override;

private:
    QList<QMenu*> mMenus;
    QList<QToolBar*> mToolBars;
};

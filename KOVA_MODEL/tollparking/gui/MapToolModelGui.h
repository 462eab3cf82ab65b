// What the GUI parts of the toll and the parking model share: a tool bar with its view-menu entry,
// a routing submenu, the actions in creation order (off from run start to run end), and four map
// tools (one drawing the model's objects, one placing decision points, one adding and one
// deleting routes) kept with the part and taken from the view when it goes. The subclasses make
// the tool bar, menus, actions and tools in their init. GUI thread only.
#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "HostWindow.h"
#include "IModelGui.h"
#include "KovaModelGlobal.h"

class GMapTool;
class QAction;
class QMenu;
class QToolBar;

class KOVA_MODEL_EXPORT MapToolModelGui : public QObject, public IModelGui
{
    Q_OBJECT

public:
    // The view keeps none of the four tools as its map tool.
    ~MapToolModelGui() override;

    // The actions that still exist, in creation order.
    QList<QAction*> actions() override;

    QToolBar* toolBar() const;
    QMenu* routingMenu() const;
    QAction* viewEntry() const;
    // The map tool of an action (null for a null action and for the window actions).
    GMapTool* mapToolOf(QAction* action) const;

public slots:
    // Editing is off from run start to run end.
    void beforeStartSim();
    void afterStopSim();
    void setActionsEnabled(bool enabled);

protected:
    MapToolModelGui();

    // A new action (icon, text, object name, parent) that is not checkable and repeats while held,
    // added to the tool bar and to the part's actions.
    QAction* addToolBarAction(QObject* parent, const char* objectName, const QString& text, const char* icon);
    // The action becomes checkable and checked, the host unchecks every other tool button, and the
    // view shows the arrow cursor.
    static void markActionInUse(QAction* action);
    // The window is made on first use as a child of the host's main window, then refreshed and
    // shown.
    template <typename Window, typename Refresh> static void showWindow(QPointer<Window>& window, Refresh refresh)
    {
        if (!window)
            window = new Window(hostMainWindow());
        (window.data()->*refresh)();
        window->show();
    }

    QPointer<QToolBar> mpToolBar; // owned by the main window
    QPointer<QMenu> mpRoutingMenu;
    QPointer<QAction> mpViewEntry;
    QList<QPointer<QAction>> mActions;      // children of the main window
    std::unique_ptr<GMapTool> mpObjectTool; // draws the toll lanes or the parking regions
    std::unique_ptr<GMapTool> mpDecisionPointTool;
    std::unique_ptr<GMapTool> mpAddRouteTool;
    std::unique_ptr<GMapTool> mpDelRouteTool;
};

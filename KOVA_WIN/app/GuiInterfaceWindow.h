// What the GUI interface adapter (GuiInterfaceApp) asks of the main window beyond its widget and
// its form: the mode buttons, the command a plug-in or script stored last, the whole-network
// zoom and the plug-in host, which are the window's own logic and state. The main window implements it; the adapter
// holds it without owning it. GUI thread only.
#pragma once

class QAction;
class QMainWindow;
class QTabWidget;
class Ui_KOVAClass;

class GuiInterfaceWindow
{
public:
    // The window widget and the form with every action, menu and tool bar it shows.
    virtual QMainWindow* guiWindow() = 0;
    virtual Ui_KOVAClass& form() = 0;
    // The tab widget of the central area (null before it is made).
    virtual QTabWidget* tabWidget() const = 0;
    // Checks or unchecks every mode button together (one action spared among the plug-in's and
    // models' actions).
    virtual void checkToolButtons(bool checked) = 0;
    virtual void checkToolButtons(bool checked, QAction* pException) = 0;
    // The command a plug-in or script stored (not owned: it may be deleted by its owner).
    virtual void setActionTriggered(QAction* pAction) = 0;
    virtual QAction* actionTriggered() = 0;
    // The whole network in view.
    virtual void zoomFullExtent() = 0;
    // The plug-in host: loads the configured plug-in, or releases every plug-in.
    virtual void loadPlugins() = 0;
    virtual void releasePlugins() = 0;

protected:
    ~GuiInterfaceWindow() = default;
};

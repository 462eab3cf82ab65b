// The application interface behind gpKovaInterface: what native plug-ins receive in their
// factory and scripts get from kovariIFace(). It joins the main window with the window library's
// GUI, network and simulation interfaces, creates the model framework once on request, and passes
// configuration and plug-in requests on to the window.
//
// Ownership: owns the network and simulation implementations (destroyed with it) and borrows the
// GUI one, which is the window's (made before the window's view); destroying it also
// destroys the composite model and the model registry when the registry exists. The window
// creates and deletes it; it has no QObject parent. GUI thread only.
#pragma once
#include "KovaInterface.h"
#include "KovaWinGlobal.h"

class GuiInterfaceApp;
class KOVA;

class KOVA_WIN_EXPORT KovaInterfaceApp : public KovaInterface
{
    Q_OBJECT

public:
    // Takes ownership of net and simu, destroyed as their whole objects (the implementations
    // derive from the libraries' base implementations); gui stays the window's.
    KovaInterfaceApp(KOVA* window, GuiInterfaceApp* gui, NetInterface* net, SimuInterface* simu);
    KovaInterfaceApp(const KovaInterfaceApp&) = delete;
    KovaInterfaceApp& operator=(const KovaInterfaceApp&) = delete;
    ~KovaInterfaceApp() override;

    // The model registry with its built-in models, then the composite model; once while the
    // registry exists.
    void initData() override;
    // A copy of the window's configuration.
    QJsonObject config() override;
    // Sets the key in the window's configuration (memory only); a null or invalid value is ignored.
    void setConfigProperty(QString key, QVariant value) override;
    // "__workerkey" read as a base-10 number held in a string: -1 when absent or null, 0 for a
    // value that is no string or no number.
    int workerKey() override;
    // Registers a plug-in that exists in memory and makes it current (the window reports a
    // refusal); true when a plug-in is current afterwards.
    bool loadPluginFromMem(KovaPlugin* pPlugin) override;
    // Every plug-in unloaded and deleted, the plug-in manager deleted, no current plug-in.
    void releasePlugins() override;
    GuiInterface* guiInterface() override;
    NetInterface* netInterface() override;
    SimuInterface* simuInterface() override;

private:
    GuiInterfaceApp* mpGuiInterface;
    NetInterface* mpNetInterface;
    SimuInterface* mpSimuInterface;
    KOVA* mpWindow;
};

// The 3D plug-in as built-in model of type 9: it owns the network part (VynNet, the 3D tables)
// and the simulation part (VynSimulator, the per-batch frames) and hands them to the model
// framework. Created by the model registry once the main window exists, destroyed by it; GUI
// thread. The 3D tool bar, menus and the docked OpenGL view come with the view; this build has
// none of them, so the plug-in places no action.
#pragma once
#include <QObject>

#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class QWidget;
class VynNet;
class VynSimulator;

class KOVA_MODEL_EXPORT VynTraffic3DPlugin : public QObject, public IKovaModel
{
    Q_OBJECT

public:
    VynTraffic3DPlugin();
    ~VynTraffic3DPlugin() override;
    VynTraffic3DPlugin(const VynTraffic3DPlugin&) = delete;
    VynTraffic3DPlugin& operator=(const VynTraffic3DPlugin&) = delete;

    void init(bool createParts) override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Releases the parts; a second call does nothing.
    void unload() override;

    VynNet* vynNet() const { return mpNet; }
    VynSimulator* vynSimulator() const { return mpSimulator; }
    // Written by the model registry when it turns type 9 on or off.
    bool isActive() const { return mActive; }
    void setActive(bool active) { mActive = active; }

    // The index convention of the settings dialog's two-entry boxes: 0 for true, 1 for false.
    static int booltoint(bool value) { return value ? 0 : 1; }
    // Logical dots per inch of the primary screen times its pixel ratio, over 96.
    static double GetScreenFactor();

private:
    VynNet* mpNet = nullptr;
    bool mActive = true;
    VynSimulator* mpSimulator = nullptr;
};

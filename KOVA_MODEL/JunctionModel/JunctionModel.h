// The junction model (model type 6): junction areas drawn over the network, kept in the network
// database, and their evaluation. Created and owned by the model manager; its parts live as long
// as it does. GUI thread.
#pragma once
#include <QObject>

#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class JunctionModelGui;
class JunctionModelNet;
class JunctionModelSimu;

class KOVA_MODEL_EXPORT JunctionModel : public QObject, public IKovaModel
{
    Q_OBJECT
public:
    JunctionModel() = default;
    ~JunctionModel() override;
    JunctionModel(const JunctionModel&) = delete;
    JunctionModel& operator=(const JunctionModel&) = delete;

    // Creates the Simu, Net and Gui parts (once); the Gui part builds its menus when the registry
    // initialises it with a main window.
    void init(bool bCreateParts) override;
    IModelGui* modelGui() override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Deletes the Simu, Net and Gui parts.
    void unload() override;

private:
    JunctionModelSimu* mpSimu = nullptr;
    JunctionModelNet* mpNet = nullptr;
    JunctionModelGui* mpGui = nullptr;
};

// The junction model (model type 6): junction areas drawn over the network, kept in the network
// database, and their evaluation. Created and owned by the model manager; its parts live as long
// as it does. GUI thread.
#pragma once
#include <QObject>

#include "KovaModelGlobal.h"
#include "ModelParts.h"

class KOVA_MODEL_EXPORT JunctionModel : public QObject, public PartsModel
{
    Q_OBJECT
public:
    // Creates the Simu, Net and Gui parts (once, and only when asked to); the Gui part builds its
    // menus when the registry initialises it with a main window.
    void init(bool bCreateParts) override;
};

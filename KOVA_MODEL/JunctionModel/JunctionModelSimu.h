// The junction model's simulation hooks. Owned by JunctionModel; beforeStart runs on the GUI
// thread. The per-step sampling, the interval evaluation and the result files are not built yet.
#pragma once
#include <QObject>

#include "IModelSimu.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT JunctionModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT
public:
    JunctionModelSimu() = default;

    // Clears every junction's results of the previous run and rebuilds its turn shapes; never
    // vetoes the start.
    void beforeStart(bool& keepOn) override;

signals:
    void beforeSimulateStart();
};

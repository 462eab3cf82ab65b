#include "JunctionModel.h"

#include "JunctionModelGui.h"
#include "JunctionModelNet.h"
#include "JunctionModelSimu.h"

void JunctionModel::init(bool bCreateParts)
{
    if (!bCreateParts || mParts.made())
        return;
    auto* simu = mParts.makeSimu<JunctionModelSimu>();
    mParts.makeNet<JunctionModelNet>();
    ModelParts::connectRunSignals(simu, mParts.makeGui<JunctionModelGui>());
}

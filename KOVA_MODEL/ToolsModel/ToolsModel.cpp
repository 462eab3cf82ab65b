#include "ToolsModel.h"

#include "RunSignalModelSimu.h"
#include "ToolsModelGui.h"
#include "ToolsModelNet.h"

void ToolsModel::init(bool)
{
    if (mParts.made())
        return;
    auto* simu = mParts.makeSimu<RunSignalModelSimu>();
    mParts.makeNet<ToolsModelNet>();
    ModelParts::connectRunSignals(simu, mParts.makeGui<ToolsModelGui>());
}

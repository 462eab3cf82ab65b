/*
 * Builds the model's simulation, network and GUI parts once; later calls return early.
 */
#include "ToolsModel.h"

#include "RunSignalModelSimu.h"
#include "ToolsModelNet.h"

void ToolsModel::init(bool)
{
    if (mParts.made())
        return;
    mParts.makeSimu<RunSignalModelSimu>();
    mParts.makeNet<ToolsModelNet>();
    mParts.makeRegisteredGui(ModelTypes::toolsModel, *this);
}

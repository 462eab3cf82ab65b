/*
 * Makes the model's parts once, the GUI part last because it is handed this model.
 */
#include "JunctionModel.h"

#include "JunctionModelNet.h"
#include "JunctionModelSimu.h"

void JunctionModel::init(bool bCreateParts)
{
    if (!bCreateParts || mParts.made())
        return;
    mParts.makeSimu<JunctionModelSimu>();
    mParts.makeNet<JunctionModelNet>();
    mParts.makeRegisteredGui(ModelTypes::junctionModel, *this);
}

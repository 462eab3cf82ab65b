/*
 * Replaces the composite's three parts with new ones, unloading the old ones before any is made.
 */
#include "PubModel.h"

#include "PubModelGui.h"
#include "PubModelNet.h"
#include "PubModelSimu.h"

void PubModel::init(bool enabled)
{
    unload();
    mParts.makeGui<PubModelGui>();
    mParts.makeNet<PubModelNet>();
    mParts.makeSimu<PubModelSimu>();
    IKovaModel::init(enabled);
}

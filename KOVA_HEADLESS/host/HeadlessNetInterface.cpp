/*
 * Hands the opening and saving of a network file straight to the host.
 */
#include "HeadlessNetInterface.h"

#include "HeadlessHost.h"

HeadlessNetInterface::~HeadlessNetInterface() = default;

void HeadlessNetInterface::openNetFle(QString filePath)
{
    mHost.openNetFile(filePath);
}

bool HeadlessNetInterface::saveRoadNet()
{
    return mHost.saveNetFile();
}

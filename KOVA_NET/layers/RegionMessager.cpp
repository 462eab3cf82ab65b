/*
 * Turns its own destruction into a signal carrying the region pointer.
 */
#include "RegionMessager.h"

RegionMessager::RegionMessager(IGraphicsRegionItem* region, QObject* parent) : QObject(parent), mpRegion(region) {}

RegionMessager::~RegionMessager()
{
    emit sigRegionToBeDestroyed(mpRegion);
}

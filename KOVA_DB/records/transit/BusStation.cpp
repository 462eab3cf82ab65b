/*
 * Gives a new bus station its starting values, with a length converted by the network's scale.
 */
#include "BusStation.h"

#include "Configuration.h"
#include "Net.h"
#include "SpecialWords.h"

BusStation::BusStation()
{
    init();
}

BusStation::BusStation(Link* link, int laneNumber) : laneNumber(laneNumber), mpLink(link)
{
    // Leaves the lane and link set above untouched.
    init();
}

void BusStation::init()
{
    busStationID = 0;
    name = QStringLiteral("0");
    length = 30 / gNet.config()->scale;
    type = gSpecialWords.getWord(QStringLiteral("路侧式"));
}

/*
 * Resets a route's number and share without touching its other fields.
 */
#include "Routing.h"

void Routing::init()
{
    routingID = 0;
    proportion = 1;
}

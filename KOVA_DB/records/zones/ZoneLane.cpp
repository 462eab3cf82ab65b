/*
 * Copies lane lists entry by entry, so each list owns its objects, and tells link lists from
 * connector lists.
 */
#include "ZoneLane.h"

QList<ZoneLane*> ZoneLane::copyList(const QList<ZoneLane*>& lanes)
{
    QList<ZoneLane*> result;
    for (const ZoneLane* lane : lanes)
        result.append(new ZoneLane(*lane));
    return result;
}

bool ZoneLane::onLink(const QList<ZoneLane*>& lanes)
{
    for (const ZoneLane* lane : lanes) {
        if (lane->toLaneNumber >= 0)
            return false;
    }
    return true;
}

// Lane entry of an accident, limited or road-work zone: a lane number on a link, or a
// from-lane and to-lane number on a connector. Each entry is allocated separately and
// owned by its zone.
#pragma once
#include <QList>

#include "KovaDbGlobal.h"

struct KOVA_DB_EXPORT ZoneLane
{
    ZoneLane() = default;
    ZoneLane(int zone, int lane, int toLane) : zoneId(zone), laneNumber(lane), toLaneNumber(toLane) {}

    int zoneId = 0;        // id of the owning zone
    int laneNumber = 0;    // lane number on a link, from-lane number on a connector
    int toLaneNumber = -1; // to-lane number on a connector; negative on a link

    // Deep copy of an owned entry list.
    static QList<ZoneLane*> copyList(const QList<ZoneLane*>& lanes);
    // True when no entry names a to-lane (a list without entries counts as on a link).
    static bool onLink(const QList<ZoneLane*>& lanes);
};

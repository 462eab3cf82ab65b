// A limited zone on one road (table LimitedZone): a stretch of some lanes with its
// own speed limit. Owns its lane entries; a copy duplicates them. Lengths in scene px,
// speeds in px/s.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

struct ZoneLane;

class KOVA_DB_EXPORT LimitedZone
{
public:
    LimitedZone();
    LimitedZone(const LimitedZone& other);
    LimitedZone& operator=(const LimitedZone& other);
    ~LimitedZone();

    // True when no lane entry names a to-lane.
    bool isOnLink() const;

    long limitedZoneId = 0;
    QString name;
    double location = 0;   // px
    double zoneLength = 0; // px
    double limitSpeed = 0; // px/s
    int roadId = 0;
    QString roadType = QStringLiteral("link");
    QList<ZoneLane*> lanes; // owned
    int duration = 0;       // s; not stored
};

// An accident zone on one road (table AccidentZone): extent, speed limit and lanes,
// accident level, timing and rescue, and optional time intervals that change the
// extent and lanes. The zone owns its intervals and lane entries; a copy duplicates
// them. Lengths in scene px, speeds in px/s, times in simulated s.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

class AccidentZoneInterval;
struct ZoneLane;

class KOVA_DB_EXPORT AccidentZone
{
public:
    AccidentZone();
    AccidentZone(const AccidentZone& other);
    AccidentZone& operator=(const AccidentZone& other);
    ~AccidentZone();

    // The stored duration when above 0, else by level: up to 0 no end (2147483 s),
    // 1 600 s, 2 3600 s, higher 10800 s.
    int duration() const;
    // Negative setting: only level 3 needs rescue; otherwise the setting decides.
    bool needRescue() const;
    // True when no lane entry names a to-lane.
    bool isOnLink() const;
    // Appends the interval (the zone takes it over); with takeZoneValues the interval
    // first takes the zone's current values.
    void insertInterval(AccidentZoneInterval* interval, bool takeZoneValues);
    // Makes the interval current: its extent, speed and control length, one lane entry
    // per lane number; marks it applied.
    void setVariableParamByInterval(AccidentZoneInterval* interval);

    long accidentZoneId = 0;
    QString name;
    float location = 0;   // px, start along the road
    float zoneLength = 0; // px
    long roadId = 0;
    QString roadType = QStringLiteral("link"); // "link" or "connector"
    double limitedSpeed;                       // px/s, default 20 km/h
    QList<AccidentZoneInterval*> intervals;    // owned, ascending start time when read
    QList<ZoneLane*> lanes;                    // owned
    int level = 0;                             // accident level
    int startTime = 0;                         // s
    int mDuration = 3600;                      // s; 0 or less: the level decides
    int mNeedRescue = -1;                      // 1 yes, 0 no, negative: the level decides
    int waitTimeBeforeRescue = 60;             // s
    int rescueTime = 60;                       // s
    double controlLength;                      // px, default 50 m

private:
    void copyFrom(const AccidentZone& other);
    void releaseOwned();
};

// One time interval of an accident zone with its own extent, speed limit, control
// length and closed lanes (table AccidentZoneInterval). Owned by its zone; owns its
// parameter block. Lengths in scene px, speeds in px/s.
#pragma once
#include <QList>
#include <QString>

#include "IAccidentZoneInterval.h"
#include "KovaDbGlobal.h"

class AccidentZone;

// Values an interval gives its zone while it is current.
struct KOVA_DB_EXPORT AccidentZoneIntervalParam
{
    AccidentZoneIntervalParam();

    float length = 0;       // px
    float location = 0;     // px
    double limitedSpeed;    // px/s, default 20 km/h
    double controlLength;   // px, default 50 m
    QList<int> laneNumbers; // lanes closed in the interval
};

class KOVA_DB_EXPORT AccidentZoneInterval : public IAccidentZoneInterval
{
public:
    AccidentZoneInterval();
    AccidentZoneInterval(const AccidentZoneInterval& other);
    AccidentZoneInterval& operator=(const AccidentZoneInterval& other);
    virtual ~AccidentZoneInterval();

    // Takes the zone's current extent, speed, control length and lane numbers.
    void setVariableAZParam(AccidentZone* zone);

    long intervalId() override { return mIntervalId; }
    long accidentZoneId() override { return mAccidentZoneId; }
    long startTime() override { return mStartTime; }
    long endTime() override { return mEndTime; }
    // Stored px, or metres with Metric; -1 without a parameter block.
    double length(UnitOfMeasure unit = Default) override;
    double location(UnitOfMeasure unit = Default) override;
    // Stored value × 3.6, and × 3.6 × scale with Metric (km/h); -1 without a block.
    double limitedSpeed(UnitOfMeasure unit = Default) override;
    double controlLength(UnitOfMeasure unit = Default) override;
    QList<int> laneNumbers() override;

    // Lane numbers as a compact JSON array ([1,2]) and back (column lAccidentZoneWithLaneNumber).
    static QString listToJsonString(const QList<int>& numbers);
    static QList<int> jsonStringToList(const QString& json);

    int mIntervalId = 0; // column intervalID
    int mAccidentZoneId = 0;
    int mStartTime = 0;                         // s
    int mEndTime = 0;                           // s
    AccidentZoneIntervalParam* param = nullptr; // owned
    bool applied = false;                       // the zone took the values over (or read from the database)
};

// A distribution set ("parameter combination"): per vehicle type, the service times of manually
// served vehicles (seconds, with shares) and the passing speeds of electronically served ones
// (km/h, with shares). Toll points name a set for their service time, toll lanes one for their
// passing speed. Plain values, GUI thread.
#pragma once
#include <QList>
#include <QString>

#include "KovaModelGlobal.h"

struct KOVA_MODEL_EXPORT TimeDisDetail
{
    double time = 0;              // seconds
    double prop = 0;              // share
    qint64 tollParkingTimeId = 0; // owning TollParkingTime
};

struct KOVA_MODEL_EXPORT SpeedDisDetail
{
    double limitSpeed = 0; // km/h
    double prop = 0;       // share
    qint64 tollParkingTimeId = 0;
};

struct KOVA_MODEL_EXPORT TollParkingTime
{
    qint64 id = 0;       // allocator, table "TollParkingTime"
    int vehicleType = 0; // vehicle type code
    double time = 3.0;   // written, never read back
    QList<TimeDisDetail> timeDisList;
    QList<SpeedDisDetail> speedDisList;
};

struct KOVA_MODEL_EXPORT TollParkingTimeDis
{
    qint64 id = 0;
    QString name;
    QList<TollParkingTime> parkingTimeList; // one entry per vehicle type
};

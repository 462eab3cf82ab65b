// A vehicle detector for signal actuation (tables VehicleDetector and
// DetectorVehiType), with the vehicle types it responds to. Plain value; moves take
// the type list over. Lengths in scene px (defaults converted with the network scale).
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"
#include "VehicleType.h"

class KOVA_DB_EXPORT VehicleDetector
{
public:
    VehicleDetector();

    // On a link when no to-lane is set (negative).
    bool isOnLink() const { return toLaneNumber < 0; }
    bool hasVehiType(long code) const;

    long vehicleDetectorId = 0;
    QString name;
    long signalGroupID = 0; // the controller or group served
    int phaseNumber = 0;
    long roadId = 0;
    QString roadType = QStringLiteral("L");
    int laneNumber = 0;
    int toLaneNumber = -1;
    double distToTerminal = 0; // px from the end of the road
    double length;             // px, 1 m
    QString type;              // the vocabulary's word for a standard detector
    int maxGreen = 120;        // s
    QList<VehicleType> vehicleTypes;
};

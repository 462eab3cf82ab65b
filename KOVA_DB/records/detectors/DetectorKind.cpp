/*
 * Builds one constant table that ties each detector kind to its scene item type, its database
 * table and columns, and the tables to clear. The lookup by kind indexes straight into that table,
 * so the order of the rows matters.
 */
#include "DetectorKind.h"

#include "NetItemType.h"

const QVector<DetectorRecordKind>& detectorRecordKinds()
{
    // Initialised once, on the first call, even when several threads arrive together; references
    // to the rows stay valid afterwards.
    static const QVector<DetectorRecordKind> rows = {
        {DetectorKind::DrivInfoCollector,
         NetItemType::GVehicleDrivInfoCollecterType,
         QStringLiteral("VehicleDrivInfoCollecter"),
         QStringLiteral("collecterID"),
         {QStringLiteral("collecterID"), QStringLiteral("roadID")},
         {QStringLiteral("VehicleDrivInfoCollecter")}},
        {DetectorKind::QueueCounter,
         NetItemType::GVehicleQueueCounterType,
         QStringLiteral("VehicleQueueCounter"),
         QStringLiteral("QueueCounterID"),
         {QStringLiteral("QueueCounterID"), QStringLiteral("roadID")},
         {QStringLiteral("VehicleQueueCounter")}},
        {DetectorKind::TravelDetector,
         NetItemType::GVehicleTravelDetectorType,
         QStringLiteral("VehicleTravelDetector"),
         QStringLiteral("detectorId"),
         {QStringLiteral("detectorId"), QStringLiteral("startRoadId"), QStringLiteral("teminalRoadId")},
         {QStringLiteral("VehicleTravelDetector")}},
        // The vehicle types a loop detector counts hang off it (DetectorVehiType), cleared first.
        {DetectorKind::VehicleDetector,
         NetItemType::GVehicleDetectorType,
         QStringLiteral("VehicleDetector"),
         QStringLiteral("vehicleDetectorId"),
         {QStringLiteral("vehicleDetectorId")},
         {QStringLiteral("DetectorVehiType"), QStringLiteral("VehicleDetector")}},
    };
    return rows;
}

const DetectorRecordKind& detectorRecordKind(DetectorKind kind)
{
    // The enum value is the row index: QueueCounter is 1 and gets the second row. A new kind needs
    // its row at the matching position.
    return detectorRecordKinds().at(int(kind));
}

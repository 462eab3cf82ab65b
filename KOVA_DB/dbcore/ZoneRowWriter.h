// Binds the columns of zone and detector rows that the writers of both database layers
// (single-network DBTools and multi-network DBTools_V6) share, so that a record is
// stored the same whatever the schema. The statements stay the writers' own: each binds
// the values below under the placeholder named after the column (":name", ":roadID",
// ...) and adds its own network column where it has one. Texts of columns declared not
// null are bound as the empty text when the record holds a null text, so a record
// without a name still saves. Internal to KOVA_DB; static only, no state.
#pragma once

#include <QString>

#include <functional>

class QSqlQuery;
class VehicleDetector;
class VehicleDrivInfoCollector;
class VehicleQueueCounter;
class VehicleTravelDetector;
class ReduceSpeedArea;
class ReduceSpeedInterval;
class ReduceSpeedVehiType;

class ZoneRowWriter
{
public:
    // Detector rows (the vehicle detector's row without its vehicle types).
    static void bind(QSqlQuery& query, const VehicleDetector& detector);
    static void bind(QSqlQuery& query, const VehicleDrivInfoCollector& collector);
    static void bind(QSqlQuery& query, const VehicleQueueCounter& counter);
    static void bind(QSqlQuery& query, const VehicleTravelDetector& detector);
    // A reduced-speed area's row, one of its intervals, one vehicle-type speed.
    static void bind(QSqlQuery& query, const ReduceSpeedArea& area);
    static void bind(QSqlQuery& query, const ReduceSpeedInterval& interval);
    static void bind(QSqlQuery& query, const ReduceSpeedVehiType& type);

    // Writes the interval rows of an area and the vehicle-type speeds of each interval on
    // the two statements given (prepared by the caller, which has bound any other value
    // they take), in list order, every row tried whatever happened before. run executes a
    // bound statement given whether it was prepared and answers whether it succeeded. False
    // when a row failed or a list entry is null.
    static bool writeReduceSpeedRows(const ReduceSpeedArea& area, QSqlQuery& intervalQuery, bool intervalPrepared,
                                     QSqlQuery& typeQuery, bool typePrepared,
                                     const std::function<bool(QSqlQuery&, bool)>& run);

    // The value for a text column declared not null: a null text becomes the empty text.
    static QString notNullText(const QString& text);
};

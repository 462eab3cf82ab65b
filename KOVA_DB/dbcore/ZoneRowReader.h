// Builds zone and detector records from a selected table row, shared by the readers of
// both database layers (single-network DBTools and multi-network DBTools_V6), which run
// their own selects and hand each row here. Columns are taken by name, ignoring letter
// case; a column the row lacks or a NULL reads as 0, false or the empty text. Both layers
// convert stored values the one way of DbRowValue: reals are cut toward zero and numbers
// stored as text are accepted. Internal to KOVA_DB; one reader per result set, used on
// the thread that owns the query.
#pragma once

#include <QVariant>

#include <memory>

class QSqlQuery;
class AccidentZone;
class AccidentZoneInterval;
class LimitedZone;
class RoadWorkZone;
class Reconstruction;
struct PassagewayLanePoint;
class ReduceSpeedArea;
class ReduceSpeedInterval;
class ReduceSpeedVehiType;
class VehicleDetector;
class VehicleDrivInfoCollector;
class VehicleQueueCounter;
class VehicleTravelDetector;
struct ZoneLane;

class DbRowColumns;

class ZoneRowReader
{
public:
    // row must have been run; the reader reads the row it stands on at each call.
    explicit ZoneRowReader(const QSqlQuery& row);
    ~ZoneRowReader();
    ZoneRowReader(const ZoneRowReader&) = delete;
    ZoneRowReader& operator=(const ZoneRowReader&) = delete;

    void read(AccidentZone& zone) const;
    // The interval of zone zoneId; marked applied.
    void read(AccidentZoneInterval& interval, long zoneId) const;
    void read(LimitedZone& zone) const;
    void read(RoadWorkZone& zone) const;
    void read(Reconstruction& reconstruction) const;
    void read(PassagewayLanePoint& point, int reconstructionId) const;
    // The area row only (its intervals and speeds come from their own tables).
    void read(ReduceSpeedArea& area) const;
    void read(ReduceSpeedInterval& interval, long areaId) const;
    void read(ReduceSpeedVehiType& type, long areaId, long intervalId) const;
    // The detector row only; a NULL toLaneNumber keeps the record's value.
    void read(VehicleDetector& detector) const;
    void read(VehicleDrivInfoCollector& collector) const;
    void read(VehicleQueueCounter& counter) const;
    void read(VehicleTravelDetector& detector) const;
    // A new lane range of zone zoneId from a "...WithLane" row, owned by the caller.
    ZoneLane* readLane(long zoneId) const;

private:
    QVariant value(const char* column) const;
    qint64 whole(const char* column) const;
    int number(const char* column) const { return static_cast<int>(whole(column)); }
    qint64 cut(const char* column) const { return whole(column); }
    double real(const char* column) const { return value(column).toDouble(); }
    QString text(const char* column) const { return value(column).toString(); }
    bool flag(const char* column) const;

    const QSqlQuery& mRow;
    std::unique_ptr<DbRowColumns> mColumns;
};

// Builds pedestrian records from a selected table row, shared by the readers of both
// database layers (single-network DBTools and multi-network DBTools_V6), so that a row
// reads the same whatever the schema. Columns are taken by name, ignoring letter case; a
// column the row lacks or a NULL reads as 0, false, empty text or an empty blob (which
// decodes to zero coordinates, an empty polygon or empty containers). Ids are narrowed to
// 32 bits. Geometry is in scene px as the records hold it. Internal to KOVA_DB; static
// only, no state, callable from any thread on that thread's own query.
#pragma once

class QSqlQuery;
class PedestrianRegion;
class PedestrianRectArea;
class PedestrianEllipseArea;
class PedestrianTriangleArea;
class PedestrianFanShapeArea;
class PedestrianPolygonArea;
class PedestrianSideWalk;
class PedestrianCrossWalk;
class PedestrianQueueRegion;
class PedestrianType;
class PedestrianComposition;
class PedestrianModelParam;
class PedestrianPathStartPoint;
class PedestrianDecisionPoint;
class PedestrianPathEndPoint;
class PedestrianPathMiddlePoint;
class PedestrianPathData;
class PedestrianPathStartPointConfigInfo;
class PedestrianDecisionPointConfigInfo;
class PedestrianTravelDetector;

class PedestrianRowReader
{
public:
    // Areas: the common region columns the kind's table has, then the kind's own columns.
    static void read(const QSqlQuery& row, PedestrianRectArea& area);
    static void read(const QSqlQuery& row, PedestrianEllipseArea& area);
    static void read(const QSqlQuery& row, PedestrianTriangleArea& area);
    static void read(const QSqlQuery& row, PedestrianFanShapeArea& area);
    static void read(const QSqlQuery& row, PedestrianPolygonArea& area);
    // Side walks and crosswalks have no flag columns: the record's flags stay as they are.
    static void read(const QSqlQuery& row, PedestrianSideWalk& area);
    static void read(const QSqlQuery& row, PedestrianCrossWalk& area);
    // Stair regions have neither flag columns nor a speed factor.
    static void read(const QSqlQuery& row, PedestrianQueueRegion& area);

    static void read(const QSqlQuery& row, PedestrianType& type);
    static void read(const QSqlQuery& row, PedestrianComposition& composition);
    static void read(const QSqlQuery& row, PedestrianModelParam& param);
    static void read(const QSqlQuery& row, PedestrianPathStartPoint& point);
    static void read(const QSqlQuery& row, PedestrianDecisionPoint& point);
    static void read(const QSqlQuery& row, PedestrianPathEndPoint& point);
    static void read(const QSqlQuery& row, PedestrianPathMiddlePoint& point);
    static void read(const QSqlQuery& row, PedestrianPathData& path);
    // Configurations read configInfo only: the point id is the first integer of the blob.
    static void read(const QSqlQuery& row, PedestrianPathStartPointConfigInfo& config);
    static void read(const QSqlQuery& row, PedestrianDecisionPointConfigInfo& config);
    static void read(const QSqlQuery& row, PedestrianTravelDetector& detector);

private:
    // Which of the common region columns a kind's table has.
    enum class RegionColumns {
        All,           // every common column
        NoFlags,       // no isObstacle, isBoardingArea, isAlightingArea
        NoFlagsNoSpeed // no flags and no expectSpeedFactor
    };
    static void readRegion(const QSqlQuery& row, const char* idColumn, PedestrianRegion& area, RegionColumns columns);
};

// The store of the pedestrian records: the eight area kinds (rectangles, ellipses, triangles, fan shapes, polygons,
// side walks, crosswalks, stair regions), pedestrian types and compositions, the model parameters, the path start,
// decision, end and middle points, the paths, the configurations of start and decision points and the travel-time
// detectors. PedestrianStoreV5 serves databases of one network (schema versions up to 5), PedestrianStoreV6 those
// of several (schema 6 and later, every row keyed by its network); NetworkStores makes the one the database needs.
// A row is turned into a record by PedestrianRowReader on both layouts, so a record reads alike whatever the
// schema. Every call answers its failures with its value (StoreReply). Writers: one row of the kind's table (the
// record taken by value and left unchanged); geometry, composition details, middle-point ids and configurations go
// into blob columns in the data-stream form of the records; a failed statement makes the answer false; with
// ownTransaction the row is committed only when it was written, else rolled back, and a caller's open transaction
// is joined. Readers: a new record (owned by the caller) built from the row of that id, or null when there is no
// such row or the select failed (nothing recorded). Id lists append the ids of the kind in ascending order to the
// caller's list (never cleared); true without ids when the database has no table of the kind; false when the select
// failed. Threads: see RecordStore.
#pragma once
#include <QList>

#include "RecordStore.h"

class PedestrianComposition;
class PedestrianCrossWalk;
class PedestrianDecisionPoint;
class PedestrianDecisionPointConfigInfo;
class PedestrianEllipseArea;
class PedestrianFanShapeArea;
class PedestrianModelParam;
class PedestrianPathData;
class PedestrianPathEndPoint;
class PedestrianPathMiddlePoint;
class PedestrianPathStartPoint;
class PedestrianPathStartPointConfigInfo;
class PedestrianPolygonArea;
class PedestrianQueueRegion;
class PedestrianRectArea;
class PedestrianSideWalk;
class PedestrianTravelDetector;
class PedestrianTriangleArea;
class PedestrianType;

class KOVA_DB_EXPORT PedestrianStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    StoreReply<bool> insertRectArea(const PedestrianRectArea& record, bool ownTransaction)
    {
        return run([&] { return writeRectArea(record, ownTransaction); });
    }
    StoreReply<PedestrianRectArea*> rectArea(long id)
    {
        return run([&] { return readRectArea(id); });
    }
    StoreReply<bool> rectAreaIds(QList<long>& ids)
    {
        return run([&] { return appendRectAreaIds(ids); });
    }

    StoreReply<bool> insertEllipseArea(const PedestrianEllipseArea& record, bool ownTransaction)
    {
        return run([&] { return writeEllipseArea(record, ownTransaction); });
    }
    StoreReply<PedestrianEllipseArea*> ellipseArea(long id)
    {
        return run([&] { return readEllipseArea(id); });
    }
    StoreReply<bool> ellipseAreaIds(QList<long>& ids)
    {
        return run([&] { return appendEllipseAreaIds(ids); });
    }

    StoreReply<bool> insertTriangleArea(const PedestrianTriangleArea& record, bool ownTransaction)
    {
        return run([&] { return writeTriangleArea(record, ownTransaction); });
    }
    StoreReply<PedestrianTriangleArea*> triangleArea(long id)
    {
        return run([&] { return readTriangleArea(id); });
    }
    StoreReply<bool> triangleAreaIds(QList<long>& ids)
    {
        return run([&] { return appendTriangleAreaIds(ids); });
    }

    StoreReply<bool> insertFanShapeArea(const PedestrianFanShapeArea& record, bool ownTransaction)
    {
        return run([&] { return writeFanShapeArea(record, ownTransaction); });
    }
    StoreReply<PedestrianFanShapeArea*> fanShapeArea(long id)
    {
        return run([&] { return readFanShapeArea(id); });
    }
    StoreReply<bool> fanShapeAreaIds(QList<long>& ids)
    {
        return run([&] { return appendFanShapeAreaIds(ids); });
    }

    StoreReply<bool> insertPolygonArea(const PedestrianPolygonArea& record, bool ownTransaction)
    {
        return run([&] { return writePolygonArea(record, ownTransaction); });
    }
    StoreReply<PedestrianPolygonArea*> polygonArea(long id)
    {
        return run([&] { return readPolygonArea(id); });
    }
    StoreReply<bool> polygonAreaIds(QList<long>& ids)
    {
        return run([&] { return appendPolygonAreaIds(ids); });
    }

    StoreReply<bool> insertSideWalk(const PedestrianSideWalk& record, bool ownTransaction)
    {
        return run([&] { return writeSideWalk(record, ownTransaction); });
    }
    StoreReply<PedestrianSideWalk*> sideWalk(long id)
    {
        return run([&] { return readSideWalk(id); });
    }
    StoreReply<bool> sideWalkIds(QList<long>& ids)
    {
        return run([&] { return appendSideWalkIds(ids); });
    }

    StoreReply<bool> insertCrossWalk(const PedestrianCrossWalk& record, bool ownTransaction)
    {
        return run([&] { return writeCrossWalk(record, ownTransaction); });
    }
    StoreReply<PedestrianCrossWalk*> crossWalk(long id)
    {
        return run([&] { return readCrossWalk(id); });
    }
    StoreReply<bool> crossWalkIds(QList<long>& ids)
    {
        return run([&] { return appendCrossWalkIds(ids); });
    }

    // The stair-region lister answers true without ids when the database has no stair-region table.
    StoreReply<bool> insertQueueRegion(const PedestrianQueueRegion& record, bool ownTransaction)
    {
        return run([&] { return writeQueueRegion(record, ownTransaction); });
    }
    StoreReply<PedestrianQueueRegion*> queueRegion(long id)
    {
        return run([&] { return readQueueRegion(id); });
    }
    StoreReply<bool> queueRegionIds(QList<long>& ids)
    {
        return run([&] { return appendQueueRegionIds(ids); });
    }

    StoreReply<bool> insertType(const PedestrianType& record, bool ownTransaction)
    {
        return run([&] { return writeType(record, ownTransaction); });
    }
    StoreReply<PedestrianType*> type(long code)
    {
        return run([&] { return readType(code); });
    }
    StoreReply<bool> typeIds(QList<long>& ids)
    {
        return run([&] { return appendTypeIds(ids); });
    }

    StoreReply<bool> insertComposition(const PedestrianComposition& record, bool ownTransaction)
    {
        return run([&] { return writeComposition(record, ownTransaction); });
    }
    StoreReply<PedestrianComposition*> composition(long code)
    {
        return run([&] { return readComposition(code); });
    }
    StoreReply<bool> compositionIds(QList<long>& ids)
    {
        return run([&] { return appendCompositionIds(ids); });
    }

    // The reader answers the first row the database delivers; null without one.
    StoreReply<bool> insertModelParam(const PedestrianModelParam& record, bool ownTransaction)
    {
        return run([&] { return writeModelParam(record, ownTransaction); });
    }
    StoreReply<PedestrianModelParam*> modelParam()
    {
        return run([&] { return readModelParam(); });
    }

    StoreReply<bool> insertStartPoint(const PedestrianPathStartPoint& record, bool ownTransaction)
    {
        return run([&] { return writeStartPoint(record, ownTransaction); });
    }
    StoreReply<PedestrianPathStartPoint*> startPoint(long id)
    {
        return run([&] { return readStartPoint(id); });
    }
    StoreReply<bool> startPointIds(QList<long>& ids)
    {
        return run([&] { return appendStartPointIds(ids); });
    }

    // The name is written as well, so that a decision point keeps its name.
    StoreReply<bool> insertDecisionPoint(const PedestrianDecisionPoint& record, bool ownTransaction)
    {
        return run([&] { return writeDecisionPoint(record, ownTransaction); });
    }
    StoreReply<PedestrianDecisionPoint*> decisionPoint(long id)
    {
        return run([&] { return readDecisionPoint(id); });
    }
    StoreReply<bool> decisionPointIds(QList<long>& ids)
    {
        return run([&] { return appendDecisionPointIds(ids); });
    }

    StoreReply<bool> insertEndPoint(const PedestrianPathEndPoint& record, bool ownTransaction)
    {
        return run([&] { return writeEndPoint(record, ownTransaction); });
    }
    StoreReply<PedestrianPathEndPoint*> endPoint(long id)
    {
        return run([&] { return readEndPoint(id); });
    }
    StoreReply<bool> endPointIds(QList<long>& ids)
    {
        return run([&] { return appendEndPointIds(ids); });
    }

    StoreReply<bool> insertMiddlePoint(const PedestrianPathMiddlePoint& record, bool ownTransaction)
    {
        return run([&] { return writeMiddlePoint(record, ownTransaction); });
    }
    StoreReply<PedestrianPathMiddlePoint*> middlePoint(long id)
    {
        return run([&] { return readMiddlePoint(id); });
    }
    StoreReply<bool> middlePointIds(QList<long>& ids)
    {
        return run([&] { return appendMiddlePointIds(ids); });
    }

    StoreReply<bool> insertPath(const PedestrianPathData& record, bool ownTransaction)
    {
        return run([&] { return writePath(record, ownTransaction); });
    }
    StoreReply<PedestrianPathData*> path(long id)
    {
        return run([&] { return readPath(id); });
    }
    StoreReply<bool> pathIds(QList<long>& ids)
    {
        return run([&] { return appendPathIds(ids); });
    }

    // Configurations take their point id from their blob; the lister gives the ids of the points that have a
    // configuration row.
    StoreReply<bool> insertStartPointConfig(const PedestrianPathStartPointConfigInfo& record, bool ownTransaction)
    {
        return run([&] { return writeStartPointConfig(record, ownTransaction); });
    }
    StoreReply<PedestrianPathStartPointConfigInfo*> startPointConfig(long startPointId)
    {
        return run([&] { return readStartPointConfig(startPointId); });
    }
    StoreReply<bool> startPointConfigIds(QList<long>& ids)
    {
        return run([&] { return appendStartPointConfigIds(ids); });
    }

    StoreReply<bool> insertDecisionPointConfig(const PedestrianDecisionPointConfigInfo& record, bool ownTransaction)
    {
        return run([&] { return writeDecisionPointConfig(record, ownTransaction); });
    }
    StoreReply<PedestrianDecisionPointConfigInfo*> decisionPointConfig(long decisionPointId)
    {
        return run([&] { return readDecisionPointConfig(decisionPointId); });
    }
    StoreReply<bool> decisionPointConfigIds(QList<long>& ids)
    {
        return run([&] { return appendDecisionPointConfigIds(ids); });
    }

    // The writer writes nothing and answers false for a null detector, which stays the caller's.
    StoreReply<bool> insertTravelDetector(PedestrianTravelDetector* detector, bool ownTransaction)
    {
        return run([&] { return writeTravelDetector(detector, ownTransaction); });
    }
    StoreReply<PedestrianTravelDetector*> travelDetector(long id)
    {
        return run([&] { return readTravelDetector(id); });
    }
    StoreReply<bool> travelDetectorIds(QList<long>& ids)
    {
        return run([&] { return appendTravelDetectorIds(ids); });
    }

protected:
    virtual bool writeRectArea(const PedestrianRectArea& record, bool ownTransaction) = 0;
    virtual PedestrianRectArea* readRectArea(long id) = 0;
    virtual bool appendRectAreaIds(QList<long>& ids) = 0;
    virtual bool writeEllipseArea(const PedestrianEllipseArea& record, bool ownTransaction) = 0;
    virtual PedestrianEllipseArea* readEllipseArea(long id) = 0;
    virtual bool appendEllipseAreaIds(QList<long>& ids) = 0;
    virtual bool writeTriangleArea(const PedestrianTriangleArea& record, bool ownTransaction) = 0;
    virtual PedestrianTriangleArea* readTriangleArea(long id) = 0;
    virtual bool appendTriangleAreaIds(QList<long>& ids) = 0;
    virtual bool writeFanShapeArea(const PedestrianFanShapeArea& record, bool ownTransaction) = 0;
    virtual PedestrianFanShapeArea* readFanShapeArea(long id) = 0;
    virtual bool appendFanShapeAreaIds(QList<long>& ids) = 0;
    virtual bool writePolygonArea(const PedestrianPolygonArea& record, bool ownTransaction) = 0;
    virtual PedestrianPolygonArea* readPolygonArea(long id) = 0;
    virtual bool appendPolygonAreaIds(QList<long>& ids) = 0;
    virtual bool writeSideWalk(const PedestrianSideWalk& record, bool ownTransaction) = 0;
    virtual PedestrianSideWalk* readSideWalk(long id) = 0;
    virtual bool appendSideWalkIds(QList<long>& ids) = 0;
    virtual bool writeCrossWalk(const PedestrianCrossWalk& record, bool ownTransaction) = 0;
    virtual PedestrianCrossWalk* readCrossWalk(long id) = 0;
    virtual bool appendCrossWalkIds(QList<long>& ids) = 0;
    virtual bool writeQueueRegion(const PedestrianQueueRegion& record, bool ownTransaction) = 0;
    virtual PedestrianQueueRegion* readQueueRegion(long id) = 0;
    virtual bool appendQueueRegionIds(QList<long>& ids) = 0;
    virtual bool writeType(const PedestrianType& record, bool ownTransaction) = 0;
    virtual PedestrianType* readType(long code) = 0;
    virtual bool appendTypeIds(QList<long>& ids) = 0;
    virtual bool writeComposition(const PedestrianComposition& record, bool ownTransaction) = 0;
    virtual PedestrianComposition* readComposition(long code) = 0;
    virtual bool appendCompositionIds(QList<long>& ids) = 0;
    virtual bool writeModelParam(const PedestrianModelParam& record, bool ownTransaction) = 0;
    virtual PedestrianModelParam* readModelParam() = 0;
    virtual bool writeStartPoint(const PedestrianPathStartPoint& record, bool ownTransaction) = 0;
    virtual PedestrianPathStartPoint* readStartPoint(long id) = 0;
    virtual bool appendStartPointIds(QList<long>& ids) = 0;
    virtual bool writeDecisionPoint(const PedestrianDecisionPoint& record, bool ownTransaction) = 0;
    virtual PedestrianDecisionPoint* readDecisionPoint(long id) = 0;
    virtual bool appendDecisionPointIds(QList<long>& ids) = 0;
    virtual bool writeEndPoint(const PedestrianPathEndPoint& record, bool ownTransaction) = 0;
    virtual PedestrianPathEndPoint* readEndPoint(long id) = 0;
    virtual bool appendEndPointIds(QList<long>& ids) = 0;
    virtual bool writeMiddlePoint(const PedestrianPathMiddlePoint& record, bool ownTransaction) = 0;
    virtual PedestrianPathMiddlePoint* readMiddlePoint(long id) = 0;
    virtual bool appendMiddlePointIds(QList<long>& ids) = 0;
    virtual bool writePath(const PedestrianPathData& record, bool ownTransaction) = 0;
    virtual PedestrianPathData* readPath(long id) = 0;
    virtual bool appendPathIds(QList<long>& ids) = 0;
    virtual bool writeStartPointConfig(const PedestrianPathStartPointConfigInfo& record, bool ownTransaction) = 0;
    virtual PedestrianPathStartPointConfigInfo* readStartPointConfig(long startPointId) = 0;
    virtual bool appendStartPointConfigIds(QList<long>& ids) = 0;
    virtual bool writeDecisionPointConfig(const PedestrianDecisionPointConfigInfo& record, bool ownTransaction) = 0;
    virtual PedestrianDecisionPointConfigInfo* readDecisionPointConfig(long decisionPointId) = 0;
    virtual bool appendDecisionPointConfigIds(QList<long>& ids) = 0;
    virtual bool writeTravelDetector(PedestrianTravelDetector* detector, bool ownTransaction) = 0;
    virtual PedestrianTravelDetector* readTravelDetector(long id) = 0;
    virtual bool appendTravelDetectorIds(QList<long>& ids) = 0;
};

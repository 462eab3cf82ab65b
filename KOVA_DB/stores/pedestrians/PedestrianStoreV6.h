// The pedestrian store of multi-network databases (schema 6 and later): every statement keeps to the store's
// network by its netId column.
#pragma once
#include "PedestrianStore.h"

// Stores and loads pedestrian records in databases that hold more than one network in the same
// tables. It has no state of its own: connection and network id come from the base class, whose
// constructors it takes over. For most kinds there is a writer, a reader and an id lister, and the
// ids a lister appends are the ones its reader takes. A loader thus lists first and then reads id
// by id. The overrides are protected, so outside code reaches them through PedestrianStore.
class KOVA_DB_EXPORT PedestrianStoreV6 : public PedestrianStore
{
public:
    using PedestrianStore::PedestrianStore;

protected:
    // With ownTransaction true the row gets a transaction of its own; with false it joins the one
    // the caller has open and the caller must finish it.
    bool writeRectArea(const PedestrianRectArea& record, bool ownTransaction) override;
    // Gives a new record that the caller must delete, or null when the network has no such row or
    // the select fails. The other area readers do the same.
    PedestrianRectArea* readRectArea(long id) override;
    // Adds to the list without clearing it, so one list may be passed to several listers.
    bool appendRectAreaIds(QList<long>& ids) override;
    bool writeEllipseArea(const PedestrianEllipseArea& record, bool ownTransaction) override;
    PedestrianEllipseArea* readEllipseArea(long id) override;
    bool appendEllipseAreaIds(QList<long>& ids) override;
    bool writeTriangleArea(const PedestrianTriangleArea& record, bool ownTransaction) override;
    PedestrianTriangleArea* readTriangleArea(long id) override;
    bool appendTriangleAreaIds(QList<long>& ids) override;
    bool writeFanShapeArea(const PedestrianFanShapeArea& record, bool ownTransaction) override;
    PedestrianFanShapeArea* readFanShapeArea(long id) override;
    bool appendFanShapeAreaIds(QList<long>& ids) override;
    bool writePolygonArea(const PedestrianPolygonArea& record, bool ownTransaction) override;
    PedestrianPolygonArea* readPolygonArea(long id) override;
    bool appendPolygonAreaIds(QList<long>& ids) override;
    bool writeSideWalk(const PedestrianSideWalk& record, bool ownTransaction) override;
    PedestrianSideWalk* readSideWalk(long id) override;
    bool appendSideWalkIds(QList<long>& ids) override;
    bool writeCrossWalk(const PedestrianCrossWalk& record, bool ownTransaction) override;
    PedestrianCrossWalk* readCrossWalk(long id) override;
    bool appendCrossWalkIds(QList<long>& ids) override;
    // The only area kind written with neither the three flags nor expectSpeedFactor.
    bool writeQueueRegion(const PedestrianQueueRegion& record, bool ownTransaction) override;
    PedestrianQueueRegion* readQueueRegion(long id) override;
    bool appendQueueRegionIds(QList<long>& ids) override;
    bool writeType(const PedestrianType& record, bool ownTransaction) override;
    // Types and compositions are addressed by a code in place of an id.
    PedestrianType* readType(long code) override;
    bool appendTypeIds(QList<long>& ids) override;
    bool writeComposition(const PedestrianComposition& record, bool ownTransaction) override;
    PedestrianComposition* readComposition(long code) override;
    bool appendCompositionIds(QList<long>& ids) override;
    bool writeModelParam(const PedestrianModelParam& record, bool ownTransaction) override;
    // Takes no id and has no matching lister, unlike the other readers.
    PedestrianModelParam* readModelParam() override;
    bool writeStartPoint(const PedestrianPathStartPoint& record, bool ownTransaction) override;
    PedestrianPathStartPoint* readStartPoint(long id) override;
    bool appendStartPointIds(QList<long>& ids) override;
    bool writeDecisionPoint(const PedestrianDecisionPoint& record, bool ownTransaction) override;
    PedestrianDecisionPoint* readDecisionPoint(long id) override;
    bool appendDecisionPointIds(QList<long>& ids) override;
    bool writeEndPoint(const PedestrianPathEndPoint& record, bool ownTransaction) override;
    PedestrianPathEndPoint* readEndPoint(long id) override;
    bool appendEndPointIds(QList<long>& ids) override;
    bool writeMiddlePoint(const PedestrianPathMiddlePoint& record, bool ownTransaction) override;
    PedestrianPathMiddlePoint* readMiddlePoint(long id) override;
    bool appendMiddlePointIds(QList<long>& ids) override;
    bool writePath(const PedestrianPathData& record, bool ownTransaction) override;
    PedestrianPathData* readPath(long id) override;
    bool appendPathIds(QList<long>& ids) override;
    bool writeStartPointConfig(const PedestrianPathStartPointConfigInfo& record, bool ownTransaction) override;
    // Addressed by the id of the start point the configuration belongs to; the decision point
    // configuration works alike.
    PedestrianPathStartPointConfigInfo* readStartPointConfig(long startPointId) override;
    bool appendStartPointConfigIds(QList<long>& ids) override;
    bool writeDecisionPointConfig(const PedestrianDecisionPointConfigInfo& record, bool ownTransaction) override;
    PedestrianDecisionPointConfigInfo* readDecisionPointConfig(long decisionPointId) override;
    bool appendDecisionPointConfigIds(QList<long>& ids) override;
    // Takes a pointer where the other writers take a reference.
    bool writeTravelDetector(PedestrianTravelDetector* detector, bool ownTransaction) override;
    PedestrianTravelDetector* readTravelDetector(long id) override;
    bool appendTravelDetectorIds(QList<long>& ids) override;
};

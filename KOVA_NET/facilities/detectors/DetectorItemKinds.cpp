/*
 * Gives scene and loader code one uniform way to handle the item lists of the different detector
 * kinds. A class template is bound at compile time to one list member of GraphicsScene, and each
 * constant row adds the kind and a function that loads one item. Callers walk detectorItemKinds()
 * or look a row up by item type, then pass in the scene or loader to work on; the rows themselves
 * hold no scene state.
 */
#include "DetectorItemKinds.h"

#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "IRoadNetLoader.h"

DetectorItemKind::~DetectorItemKind() = default;

int DetectorItemKind::itemType() const
{
    // Read from the kind's record row, so the type number is not repeated here.
    return detectorRecordKind(kind()).itemType;
}

namespace {

using Loader = QGraphicsItem* (*)(IRoadNetLoader&, QSqlDatabase&, long netId, long id);

// A kind whose items the scene keeps in the list List.
template <typename Item, QList<Item*> GraphicsScene::*List> class ListedKind : public DetectorItemKind
{
public:
    ListedKind(DetectorKind kind, Loader load) : mKind(kind), mLoad(load) {}
    DetectorKind kind() const override { return mKind; }
    void share(GraphicsScene& to, const GraphicsScene& from) const override
    {
        // Copies the pointers, not the items; a list that already holds the same pointers in the
        // same order is left untouched.
        if (to.*List != from.*List)
            to.*List = from.*List;
    }
    void forget(GraphicsScene& scene) const override { (scene.*List).clear(); }
    int count(const GraphicsScene& scene) const override { return int((scene.*List).size()); }
    QGraphicsItem* load(IRoadNetLoader& loader, QSqlDatabase& db, long netId, long id) const override
    {
        // A row without a load function answers null, which callers must expect.
        return mLoad ? mLoad(loader, db, netId, id) : nullptr;
    }

private:
    DetectorKind mKind;
    Loader mLoad;
};

// The stated return type lets the lambda convert to Loader even if the loader's method returns a
// more specific pointer.
const ListedKind<GVehicleDrivInfoCollector, &GraphicsScene::mlGVehicleDrivInfoCollector> gCollectors{
    DetectorKind::DrivInfoCollector,
    [](IRoadNetLoader& loader, QSqlDatabase& db, long netId, long id) -> QGraphicsItem* {
        return loader.createGVehicleDrivInfoCollecter(db, netId, id, false);
    }};
const ListedKind<GVehicleQueueCounter, &GraphicsScene::mlGVehicleQueueCounter> gQueueCounters{
    DetectorKind::QueueCounter, [](IRoadNetLoader& loader, QSqlDatabase& db, long netId, long id) -> QGraphicsItem* {
        return loader.createGVehicleQueueCounter(db, netId, id, false);
    }};
// The loader makes the start item; its terminal partner comes with it.
const ListedKind<GVehicleTravelDetector, &GraphicsScene::mlGVehicleTravelDetector> gTravelDetectors{
    DetectorKind::TravelDetector, [](IRoadNetLoader& loader, QSqlDatabase& db, long netId, long id) -> QGraphicsItem* {
        return loader.createGVehicleTravelDetector(db, netId, id, false);
    }};
// Loop detectors are made by the window one by one.
const ListedKind<GVehicleDetector, &GraphicsScene::mlGVehicleDetector> gVehicleDetectors{DetectorKind::VehicleDetector,
                                                                                         nullptr};

} // namespace

const QVector<const DetectorItemKind*>& detectorItemKinds()
{
    // Built on the first call and shared from then on; the language makes this initialisation
    // happen once even with several threads. A new row has to be entered here to be found.
    static const QVector<const DetectorItemKind*> rows = {&gCollectors, &gQueueCounters, &gTravelDetectors,
                                                          &gVehicleDetectors};
    return rows;
}

const DetectorItemKind* detectorItemKindOfType(int itemType)
{
    for (const DetectorItemKind* kind : detectorItemKinds())
        if (kind->itemType() == itemType)
            return kind;
    return nullptr;
}

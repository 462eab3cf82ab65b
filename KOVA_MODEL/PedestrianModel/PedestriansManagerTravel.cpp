// The pedestrian manager's registry of travel detectors: the pairs of scene ends, the records
// they share, and the copies a run measures with.
#include <QAbstractGraphicsShapeItem>
#include <memory>
#include <spdlog/spdlog.h>

#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianTravelDetector.h"

// Takes ownership of the record. If an area cannot be found, the record is freed on return and
// nothing is registered.
void PedestriansManager::addPedestrianTravelDetector(PedestrianTravelDetector* detector)
{
    std::unique_ptr<PedestrianTravelDetector> record(detector);
    if (!record)
        return;
    IGraphicsRegionItem* start = gpScene ? gpScene->findPedestrianAreaById(record->startRegionId) : nullptr;
    IGraphicsRegionItem* end = gpScene ? gpScene->findPedestrianAreaById(record->endRegionId) : nullptr;
    if (!start || !end || !start->getItem() || !end->getItem()) {
        spdlog::warn("pedestrian travel detector {}: area {} or {} is gone, the detector is dropped",
                     record->pedestrianTravelDetectorId, record->startRegionId, record->endRegionId);
        return;
    }
    // Given up only now that both areas are known. From here the two ends share one record, which
    // removeTravelDetector frees.
    PedestrianTravelDetector* shared = record.release();
    auto* first = new TGraphicsPedestrianTravelDetector(shared, this, true, start->getItem());
    auto* second = new TGraphicsPedestrianTravelDetector(shared, this, false, end->getItem());
    // Each end must know the other: an end without a partner is treated as half drawn on removal
    // and its record is deleted.
    first->setPairItem(second);
    second->setPairItem(first);
    mlTravelDetectorPairs.append(qMakePair(first, second));
}

// For ends that already exist; the pair is stored as it is, without any check.
void PedestriansManager::addPedestrianTravelDetector(const TravelDetectorPair& pair)
{
    mlTravelDetectorPairs.append(pair);
}

// Called with either end of a pair. It frees the shared record and deletes the other end, but
// leaves the given item itself to the caller.
void PedestriansManager::removeTravelDetector(TGraphicsPedestrianTravelDetector* item)
{
    if (!item)
        return;
    int index = -1;
    for (int i = 0; i < mlTravelDetectorPairs.size() && index < 0; ++i)
        if (mlTravelDetectorPairs.at(i).first == item || mlTravelDetectorPairs.at(i).second == item)
            index = i;
    if (index < 0) {
        // A half-drawn detector owns its record alone; an end the registry deleted owns nothing.
        if (!item->getPairItem())
            delete item->getDetectorData();
        return;
    }
    // Taken out of the registry before anything is deleted, so a nested call for the other end
    // finds no pair and cannot free the record again.
    const TravelDetectorPair pair = mlTravelDetectorPairs.takeAt(index);
    TGraphicsPedestrianTravelDetector* other = pair.first == item ? pair.second : pair.first;
    // The record is deleted once, through one end; both ends are then told to release it.
    delete item->getDetectorData();
    item->releaseDetector();
    if (other) {
        other->releaseDetector();
        delete other;
    }
}

QList<PedestrianTravelDetector*> PedestriansManager::getAllPedestrianTravelDetectorData() const
{
    QList<PedestrianTravelDetector*> records;
    // Reading the first end is enough, as both share the record; reading both would list it twice.
    for (const TravelDetectorPair& pair : mlTravelDetectorPairs)
        if (pair.first)
            if (PedestrianTravelDetector* record = pair.first->getDbData())
                records.append(record);
    return records;
}

PedestrianTravelDetector* PedestriansManager::getPedestrianTravelDetectorInfoById(long id) const
{
    for (const TravelDetectorPair& pair : mlTravelDetectorPairs)
        if (pair.first && pair.first->getDetectorData() &&
            pair.first->getDetectorData()->pedestrianTravelDetectorId == id)
            return pair.first->getDetectorData();
    return nullptr;
}

void PedestriansManager::prepareTravelDetactorData()
{
    QList<PedestrianTravelDetector> detectors;
    // The records are copied by value, so a later edit or removal of a detector does not reach the
    // list prepared here.
    for (const TravelDetectorPair& pair : mlTravelDetectorPairs)
        if (pair.first && pair.first->getDetectorData())
            detectors.append(*pair.first->getDetectorData());
    mTravel.prepare(detectors);
}

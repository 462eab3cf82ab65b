// The part of the run's image that holds what stands on its roads and paths besides lamps, areas
// and decision points, each kind taken in the order a vehicle's step searched the scene for it,
// so that a reader of the image finds the same objects in the same order; and the comparison that
// tells the manager thread, between batches, that the scene's differ from those taken.
#include <QMultiHash>

#include "GraphicsScene.h"
#include "RunImage.h"

namespace runimage {

void Image::takeStanding(GraphicsScene* scene)
{
    // Event objects: per road what the road relation's values() answer (most recently related
    // first), and the relation as iterated, to compare with the scene's later.
    const QMultiHash<ISection*, CustomerGraphicsObject*>& onRoad = scene->mhCustomerItemOnRoad;
    mSceneEventObjects.reserve(std::size_t(onRoad.size()));
    for (auto it = onRoad.cbegin(); it != onRoad.cend(); ++it)
        mSceneEventObjects.emplace_back(it.key(), it.value());
    if (!onRoad.isEmpty())
        for (Road& road : mRoads)
            road.eventObjects = onRoad.values(road.section).toVector();
}

bool Image::standingIsOutOf(GraphicsScene* scene) const
{
    // The same relation iterated in the same order gives the same values() for every road; a
    // relation rehashed with the same content only costs a new image.
    const QMultiHash<ISection*, CustomerGraphicsObject*>& onRoad = scene->mhCustomerItemOnRoad;
    if (std::size_t(onRoad.size()) != mSceneEventObjects.size())
        return true;
    std::size_t i = 0;
    for (auto it = onRoad.cbegin(); it != onRoad.cend(); ++it, ++i)
        if (mSceneEventObjects[i].first != it.key() || mSceneEventObjects[i].second != it.value())
            return true;
    return false;
}

const QVector<CustomerGraphicsObject*>* eventObjectsOn(const ISection* section)
{
    const Road* road = section ? roadOf(section) : nullptr;
    return road ? &road->eventObjects : nullptr;
}

} // namespace runimage

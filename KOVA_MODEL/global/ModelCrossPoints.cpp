#include "ModelCrossPoints.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "IConnector.h"
#include "ILaneConnector.h"
#include "NetInterface.h"

QList<Online::CrossPoint> collectNetworkCrossPoints(NetInterface* net)
{
    QList<Online::CrossPoint> result;
    if (!net)
        return result;
    // Each worker only reads the network and fills its own slots; the calling thread joins them
    // all before reading (standard threads, so the hand-over is visible to the thread checkers).
    // The result keeps the lane connectors' order whatever the number of workers.
    std::vector<ILaneConnector*> laneConnectors;
    for (IConnector* connector : net->connectors())
        for (ILaneConnector* laneConnector : connector->laneConnectors())
            laneConnectors.push_back(laneConnector);
    std::vector<QList<Online::CrossPoint>> found(laneConnectors.size());
    const size_t workerCount =
        std::min<size_t>(laneConnectors.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    workers.reserve(workerCount);
    for (size_t first = 0; first < workerCount; ++first)
        workers.emplace_back([&, first] {
            for (size_t i = first; i < laneConnectors.size(); i += workerCount)
                found[i] = net->crossPoints(laneConnectors[i]);
        });
    for (std::thread& worker : workers)
        worker.join();
    for (const QList<Online::CrossPoint>& points : found)
        result.append(points);
    return result;
}

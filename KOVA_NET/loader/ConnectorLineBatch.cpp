#include "ConnectorLineBatch.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "ItemHooks.h"

ConnectorLineBatch::~ConnectorLineBatch()
{
    if (mlConnector.isEmpty())
        return;
    try {
        finish(1);
    } catch (...) {
        // A destructor raises nothing: the connectors keep whatever lines they got.
        mlConnector.clear();
    }
}

bool ConnectorLineBatch::available()
{
    return ItemHooks::pluginNet() == nullptr;
}

void ConnectorLineBatch::add(GConnector* connector)
{
    if (connector)
        mlConnector.append(connector);
}

void ConnectorLineBatch::finish()
{
    int laneConnectors = 0;
    for (GConnector* connector : qAsConst(mlConnector))
        laneConnectors += int(connector->gLaneConnectors().size());
    // Small batches are not worth a thread.
    constexpr int kPerWorker = 64;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    finish(std::clamp(laneConnectors / kPerWorker, 1, std::min(4, cores)));
}

void ConnectorLineBatch::finish(int workers)
{
    const QList<GConnector*> connectors = std::exchange(mlConnector, {});
    std::vector<GLaneConnector*> work;
    for (GConnector* connector : connectors)
        for (GLaneConnector* glc : connector->gLaneConnectors())
            if (glc->fromGLane() && glc->toGLane()) {
                // A lane fills its centre line from its chain when first asked: done here, so
                // that the workers only read the lanes.
                glc->fromGLane()->centerPoints();
                glc->toGLane()->centerPoints();
                work.push_back(glc);
            }

    // Each worker takes the next lane connector not taken yet; at least this thread works.
    const int threads = int(std::clamp<size_t>(size_t(std::max(1, workers)), 1, std::max<size_t>(1, work.size())));
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto run = [&] {
        try {
            for (size_t i = next++; i < work.size(); i = next++)
                work[i]->calcuPointsAndLength();
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            next = work.size(); // the others stop at their next item
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads - 1));
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);

    for (GConnector* connector : connectors)
        connector->adjustAfterBuild();
}

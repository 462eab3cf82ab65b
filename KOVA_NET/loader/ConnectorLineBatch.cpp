#include "ConnectorLineBatch.h"

#include <utility>
#include <vector>

#include "BatchWorkers.h"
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
    size_t laneConnectors = 0;
    for (GConnector* connector : qAsConst(mlConnector))
        laneConnectors += size_t(connector->gLaneConnectors().size());
    // Small batches are not worth a thread.
    finish(batchworkers::threadsFor(laneConnectors, 64));
}

void ConnectorLineBatch::finish(int workers)
{
    const QList<GConnector*> connectors = std::exchange(mlConnector, {});
    // First the connectors' own curves (from the two links only), for those made without them:
    // a lane connector's lines take the point counts of its connector's lines.
    std::vector<GConnector*> curves;
    for (GConnector* connector : connectors)
        if (connector->curvesPending())
            curves.push_back(connector);
    batchworkers::run(workers, curves.size(), [&curves](size_t i) { curves[i]->computeBuildCurves(); });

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
    batchworkers::run(workers, work.size(), [&work](size_t i) { work[i]->calcuPointsAndLength(); });

    // adjustAfterBuild(): the centre lines again on the workers (each reads its own connector's
    // first lane connector, final by now), the rest on this thread in creation order.
    std::vector<int> before(size_t(connectors.size()));
    batchworkers::run(workers, before.size(),
                      [&](size_t i) { before[i] = connectors.at(int(i))->refitCentreAfterBuild(); });
    for (int i = 0; i < connectors.size(); ++i)
        connectors.at(i)->finishAfterBuild(before[size_t(i)]);
}

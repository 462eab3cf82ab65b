// The lines of the connectors one load pass makes, computed together: the loader makes each
// connector (with or without its own centre and border lines) with its lane connector items
// but without their lines, hands it here, and when the pass is done the connectors' own lines
// (each from its two links and its record), then the lane connectors' lines (each reads only
// its two lanes, its connector and its record, and writes only itself) are computed on worker
// threads, then each connector is finished (adjustAfterBuild: its centre line again on the
// workers, the rest on the GUI thread in the order the connectors were made). The values are those of computing each
// connector on its own.
//
// Owned by the loader, GUI thread only; the workers run inside finish(), which waits for them.
// Not for a network with a plug-in's network callbacks (they may answer for each curve and are
// asked on the GUI thread): available() says so, and the loader then makes connectors whole.
#pragma once
#include <QList>

#include "KovaNetGlobal.h"

class GConnector;

class KOVA_NET_EXPORT ConnectorLineBatch
{
public:
    ConnectorLineBatch() = default;
    ConnectorLineBatch(const ConnectorLineBatch&) = delete;
    ConnectorLineBatch& operator=(const ConnectorLineBatch&) = delete;
    // Finishes what is still held (see finish()).
    ~ConnectorLineBatch();

    // Whether connectors may be batched now: no plug-in with network callbacks is loaded.
    static bool available();

    // A connector whose lane connectors were made by buildGLaneConnectors(false), itself made
    // with or without its curves (GConnector::curvesPending()); not yet finished.
    void add(GConnector* connector);
    int size() const { return int(mlConnector.size()); }

    // Computes the pending curves of the held connectors, then every held lane connector's
    // lines, each on `workers` threads (this one among them; at most one per item; the values
    // never depend on the count), then
    // adjustAfterBuild() of each connector (its centre line on the workers too, the rest in the
    // order they came); the batch ends empty. A
    // worker's exception is raised here once all workers have stopped (the connectors are then
    // left unfinished).
    void finish(int workers);
    // The same on as many threads as pay for the batch's size: up to four, one per 64 lane
    // connectors.
    void finish();

private:
    QList<GConnector*> mlConnector; // not owned; the scene's
};

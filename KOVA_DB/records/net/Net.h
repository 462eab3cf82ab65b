// Root record of a road network: its attributes, the id tables of its links, lanes,
// connectors and signal controllers, and its shared Configuration. The global gNet is
// the network open in the application; further instances are database rows and the
// backup copies of the copy tools. The records in the id tables are not owned by the
// tables: removeNet parks them and releaseNet destroys them. The loader's worker threads
// fill and search gNet's tables under tableLock(); nothing else here takes a lock.
#pragma once
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

#include "IRoadNet.h"
#include "KovaDbGlobal.h"

class QSqlDatabase;
class Configuration;
class Link;
class Lane;
class Vertex;
class Connector;
class LaneConnector;
class SignalController;
class SignalPhase;
class Routing;
class DecisionPoint;
class BusLine;
class AccidentZone;
class Reconstruction;
class ReduceSpeedArea;
class RoadWorkZone;

class KOVA_DB_EXPORT Net : public IRoadNet
{
public:
    Net();
    Net(const Net& other);
    Net& operator=(const Net& other);
    // Releases the tables (never the records in them); the configuration goes with the
    // last network record that shares it.
    ~Net();

    Configuration* config() const { return mpConfig.get(); }

    // IRoadNet
    long id() override;
    QString netName() override;
    QString url() override;
    QString type() override;
    QString bkgUrl() override;
    QString explain() override;
    QJsonObject otherAttrs() override;
    // The other attributes as stored (column "otherAttrsJson"), whatever the text holds.
    QString otherAttrsJson() const { return mOtherAttrsJson; }
    // Centre in scene units; with Metric both coordinates times the scale of gNet.
    QPointF centerPoint(UnitOfMeasure unit = Default) override;

    Link* getLinkById(long id) const;
    Connector* getConnectorById(long id) const;
    // Searches the lanes of the links of the link table (the lane table is not used).
    Lane* getLaneById(long id) const;
    LaneConnector* getLaneConnectorById(long fromLaneId, long toLaneId) const;
    SignalPhase* getSignalPhaseById(long id) const;
    QList<Link*> lLink() const;
    QList<Connector*> lConnector() const;

    // First step of taking the network down: parks every record of the four tables in
    // the class-wide lists, empties the tables and resets the configuration.
    void removeNet();
    // Second step: destroys the parked connectors, lanes and links (each once).
    static void releaseNet();

    // Copies the attributes and configuration of the source; with topology also deep
    // copies of all its links and connectors into this network's tables.
    void copyBaseInfo(Net& source, bool withTopology);

    // Deep copies; a copy keeps the ids of its source and shares no child with it.
    static Link* copyLinkTo(Link* source, Net* net);
    static void copyLink(Link* source, Link* dest, Net* net);
    static void copyLane(Lane* source, Lane* dest, Net* net);
    static void copyVertex(Vertex* source, Vertex* dest);
    static Connector* copyConnectorTo(Connector* source, Net* net);
    // The destination's links become deep copies of the source's; with a network, its lane
    // table then names the links' new lanes (entries of the lanes they held before are
    // replaced) and the new lane connectors are bound to them. What the destination held
    // before (lane connectors; its links' vertices, nodes and lanes) is dropped, not
    // destroyed: the caller frees it once nothing uses it.
    static void copyConnector(Connector* source, Connector* dest, Net* net);
    static void copyRouting(Routing* source, Routing* dest);
    static void copyDecisionPoint(DecisionPoint* source, DecisionPoint* dest);
    static void copyBusLine(BusLine* source, BusLine* dest);
    static void copyAccidentZone(AccidentZone* source, AccidentZone* dest);
    static void copyReconstruction(Reconstruction* source, Reconstruction* dest);
    static void copyReduceSpeedArea(ReduceSpeedArea* source, ReduceSpeedArea* dest);
    static void copyRoadWorkZone(RoadWorkZone* source, RoadWorkZone* dest);

    // Enters a link record a database read made under its id; a different record the entry held
    // is parked for releaseNet (the scene may still name it). The caller holds tableLock().
    void putReadLink(Link* link);

    // Serialises look-ups in and changes of the id tables across the loader's threads.
    std::mutex& tableLock() const { return mTableLock; }

    bool backgroundMapBusy() const { return mbBackgroundMapBusy.load(std::memory_order_relaxed); }
    void setBackgroundMapBusy(bool busy) { mbBackgroundMapBusy.store(busy, std::memory_order_relaxed); }

    long mId = 0;                                   // column "NetId"
    QString mName;                                  // column "name"
    QString mSourceUrl;                             // column "sourceUrl"
    QString mSourceType = QStringLiteral("KOVARI"); // column "sourceType"
    QString mBackgroundUrl;                         // column "backgroundUrl"
    QString mCaption;                               // column "caption"
    QString mOtherAttrsJson;                        // column "otherAttrsJson"
    double mCenterX = 0;                            // scene units, column "centerX"
    double mCenterY = 0;                            // scene units, column "centerY"
    bool mIsDefault = false;                        // column "isDefault"

    QHash<long, Link*> mhLink;
    QHash<long, Lane*> mhLane;
    QHash<long, Connector*> mhConnector;
    QHash<long, SignalController*> mhSignalController;

    // Records taken out of a network that wait to be destroyed by releaseNet.
    static QList<Link*> mlLinkTemp;
    static QList<Lane*> mlLaneTemp;
    static QList<Connector*> mlConnectorTemp;
    static QList<SignalController*> mlTrafficLightTemp;

private:
    void copyFields(const Net& other);
    // The network's own attributes (no tables, no configuration object).
    void copyAttributes(const Net& other);

    std::shared_ptr<Configuration> mpConfig;
    // Set by the window library while it replaces the background image; read by the view.
    std::atomic<bool> mbBackgroundMapBusy{false};
    mutable std::mutex mTableLock;
};

// The network open in the application (defined with the other library globals).
extern KOVA_DB_EXPORT Net gNet;

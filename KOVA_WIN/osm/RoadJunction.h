// One junction cluster of an imported road graph while it is resolved: its edges cut back, two-way
// edges split into one-way halves, and lane connections for the left, straight and right moves.
// Lives inside one TileNetAnalyser::resolveJunction call (GUI or import thread, never shared); the
// edge records are the analyser's (cut-backs change them at once), the node records are copies.
#pragma once
#include <QMap>

#include "RoadGraph.h"

class KOVA_WIN_EXPORT RoadTurnSet
{
public:
    explicit RoadTurnSet(RoadEdgePtr incoming) : mIncoming(std::move(incoming)) {}

    void addTarget(const QString& kind, const RoadEdgePtr& target); // "left", "straight" or "right"
    bool hasTargets() const { return !mLeft.isEmpty() || !mStraight.isEmpty() || !mRight.isEmpty(); }
    void mapRightTurns();
    void mapLeftTurns();
    void mapStraightOn();
    const QList<RoadConnection>& connections() const { return mConnections; }

    // Pairs k = 1 .. max(f, t): lane min(f, k) to lane min(t, k).
    static RoadConnection fullMapping(const RoadEdge& from, const RoadEdge& to);

private:
    RoadEdgePtr mIncoming;
    QMap<QString, RoadEdgePtr> mLeft, mStraight, mRight;
    QList<RoadConnection> mConnections;
};

class KOVA_WIN_EXPORT RoadJunction
{
public:
    RoadJunction(QMap<QString, RoadNode> nodes, QMap<QString, RoadEdgePtr> edges)
        : mNodes(std::move(nodes)), mEdges(std::move(edges))
    {}

    // Throws (std::exception) when the junction cannot be resolved; what was cut back stays cut back.
    void prepareEdges();
    void cutBackAtJunction(RoadEdge& edge) const;
    void connectLanes();

    // Classification of the heading change from an incoming to an outgoing edge: "straight",
    // "right", "left" or empty (no move).
    static QString turnKind(double endHeadingIn, double startHeadingOut);

    bool contains(const QString& nodeId) const { return mNodes.contains(nodeId); }
    const QMap<QString, std::pair<QString, QString>>& splitTable() const { return mSplit; }
    const QMap<QString, RoadEdgePtr>& inserted() const { return mInsert; }
    const QMap<QString, RoadEdgePtr>& updated() const { return mUpdate; }
    const QMap<QString, RoadEdgePtr>& deleted() const { return mDelete; }
    const QList<RoadConnection>& connections() const { return mConnections; }

private:
    QMap<QString, RoadNode> mNodes;
    QMap<QString, RoadEdgePtr> mEdges;
    QMap<QString, std::pair<QString, QString>> mSplit;
    QMap<QString, RoadEdgePtr> mInsert, mUpdate, mDelete;
    QList<RoadConnection> mConnections;
};

// Turns the road graph of an intermediate road file into long one-way links with lane counts and
// lane connections at junctions: merge through degree-two nodes, cluster junction nodes within 30 m,
// resolve clusters of up to four nodes, split what is still two-way. Owned by the road downloader
// for the main window's life; cleared before each import. GUI thread only.
#pragma once
#include <QMap>
#include <QVariant>
#include <QWidget>

#include "RoadGraph.h"

// What the creation of links and connectors receives.
class TileNetCreator;

struct KOVA_WIN_EXPORT OsmCreationRecords
{
    QVariantList links;      // maps "id", "points" (metres), "lane_count", "name"
    QVariantList connectors; // maps "from_link_id", "to_link_id", "from_lane_numbers", "to_lane_numbers"
    QVariant move;           // map "x_move", "y_move" (metres), or invalid
};

class KOVA_WIN_EXPORT TileNetAnalyser : public QWidget
{
    Q_OBJECT

public:
    explicit TileNetAnalyser(QWidget* parent = nullptr);

    void clearNetwork();
    // Reads an intermediate road file into the tables. False, with the reason, for a file that cannot
    // be read, is no JSON, or holds a point or "loc" with fewer than two numbers.
    bool readRoadFile(const QString& path, QString* error);
    // Merges, clusters, resolves and splits. False, with the reason, when the analysis cannot go on
    // ("Unexpected node connection.", a two-way edge that cannot be split): then nothing is to be made.
    bool analyse(QString* error);
    OsmCreationRecords buildCreationRecords() const;
    // Builds the records and hands them to the creator.
    void createNetwork();
    TileNetCreator* creator() const { return mCreator; }

    void mergeThroughNodes();
    // Node clusters: every node of degree two or more within `distance` metres (inclusive) of another
    // of its cluster; each list sorted by numeric id.
    QList<QStringList> clusterNodes(double distance) const;
    // Applies one resolved cluster to the tables; false (tables unchanged but for cut-backs) when it fails.
    bool resolveJunction(const QStringList& nodeIds);
    void splitTwoWayEdges();

    QMap<QString, RoadNode>& nodes() { return mNodes; }
    QMap<QString, RoadEdgePtr>& edges() { return mEdges; }
    QVariantMap& otherData() { return mOtherData; }
    const QList<RoadConnection>& connections() const { return mConnections; }

private:
    QList<RoadConnection> mConnections;
    QMap<QString, RoadNode> mNodes;
    QMap<QString, RoadEdgePtr> mEdges;
    QVariantMap mOtherData;
    TileNetCreator* mCreator; // child
};

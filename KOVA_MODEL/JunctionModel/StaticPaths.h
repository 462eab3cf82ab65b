// Static paths through the whole network: the search from every entry link to every exit link
// with the tables the path windows show, and their application as decision points and routes
// (one decision point at the start of each entry link, one route per path), the move of every
// decision point to a third of its link and the narrowing of the lane connectors that routes use.
// The tables are globals of the model library; everything here runs on the GUI thread. Lengths
// are read in scene pixels and tabled in whole metres.
#pragma once
#include <QHash>
#include <QMap>
#include <QMessageBox>
#include <QPainterPath>
#include <QVector>

#include "JunctionAlgorithm.h"
#include "KovaModelGlobal.h"

class GConnector;
class GRouting;
class QWidget;

// One numbered path of an entry link.
struct BuildPathRow
{
    int fromLinkId = 0; // entry link
    int pathNo = 0;     // numbered from 1 over all entry links
    int toLinkId = 0;   // exit link
    int lengthM = 0;    // whole metres, truncated after each link and connector
};

// The last search by (entry link id, exit link id).
KOVA_MODEL_EXPORT extern JunctionPathMap gmBuildPathResults;
// Per entry link id the numbered paths leaving it, in the order computed.
KOVA_MODEL_EXPORT extern QMap<int, QVector<BuildPathRow>> gmBuildPathTable;
// Outlines of the paths (scene pixels): per entry link id and path number; the path-flow result
// window keys the routes it shows by decision point id and route id here as well.
KOVA_MODEL_EXPORT extern QHash<int, QHash<int, QPainterPath>> ghBuildPathShapes;

KOVA_MODEL_EXPORT void clearStaticPathTables();

// Draws the path (scene pixels) with the path preview item, or nothing for an empty path.
KOVA_MODEL_EXPORT void showPathPreview(const QPainterPath& path);

// Empties the three tables and fills them from a new network-wide search with the junction
// algorithm's minPathNum; nothing without a scene or an algorithm object.
KOVA_MODEL_EXPORT void computeStaticPaths();

// What applying the static paths did.
struct StaticPathApplication
{
    bool applied = false;   // false: no computed paths, nothing changed
    bool cancelled = false; // the progress was cancelled; what was made until then stays
    int decisionPoints = 0; // made
    int routes = 0;         // made
    int pathsCounted = 0;   // paths walked, one-link paths and refused routes included
    int removedPoints = 0;  // decision points replaced
};

// The options of the static path window.
struct StaticPathOptions
{
    bool optimiseDecisionPointPosition = false; // every decision point to a third of its link
    bool optimiseLaneConnections = false;       // narrow the routes' lane connectors
};

// Replaces every decision point and route of the network by those of the computed paths. With no
// computed paths a warning box (parent `parent`) says so and nothing changes. A progress dialog
// with `parent` as parent is shown while a GUI application runs.
KOVA_MODEL_EXPORT StaticPathApplication applyStaticPaths(QWidget* parent, const StaticPathOptions& options);

// The buttons of the boxes that ask before paths or path flows are overwritten: Yes labelled
// "继续", No labelled "取消".
KOVA_MODEL_EXPORT QMap<QMessageBox::StandardButton, QString> continueOrCancelButtons();

// Nothing takes a replacement of the network's decision points and routes back: true when there
// are none, or when the user answers "继续" (information box with `parent`).
KOVA_MODEL_EXPORT bool confirmReplacingDecisionPoints(QWidget* parent);

// Moves every decision point of the scene to one third of its link's length; a point whose link
// cannot give that place stays.
KOVA_MODEL_EXPORT void resetDecisionPoints();
// Narrows the lane connectors of every route of every decision point.
KOVA_MODEL_EXPORT void optimiseLaneConnectors();
// The same for one route: pairs of consecutive connectors from the route's end towards its start.
KOVA_MODEL_EXPORT void optimiseRouteLaneConnectors(GRouting* routing);
// The tolerance, in lanes, for narrowing the upstream connector of a pair whose middle link is
// `middle`: 0 where a short link (under 80 m) splits sharply, else 1.
KOVA_MODEL_EXPORT int laneConnectionTolerance(GConnector* downstream);
// Narrows the upstream connector's entries of the route against the downstream one's.
KOVA_MODEL_EXPORT void pruneConnectorPair(GRouting* routing, GConnector* upstream, GConnector* downstream);

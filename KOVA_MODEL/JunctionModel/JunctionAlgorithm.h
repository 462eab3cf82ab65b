// The one object holding the parameters of the junction model's computations (path search,
// path-flow estimation, junction evaluation). Held by gpJunctionAlgorithm, replaced by a new
// instance with the defaults at every network load; lives on the GUI thread, where the settings
// loader and the dialogs write its members.
#pragma once
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include "KovaModelGlobal.h"

class IConnector;
class ILink;

// Paths by (entry link id, exit link id); each path lists the links from entry to exit.
using JunctionPathMap = QMap<QPair<long, long>, QVector<QList<ILink*>>>;

class KOVA_MODEL_EXPORT JunctionAlgorithm : public QObject
{
    Q_OBJECT
public:
    JunctionAlgorithm();

    // Applies one row of table JunctionCommon (key and value as stored). Empty keys or values,
    // unknown keys and values that are no number (logged) change nothing. "TimeRanking" holds the
    // flow periods, which are not a member (see JunctionSqlOperate).
    void applyCommonSetting(const QString& key, const QString& value);

    // Up to minPathNum paths, shortest first and filtered (filterPaths), from every entry link
    // (no upstream connector) to every exit link (no downstream connector) of the network.
    JunctionPathMap searchPaths(const QList<IConnector*>& connectors, const QList<ILink*>& links) const;
    // The same inside one junction: entry and exit links are judged against the junction's
    // connectors, and edges to connectors outside them are dropped.
    JunctionPathMap searchJunctionPaths(const QList<IConnector*>& connectors, const QList<ILink*>& links,
                                        const QList<IConnector*>& junctionConnectors) const;
    // Drops U-turns made around a block where a left turn was available, paths much longer than
    // the first or zig-zagging, and paths that use a link twice.
    static JunctionPathMap filterPaths(const JunctionPathMap& paths);
    // Mode 1: none of the link's upstream connectors is in the list; 2: the same downstream;
    // 3: either; any other mode: true.
    static bool isBoundaryLink(ILink* link, const QList<IConnector*>& connectors, int mode);

    // Path search and path-flow estimation.
    int minPathNum = 3;     // paths sought per entry/exit pair; "LineMinPathNum"
    double theta = 0.1;     // logit dispersion; "Theta"
    double bprA = 0.15;     // BPR coefficient a; "BPRA"
    int bprB = 4;           // BPR exponent b; "BPRB"
    int maxIterateNum = 50; // iteration limit of the estimation; "MaxIterateNum"

    // Junction evaluation.
    int evaluationInterval = 30000; // ms; "IntervalSeconds" in seconds
    int stopSpeed = 5;              // km/h below which a vehicle counts as stopped; "SpeedLimit"
    int stopTime = 3000;            // ms slow before a vehicle counts as stopped; "TimeLimit" in whole seconds
    int conflictTime = 1000;        // ms between two passages that conflict; "ConflictTimeLimit" in whole seconds
    int ttcLimit = 3;               // s, not stored
    int petLimit = 10;              // s, not stored

    // The per-lane evaluation tables, the crossing points and the evaluation run itself are not
    // built yet.
};

KOVA_MODEL_EXPORT extern QSharedPointer<JunctionAlgorithm> gpJunctionAlgorithm;

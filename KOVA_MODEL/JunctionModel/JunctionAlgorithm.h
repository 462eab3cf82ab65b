// The one object holding the parameters of the junction model's computations (path search,
// path-flow estimation, junction evaluation). Held by gpJunctionAlgorithm, replaced by a new
// instance with the defaults at every network load; lives on the GUI thread, where the settings
// loader and the dialogs write its members.
#pragma once
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT JunctionAlgorithm : public QObject
{
    Q_OBJECT
public:
    JunctionAlgorithm();

    // Applies one row of table JunctionCommon (key and value as stored). Empty keys or values,
    // unknown keys and values that are no number (logged) change nothing. "TimeRanking" holds the
    // flow periods, which are not a member (see JunctionSqlOperate).
    void applyCommonSetting(const QString& key, const QString& value);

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

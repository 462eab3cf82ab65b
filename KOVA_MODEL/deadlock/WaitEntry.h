// What one vehicle waits for at crossing points, as the interaction model records it each step.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

struct YieldTarget
{
    int vehicleId = -1; // -1 stands for none
    double value = 0.0;
};

struct WaitEntry
{
    int waitTarget = -1;               // the vehicle this one waits for; -1 for none
    QVector<YieldTarget> yieldTargets; // the vehicles this one yields to, in the order recorded
    int count = 0;                     // the interaction model's counter
};

// Who waits for whom in one group, by ascending vehicle id.
using WaitGraph = QMap<int, WaitEntry>;
// The interaction model's graphs by group key.
using WaitGraphs = QHash<QString, WaitGraph>;

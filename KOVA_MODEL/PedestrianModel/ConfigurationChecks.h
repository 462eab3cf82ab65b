// Brings the stored start-point and decision-point configurations back in line with the network:
// keys and weights naming paths or decision points that are gone are dropped, new ones get their
// defaults, and generation records whose composition is gone are removed. What was dropped is
// logged. Pure functions on the configuration maps; GUI thread (run start, editors, scripts).
#pragma once
#include <QHash>
#include <QList>
#include <QMap>

#include "KovaModelGlobal.h"
#include "PedestrianComposition.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianPathStartPointConfigInfo.h"

namespace ConfigurationChecks {

// Length (ms) of the interval a new key or decision point gets.
constexpr int DefaultIntervalMs = 3600000;

// One decision point as the network has it now.
struct DecisionPointSurvey
{
    long id = 0;
    QList<long> incoming; // static paths with a middle point in the decision point's area (-1 is added)
    QList<long> outgoing; // local paths starting at the decision point, in path-list order
};

// After the check there is one configuration per surveyed decision point, its keys are exactly
// its incoming paths and -1, and every interval's weights name exactly its local paths (present
// weights keep their values, missing ones get 1).
KOVA_MODEL_EXPORT void verifyDecisionPoints(QMap<long, PedestrianDecisionPointConfigInfo>& configs,
                                            const QList<DecisionPointSurvey>& points);

// Removes every generation record whose composition is not in the table (-1 included).
KOVA_MODEL_EXPORT void verifyStartPointCompositions(QMap<long, PedestrianPathStartPointConfigInfo>& configs,
                                                    const QHash<long, PedestrianComposition>& compositions);

} // namespace ConfigurationChecks

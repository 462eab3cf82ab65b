/*
 * Merges value records into a decision point and frees the flow intervals and lane-change tables
 * it owns.
 */
#include "DecisionPoint.h"

#include <cmath>

#include "RoutingFlowByInterval.h"
#include "RoutingLCTable.h"

DecisionPoint::DecisionPoint()
{
    X = 0;
    Y = 0;
    Z = 0;
}

DecisionPoint::~DecisionPoint()
{
    qDeleteAll(mlFlowInterval);
    mlFlowInterval.clear();
    releaseRoutingLCStruct();
}

DecisionPoint& DecisionPoint::operator=(const _DecisionPoint& value)
{
    if (value.deciPointID > 0)
        deciPointID = value.deciPointID;
    if (!value.deciPointName.isEmpty())
        deciPointName = value.deciPointName;
    // Zero is a valid coordinate: 0 replaces 12.5, while NaN leaves it.
    if (!std::isnan(value.X))
        X = value.X;
    if (!std::isnan(value.Y))
        Y = value.Y;
    if (!std::isnan(value.Z))
        Z = value.Z;
    return *this;
}

void DecisionPoint::releaseRoutingLCStruct()
{
    for (RoutingLCTable* table : qAsConst(mhRoutingLC)) {
        if (!table)
            continue;
        // Entries are destroyed through their table, so this must precede its deletion.
        for (long key : table->keys())
            table->removeAndDestroy(key);
        delete table;
    }
    // Drops the now dangling pointers, so a repeated call finds nothing to destroy.
    mhRoutingLC.clear();
}

// How the routes of a toll decision point to a toll lane are built: one route per distinct static
// route that enters the toll lane's lane from the point's link, else the shortest route. The map
// tool and the plug-in interface both build them here. GUI thread (no run going).
#pragma once
#include <QList>
#include <QString>

#include "KovaModelGlobal.h"

class GTollDecisionPoint;
struct TollLane;

namespace TollRouteBuilder {

// The ids of the routes added to the point's record in order (empty when refused, `refusal` then
// saying why); nothing is shown.
KOVA_MODEL_EXPORT QList<qint64> addTollRoutes(GTollDecisionPoint* point, const TollLane& tollLane, QString& refusal);

} // namespace TollRouteBuilder

/*
 * Empties or rewrites the stored point columns of a link together with those of its lanes: drop()
 * works on the records, write() has the scene items build them again, and both ignore a null link.
 */
#include "LinkColumnsRefresh.h"

#include <QJsonObject>

#include "GLane.h"
#include "GLink.h"
#include "Lane.h"
#include "Link.h"

namespace LinkColumnsRefresh {

void drop(Link* link)
{
    if (!link)
        return;
    link->centerLinePointsJson = QJsonObject();
    link->leftBreakPointsJson = QJsonObject();
    link->rightBreakPointsJson = QJsonObject();
    for (Lane* lane : link->mlLane) {
        lane->centerLinePointsJson = QJsonObject();
        lane->leftBreakPointsJson = QJsonObject();
        lane->rightBreakPointsJson = QJsonObject();
    }
}

void write(GLink* link)
{
    if (!link)
        return;
    for (GLane* lane : link->mlGLane)
        lane->buildJsonPoints();
    link->buildJsonPoints();
}

} // namespace LinkColumnsRefresh

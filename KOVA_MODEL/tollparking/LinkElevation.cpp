/*
 * Finds the road height at a plan point by projecting the point onto a link's centre line and
 * interpolating between two neighbouring centre heights; the id overload looks the link up in the
 * open network and hands it on.
 */
#include "LinkElevation.h"

#include <QLineF>
#include <QList>
#include <QVector3D>
#include <algorithm>

#include "GeometryTools.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

namespace linkelevation {

double linkElevationAt(ILink* link, const QPointF& point)
{
    if (!link)
        return 0;
    const QList<QPointF> centre = link->centerBreakPoints();
    QPointF foot;
    int k = -1;
    gGeometryTools.getNearestProofFromPointToPoints(point, centre, foot, k, 0);
    // k is an index below, so a -1 left by the search becomes 0; an empty centre line is then
    // caught by the size test.
    k = std::max(0, k);
    const QList<ILane*> lanes = link->lanes();
    QList<QVector3D> heights = lanes.isEmpty() ? QList<QVector3D>() : lanes.first()->centerBreakPoint3Ds();
    const QList<QPointF> laneCentre = lanes.isEmpty() ? QList<QPointF>() : lanes.first()->centerBreakPoints();
    if (heights.isEmpty())
        heights = link->centerBreakPoint3Ds();
    if (k + 1 >= heights.size() || k >= centre.size())
        return heights.isEmpty() ? 0 : heights.last().z();
    const double segment = k + 1 < laneCentre.size() ? QLineF(laneCentre.at(k), laneCentre.at(k + 1)).length() : 0;
    // With heights 10 and 14, a lane segment of 20 and the foot 5 along, t is 0.25 and the height
    // 11. A missing or zero-length lane segment gives t 0, hence the height at k.
    const double t = segment > 0 ? QLineF(centre.at(k), foot).length() / segment : 0;
    return heights.at(k).z() + (heights.at(k + 1).z() - heights.at(k).z()) * t;
}

double linkElevationAt(qint64 linkId, const QPointF& point)
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    return net ? linkElevationAt(net->findLink(linkId), point) : 0;
}

} // namespace linkelevation

/*
 * Measures the distance from the point to each link's vertex line with gGeometryTools, collects
 * the links for which a nearest point was found, and returns the one with the smallest distance.
 */
#include "NetTools.h"

#include <QVector>
#include <algorithm>

#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"

NetTools::NetTools(QObject*) : QObject(nullptr) {}

NetTools::~NetTools() = default;

GLink* NetTools::calcNearestGLinkFromPointInNet(QPointF point, QPointF& nearest)
{
    if (!gpScene)
        return nullptr;
    struct Candidate
    {
        double distance;
        GLink* link;
        QPointF point;
    };
    QVector<Candidate> candidates;
    const QList<GLink*> links = gpScene->mlGLink;
    for (GLink* link : links) {
        if (!link)
            continue;
        QPointF foot;
        int index = -1;
        gGeometryTools.getNearestProofFromPointToPoints(point, link->getPointList(), foot, index, 0);
        if (index >= 0)
            candidates.append({gGeometryTools.distanceTwoPoint(point, foot), link, foot});
    }
    if (candidates.isEmpty())
        return nullptr;
    // A plain sort could swap links at equal distance; the stable one keeps the order of the
    // scene's list, on which the choice between them rests.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    nearest = candidates.first().point;
    return candidates.first().link;
}

/*
 * Describes a roadside unit as JSON, in a short text form and in a geometric form. For the
 * geometry, the unit is projected onto its link's vertex line, the link's edges are cut to the
 * stretch around that place, and triangles are fanned from a raised apex to both edge lines. A
 * null unit, or one without a record, gives an empty or default result and no error.
 */
#include "RsuInfo.h"

#include <QVariant>

#include "Configuration.h"
#include "GLink.h"
#include "GRsu.h"
#include "Geometry3dTools.h"
#include "GeometryTools.h"
#include "ILink.h"
#include "ISection.h"
#include "Net.h"

QJsonObject RsuInfo::baseInfoToJsonObj(GRsu* rsu) const
{
    const Rsu* record = rsu ? rsu->rsu() : nullptr;
    if (!record)
        return QJsonObject();
    // Compared in lower case, so "Link" and "LINK" count too.
    const bool onLink = record->roadType.toLower() == QLatin1String("link");
    return {{QStringLiteral("id"), QString::number(record->rsuID)},
            {QStringLiteral("road_id"), QString::number(record->roadID)},
            {QStringLiteral("road_type"), onLink ? QStringLiteral("L") : QStringLiteral("C")},
            {QStringLiteral("x"), QString::number(record->x, 'g', 6)},
            {QStringLiteral("y"), QString::number(record->y, 'g', 6)},
            {QStringLiteral("time"), QString::number(rsu->timeMs() / 1000)}};
}

GeometryBaseInfo RsuInfo::calcGeometryBaseInfo(GRsu* rsu) const
{
    GeometryBaseInfo info;
    const Rsu* record = rsu ? rsu->rsu() : nullptr;
    if (!record)
        return info;
    ISection* road = rsu->road();
    GLink* link = road && road->gtype() == GLink::Type ? GLink::iToGLink(road->castToLink()) : nullptr;
    if (link) {
        const QList<QPointF> points = link->getPointList();
        QPointF nearest;
        int index = -1;
        gGeometryTools.getNearestProofFromPointToPoints(QPointF(record->x, record->y), points, nearest, index, 0);
        rsu->setSegmentIndex(index);
        // A unit 120 along the link with a reach of 50 asks for the edges from 70 to 170; near an
        // end of the link the bounds are passed on unclamped.
        const double along = gGeometryTools.distToFirstPoint(nearest, points);
        const double reach = record->detectDist;
        QList<QVector3D> first, second;
        Geometry3dTools().calcSegmmentByCenterLineBorderLineAndDist(
            link->centerBreakPoint3Ds(), link->leftBreakPoint3Ds(), link->rightBreakPoint3Ds(), along - reach,
            along + reach, first, second);
        // Without a usable scale the apex stands 10 pixels above the unit; at a scale of 0.5 it
        // stands 20 above.
        const double scale = gNet.config() && gNet.config()->scale > 0 ? gNet.config()->scale : 1.0;
        info.vertexes << QVector3D(float(record->x), float(record->y), float(record->z + 10 / scale));
        info.vertexes << first << second;
        // The edge points are vertices 1 to nA and nA+1 to nA+nB. With nA = nB = 3 the loops give
        // (0,1,2), (0,2,3), (0,4,5), (0,5,6), and the closing pair gives (0,1,4), (0,3,6).
        const int nA = first.size(), nB = second.size();
        for (int i = 1; i < nA; ++i)
            info.triangles << QVector3D(0, i, i + 1);
        for (int i = 1; i < nB; ++i)
            info.triangles << QVector3D(0, nA + i, nA + i + 1);
        if (nA > 0 && nB > 0) {
            info.triangles << QVector3D(0, 1, nA + 1);   // the first points of the two edges
            info.triangles << QVector3D(0, nA, nA + nB); // and their last points
        }
    }
    info.position = QVector3D(float(record->x), float(record->y), float(record->z));
    info.rotation = QVector3D(0, 0, float(record->angle));
    return info;
}

QJsonObject RsuInfo::geometryInfoToJsonObj(GRsu* rsu) const
{
    QJsonObject object = calcGeometryBaseInfo(rsu).toJson();
    const Rsu* record = rsu ? rsu->rsu() : nullptr;
    if (!record)
        return object;
    object.insert(QStringLiteral("id"), QJsonValue::fromVariant(QVariant::fromValue(record->rsuID)));
    object.insert(QStringLiteral("name"), record->name);
    return object;
}

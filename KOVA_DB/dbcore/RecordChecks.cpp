/*
 * Judges the numbers of links before they are stored or turned into lanes, and words the refusals.
 * Vertex coordinates are tested by one shared helper, so reading and saving apply the same limit
 * and differ only in the text around the problem. The lane bound is asked of the database in a
 * single statement. Failures leave through a sink given by the caller or, in the short overload,
 * through DbFailureList.
 */
#include "RecordChecks.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>

#include "DbFailureList.h"
#include "DbSchemaProbe.h"
#include "Lane.h"
#include "Link.h"
#include "Vertex.h"

namespace RecordChecks {

// The limit itself is accepted on both sides: 1e8 and -1e8 pass, 100000001 does not.
bool coordinateStorable(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

// Only words the message; the caller must already have found the count unusable.
QString laneCountRefusal(long linkId, double laneCount)
{
    return QObject::tr("路段 %1 没有车道记录, 其车道数 %2 不在 0 到 %3 之间")
        .arg(linkId)
        .arg(laneCount)
        .arg(Link::kMaxLaneCount);
}

bool linkLanesWithinBound(QSqlDatabase& db, long netId)
{
    return linkLanesWithinBound(db, netId, [](const CallDbResult& r) { DbFailureList::add(r); });
}

bool linkLanesWithinBound(QSqlDatabase& db, long netId, const CallDbResult::Sink& sink)
{
    // A database without the columns (files of early releases, reduced test tables) has no lane
    // counts to build lanes from; asked through the driver's catalogue, which never fails a read.
    if (!DbSchemaProbe::tableHasColumn(db, QStringLiteral("Link"), QStringLiteral("laneNumber")) ||
        !DbSchemaProbe::tableHasColumn(db, QStringLiteral("Lane"), QStringLiteral("linkID")))
        return true;
    // Ties a lane to a link of the same network. Without it, a lane row of another network with an
    // equal linkID would make the link look as if it had lanes, and its generated lanes would go
    // uncounted.
    const QString network = netId < 0 ? QString() : QStringLiteral(" and a.NetId = l.NetId");
    // The network id is a number written into the text, as the id listers do.
    const QString links = netId < 0 ? QStringLiteral("1 = 1") : QStringLiteral("l.NetId = %1").arg(qlonglong(netId));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Both subselects name their table l, so one network condition serves both. Example: a link
    // with two lane rows and a link without rows whose laneNumber is 3 give 2 stored and 3
    // generated. The first link's own laneNumber is left out, or its lanes would count twice.
    // Counts outside the range are skipped, and coalesce turns the NULL sum of no links into 0.
    query.exec(QStringLiteral("select (select count(*) from Lane l where %1), (select coalesce(sum(l.laneNumber), 0) "
                              "from Link l where %1 and l.laneNumber between 0 and %2 and not exists (select 1 "
                              "from Lane a where a.linkID = l.linkID%3))")
                   .arg(links)
                   .arg(Link::kMaxLaneCount)
                   .arg(network));
    // The outer select yields exactly one row, so a missing row means the statement failed, not
    // that the network is empty.
    if (!query.isActive() || !query.next())
        return CallDbResult::checkQuery(query, sink);
    const qint64 stored = query.value(0).toLongLong();
    const qint64 generated = query.value(1).toLongLong();
    // Exactly 500000 lanes pass and 500001 are refused; the sum is taken in 64 bits.
    if (stored + generated <= kMaxNetworkLanes)
        return true;
    sink(CallDbResult(QString(), 0,
                     QObject::tr("路网的车道超过 %1 条（车道记录 %2 条，由路段的车道数生成 %3 条），路网未读取")
                         .arg(kMaxNetworkLanes)
                         .arg(stored)
                         .arg(generated)));
    return false;
}

namespace {

// Describes the first unusable vertex and stops there; an empty text means none was found. Null
// entries are skipped.
QString vertexProblem(const Link& link)
{
    for (const Vertex* vertex : link.mlVertex) {
        if (vertex &&
            !(coordinateStorable(vertex->x) && coordinateStorable(vertex->y) && coordinateStorable(vertex->z)))
            return QObject::tr("顶点 %1 的坐标 (%2, %3, %4) 不是有限数或超出范围")
                .arg(vertex->vertexID)
                .arg(vertex->x)
                .arg(vertex->y)
                .arg(vertex->z);
    }
    return QString();
}

} // namespace

QString vertexRefusal(const Link& link)
{
    const QString problem = vertexProblem(link);
    return problem.isEmpty() ? problem : QObject::tr("路段 %1 未读取: %2").arg(link.linkID).arg(problem);
}

// Checks vertices, then the link's own numbers, then its lanes. Each later test runs only while
// problem is empty, so the first fault found is the one reported and sink is called at most once
// per link.
bool linkNumbersStorable(const Link& link, const CallDbResult::Sink& sink)
{
    QString problem = vertexProblem(link);
    // Each value is paired with its field name so the message can say which one failed. Only
    // finiteness is tested here, not range.
    const struct
    {
        const char* name;
        double value;
    } numbers[] = {
        {"laneNumber", link.laneNumber}, {"laneWidth", link.laneWidth},       {"length", link.length},
        {"curvature", link.curvature},   {"desiredSpeed", link.desiredSpeed}, {"limitSpeed", link.limitSpeed},
        {"minSpeed", link.minSpeed},
    };
    for (const auto& number : numbers) {
        // Infinite widths, lengths and speeds are as unusable as NaN.
        if (problem.isEmpty() && !std::isfinite(number.value))
            problem = QObject::tr("%1 不是有限数").arg(QLatin1String(number.name));
    }
    for (const Lane* lane : link.mlLane) {
        if (problem.isEmpty() && lane && !std::isfinite(lane->width))
            problem = QObject::tr("车道 %1 的宽度不是有限数").arg(lane->laneID);
    }
    if (problem.isEmpty())
        return true;
    sink(CallDbResult(QString(), 0, QObject::tr("路段 %1 未保存: %2").arg(link.linkID).arg(problem)));
    return false;
}

} // namespace RecordChecks

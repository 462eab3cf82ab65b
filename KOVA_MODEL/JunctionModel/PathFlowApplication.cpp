/*
 * Turns the estimated route flows in gmPathFlows into demand on the network. Departure points and
 * their intervals are made first and kept out of the scene's list, so a failure there only has to
 * delete them. The decision points' shares are then replaced one by one while the former ones are
 * held, so that a failed update or a cancel can put them back. Only after both stages have gone
 * through are the held shares deleted, the old departure points removed and the new ones listed in
 * the scene.
 */
#include "PathFlowApplication.h"

#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QProgressDialog>
#include <QStringList>
#include <QtDebug>
#include <algorithm>
#include <memory>
#include <spdlog/spdlog.h>
#include <utility>

#include "DecisionPoint.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GLink.h"
#include "GRouting.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "JunctionAlgorithm.h"
#include "JunctionRecords.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "RoutingFlowByInterval.h"
#include "StaticPaths.h"

namespace {
// What a decision point held before its shares were replaced, to put back on a cancel.
struct FormerShares
{
    GDecisionPoint* point = nullptr;
    // A copy by value, taken before the point is moved; restore takes the position and the name
    // back from it.
    _DecisionPoint record;
    QList<RoutingFlowByInterval*> intervals; // owned while held here
};

// Deletes the intervals the update gave each record and hands the kept ones back, so that every
// interval has one owner again. The position is written before adjust, which places the item by
// it.
void restore(QList<FormerShares>& former)
{
    for (FormerShares& entry : former) {
        DecisionPoint* record = entry.point->mpDecisionPoint;
        qDeleteAll(record->mlFlowInterval);
        record->mlFlowInterval = entry.intervals;
        entry.intervals.clear();
        record->X = entry.record.X;
        record->Y = entry.record.Y;
        record->Z = entry.record.Z;
        record->deciPointName = entry.record.deciPointName;
        entry.point->adjust();
    }
    former.clear();
}

// The counterpart of restore: the new shares stay, and the kept intervals, which no record lists
// any more, are deleted. Exactly one of the two may run for an entry.
void release(QList<FormerShares>& former)
{
    for (FormerShares& entry : former)
        qDeleteAll(entry.intervals);
    former.clear();
}

// The decision point to a third of its link, as resetDecisionPoints places it.
void moveToThirdOfLink(GDecisionPoint* point)
{
    GLink* link = point->mpGLink;
    if (!link || link->mlCenterPoint.size() < 2)
        return;
    QPointF at;
    int index = -1;
    // A link of length 300 puts the point 100 along the centre line from its first point. When no
    // place is found, the point stays where it is.
    if (gGeometryTools.getPointAndIndexByPointAndDist(link->mlCenterPoint.first(), link->length() / 3,
                                                      link->mlCenterPoint, at, index)) {
        point->mpDecisionPoint->X = at.x();
        point->mpDecisionPoint->Y = at.y();
        point->adjust();
    }
}

// An info line of the application under the name of the dialog operation that applies the flows
// (a logger pattern with %! shows it).
template <typename... Args> void logApplyInfo(int line, spdlog::format_string_t<Args...> format, Args&&... args)
{
    // The source location is given explicitly, so the log shows the caller's line and the fixed
    // function name below instead of this helper's.
    spdlog::default_logger_raw()->log(
        spdlog::source_loc{__FILE__, line, "JunctionBuildPathFlowBaseEditor::applyBuildPathFlowResult"},
        spdlog::level::info, format, std::forward<Args>(args)...);
}

QString localTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

// Walks the periods in id order and compares each start with the end of the period before. Periods
// 301 to 600 and 901 to 1200 give four blocks: zero vehicles for 1 to 300, the first period, zero
// vehicles for 601 to 900, the second period. Each list must be sorted by start time, because its
// first and last entries stand for the period's span.
QVector<QVector<DepartureFlow>> departureBlocks(const QMap<int, QVector<DepartureFlow>>& periods)
{
    QVector<QVector<DepartureFlow>> blocks;
    // Repeats the departure points of a neighbouring period with zero vehicles, so that each of
    // them gets an interval for the gap.
    const auto gap = [](const QVector<DepartureFlow>& like, int from, int to) {
        QVector<DepartureFlow> block;
        for (const DepartureFlow& entry : like)
            block.append(DepartureFlow{entry.dispatchId, from, to, 1, 0});
        return block;
    };
    const QVector<DepartureFlow>* previous = nullptr;
    for (const QVector<DepartureFlow>& list : periods) {
        if (list.isEmpty())
            continue;
        const int start = list.first().fromTime;
        // Intervals follow each other from second 1: a period starting later needs its lead-in.
        if (!previous && start > 1)
            blocks.append(gap(list, 1, start - 1));
        // A period ending at 600 followed by one starting at 601 leaves no gap, since both ends
        // are inclusive.
        if (previous && previous->last().toTime + 1 < start)
            blocks.append(gap(*previous, previous->last().toTime + 1, start - 1));
        blocks.append(list);
        previous = &list;
    }
    return blocks;
}

PathFlowApplication applyPathFlows(QWidget* parent, bool optimiseDecisionPointPosition)
{
    PathFlowApplication result;
    KovaDialogService* dialogs = KovaDialogService::instance();
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    if (gmPathFlows.isEmpty() || !net || !gpScene) {
        dialogs->information(parent, gModelWords.mJunction186,
                             QObject::tr("计算结果数据为空，无法应用，请先填写流量并计算后再应用"));
        return result;
    }
    if (gpScene->mlGRouting.isEmpty() && ghBuildPathShapes.isEmpty()) {
        result.outcome = PathFlowApplication::NoRoutes;
        dialogs->information(parent, gModelWords.mJunction186, QObject::tr("无决策路径，无法进行流量分配"));
        return result;
    }
    qDebug() << "ApplyFlow Begin";
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
    logApplyInfo(__LINE__, "ApplyFlowStartTime ms: {}", t0);
    logApplyInfo(__LINE__, "ApplyFlowStartTime : {}", localTime(t0).toStdString());

    // The new departure points stay out of the scene until everything else has worked.
    QList<GDeparturePoint*> made;
    QList<QPair<int, int>> madePoints; // (departure point id, link id)
    QList<int> given;
    // Only valid until the points join the scene's list at the end; deleting them later would
    // leave that list with dangling pointers.
    const auto discardMade = [&made] {
        qDeleteAll(made);
        made.clear();
    };
    for (GRouting* routing : qAsConst(gpScene->mlGRouting)) {
        for (ILink* link : routing->getLinks()) {
            const int id = static_cast<int>(link->id());
            // A link that no connector leads into is where a route's vehicles enter. Several
            // routes can share it, so the ids already served are skipped, and a link that failed
            // once is not tried again.
            if (!link->fromConnectors().isEmpty() || given.contains(id) || result.failedLinks.contains(id))
                continue;
            GDeparturePoint* point =
                GDeparturePoint::iToGDeparturePoint(net->createDispatchPoint(link, QString(), false));
            if (!point) {
                result.failedLinks.append(id);
                continue;
            }
            given.append(id);
            made.append(point);
            madePoints.append({static_cast<int>(point->id()), id});
        }
    }

    // Emptied first because the loop over the shares further down applies whatever the table
    // holds, including entries left by an earlier run.
    gmDecisionPointFlowRatios.clear();
    gmDepartureFlows.clear();
    for (auto period = gmFlowTimeIntervals.cbegin(); period != gmFlowTimeIntervals.cend(); ++period) {
        // The list is made even for a period without flows and is filled through this reference.
        QVector<DepartureFlow>& list = gmDepartureFlows[period.key()];
        JunctionAlgorithm::buildDepartureFlows(gmPathFlows.value(period.key()), period->first, period->second,
                                               madePoints, list);
        // departureBlocks reads the span from the first and last entry, hence the order by start;
        // the stable sort keeps entries with the same start in their derived order.
        std::stable_sort(list.begin(), list.end(),
                         [](const DepartureFlow& a, const DepartureFlow& b) { return a.fromTime < b.fromTime; });
    }
    if (result.failedLinks.isEmpty()) {
        QHash<int, GDeparturePoint*> byId;
        for (GDeparturePoint* point : qAsConst(made))
            byId.insert(static_cast<int>(point->id()), point);
        for (const QVector<DepartureFlow>& block : departureBlocks(gmDepartureFlows))
            for (const DepartureFlow& entry : block) {
                GDeparturePoint* point = byId.value(entry.dispatchId);
                // Both seconds count, so 301 to 600 lasts 600 - 301 + 1 = 300 seconds. An answer
                // of 0 is a failure, and the link is noted once however many intervals fail on it.
                if (point &&
                    point->addDispatchInterval(entry.vehiConsId, entry.toTime - entry.fromTime + 1, entry.vehiCount) ==
                        0 &&
                    point->link() && !result.failedLinks.contains(static_cast<int>(point->link()->id())))
                    result.failedLinks.append(static_cast<int>(point->link()->id()));
            }
    }
    // No decision point and no old departure point has been touched yet, so deleting the new
    // points undoes the attempt.
    if (!result.failedLinks.isEmpty()) {
        discardMade();
        result.outcome = PathFlowApplication::DepartureFailed;
        QStringList ids;
        for (int id : qAsConst(result.failedLinks))
            ids << QString::number(id);
        dialogs->warning(parent, gModelWords.mJunction186,
                         QObject::tr("以下路段无法创建发车点，路径流量未应用：%1").arg(ids.join(QStringLiteral(", "))));
        return result;
    }

    std::unique_ptr<QProgressDialog> progress;
    // A progress dialog is a widget and needs a QApplication. Under a plain QCoreApplication the
    // pointer stays null, which is why each later use is guarded.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(QObject::tr("正在分配路径流量..."), QObject::tr("取消"), 0,
                                                     gmDecisionPointFlowRatios.size(), parent);
        progress->setWindowTitle(QObject::tr("路径流量分配"));
        if (parent)
            progress->setWindowIcon(parent->windowIcon());
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setWindowFlags(progress->windowFlags() & ~Qt::WindowCloseButtonHint &
                                 ~Qt::WindowContextHelpButtonHint);
        progress->setMinimumSize(400, 100);
        progress->setMinimumDuration(0);
        progress->setValue(0);
        progress->show();
    }
    QList<FormerShares> former;
    int done = 0;
    for (auto entry = gmDecisionPointFlowRatios.cbegin(); entry != gmDecisionPointFlowRatios.cend(); ++entry) {
        // Checked before a point is changed, so every point changed so far is complete in the held
        // list.
        if (progress && progress->wasCanceled()) {
            restore(former);
            discardMade();
            result.outcome = PathFlowApplication::Cancelled;
            return result;
        }
        GDecisionPoint* point = GDecisionPoint::iToGDecisionPoint(net->findDecisionPoint(entry.key()));
        if (!point || !point->mpDecisionPoint) {
            qDebug().noquote() << QStringLiteral("决策点不存在: ") + QString::number(entry.key());
            ++result.missingDecisionPoints;
        } else {
            // Copy and intervals are taken before the move and the update, and the entry joins the
            // held list first, so a failure on this very point is undone as well. The record's
            // list is emptied without deleting, which keeps the held intervals out of reach of the
            // update.
            FormerShares kept;
            kept.point = point;
            kept.record = *point->mpDecisionPoint;
            kept.intervals = point->mpDecisionPoint->mlFlowInterval;
            point->mpDecisionPoint->mlFlowInterval.clear(); // held by `kept` from here
            former.append(kept);
            if (optimiseDecisionPointPosition)
                moveToThirdOfLink(point);
            // Filled after the optional move, so it carries the new position; the height comes
            // from the link, or is 0 without one.
            _DecisionPoint record;
            record.deciPointID = point->id();
            record.deciPointName = point->name();
            record.X = point->mpDecisionPoint->X;
            record.Y = point->mpDecisionPoint->Y;
            record.Z = point->link() ? point->link()->v3z() : 0;
            // This failure also answers DepartureFailed, but with failedLinks empty, as the
            // departure points had all been made.
            if (!net->updateDecipointPoint(record, entry.value())) {
                restore(former);
                discardMade();
                result.outcome = PathFlowApplication::DepartureFailed;
                dialogs->warning(parent, gModelWords.mJunction186,
                                 QObject::tr("决策点%1的路径流量比例无法保存，路径流量未应用").arg(entry.key()));
                return result;
            }
            ++result.decisionPoints;
        }
        if (progress) {
            progress->setValue(++done);
            // The loop occupies the GUI thread, so a click on the cancel button only arrives when
            // events are processed here.
            QCoreApplication::processEvents();
        }
    }
    // Catches a cancel that arrived during the last decision point, after the final check at the
    // head of the loop.
    if (progress && progress->wasCanceled()) {
        restore(former);
        discardMade();
        result.outcome = PathFlowApplication::Cancelled;
        return result;
    }
    // From here there is no way back, as the former shares are gone.
    release(former);

    // Everything is made: the new demand replaces the old.
    for (IDispatchPoint* old : net->dispatchPoints())
        net->removeDispatchPoint(old);
    for (GDeparturePoint* point : qAsConst(made)) {
        if (point->scene() != gpScene->scene()) // a point on a link is in the scene with its link
            gpScene->addItem(point);
        gpScene->mlGDeparturePoint.append(point);
    }
    result.departurePoints = made.size();
    made.clear();
    result.outcome = PathFlowApplication::Applied;

    logApplyInfo(__LINE__, "ApplyFlowEnd ");
    const qint64 t1 = QDateTime::currentMSecsSinceEpoch();
    logApplyInfo(__LINE__, "ApplyFlowEnd ms: {} ", t1);
    logApplyInfo(__LINE__, "ApplyFlowEnd ms:{}", localTime(t1).toStdString());
    return result;
}

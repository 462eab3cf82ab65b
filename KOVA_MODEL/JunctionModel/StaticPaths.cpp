/*
 * Searches the paths between entry and exit links, turns them into decision points and routes, and
 * can then tune where the points lie and which lane connectors the routes use. computeStaticPaths
 * fills the global tables and has to run before applyStaticPaths, which stops with a warning when
 * the results are empty. Applying replaces the decision points listed in the scene, makes one per
 * entry link with a route per path, and runs the two optimisations when the options ask for them.
 * The lane connector step walks each route from its end and thins out the upstream connector of
 * each neighbouring pair.
 */
#include "StaticPaths.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineF>
#include <QIcon>
#include <QProgressDialog>
#include <QtDebug>
#include <algorithm>
#include <memory>

#include "DecisionPoint.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GJunction.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IConnector.h"
#include "ILink.h"
#include "JunctionRecords.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LCStruct.h"
#include "NetInterface.h"
#include "Routing.h"

// Keyed by entry and exit link id; each value lists paths, and each path lists its links in travel
// order without the connectors between them.
JunctionPathMap gmBuildPathResults;
// Entry link id to the rows of its paths.
QMap<int, QVector<BuildPathRow>> gmBuildPathTable;
// Entry link id to path number to outline; the number is the one in the path's BuildPathRow.
QHash<int, QHash<int, QPainterPath>> ghBuildPathShapes;

namespace {
const char* const kWindowIcon = ":/Resources/images/images/KOVA-icons_00.gif";

QString timeText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void repaintScene()
{
    if (gpScene)
        gpScene->update(gpView ? gpView->sceneRect() : gpScene->sceneRect());
}

// A progress dialog while a GUI application runs (none for a console host).
std::unique_ptr<QProgressDialog> makeProgress(QWidget* parent, const QString& label, const QString& title, int range)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    auto progress = std::make_unique<QProgressDialog>(label, QObject::tr("取消"), 0, range, parent);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setMinimumDuration(0);
    progress->setMinimumSize(400, 100);
    progress->setWindowIcon(QIcon(QLatin1String(kWindowIcon)));
    progress->setWindowTitle(title);
    progress->setWindowFlags(progress->windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    progress->setValue(0);
    progress->show();
    return progress;
}

// The route's entries of one connector in the order they were stored.
QList<LCStruct*> laneConnectorEntries(GRouting* routing, long connectorId)
{
    // The values come newest first, hence the reversal.
    QList<LCStruct*> entries = routing->mhLCStruct.values(connectorId);
    std::reverse(entries.begin(), entries.end());
    return entries;
}

// Takes the entry out of the hash before deleting it, so that the hash never holds a freed
// pointer. It compares pointers, not lane ids, so another entry for the same lanes stays. Callers
// must drop their own copies of the pointer.
void removeLaneConnectorEntry(GRouting* routing, LCStruct* entry)
{
    routing->mhLCStruct.write([entry](SafeHash<long, LCStruct*>::Hash& hash) {
        for (auto it = hash.begin(); it != hash.end();)
            it = it.value() == entry ? hash.erase(it) : std::next(it);
    });
    delete entry;
}

// Every lane connector of the connector as an entry of the route, when it has none yet.
void fillWhenEmpty(GRouting* routing, GConnector* connector, QList<LCStruct*>& entries)
{
    if (!entries.isEmpty())
        return;
    // Each new entry goes both into the caller's list and into the route's hash, which keeps it. A
    // lane that is missing is stored as id 0.
    for (GLaneConnector* lc : connector->gLaneConnectors()) {
        auto* entry = new LCStruct();
        entry->laneID1 = lc->fromGLane() ? lc->fromGLane()->id() : 0;
        entry->laneID2 = lc->toGLane() ? lc->toGLane()->id() : 0;
        entries.append(entry);
        routing->mhLCStruct.insert(connector->id(), entry);
    }
}

// The angle in degrees, from 0 up to 360, of the straight line between the first and last centre
// points, so bends in between have no effect. A link with fewer than two points counts as 0.
double direction(GLink* link)
{
    const QList<QPointF>& points = link->mlCenterPoint;
    if (points.size() < 2)
        return 0;
    return QLineF(points.first(), points.last()).angle();
}

// The found flag tells a missing lane from a lane whose number really is 0.
int laneNumber(long laneId, bool* found)
{
    GLane* lane = gpScene ? gpScene->findGLaneByLaneID(laneId) : nullptr;
    *found = lane != nullptr;
    return lane ? lane->number() : 0;
}
} // namespace

void clearStaticPathTables()
{
    gmBuildPathResults.clear();
    gmBuildPathTable.clear();
    ghBuildPathShapes.clear();
}

void showPathPreview(const QPainterPath& path)
{
    if (!gpJunctionPreviewItem)
        return;
    gpJunctionPreviewItem->highlightPath = path;
    gpJunctionPreviewItem->update();
    if (gpScene)
        gpScene->update();
}

void computeStaticPaths()
{
    // Cleared before the check, so a call without a scene or algorithm leaves empty tables instead
    // of the results of an earlier run.
    clearStaticPathTables();
    if (!gpScene || !gpJunctionAlgorithm)
        return;
    QList<IConnector*> connectors;
    for (GConnector* connector : qAsConst(gpScene->mlGConnector))
        connectors.append(connector);
    QList<ILink*> links;
    for (GLink* link : qAsConst(gpScene->mlGLink))
        links.append(link);
    gmBuildPathResults = gpJunctionAlgorithm->searchPaths(connectors, links);

    int number = 1; // runs on over all entry links
    for (auto it = gmBuildPathResults.cbegin(); it != gmBuildPathResults.cend(); ++it) {
        // Pairs without a path use up no number. applyStaticPaths skips the same pairs.
        if (it.value().isEmpty() || it.value().first().isEmpty())
            continue;
        const int from = static_cast<int>(it.key().first);
        const int to = static_cast<int>(it.key().second);
        for (const QList<ILink*>& path : it.value()) {
            if (path.isEmpty())
                continue;
            QPainterPath& shape = ghBuildPathShapes[from][number];
            int length = 0;
            for (int i = 0; i < path.size(); ++i) {
                ILink* link = path.at(i);
                shape.addPolygon(link->polygon());
                // The sum is cut to a whole number after every part, so fractions are lost along
                // the way: parts of 100.7 and 50.6 give 100, then 150, not 151.
                length = static_cast<int>(p2m(link->length()) + length);
                if (i + 1 >= path.size())
                    continue;
                // The path holds links only, so the connector to the next link is looked up by the
                // two ids. When there is none, it adds neither length nor shape.
                if (GConnector* connector = gpScene->findGConnectorByLinkIds(link->id(), path.at(i + 1)->id())) {
                    length = static_cast<int>(p2m(connector->length()) + length);
                    shape.addPolygon(connector->polygon());
                }
            }
            gmBuildPathTable[from].append(BuildPathRow{from, number, to, length});
            ++number;
        }
    }
}

// Removes the old decision points first and then builds the new ones. A cancel ends the building
// but undoes nothing: routes made so far stay, the old points do not return, and the closing steps
// and requested optimisations still run.
StaticPathApplication applyStaticPaths(QWidget* parent, const StaticPathOptions& options)
{
    StaticPathApplication outcome;
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    if (gmBuildPathResults.isEmpty() || !net || !gpScene) {
        KovaDialogService::instance()->warning(parent, QObject::tr("提示"),
                                               QObject::tr("无静态路径数据，请先计算后再应用"));
        return outcome;
    }
    // Set before the work starts, so a cancelled run reports both applied and cancelled.
    outcome.applied = true;

    for (IDecisionPoint* iPoint : net->decisionPoints()) {
        GDecisionPoint* point = GDecisionPoint::iToGDecisionPoint(iPoint);
        if (!point || !gpScene->mlGDecisionPoint.contains(point))
            continue;
        // Routes and point go to the scene's removed lists, so a save deletes their rows.
        gpScene->removeGDecisionPoint(point, nullptr, false);
        ++outcome.removedPoints;
    }
    // The routes of the removed points are gone from the scene, so no link may go on listing them.
    for (GLink* link : qAsConst(gpScene->mlGLink))
        link->mlWithGRouting.clear();
    repaintScene();

    const int keys = gmBuildPathResults.size();
    // Progress moves about every twentieth of the pairs: 200 pairs give a step of 10. With 10
    // pairs the integer division gives 0, and the minimum of 1 keeps the modulo below from
    // dividing by zero.
    const int step = std::max(1, keys * 5 / 100);
    std::unique_ptr<QProgressDialog> progress =
        makeProgress(parent, QObject::tr("正在生成路径..."), QObject::tr("构建静态路径"), keys);

    QElapsedTimer timer;
    timer.start();
    qDebug().noquote() << "[applyBuildPath] Start Time:" << timeText();
    // Must be matched by endImportData, which is why a cancel breaks out of the loop instead of
    // returning.
    net->beginImportData();
    // One decision point serves all exits of an entry link. A failed creation is stored as null
    // too, so it is not tried again for the next exit.
    QHash<long, GDecisionPoint*> pointOfEntry;
    int processed = 0;
    for (auto it = gmBuildPathResults.cbegin(); it != gmBuildPathResults.cend(); ++it) {
        if (progress && progress->wasCanceled()) {
            outcome.cancelled = true;
            break;
        }
        if (it.value().isEmpty() || it.value().first().isEmpty())
            continue;
        const long entry = it.key().first;
        if (!pointOfEntry.contains(entry)) {
            ILink* link = net->findLink(entry);
            GDecisionPoint* made =
                link ? GDecisionPoint::iToGDecisionPoint(net->createDecisionPoint(link, 0)) : nullptr;
            pointOfEntry.insert(entry, made);
            if (made)
                ++outcome.decisionPoints;
        }
        GDecisionPoint* point = pointOfEntry.value(entry);
        for (const QList<ILink*>& path : it.value()) {
            // Counted before the checks, so paths that end up without a route are included in the
            // total and in the average logged at the end.
            ++outcome.pathsCounted;
            if (!point || path.size() < 2)
                continue;
            GRouting* routing = GRouting::iToGRouting(net->createRouting(path));
            if (!routing)
                continue;
            // An id below 1 is treated as a failure. The route leaves the scene's list before it
            // is deleted, so that the list keeps no dangling pointer.
            const long id = net->getIDByItemName(QStringLiteral("Routing"));
            if (id < 1) {
                gpScene->mlGRouting.removeAll(routing);
                delete routing;
                continue;
            }
            // Id and decision point are set before getRouting, which attaches the route's record
            // to that point's record.
            routing->mId = id;
            routing->setDecisionPoint(point);
            point->mlGRouting.append(routing);
            routing->getRouting(); // its record joins the point's record
            ++outcome.routes;
        }
        // Counts only pairs that have paths, so the bar can end short of its range; the dialog is
        // closed explicitly after the loop.
        ++processed;
        if (progress && (processed % step == 0 || processed == keys - 1)) {
            progress->setValue(processed);
            // Lets a click on the cancel button arrive; the check at the head of the loop then
            // acts on it before the next pair.
            QCoreApplication::processEvents();
        }
    }

    for (GLink* link : qAsConst(gpScene->mlGLink))
        link->withGRoutings();
    for (GLink* link : qAsConst(gpScene->mlGLink))
        link->adjust();
    net->endImportData();
    if (progress)
        progress->close();

    if (options.optimiseDecisionPointPosition)
        resetDecisionPoints();
    if (options.optimiseLaneConnections)
        optimiseLaneConnectors();

    // Includes the optimisations above, so switching them on raises the average per path as well.
    const qint64 elapsed = timer.elapsed();
    qDebug().noquote() << "[applyBuildPath] End Time:" << timeText();
    qDebug().noquote() << "[applyBuildPath] Total Time Elapsed:" << elapsed << "ms";
    qDebug().noquote() << "[applyBuildPath] Total createDeciRouting Calls:" << outcome.pathsCounted;
    if (outcome.pathsCounted < 1)
        qDebug().noquote() << "[applyBuildPath] No createDeciRouting calls were made.";
    else
        qDebug().noquote() << "[applyBuildPath] Average Time per createDeciRouting:"
                           << double(elapsed) / outcome.pathsCounted << "ms";
    repaintScene();
    return outcome;
}

QMap<QMessageBox::StandardButton, QString> continueOrCancelButtons()
{
    return {{QMessageBox::Yes, QObject::tr("继续")}, {QMessageBox::No, QObject::tr("取消")}};
}

// Asks only when there are routes or decision points to lose and otherwise answers true without a
// dialog. Any answer but Yes counts as a refusal.
bool confirmReplacingDecisionPoints(QWidget* parent)
{
    const bool hasDemand = gpScene && (!gpScene->mlGRouting.isEmpty() || !gpScene->mlGDecisionPoint.isEmpty());
    return !hasDemand ||
           KovaDialogService::instance()->labelled(KovaDialogRequest::Information, parent, QObject::tr("提示"),
                                                   QObject::tr("原有路径将被覆盖"), continueOrCancelButtons(),
                                                   QMessageBox::No) == QMessageBox::Yes;
}

void resetDecisionPoints()
{
    if (!gpScene)
        return;
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint)) {
        GLink* link = point->mpGLink;
        if (!link || !point->mpDecisionPoint)
            continue;
        const QList<QPointF> points = link->mlCenterPoint;
        if (points.size() < 2)
            continue;
        QPointF at;
        int index = -1;
        // On a link of length 90 the point goes 30 along from the first centre point; if no place
        // is found, it keeps its old one.
        if (!gGeometryTools.getPointAndIndexByPointAndDist(points.first(), link->length() / 3, points, at, index))
            continue;
        point->mpDecisionPoint->X = at.x();
        point->mpDecisionPoint->Y = at.y();
        point->adjust(); // takes the item to the new place and its distance along the link with it
    }
}

void optimiseLaneConnectors()
{
    if (!gpScene)
        return;
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
        for (GRouting* routing : QList<GRouting*>(point->mlGRouting))
            optimiseRouteLaneConnectors(routing);
}

void optimiseRouteLaneConnectors(GRouting* routing)
{
    if (!routing)
        return;
    routing->buildRoadList();
    const QList<ISection*>& roads = routing->mlRoad;
    // Links and connectors alternate in the road list, so the last connector is at size - 2 and
    // its predecessor two places before. Seven roads give the pairs (3, 5) and (1, 3); fewer than
    // five give none. Going backwards matters: the upstream connector thinned in one pair is the
    // downstream one of the next, so a reduction carries on towards the route's start.
    for (int a = roads.size() - 2; a > 2; a -= 2) {
        GConnector* upstream =
            roads.at(a - 2) ? GConnector::iToGConnector(roads.at(a - 2)->castToConnector()) : nullptr;
        GConnector* downstream = roads.at(a) ? GConnector::iToGConnector(roads.at(a)->castToConnector()) : nullptr;
        if (upstream && downstream)
            pruneConnectorPair(routing, upstream, downstream);
    }
}

// Answers how many lanes of deviation pruneConnectorPair accepts, 1 or 0, judged by the link
// between the two connectors. The link's length matters only where it has three or more connectors
// leaving, two whose target links differ by more than 45 degrees, or one that turns by more than
// 60. Target directions of 10 and 80 differ by 70, so a link of 60 gives 0 and one of 120 gives 1.
int laneConnectionTolerance(GConnector* downstream)
{
    GLink* middle = downstream ? downstream->fromGLink() : nullptr;
    if (!middle)
        return 1;
    const QList<GConnector*>& leaving = middle->mlToGConnector;
    bool lengthRule = leaving.size() >= 3;
    if (leaving.size() == 2 && leaving.first()->toGLink() && leaving.last()->toGLink())
        lengthRule = std::fabs(direction(leaving.first()->toGLink()) - direction(leaving.last()->toGLink())) > 45;
    else if (leaving.size() == 1 && downstream->toGLink())
        lengthRule = std::fabs(direction(middle) - direction(downstream->toGLink())) > 60;
    if (!lengthRule)
        return 1;
    return p2m(middle->length()) >= 80 ? 1 : 0;
}

// Removes from the route those lane connectors of the upstream connector that end too far from the
// lanes where the downstream one begins. Here l1 holds the upstream entries, l2 the downstream
// ones and t the accepted deviation in lanes.
void pruneConnectorPair(GRouting* routing, GConnector* upstream, GConnector* downstream)
{
    if (!routing || !upstream || !downstream)
        return;
    QList<LCStruct*> l1 = laneConnectorEntries(routing, upstream->id());
    QList<LCStruct*> l2 = laneConnectorEntries(routing, downstream->id());
    // A connector without entries gets its full set first, and that set stays in the route even
    // when nothing is pruned.
    fillWhenEmpty(routing, upstream, l1);
    fillWhenEmpty(routing, downstream, l2);
    const int t = laneConnectionTolerance(downstream);
    // With t = 1, three entries against two are left alone, while four against two are thinned.
    if (l1.size() - l2.size() <= t)
        return;

    // The lane numbers where the downstream entries begin, one per entry, so a lane used twice
    // appears twice. Lanes that cannot be found are left out.
    QList<int> d;
    for (LCStruct* entry : qAsConst(l2)) {
        bool found = false;
        const int number = laneNumber(entry->laneID1, &found);
        if (found)
            d.append(number);
    }
    // Removes the entry from the working list before it is deleted. The loops below run over
    // copies, because this shrinks l1.
    const auto drop = [&](LCStruct* entry) {
        l1.removeOne(entry);
        removeLaneConnectorEntry(routing, entry);
    };
    for (LCStruct* entry : QList<LCStruct*>(l1)) {
        bool found = false;
        const int n = laneNumber(entry->laneID2, &found);
        if (!found)
            continue;
        // An entry goes when its lane lies more than t to the same side of every lane in d. With d
        // = {1, 2} and t = 1, lane 4 is 3 and 2 away and goes, while lane 3 is only 1 from lane 2
        // and stays. With d empty both tests hold, so each entry whose lane is found goes.
        const bool above = std::all_of(d.cbegin(), d.cend(), [n, t](int x) { return n - x > t; });
        const bool below = std::all_of(d.cbegin(), d.cend(), [n, t](int x) { return n - x < -t; });
        if (above || below)
            drop(entry);
    }
    // A stricter second pass when too many entries are left: only exact lane matches stay. With d
    // = {2, 3}, t = 1 and entries to lanes 1 to 4, the first pass keeps all four; 4 - 2 is more
    // than 1, so lanes 1 and 4 go now.
    if (d.size() > t && l1.size() - d.size() > t) {
        for (LCStruct* entry : QList<LCStruct*>(l1)) {
            bool found = false;
            const int n = laneNumber(entry->laneID2, &found);
            if (found && !d.contains(n))
                drop(entry);
        }
    }
}

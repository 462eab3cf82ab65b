// The reader's pedestrian rows: areas, crosswalk lights and path points made from their stored
// records, and the paths handed to the pedestrian model (through the read's hooks). A record is copied by its item and
// deleted here; a row whose geometry no area can have is skipped with a log line naming its table and id, and the rest
// loads.
#include <QSet>
#include <QVector2D>

#include <spdlog/spdlog.h>

#include "CallDbResult.h"
#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "DbFailureList.h"
#include "GraphicsScene.h"
#include "LayerManager.h"
#include "NetUnits.h"
#include "NetworkReader.h"
#include "NetworkStores.h"
#include "PedestrianAreaBounds.h"
#include "PedestrianCrossWalk.h"
#include "PedestrianDecisionPoint.h"
#include "PedestrianEllipseArea.h"
#include "PedestrianFanShapeArea.h"
#include "PedestrianPathData.h"
#include "PedestrianPathEndPoint.h"
#include "PedestrianPathMiddlePoint.h"
#include "PedestrianPathStartPoint.h"
#include "PedestrianPolygonArea.h"
#include "PedestrianQueueRegion.h"
#include "PedestrianRectArea.h"
#include "PedestrianSideWalk.h"
#include "PedestrianStore.h"
#include "PedestrianTriangleArea.h"
#include "SignalStore.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTriangleItem.h"

namespace {

// A row left out of the network: logged, and named among the open's refused rows, so that the
// user hears of it and a Save asks before the file loses it.
void logSkipped(const char* table, long id, const char* why)
{
    // Both outputs are needed: the log line serves whoever reads the log, while the list entry
    // carries the refusal on to the user. The reason is decoded as UTF-8, so a caller holding a
    // QString has to pass toUtf8() data.
    spdlog::warn("pedestrian row skipped: table {}, id {}: {}", table, id, why);
    DbFailureList::add(CallDbResult::refusal(
        QStringLiteral("表 %1 键 %2：%3").arg(QLatin1String(table)).arg(id).arg(QString::fromUtf8(why))));
}

bool finitePoint(const QPointF& p)
{
    // One bad coordinate is enough to refuse the point: std::isfinite is false for NaN as well as
    // for either infinity.
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Whether a stored area can be shown; logs the row when not.
bool usableRect(const char* table, long id, const QRectF& rect)
{
    // The size tests are written as negated comparisons so that NaN is refused too: NaN > 0 is
    // false, hence !(NaN > 0) is true. A 10 by 0 rectangle and one of width -3 both fail here. An
    // infinite width gets past the size test but makes the bottom right corner infinite, which the
    // last test catches.
    if (!(rect.width() > 0) || !(rect.height() > 0) || !finitePoint(rect.topLeft()) ||
        !finitePoint(rect.bottomRight())) {
        logSkipped(table, id, "zero width or height");
        return false;
    }
    return true;
}

// Records of one kind: read, checked, made into items, listed and added to the scene.
template <class Record, class Item, class Check>
void loadAreas(PedestrianStore& store, long id, const char* table, StoreReply<Record*> (PedestrianStore::*read)(long),
               Check usable, QList<Item*>& list)
{
    // The read is a pointer to a store method, so one template serves every area kind. The
    // returned record belongs to this function, and each way out below has to delete it. A null
    // record ends the row here without a skip entry from this function.
    Record* record = (store.*read)(id).recorded();
    if (!record)
        return;
    // Geometry no area can be built from (a radius of 2^63, an infinite width) is a refused
    // row of the open, named in its failure list.
    const QString fault = PedestrianAreaBounds::areaFault(*record);
    // The general geometry test runs before the kind's own check, so no item is constructed from
    // such values and the row is logged once, with the first reason found.
    if (!fault.isEmpty()) {
        // The temporary byte array lives until the end of this full expression, so the pointer
        // from constData() stays valid for the whole call. Storing that pointer in a variable
        // first would leave it dangling.
        logSkipped(table, id, fault.toUtf8().constData());
        delete record;
        return;
    }
    // The check logs its own reason when it returns false, so there is no else branch; adding a
    // log line here would report the row twice.
    if (usable(*record)) {
        // The item is made without a parent and joins the scene separately below. Its constructor
        // has to take what it needs from the record, because the record is deleted at the end of
        // this function.
        auto* item = new Item(record, nullptr);
        list.append(item);
        if (gpScene->scene())
            gpScene->scene()->addItem(item);
        // The layer manager is told last, when the item is already listed and, if there is a
        // scene, already in it.
        if (gpLayerManager)
            gpLayerManager->regionItemAdded(item, false);
    }
    // Reached both after an item was made and after the check refused the row, so the record is
    // freed exactly once on either path.
    delete record;
}

// The host area of a stored point, null (logged) when it is not in the scene or the point has no
// position (a stored one that does not decode).
IGraphicsRegionItem* hostOf(const char* table, long id, long areaId, const QPointF& pos)
{
    // The position is tested before the area is looked up, so a row that fails on both counts is
    // logged once, for its position.
    if (!finitePoint(pos)) {
        logSkipped(table, id, "its position is not a point");
        return nullptr;
    }
    IGraphicsRegionItem* area = gpScene->findPedestrianAreaById(areaId);
    if (!area || !area->getItem())
        logSkipped(table, id, "its area is not in the network");
    // The same condition as the log test above: null is returned exactly when a reason was logged.
    // A non-null result therefore guarantees that getItem() was not null, and makePoint
    // dereferences the area on that promise.
    return area && area->getItem() ? area : nullptr;
}

// Points take the pedestrian model's path verifier and report their removal to the model (the
// hooks wire that); without the model a dropped point returns where it was.
template <class Item, class Record>
Item* makePoint(NetworkReadHooks& hooks, IGraphicsRegionItem* area, const Record& record)
{
    // The area's item becomes the point's parent, so the position set below is in the area's own
    // coordinates, not the scene's. The area must come from a successful hostOf call.
    auto* point = new Item(hooks.pedestrianVerifier(), area->getItem(), false);
    point->setId(record.id);
    point->setPos(record.pos);
    // Called last, so that the hooks receive a point which already has its stored id and position.
    hooks.pedestrianPointMade(point);
    return point;
}

} // namespace

// The order of the steps matters. Lights look up their crosswalk and points look up their host
// area by id, so all area kinds come first. The start, decision and end points listed here are in
// turn what loadPedestrianPaths searches, so this method has to run before that one.
void NetworkReader::loadPedestrianItems(QSqlDatabase& db, long netId)
{
    // Each area kind follows this pattern: a title, a source of ids, and a function run for one
    // id. Only the record type is spelled out for loadAreas; the item type is deduced from the
    // scene list passed last. The check captures the id so that its log line can name the row.
    loadOneByOne(db, netId, QStringLiteral("创建矩形行人面域......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::rectAreaIds),
                 [this](QSqlDatabase& d, long n, long id) {
                     loadAreas<PedestrianRectArea>(
                         stores(d, n).pedestrianStore(), id, "PedestrianRectArea", &PedestrianStore::rectArea,
                         [id](const PedestrianRectArea& r) { return usableRect("PedestrianRectArea", id, r.rect); },
                         gpScene->mlRectRegion);
                 });
    loadOneByOne(
        db, netId, QStringLiteral("创建椭圆行人面域......"),
        idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::ellipseAreaIds),
        [this](QSqlDatabase& d, long n, long id) {
            loadAreas<PedestrianEllipseArea>(
                stores(d, n).pedestrianStore(), id, "PedestrianEllipseArea", &PedestrianStore::ellipseArea,
                [id](const PedestrianEllipseArea& r) { return usableRect("PedestrianEllipseArea", id, r.rect); },
                gpScene->mlEllipseRegion);
        });
    loadOneByOne(
        db, netId, QStringLiteral("创建三角形行人面域......"),
        idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::triangleAreaIds),
        [this](QSqlDatabase& d, long n, long id) {
            loadAreas<PedestrianTriangleArea>(
                stores(d, n).pedestrianStore(), id, "PedestrianTriangleArea", &PedestrianStore::triangleArea,
                [id](const PedestrianTriangleArea& r) { return usableRect("PedestrianTriangleArea", id, r.rect); },
                gpScene->mlTriangleRegion);
        });
    loadOneByOne(db, netId, QStringLiteral("创建扇形行人面域......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::fanShapeAreaIds),
                 [this](QSqlDatabase& d, long n, long id) {
                     loadAreas<PedestrianFanShapeArea>(
                         stores(d, n).pedestrianStore(), id, "PedestrianFanShapeArea", &PedestrianStore::fanShapeArea,
                         [id](const PedestrianFanShapeArea& r) {
                             // An inner radius of 0 is allowed and gives a plain sector. Radii 2
                             // and 5 with a sweep of 90 pass; radii 5 and 5 fail because nothing
                             // lies between them. NaN in any of the three values fails as well,
                             // since its comparisons are false.
                             const bool ok = r.r2 > r.r1 && r.r1 >= 0 && r.sweepAngle > 0;
                             if (!ok)
                                 logSkipped("PedestrianFanShapeArea", id, "no ring between its radii");
                             return ok;
                         },
                         gpScene->mlFanShapeRegion);
                 });
    loadOneByOne(db, netId, QStringLiteral("创建多边形行人面域......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::polygonAreaIds),
                 [this](QSqlDatabase& d, long n, long id) {
                     loadAreas<PedestrianPolygonArea>(
                         stores(d, n).pedestrianStore(), id, "PedestrianPolygonArea", &PedestrianStore::polygonArea,
                         [id](const PedestrianPolygonArea& r) {
                             const bool ok = r.polygon.size() >= 3;
                             if (!ok)
                                 logSkipped("PedestrianPolygonArea", id, "fewer than 3 points");
                             return ok;
                         },
                         gpScene->mlPolygonRegion);
                 });
    loadOneByOne(db, netId, QStringLiteral("创建人行道面域......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::sideWalkIds),
                 [this](QSqlDatabase& d, long n, long id) {
                     loadAreas<PedestrianSideWalk>(
                         stores(d, n).pedestrianStore(), id, "PedestrianSideWalk", &PedestrianStore::sideWalk,
                         [id](const PedestrianSideWalk& r) {
                             // A stretch joins two neighbouring main points, so n points make n -
                             // 1 stretches. An empty list gives -1, which the test for fewer than
                             // one stretch below catches.
                             const int stretches = r.mainControlPoints.size() - 1;
                             if (!(r.width > 0)) {
                                 logSkipped("PedestrianSideWalk", id, "zero width");
                                 return false;
                             }
                             // Left and right control points are stored once per stretch, not once
                             // per main point. Three main points therefore need exactly 2 left and
                             // 2 right entries; 3 on either side refuses the row.
                             if (stretches < 1 || r.leftControlPoints.size() != stretches ||
                                 r.rightControlPoints.size() != stretches) {
                                 logSkipped("PedestrianSideWalk", id, "its points make no stretch");
                                 return false;
                             }
                             return true;
                         },
                         gpScene->mlSideWalkRegion);
                 });
    loadOneByOne(db, netId, QStringLiteral("创建斑马线面域......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::crossWalkIds),
                 [this](QSqlDatabase& d, long n, long id) {
                     loadAreas<PedestrianCrossWalk>(
                         stores(d, n).pedestrianStore(), id, "PedestrianCrossWalk", &PedestrianStore::crossWalk,
                         [id](const PedestrianCrossWalk& r) {
                             if (!(r.width > 0)) {
                                 logSkipped("PedestrianCrossWalk", id, "zero width");
                                 return false;
                             }
                             // Start and end at the same spot give length 0 and no direction to
                             // lay the crossing along. The skew is tested by size whatever its
                             // sign: 89 and -89 pass, 90 and -90 do not.
                             if (QLineF(r.startPoint, r.endPoint).length() <= 0 || std::abs(r.crossWalkAngle) >= 90) {
                                 logSkipped("PedestrianCrossWalk", id, "no centre line or a skew of 90 degrees");
                                 return false;
                             }
                             return true;
                         },
                         gpScene->mlCrossWalkRegion);
                 });
    loadOneByOne(db, netId, QStringLiteral("创建楼梯、扶梯、传送带......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::queueRegionIds),
                 [this](QSqlDatabase& d, long n, long id) {
                     loadAreas<PedestrianQueueRegion>(
                         stores(d, n).pedestrianStore(), id, "PedestrianQueueRegion", &PedestrianStore::queueRegion,
                         [id](const PedestrianQueueRegion& r) {
                             if (!(r.width > 0)) {
                                 logSkipped("PedestrianQueueRegion", id, "zero width");
                                 return false;
                             }
                             // The end points are in scene pixels while the connection areas are
                             // in metres, so the distance is converted before the two are
                             // compared.
                             const double length = NetUnits::pixelsToMetres(QLineF(r.startPoint, r.endPoint).length());
                             // Equality is refused too, because something must remain between the
                             // two connection areas. With areas of 4 m and 6 m, a length of 10 m
                             // is skipped and one of 10.5 m is kept.
                             if (length <= r.startConnectionAreaLength + r.endConnectionAreaLength) {
                                 logSkipped("PedestrianQueueRegion", id, "shorter than its two connection areas");
                                 return false;
                             }
                             return true;
                         },
                         gpScene->mlQueueRegion);
                 });
    // The ids of the lights come from the signal store, so this step brings its own id reader,
    // which fills the list passed by reference.
    loadOneByOne(
        db, netId, QStringLiteral("创建斑马线红绿灯......"),
        [this](QSqlDatabase& d, long n, QList<long>& ids) { stores(d, n).signalStore().crossWalkLampIds(ids).recorded(); },
                 [this](QSqlDatabase& d, long n, long id) {
                     // Unlike the area rows, a null record is logged here, as a light whose phase
                     // could not be found.
                     CrossWalkSignalLamp* lamp = stores(d, n).signalStore().crossWalkLamp(id).recorded();
                     if (!lamp) {
                         logSkipped("CrossWalkTrafficLight", id, "its phase is not in the network");
                         return;
                     }
                     // The crosswalks were loaded just above; a light whose crosswalk was skipped
                     // there finds none and is skipped in turn.
                     TGraphicsCrossWalkItem* crossWalk = gpScene->findCrossWalkByid(lamp->crossWalkId);
                     if (!crossWalk) {
                         logSkipped("CrossWalkTrafficLight", id, "its crosswalk is not in the network");
                         // The light is still owned here, so it is deleted by hand. Once it has
                         // been passed to addTrafficLight below it must not be deleted here, not
                         // even after a refusal.
                         delete lamp;
                         return;
                     }
                     // A refused light (a second one for its direction) is deleted by the crosswalk.
                     if (!crossWalk->addTrafficLight(lamp, crossWalk->mapToScene(lamp->pos)))
                         logSkipped("CrossWalkTrafficLight", id, "refused by its crosswalk");
                 });
    loadOneByOne(db, netId, QStringLiteral("创建行人路径起点......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::startPointIds),
                 [this](QSqlDatabase& d, long n, long id) {
                     PedestrianPathStartPoint* record = stores(d, n).pedestrianStore().startPoint(id).recorded();
                     if (!record)
                         return;
                     // hostOf has already logged the reason when it returns null, so the row needs
                     // no else branch; the record is deleted either way.
                     if (IGraphicsRegionItem* area = hostOf("PedestrianPathStartPoint", id, record->areaId, record->pos)) {
                         auto* point = makePoint<TGraphicsPedestrianPathStartPoint>(hooks(), area, *record);
                         point->setName(record->name);
                         gpScene->mlPathStartPoint.append(point);
                     }
                     delete record;
                 });
    loadOneByOne(db, netId, QStringLiteral("读取行人决策点......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::decisionPointIds),
                 [this](QSqlDatabase& d, long n, long id) {
                     PedestrianDecisionPoint* record = stores(d, n).pedestrianStore().decisionPoint(id).recorded();
                     if (!record)
                         return;
                     // Decision points get their own list, but loadPedestrianPaths also accepts
                     // them as the start of a path.
                     if (IGraphicsRegionItem* area = hostOf("PedestrianDecisionPoint", id, record->areaId, record->pos)) {
                         auto* point = makePoint<TGraphicsPedestrianDecisionPoint>(hooks(), area, *record);
                         point->setName(record->name);
                         gpScene->mlPedestrianDecisionPoint.append(point);
                     }
                     delete record;
                 });
    loadOneByOne(db, netId, QStringLiteral("创建行人路径终点......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::endPointIds),
                 [this](QSqlDatabase& d, long n, long id) {
                     PedestrianPathEndPoint* record = stores(d, n).pedestrianStore().endPoint(id).recorded();
                     if (!record)
                         return;
                     // End points are handled like the start points, except that no name is
                     // carried over from the record.
                     if (IGraphicsRegionItem* area = hostOf("PedestrianPathEndPoint", id, record->areaId, record->pos))
                         gpScene->mlPathEndPoint.append(
                             makePoint<TGraphicsPedestrianPathEndPoint>(hooks(), area, *record));
                     delete record;
                 });
}

// Works in three steps: make all middle points, let each path claim its own, then destroy the ones
// nobody claimed. It needs the start, decision and end points already in the scene's lists.
void NetworkReader::loadPedestrianPaths(QSqlDatabase& db, long netId)
{
    if (!hooks().takesPedestrianPaths())
        return; // the rows stay as stored (a save without the model keeps them)
    // Holds the middle points by id until the paths are read. They are in no scene list, so this
    // table is how the path step and the cleanup at the end find them.
    QHash<long, TGraphicsPedestrianPathPoint*> middlePoints;
    loadOneByOne(db, netId, QStringLiteral("创建行人路径中间点......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::middlePointIds),
                 [this, &middlePoints](QSqlDatabase& d, long n, long id) {
                     PedestrianPathMiddlePoint* record = stores(d, n).pedestrianStore().middlePoint(id).recorded();
                     if (!record)
                         return;
                     if (IGraphicsRegionItem* area = hostOf("PedestrianPathMiddlePoint", id, record->areaId, record->pos))
                         middlePoints.insert(record->id,
                                             makePoint<TGraphicsPedestrianPathPoint>(hooks(), area, *record));
                     delete record;
                 });
    // Ids already claimed by a path. It serves twice: it stops a second path from taking the same
    // point, and it tells the cleanup which points to leave alone.
    QSet<long> used;
    loadOneByOne(db, netId, QStringLiteral("创建行人路径......"),
                 idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::pathIds),
                 [this, &middlePoints, &used](QSqlDatabase& d, long n, long id) {
                     PedestrianPathData* record = stores(d, n).pedestrianStore().path(id).recorded();
                     if (!record)
                         return;
                     // The start id may name a start point or a decision point. Start points are
                     // searched first and the first match is kept, so if both lists held an id 7,
                     // the start point would be used.
                     TGraphicsPedestrianPathStartPoint* start = nullptr;
                     for (TGraphicsPedestrianPathStartPoint* point : qAsConst(gpScene->mlPathStartPoint))
                         if (!start && point->getId() == record->pedestrianPathStartPointId)
                             start = point;
                     // The decision point is assigned to a start point pointer, which works
                     // because its class derives from the start point's; the model receives both
                     // kinds through the same parameter.
                     for (TGraphicsPedestrianDecisionPoint* point : qAsConst(gpScene->mlPedestrianDecisionPoint))
                         if (!start && point->getId() == record->pedestrianPathStartPointId)
                             start = point;
                     TGraphicsPedestrianPathEndPoint* end = nullptr;
                     for (TGraphicsPedestrianPathEndPoint* point : qAsConst(gpScene->mlPathEndPoint))
                         if (!end && point->getId() == record->pedestrianPathEndPointId)
                             end = point;
                     // A path without both ends is dropped before it claims any middle point. Its
                     // points stay unclaimed, so a later path may still take them; otherwise the
                     // cleanup removes them.
                     if (!start || !end) {
                         logSkipped("PedestrianPath", id, "its start or end point is not in the network");
                         delete record;
                         return;
                     }
                     QList<TGraphicsPedestrianPathPoint*> middle;
                     // The stored order of the ids is the order of the points along the path, and
                     // it is kept in the list handed over.
                     for (int pointId : qAsConst(record->pedestrianPathMiddlePointIds)) {
                         // value() gives null for an id that has no point, for example one whose
                         // area was missing. The path then goes on without it: ids 4, 5, 4 with no
                         // point 5 leave just point 4.
                         TGraphicsPedestrianPathPoint* point = middlePoints.value(pointId);
                         // A middle point belongs to one path: a second mention is not followed.
                         if (point && !used.contains(pointId)) {
                             middle.append(point);
                             used.insert(pointId);
                         }
                     }
                     // A path may be handed over with an empty middle list, running straight from
                     // start to end.
                     hooks().takePedestrianPath(record->pedestrianPathId, start, end, middle);
                     delete record;
                 });
    // Runs only after all paths have been read, since any of them might still claim a point. The
    // loop deletes the points but leaves the table unchanged, so the iterator stays valid.
    for (auto it = middlePoints.constBegin(); it != middlePoints.constEnd(); ++it) {
        if (used.contains(it.key()))
            continue;
        logSkipped("PedestrianPathMiddlePoint", it.key(), "no path goes through it");
        TGraphicsPedestrianPathPoint* point = it.value();
        // Signals are cut first, so that taking the point apart below does not reach receivers
        // connected to it, such as those wired by the hooks when it was made.
        point->disconnect();
        // Clearing the parent detaches the point from its area but leaves it in the scene as a
        // top-level item. It is therefore still removed from the scene, which passes ownership
        // back to this code for the delete.
        point->setParentItem(nullptr);
        if (point->scene())
            point->scene()->removeItem(point);
        delete point;
    }
    // Sent once, after the unclaimed points are gone, and also when no path was taken. It is not
    // sent when the hooks declined paths at the top.
    hooks().pedestrianPathsTaken();
}

/*
 * Keeps the 3D scene in two forms, the rows of mState that the tables store and the items shown in
 * the network scene, and hands the network as JSON to the viewer's shared-memory segments.
 * afterLoadNet() reads the rows, builds the items from them and then shares the JSON;
 * deleteCustomerData() goes the other way and copies the items' values into the rows before the
 * tables are written. Rows and items are matched by id, so adding or removing an item has to
 * change both sides.
 */
#include "VynNet.h"
#include "WorldFrame3D.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

#include "Configuration.h"
#include "FileHelper.h"
#include "GAccidentZone.h"
#include "GBaseSurface.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "ILink.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "LampStandardManager.h"
#include "Net.h"
#include "NetCallees.h"
#include "NetInterface.h"
#include "NetworkChanges.h"
#include "SharedSegment.h"
#include "SharedSegmentClaim.h"
#include "Vertex.h"
#include "ZoneInfo.h"
#include "gDatumMark.h"
#include "gflowerbed.h"
#include "gviable.h"

namespace {
// Every name handed to share() or looked up for a write must stand in this list, because the
// result of findSegment() is used there without a test for null.
const char* const kSegmentNames[] = {
    "jsonObjectBaseInfo",        "jsonObjectBkgMap",       "jsonObjectLINK",
    "jsonObjectConnector",       "jsonStringLampStandard", "jsonStringConnAreaQSharedMemory",
    "jsonStringNetQSharedMemory"};

// The editable values of a surface as its item holds them, over the stored row.
void takeSurfaceValues(const GBaseSurface& surface, BaseSurfaceRow& row)
{
    row.id = surface.objectId;
    row.name = surface.name;
    row.modelName = surface.modelName;
    row.modelPath = surface.modelPath;
    row.texturePath = surface.texturePath;
    row.textureAngle = surface.textureAngle;
    row.textureLength = surface.textureLength;
    row.textureWidth = surface.textureWidth;
    row.modelLength = surface.modelLength;
    row.modelWidth = surface.modelWidth;
    row.modelHeight = surface.modelHeight;
    row.angles = QVector3D(surface.angleX, surface.angleY, surface.angleZ);
    row.distanceX = surface.distanceX;
    row.distanceY = surface.distanceY;
    row.height = surface.areaHeight;
}

// Leaves the vertices and the length alone; takeItemPositions() fills those from the handles and
// the item. The two end heights are the z values of the start and end points, which rebuildItems()
// sets from the same two fields.
void takeFlowerbedValues(const gflowerbed& bed, FlowerbedRow& row)
{
    row.id = bed.objectId();
    // The item hands its width out narrowed to float: a row keeps its stored digits unless an
    // editor changed the width.
    if (float(row.width) != bed.width())
        row.width = bed.width();
    row.modelLength = bed.modelLength;
    row.modelWidth = bed.modelWidth;
    row.modelHeight = bed.modelHeight;
    row.modelSpace = bed.modelSpacing;
    row.modelPath = bed.modelPath;
    row.euler = QVector3D(bed.angleX, bed.angleY, bed.angleZ);
    row.colour = QVector3D(bed.colorR, bed.colorG, bed.colorB);
    row.lineType = bed.lineType;
    row.lineLength = bed.dashLength;
    row.firstHeight = bed.startPoint.z();
    row.secondHeight = bed.endPoint.z();
}

// Removes the first row with the id and returns at once, since the removal shifts the indices
// behind it. An unknown id changes nothing.
template <typename Row> void removeRowWithId(QList<Row>& rows, int id)
{
    for (int k = 0; k < rows.size(); ++k)
        if (rows.at(k).id == id) {
            rows.removeAt(k);
            return;
        }
}

// Finds the item by its address, not by its id. A false result tells removeItemFromScene() that
// the item is not one of the listed ones, before any row or handle has been touched.
template <typename Item> bool unlist(QList<QPointer<Item>>& items, CustomerGraphicsObject* item)
{
    for (int k = 0; k < items.size(); ++k)
        if (items.at(k).data() == item) {
            items.removeAt(k);
            return true;
        }
    return false;
}

template <typename Row> QList<int> idsOf(const QList<Row>& rows)
{
    QList<int> ids;
    for (const Row& row : rows)
        ids << row.id;
    return ids;
}

} // namespace

VynNet::VynNet() : mpLampStandards(std::make_unique<LampStandardManager>())
{
    // The names are the viewer's: they are written only while this workbench holds them all.
    const std::shared_ptr<SharedSegmentClaim> claim = SharedSegmentClaim::shared();
    // The key is getKey() of the plain name. findSegment() applies the same function when it
    // compares, so callers pass the plain name.
    for (const char* name : kSegmentNames)
        mSegments.push_back(std::make_unique<SharedSegment>(getKey(QString::fromLatin1(name)), claim));
    // The object starts with the models folder's walkway images; a load replaces them.
    mState.pedestrians.textures = KovaRiPedestriansSet::defaultRow().textures;
}

// The items and their handles have to go while the item lists still exist, since those lists are
// the way to reach them.
VynNet::~VynNet()
{
    removeItems();
}

// An item deleted elsewhere leaves a null entry in the result, so callers must test each pointer.
// The other three item getters behave the same.
QList<gDatumMark*> VynNet::datumMarkItems() const
{
    QList<gDatumMark*> out;
    for (const QPointer<gDatumMark>& item : mDatumMarkItems)
        out << item.data();
    return out;
}

QList<gflowerbed*> VynNet::flowerbedItems() const
{
    QList<gflowerbed*> out;
    for (const QPointer<gflowerbed>& item : mFlowerbedItems)
        out << item.data();
    return out;
}

// Without a scene the count is 0 and the array is empty, so both keys are present in either case.
QJsonObject VynNet::exportRoadWorkZoneToJsonObj() const
{
    QJsonArray zones;
    if (gpScene)
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
            if (item && item->type() == NetItemType::GRoadWorkZoneType)
                if (auto* zone = dynamic_cast<GRoadWorkZone*>(item)) {
                    QJsonObject object = RoadWorkZoneInfo::geometryInfoToJsonObj(zone);
                    object.insert(QStringLiteral("isbrowed"), zone->isBorrowed());
                    zones.append(object);
                }
    return {{QStringLiteral("workzoneCount"), zones.size()}, {QStringLiteral("workzones"), zones}};
}

QJsonObject VynNet::exportAccidentZoneToJsonObj() const
{
    QJsonArray zones;
    if (gpScene)
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
            if (item && item->type() == NetItemType::GAccidentZoneType)
                if (auto* zone = dynamic_cast<GAccidentZone*>(item))
                    zones.append(AccidentZoneInfo::simpleInfoToJsonObj(zone));
    return {{QStringLiteral("accizoneCount"), zones.size()}, {QStringLiteral("accizones"), zones}};
}

QList<GBaseSurface*> VynNet::surfaceItems() const
{
    QList<GBaseSurface*> out;
    for (const QPointer<GBaseSurface>& item : mSurfaceItems)
        out << item.data();
    return out;
}

QList<gviable*> VynNet::pillarItems() const
{
    QList<gviable*> out;
    for (const QPointer<gviable>& item : mPillarItems)
        out << item.data();
    return out;
}

// Takes the items out of the scene and deletes their handles, but leaves the rows of mState alone,
// so rebuildItems() can start from them again. Without a scene the handles are still deleted and
// the lists still emptied.
void VynNet::removeItems()
{
    for (const QPointer<gDatumMark>& mark : qAsConst(mDatumMarkItems)) {
        if (!mark)
            continue;
        // The anchor is deleted first and the mark's pointer to it cleared right after, so nothing
        // that happens while the mark is removed can reach the deleted handle.
        dropFreeHandle(mark->anchor());
        mark->setAnchor(nullptr);
        if (gpScene)
            gpScene->removeCustomerItem(mark, nullptr, false);
    }
    for (const QPointer<gviable>& pillar : qAsConst(mPillarItems))
        if (pillar && gpScene)
            gpScene->removeCustomerItem(pillar, nullptr, false);
    // The list is taken by reference so that clear() empties the owner's own list, which would
    // otherwise keep pointers to deleted handles.
    const auto dropHandles = [](QList<GVertex*>& handles) {
        for (GVertex* handle : handles)
            dropFreeHandle(handle);
        handles.clear();
    };
    for (const QPointer<gflowerbed>& bed : qAsConst(mFlowerbedItems)) {
        if (!bed)
            continue;
        dropHandles(bed->vertices);
        if (gpScene)
            gpScene->removeCustomerItem(bed, nullptr, false);
    }
    for (const QPointer<GBaseSurface>& surface : qAsConst(mSurfaceItems)) {
        if (!surface)
            continue;
        dropHandles(surface->vertices);
        if (gpScene)
            gpScene->removeCustomerItem(surface, nullptr, false);
    }
    mDatumMarkItems.clear();
    mPillarItems.clear();
    mFlowerbedItems.clear();
    mSurfaceItems.clear();
}

// Builds the items afresh from the rows and can be run repeatedly, because the previous items go
// first. It needs mKovaPtr to be set already, since the marks' anchors are placed with it.
void VynNet::rebuildItems()
{
    removeItems();
    if (!gpScene)
        return; // a load without a network scene keeps the rows only
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    for (const ViableRow& row : qAsConst(mState.pillars)) {
        ILink* link = net ? net->findLink(row.linkId) : nullptr;
        // A pillar needs its link for its height and its link item. When the link is not found the
        // row stays in mState and simply gets no item.
        if (!link)
            continue;
        auto* pillar = new gviable;
        pillar->setObjectId(row.id);
        pillar->setName(row.name);
        pillar->setBridgeType(row.bridgeType);
        pillar->setPosition(QVector3D(row.x, row.y, row.z));
        pillar->setLinkId(row.linkId);
        const QList<QVector3D> heights = link->centerBreakPoint3Ds();
        // Places the pillar just above the higher end of its link: ends at 2 and 5 give a z value
        // of 5.01. Only the first and last centre points count, and a link without points leaves
        // the item's z value as it was.
        if (!heights.isEmpty())
            pillar->setZValue(std::max(heights.first().z(), heights.last().z()) + 0.01);
        pillar->setLinkItem(GLink::iToGLink(link));
        gpScene->addCustomerItem(pillar);
        mPillarItems << pillar;
    }
    // Handles go into the view's scene when there is one, otherwise into the network scene's. When
    // neither exists they are still made but belong to no scene, a case dropFreeHandle() allows
    // for.
    QGraphicsScene* handles = gpView && gpView->scene() ? gpView->scene() : gpScene->scene();
    for (const DatumMarkRow& row : qAsConst(mState.datumMarks)) {
        auto* mark = new gDatumMark;
        // The mark gets a full copy of its row, which is why takeItemPositions() can copy the row
        // back whole.
        mark->row() = row;
        // The plan of a mark's position is x and z, in world units, and mKovaPtr turns it into
        // scene pixels. With a factor of 2 the position (10, 3, 7) puts the anchor at (20, 14);
        // the height 3 plays no part.
        auto* anchor = new GVertex(mKovaPtr * row.position.x(), mKovaPtr * row.position.z(), true, mark);
        mark->setAnchor(anchor);
        if (handles)
            handles->addItem(anchor);
        gpScene->addCustomerItem(mark);
        mark->adjust();
        mDatumMarkItems << mark;
    }
    // Handles of 1 m at the stored (x, y) scene points, with the stored stacking value if asked.
    const auto freeHandles = [handles](const QList<QVector3D>& points, CustomerGraphicsObject* owner, bool stacked) {
        QList<GVertex*> made;
        for (const QVector3D& p : points) {
            auto* handle = new GVertex(p.x(), p.y(), true, owner);
            handle->mRadius = 1.0;
            // Flowerbeds ask for the stored third value. Surfaces do not, in line with
            // takeItemPositions(), which writes 0 as the third value of each corner.
            if (stacked)
                handle->setZValue(p.z());
            made << handle;
            if (handles)
                handles->addItem(handle);
        }
        return made;
    };
    for (const FlowerbedRow& row : qAsConst(mState.flowerbeds)) {
        auto* bed = new gflowerbed;
        bed->setObjectId(row.id);
        bed->setWidth(row.width);
        bed->setLength(row.length);
        bed->modelLength = row.modelLength;
        bed->modelWidth = row.modelWidth;
        bed->modelHeight = row.modelHeight;
        bed->modelSpacing = row.modelSpace;
        bed->modelPath = row.modelPath;
        bed->angleX = row.euler.x();
        bed->angleY = row.euler.y();
        bed->angleZ = row.euler.z();
        bed->colorR = row.colour.x();
        bed->colorG = row.colour.y();
        bed->colorB = row.colour.z();
        bed->lineType = row.lineType;
        bed->dashLength = row.lineLength;
        bed->vertices = freeHandles(row.vertices, bed, true);
        // The ends take their plan place from the first and last vertex and their z from the two
        // stored heights; a single vertex serves as both ends. Without vertices the points stay
        // untouched and only setHeightRange() below receives the heights.
        if (!row.vertices.isEmpty()) {
            bed->setStartPoint(QVector3D(row.vertices.first().x(), row.vertices.first().y(), row.firstHeight));
            bed->setEndPoint(QVector3D(row.vertices.last().x(), row.vertices.last().y(), row.secondHeight));
        }
        bed->setHeightRange(row.firstHeight, row.secondHeight);
        bed->adjust();
        gpScene->addCustomerItem(bed);
        mFlowerbedItems << bed;
    }
    for (const BaseSurfaceRow& row : qAsConst(mState.surfaces)) {
        auto* surface = new GBaseSurface(this);
        surface->objectId = row.id;
        surface->name = row.name;
        surface->modelName = row.modelName;
        surface->modelPath = row.modelPath;
        surface->texturePath = row.texturePath;
        surface->textureAngle = row.textureAngle;
        surface->textureLength = row.textureLength;
        surface->textureWidth = row.textureWidth;
        surface->modelLength = row.modelLength;
        surface->modelWidth = row.modelWidth;
        surface->modelHeight = row.modelHeight;
        surface->angleX = row.angles.x();
        surface->angleY = row.angles.y();
        surface->angleZ = row.angles.z();
        surface->distanceX = row.distanceX;
        surface->distanceY = row.distanceY;
        surface->areaHeight = row.height;
        surface->vertices = freeHandles(row.vertices, surface, false);
        // Comes after the values and the handles are in place, because the corner points and
        // triangles follow from them.
        surface->adjust();
        gpScene->addCustomerItem(surface);
        mSurfaceItems << surface;
    }
}

// The caller's pointer dangles after this call, so whoever holds the handle must clear its pointer
// or list right away. Null is accepted, and so is a handle that is in no scene.
void VynNet::dropFreeHandle(GVertex* handle)
{
    if (!handle)
        return;
    if (handle->scene())
        handle->scene()->removeItem(handle);
    delete handle;
}

// Takes over an item that is already set up: its id must be assigned, because the new row copies
// it, and its handles must be in place, because the row's geometry is read from them. The id must
// be unique within its kind, since takeItemPositions() writes to the first row with that id. An
// item of another type is ignored and does not mark the network changed.
void VynNet::addItem(CustomerGraphicsObject* item)
{
    if (!item)
        return;
    switch (item->type()) {
    case gDatumMark::Type: {
        auto* mark = static_cast<gDatumMark*>(item);
        mState.datumMarks.append(mark->row());
        mDatumMarkItems << mark;
        break;
    }
    case gviable::Type: {
        auto* pillar = static_cast<gviable*>(item);
        mState.pillars.append(pillar->row());
        mPillarItems << pillar;
        break;
    }
    case GBaseSurface::Type: {
        auto* surface = static_cast<GBaseSurface*>(item);
        BaseSurfaceRow row;
        takeSurfaceValues(*surface, row);
        mState.surfaces.append(row);
        mSurfaceItems << surface;
        break;
    }
    case gflowerbed::Type: {
        auto* bed = static_cast<gflowerbed*>(item);
        FlowerbedRow row;
        takeFlowerbedValues(*bed, row);
        // takeFlowerbedValues() skips the width when it equals what the row holds as a float. The
        // plain assignment gives the new row the item's width in either case.
        row.width = bed->width();
        mState.flowerbeds.append(row);
        mFlowerbedItems << bed;
        break;
    }
    default:
        return;
    }
    if (gpScene)
        gpScene->addCustomerItem(item);
    takeItemPositions(); // the new row's geometry as its handles give it
    NetworkChanges::ofOpenNetwork().markChanged();
}

// Drops the item's list entry, its row and its handles, and only then takes the item out of the
// scene. False means that the item was null, of another type or not listed, and then nothing has
// changed, not even the network's changed mark.
bool VynNet::removeItemFromScene(CustomerGraphicsObject* item)
{
    if (!item)
        return false;
    // The row is found by identification(), while takeItemPositions() matches by the object id, so
    // the two must agree for an item.
    const int id = int(item->identification());
    switch (item->type()) {
    case gDatumMark::Type: {
        auto* mark = static_cast<gDatumMark*>(item);
        if (!unlist(mDatumMarkItems, item))
            return false;
        removeRowWithId(mState.datumMarks, id);
        dropFreeHandle(mark->anchor());
        mark->setAnchor(nullptr);
        break;
    }
    case gviable::Type:
        if (!unlist(mPillarItems, item))
            return false;
        removeRowWithId(mState.pillars, id);
        break;
    case GBaseSurface::Type: {
        auto* surface = static_cast<GBaseSurface*>(item);
        if (!unlist(mSurfaceItems, item))
            return false;
        removeRowWithId(mState.surfaces, id);
        // The handles are deleted in the loop and the list is cleared after it, before the surface
        // leaves the scene, so that the surface never holds deleted handles while it is being
        // removed.
        for (GVertex* handle : qAsConst(surface->vertices))
            dropFreeHandle(handle);
        surface->vertices.clear();
        break;
    }
    case gflowerbed::Type: {
        auto* bed = static_cast<gflowerbed*>(item);
        if (!unlist(mFlowerbedItems, item))
            return false;
        removeRowWithId(mState.flowerbeds, id);
        for (GVertex* handle : qAsConst(bed->vertices))
            dropFreeHandle(handle);
        bed->vertices.clear();
        break;
    }
    default:
        return false;
    }
    if (gpScene)
        gpScene->removeCustomerItem(item, nullptr, false);
    NetworkChanges::ofOpenNetwork().markChanged();
    return true;
}

// A graphics item that is no CustomerGraphicsObject gives null in the cast and so false here.
bool VynNet::removeItemFromScene(QGraphicsItem* item)
{
    auto* object = item ? dynamic_cast<CustomerGraphicsObject*>(item) : nullptr;
    return object && removeItemFromScene(object);
}

// The ids come from the rows, not from the items, so a row without an item counts too, as after a
// load without a scene. The same holds for the other three id lists.
QList<int> VynNet::datumMarkIds() const
{
    return idsOf(mState.datumMarks);
}

QList<int> VynNet::pillarIds() const
{
    return idsOf(mState.pillars);
}

QList<int> VynNet::surfaceIds() const
{
    return idsOf(mState.surfaces);
}

QList<int> VynNet::flowerbedIds() const
{
    return idsOf(mState.flowerbeds);
}

// Brings the rows up to date with what was edited on the items. A row without an item keeps its
// values, and an item without a row is passed over. It runs before each write of the tables and
// after an item was added.
void VynNet::takeItemPositions()
{
    for (const QPointer<gDatumMark>& mark : qAsConst(mDatumMarkItems)) {
        if (!mark)
            continue;
        for (DatumMarkRow& row : mState.datumMarks)
            if (row.id == mark->objectId()) {
                row = mark->row();
                break;
            }
    }
    for (const QPointer<gflowerbed>& bed : qAsConst(mFlowerbedItems)) {
        if (!bed)
            continue;
        for (FlowerbedRow& row : mState.flowerbeds) {
            if (row.id != bed->objectId())
                continue;
            takeFlowerbedValues(*bed, row);
            // The handles' places; a handle that was stored keeps its stored third value.
            const QList<QVector3D> stored = row.vertices;
            // The old vertices are copied before this clear because their third values are still
            // needed. With three stored vertices, handles 0 to 2 keep the stored values and a
            // fourth handle gives its own zValue().
            row.vertices.clear();
            for (GVertex* handle : bed->vertices) {
                if (!handle)
                    continue;
                // The place is the number of vertices written so far, so a null handle is skipped
                // without using up a stored value.
                const int k = row.vertices.size();
                row.vertices << QVector3D(float(handle->scenePos().x()), float(handle->scenePos().y()),
                                          k < stored.size() ? stored.at(k).z() : float(handle->zValue()));
            }
            row.length = bed->length();
            break;
        }
    }
    for (const QPointer<GBaseSurface>& surface : qAsConst(mSurfaceItems)) {
        if (!surface)
            continue;
        for (BaseSurfaceRow& row : mState.surfaces) {
            if (row.id != surface->objectId)
                continue;
            takeSurfaceValues(*surface, row);
            if (surface->vertices.isEmpty())
                break; // a stored row without corner handles keeps what it holds
            // The corners as the handles hold them now, and what follows from them.
            surface->adjust();
            // Unlike a flowerbed's vertices, corners are written with a third value of 0, so
            // nothing of the old list has to be kept.
            row.vertices.clear();
            for (GVertex* handle : surface->vertices)
                if (handle)
                    row.vertices << QVector3D(float(handle->scenePos().x()), float(handle->scenePos().y()), 0);
            row.points = surface->cornerPoints;
            row.triangles = surface->triangles;
            row.centres = surface->centerPositions;
            row.faceArea = surface->faceArea;
            break;
        }
    }
    for (const QPointer<gviable>& pillar : qAsConst(mPillarItems)) {
        if (!pillar)
            continue;
        for (ViableRow& row : mState.pillars) {
            if (row.id == pillar->objectId()) {
                // Only the name, the bridge type and the position are taken over; the link id
                // stays as the row holds it.
                row.name = pillar->name();
                row.bridgeType = pillar->bridgeType();
                row.x = pillar->x();
                row.y = pillar->y();
                row.z = pillar->z();
                break;
            }
        }
    }
}

// Gives the scene pixels per world unit. Without a network interface the factor is 1, so that
// world units and pixels coincide and a multiplication by it changes nothing.
float VynNet::KovaPtr()
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    if (!net)
        return 1;
    // A picture that does not decode counts as none: its size would make the factor 0.
    return WorldFrame3D::ofPicture(net->backgroundMap(), net->sceneScale()).worldUnit;
}

// Fills the 3D scene after a network was opened. The order matters: the factor is taken first, the
// rows are loaded and put into its frame, then the items are built from them, and the JSON is
// shared last.
void VynNet::afterLoadNet()
{
    mNetJson.clear();
    if (!Scene3DTables::holdsTables(gDB)) {
        spdlog::info("3D tables are kept in single-network files only; the 3D scene starts empty");
        mState = Scene3DState();
        // No table was left unread here, so the flag reports no failure. deleteCustomerData()
        // tests the kind of file on its own before it writes.
        mbTablesReadWhole = true;
        return;
    }
    mKovaPtr = KovaPtr();
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    // Without a network interface this answers false for every id, so the load drops all pillars.
    const auto linkExists = [net](int id) { return net && net->findLink(id); };
    const bool complete = Scene3DTables::load(gDB, mState, linkExists);
    // Kept for the save, which must not write over tables that were not read whole.
    mbTablesReadWhole = complete;
    // Marks written under another network scale come back on the pixels they were put on.
    mState.takeWorldFactor(mKovaPtr);
    // Has to follow the change of frame, because it multiplies by mKovaPtr. A mark stored at x =
    // 10 under a factor of 2 lies on pixel 20; under a factor of 4 its x becomes 5, which is pixel
    // 20 again.
    rebuildItems();
    // A new manager replaces the one that worked on the previous network.
    mpLampStandards = std::make_unique<LampStandardManager>();
    calcLampStandards();
    // After an incomplete load the items and lamp standards exist, but nothing is shared and
    // forOpenNetFile() is not emitted.
    if (!complete)
        return;
    shareNetStruct();
    shareLampStandards();
    emit forOpenNetFile();
    _afterLoadNet();
}

// Gives (0, tilt, turn) in radians for the direction between two points: turn is the angle in the
// x-y plane, and tilt is negative for a climb. From (0, 0, 0) to (3, 4, 5) the turn is atan(4/3),
// about 0.927, and the tilt is atan(-5/5), about -0.785. Differences in x or y of up to 0.02 count
// as none when the case is chosen.
QVector3D VynNet::calculateEulerAngles_(const QVector3D& from, const QVector3D& to)
{
    constexpr double kNear = 0.02;
    const double dx = double(to.x()) - from.x(), dy = double(to.y()) - from.y(), dz = double(to.z()) - from.z();
    const bool alongX = std::abs(dx) > kNear, alongY = std::abs(dy) > kNear;
    double turn = 0;
    // atan() covers only directions with a positive dx, so a negative dx is turned back by half a
    // circle. For dx = -1 and dy = 1 this gives -pi/4 - pi = -5pi/4, the same direction as 3pi/4.
    // Results therefore lie between -3pi/2 and pi/2.
    if (alongX && alongY)
        turn = std::atan(dy / dx) - (dx < -kNear ? M_PI : 0);
    else if (alongX)
        turn = dx > kNear ? 0 : -M_PI;
    else if (alongY)
        turn = dy >= kNear ? M_PI / 2 : -M_PI / 2;
    // A direction without plan extent is upright and gets a quarter turn by the sign of dz; two
    // equal points fall into the +pi/2 case. In the other branch at least one difference exceeds
    // 0.02, so the division is never by zero.
    const double tilt = (!alongX && !alongY) ? (dz > 0 ? -M_PI / 2 : M_PI / 2) : std::atan(-dz / std::hypot(dx, dy));
    return QVector3D(0, float(tilt), float(turn));
}

void VynNet::calcLampStandards()
{
    mpLampStandards->calcAllLampStandard();
}

// Writes the 3D state into the open file: the rows are refreshed from the items, then
// Scene3DTables::save() empties the tables and fills them again, so it must run inside the
// caller's transaction. Nothing is written when the file keeps no 3D tables or when they were not
// read whole.
void VynNet::deleteCustomerData()
{
    if (!Scene3DTables::holdsTables(gDB)) {
        spdlog::warn("3D plug-in: 3D tables are kept in single-network files only; nothing written");
        return;
    }
    if (!mbTablesReadWhole) {
        // Writing the tables would put the previous network's 3D settings and an empty model list
        // over what the file holds.
        spdlog::warn("3D plug-in: the 3D tables could not all be read when the network was opened; "
                     "the save leaves them as they are");
        return;
    }
    takeItemPositions();
    // The marks' rows are in the frame of the factor taken at the load.
    mState.worldFactor = mKovaPtr;
    // A refused row does not stop the rows after it. The database layer's failure list is what
    // fails the save; here the refusal is only logged.
    if (!Scene3DTables::save(gDB, mState))
        spdlog::error("3D plug-in: some 3D rows were refused; the save fails");
}

// Sets or adds a texture: an entry that sameEntry() matches only gets the new path and texture,
// otherwise the entry is appended. This way the function never adds a second entry for the same
// one.
void VynNet::settKovaRI3droadTexture(const tKovaRI3droadTexture& entry)
{
    NetworkChanges::ofOpenNetwork().markChanged();
    for (tKovaRI3droadTexture& existing : mState.roadTextures) {
        if (existing.sameEntry(entry)) {
            existing.path = entry.path;
            existing.texture = entry.texture;
            return;
        }
    }
    mState.roadTextures.append(entry);
}

// Removes the first matching entry. The network is marked changed even when no entry matches.
void VynNet::deltKovaRI3droadTexture(const tKovaRI3droadTexture& entry)
{
    NetworkChanges::ofOpenNetwork().markChanged();
    for (int k = 0; k < mState.roadTextures.size(); ++k) {
        if (mState.roadTextures.at(k).sameEntry(entry)) {
            mState.roadTextures.removeAt(k);
            return;
        }
    }
}

// Returns the id under which the row is listed, or -1 when it is refused. A row with a listed id
// replaces that row in place, without a look at the object key. Any other row is refused when its
// object key is already listed, and is appended otherwise.
int VynNet::addFromModel(const FromModelRow& row)
{
    QList<FromModelRow>& rows = mState.modelSeries;
    // Starting at -1 makes the first id of an empty list 0. With the ids 0, 7 and 3 listed, a row
    // without an id gets 8.
    int largest = -1;
    for (FromModelRow& listed : rows) {
        if (row.id >= 0 && listed.id == row.id) {
            listed = row;
            return row.id;
        }
        largest = std::max(largest, listed.id);
    }
    for (const FromModelRow& listed : rows)
        if (listed.objectKey == row.objectKey)
            return -1;
    FromModelRow added = row;
    // The largest id + 1, not the last one's: ids stay unique whatever the list's order.
    if (added.id < 0)
        added.id = largest + 1;
    rows.append(added);
    return added.id;
}

bool VynNet::removeFromModel(int id)
{
    QList<FromModelRow>& rows = mState.modelSeries;
    for (int k = 0; k < rows.size(); ++k)
        if (rows.at(k).id == id) {
            rows.removeAt(k);
            return true;
        }
    return false;
}

// Gives null for a name that is not among the segment names; the segments themselves stay owned by
// mSegments.
SharedSegment* VynNet::findSegment(const QString& name) const
{
    for (const std::unique_ptr<SharedSegment>& segment : mSegments)
        if (segment->key() == getKey(name))
            return segment.get();
    return nullptr;
}

const SharedSegment* VynNet::segment(const QString& name) const
{
    return findSegment(name);
}

// Makes a new builder over the current scene at each call, so an export shows the network as it is
// at that moment. Without a configuration the scale is 1.0.
NetStructJson VynNet::json() const
{
    return NetStructJson(gpScene, gNet.config() ? gNet.config()->scale : 1.0);
}

QJsonObject VynNet::exportLinksToJsonObj() const
{
    return json().links();
}

// Adds to the object passed in rather than returning a new one; a null link leaves that object as
// it was.
void VynNet::exportLanesToJsonObjForOneLink(GLink* link, QJsonObject& linkObject) const
{
    if (link)
        json().addLanes(link, linkObject);
}

void VynNet::exportSeparationlineForOneLink(GLink* link, QJsonObject& linkObject) const
{
    if (link)
        json().addSeparationLines(link, linkObject);
}

QJsonObject VynNet::exportConnsToJsonObj() const
{
    return json().connectors();
}

QJsonObject VynNet::exportConnAreasToJsonObj() const
{
    return json().connectorAreas();
}

QJsonObject VynNet::exportGuidearrowToJsonObj() const
{
    return json().guideArrows();
}

// Keys can be absent: the path when it is empty, the plug-in location when there is no plug-in,
// and all of them without a network interface. A reader has to test for each.
QJsonObject VynNet::exportBaseInfo() const
{
    QJsonObject info;
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    if (!net)
        return info;
    const QString path = net->netFilePath();
    if (!path.isEmpty())
        info.insert(QStringLiteral("netFilePath"), path);
    if (KovaPlugin* plugin = NetCallees::plugin())
        info.insert(QStringLiteral("pluginLocation"), plugin->workspace());
    info.insert(QStringLiteral("SCALE"), net->sceneScale());
    info.insert(QStringLiteral("sceneWidth"), net->sceneWidth(UnitOfMeasure::Default));
    info.insert(QStringLiteral("sceneHeigth"), net->sceneHeigth(UnitOfMeasure::Default));
    return info;
}

QJsonObject VynNet::exportNetStructToJson() const
{
    // One builder serves all four network parts, so they are made with the same scene and scale.
    const NetStructJson builder = json();
    QJsonObject all;
    all.insert(QStringLiteral("objBASEINFO"), exportBaseInfo());
    all.insert(QStringLiteral("objLINK"), builder.links());
    all.insert(QStringLiteral("objCONNECTOR"), builder.connectors());
    all.insert(QStringLiteral("objCONNAREA"), builder.connectorAreas());
    all.insert(QStringLiteral("objGuideArrow"), builder.guideArrows());
    return all;
}

void VynNet::exportNetStructToJsonFile() const
{
    // The stamp goes down to the second, so two exports of a file within the same second get the
    // same one.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString name = QFileInfo(gDB.databaseName()).fileName();
    const NetStructJson::FilesOutcome outcome = json().writeFiles(FileHelper::roadStructureDir(stamp, name));
    if (!outcome.failed.isEmpty())
        spdlog::warn("Network structure files not written: {}",
                     outcome.failed.join(QStringLiteral(", ")).toStdString());
    // Without a user interface the outcome shows only in the log, where failed files were listed
    // above.
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    if (!gui)
        return;
    if (outcome.failed.isEmpty())
        KovaDialogService::instance()->information(gui->mainWindow(), tr("提示"),
                                                   tr("路网结构保存路径：%1").arg(outcome.folder), QMessageBox::Ok);
    else
        KovaDialogService::instance()->warning(
            gui->mainWindow(), tr("提示"), tr("路网结构文件保存失败：%1").arg(outcome.failed.join(QLatin1Char('\n'))),
            QMessageBox::Ok);
}

// The outcome of the write is not passed on. A refused creation is logged by the segment and a
// missing claim by the claim; the text is then lost until the next share.
void VynNet::share(const QString& name, const QJsonObject& object)
{
    findSegment(name)->write(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void VynNet::shareNetStruct()
{
    shareBaseInfo();
    shareLinksObj();
    shareConnectorsObj();
    shareConnArea();
    shareNetObj();
}

void VynNet::shareBaseInfo()
{
    QJsonObject info = exportBaseInfo();
    // The plug-in's folder belongs to the full export only and is kept out of what the viewer
    // receives.
    info.remove(QStringLiteral("pluginLocation"));
    share(QStringLiteral("jsonObjectBaseInfo"), info);
}

void VynNet::shareLinksObj()
{
    share(QStringLiteral("jsonObjectLINK"), exportLinksToJsonObj());
}

void VynNet::shareConnectorsObj()
{
    share(QStringLiteral("jsonObjectConnector"), exportConnsToJsonObj());
}

void VynNet::shareConnArea()
{
    share(QStringLiteral("jsonStringConnAreaQSharedMemory"), exportConnAreasToJsonObj());
}

// Puts the links, connectors and work zones into one text, next to the separate segments for links
// and connectors.
QByteArray VynNet::shareNetObj()
{
    const NetStructJson builder = json();
    const QJsonObject network{{QStringLiteral("SCALE"), gNet.config() ? gNet.config()->scale : 1.0},
                              {QStringLiteral("LINK"), builder.links()},
                              {QStringLiteral("CONNECTOR"), builder.connectors()},
                              {QStringLiteral("ROADWORKZONE"), exportRoadWorkZoneToJsonObj()}};
    // The text is kept before it is written, so the member and the return value hold it even when
    // the segment could not be made.
    mNetJson = QJsonDocument(network).toJson(QJsonDocument::Compact);
    findSegment(QStringLiteral("jsonStringNetQSharedMemory"))->write(mNetJson);
    return mNetJson;
}

void VynNet::shareLampStandards()
{
    findSegment(QStringLiteral("jsonStringLampStandard"))->release();
}

/*
 * Wraps a Qt shape item as a pedestrian area, keeps the area's attributes and converts both to and
 * from a database record. Geometry lives in the shape item, so methods that need it check that it
 * exists and map between item and scene coordinates. Before a run, initCacheInfoBeforeSimuStart
 * cuts other areas of the same layer out of the scene shape, and meshing sorts what remains into a
 * grid. containsScenePos then answers from that grid and asks the path only where a cell is
 * undecided. Moves and rotations arrive through itemChange, which passes them on to the path
 * points.
 */
#include "IGraphicsRegionItem.h"

#include <QAbstractGraphicsShapeItem>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "IdAllocator.h"
#include "LayerManager.h"
#include "NetRunState.h"
#include "NetUnits.h"
#include "RegionMessager.h"
#include "ScriptValueBounds.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPedestrianPathPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "TGraphicsPolygonItem.h"

namespace {
// Fills the lazy bounds of a path so that later const reads from several threads never write.
void settleBounds(const QPainterPath& path)
{
    path.boundingRect();
    path.controlPointRect();
}

// One column of one mesh level (a task on the global thread pool). The path is the task's own
// deep copy, so no two tasks share lazily filled bounds.
std::vector<int> meshColumn(QPainterPath path, QRectF area, double cell, int column, int rows,
                            const std::vector<std::vector<int>>* previous, int* tests)
{
    settleBounds(path);
    // Cell classes: 1 lies wholly inside the path, 0 is cut by its border, -1 lies outside.
    std::vector<int> classes(static_cast<size_t>(rows), -1);
    int tested = 0;
    for (int row = 0; row < rows; ++row) {
        if (previous) {
            // Cells halve from level to level and share one origin, so cell (5, 3) lies in parent
            // cell (2, 1). A parent that is wholly inside or outside settles its children without
            // a path test; only children of a 0 cell are tested again.
            const size_t pc = static_cast<size_t>(column / 2);
            const size_t pr = static_cast<size_t>(row / 2);
            if (pc < previous->size() && pr < (*previous)[pc].size()) {
                const int parent = (*previous)[pc][pr];
                if (parent == 1 || parent == -1) {
                    classes[static_cast<size_t>(row)] = parent;
                    continue;
                }
            }
        }
        const QRectF r(area.left() + column * cell, area.top() + row * cell, cell, cell);
        ++tested;
        classes[static_cast<size_t>(row)] = path.contains(r) ? 1 : (path.intersects(r) ? 0 : -1);
    }
    *tests = tested;
    return classes;
}

// A plain QPainterPath copy shares its data, including the lazily filled bounds, with the
// original. Adding the elements to a new path gives it data of its own; addPath does not carry the
// fill rule, so that is set separately.
QPainterPath deepCopy(const QPainterPath& path)
{
    QPainterPath copy;
    copy.setFillRule(path.fillRule());
    copy.addPath(path);
    return copy;
}
} // namespace

IGraphicsRegionItem::IGraphicsRegionItem(QAbstractGraphicsShapeItem* item, bool newId)
    : mrOutlineWidth(NetUnits::metresToPixels(0.01)), mpItem(item)
{
    // The messager receives this object before the id and name are set, so it can't rely on them
    // while it is being constructed.
    mpRegionMessager = new RegionMessager(this);
    if (newId) {
        long id = 0;
        // If no id can be allocated, mlId keeps its default and the name below is made from that.
        // With newId false both wait for setDBData.
        if (IdAllocator::current().next(QStringLiteral("PedestrianRegion"), id))
            mlId = id;
        mName = QString::number(mlId);
    }
}

IGraphicsRegionItem::~IGraphicsRegionItem()
{
    // The derived part is already destroyed here, so a virtual call made back into this object
    // during the delete reaches this class's version. The shape item is not deleted here.
    delete mpRegionMessager; // announces the region's end to open editors and the model
    mpRegionMessager = nullptr;
}

// Reads the same field as getExpectSpeedFactor, so setExpectSpeedFactor changes both results.
double IGraphicsRegionItem::getLimitSpeedFactor()
{
    return mrExpectSpeedFactor;
}

// Shared by the four methods below. Returns null when there is no shape item or the position falls
// outside its shape, so callers must check the result. The point is placed in the item's own
// coordinates.
template <class Point>
Point* IGraphicsRegionItem::addPoint(IPedestrianPathConnectivityVerifier* verifier, QPointF scenePos)
{
    if (!mpItem)
        return nullptr;
    const QPointF local = mpItem->mapFromScene(scenePos);
    if (!mpItem->contains(local))
        return nullptr;
    auto* point = new Point(verifier, mpItem);
    point->setPos(local);
    return point;
}

TGraphicsPedestrianPathStartPoint*
IGraphicsRegionItem::addPedestrianPathStartPoint(IPedestrianPathConnectivityVerifier* verifier, QPointF scenePos)
{
    return addPoint<TGraphicsPedestrianPathStartPoint>(verifier, scenePos);
}

TGraphicsPedestrianPathEndPoint*
IGraphicsRegionItem::addPedestrianPathEndPoint(IPedestrianPathConnectivityVerifier* verifier, QPointF scenePos)
{
    return addPoint<TGraphicsPedestrianPathEndPoint>(verifier, scenePos);
}

TGraphicsPedestrianPathPoint* IGraphicsRegionItem::addPedestrianPathPoint(IPedestrianPathConnectivityVerifier* verifier,
                                                                          QPointF scenePos)
{
    return addPoint<TGraphicsPedestrianPathPoint>(verifier, scenePos);
}

TGraphicsPedestrianDecisionPoint*
IGraphicsRegionItem::addPedestrianDecisionPoint(IPedestrianPathConnectivityVerifier* verifier, QPointF scenePos)
{
    return addPoint<TGraphicsPedestrianDecisionPoint>(verifier, scenePos);
}

void IGraphicsRegionItem::setSceneLine(QLineF) {}

// itemChange reads this flag to refuse moves; the attribute setters do not consult it.
void IGraphicsRegionItem::restrictModify(bool restricted)
{
    mbLocked = restricted;
}

long IGraphicsRegionItem::getId()
{
    return mlId;
}

QString IGraphicsRegionItem::getName()
{
    return mName;
}

void IGraphicsRegionItem::setName(QString name)
{
    mName = name;
}

QColor IGraphicsRegionItem::getRegionColor()
{
    return mRegionColor;
}

void IGraphicsRegionItem::setRegionColor(QColor color)
{
    // The plain brush shows at once; for an obstacle, the next itemPaint replaces it with stripes.
    mRegionColor = color;
    if (mpItem)
        mpItem->setBrush(QBrush(color));
}

QPointF IGraphicsRegionItem::getPosition(UnitOfMeasure unit)
{
    return mpItem ? NetUnits::toUnit(mpItem->pos(), unit) : QPointF();
}

// Qt takes setPos in parent coordinates, which equal scene coordinates as long as the item has no
// parent item. The move can still be refused by itemChange.
void IGraphicsRegionItem::setPosition(QPointF scenePos, UnitOfMeasure unit)
{
    if (mpItem)
        mpItem->setPos(NetUnits::fromUnit(scenePos, unit));
}

int IGraphicsRegionItem::getGType()
{
    return mpItem ? mpItem->type() : 0;
}

double IGraphicsRegionItem::getExpectSpeedFactor()
{
    return mrExpectSpeedFactor;
}

void IGraphicsRegionItem::setExpectSpeedFactor(double val)
{
    // A value the next open would refuse is not taken, whoever calls (a plug-in, a script).
    if (ScriptValueBounds::setterTakes("IPedestrianRegion.setExpectSpeedFactor", val))
        mrExpectSpeedFactor = val;
}

double IGraphicsRegionItem::getElevation()
{
    return mrElevation;
}

void IGraphicsRegionItem::setElevation(double elevation)
{
    if (ScriptValueBounds::setterTakes("IPedestrianRegion.setElevation", elevation))
        mrElevation = elevation;
}

// Empty at this level, which makes getPolygonItem return null unless a subclass supplies a
// polygon.
QPolygonF IGraphicsRegionItem::getPolygon()
{
    return QPolygonF();
}

long IGraphicsRegionItem::getLayerId()
{
    return mlLayerId;
}

void IGraphicsRegionItem::setLayerId(long id)
{
    // Without a layer manager (a network handled without the window) nothing can be checked.
    if (!gpLayerManager) {
        mlLayerId = id;
        return;
    }
    // An unknown layer is ignored without notice and the former one stays. A valid id is stored
    // before the manager is told, so a read back from there gets the new value.
    if (!gpLayerManager->validLayerId(id))
        return;
    mlLayerId = id;
    gpLayerManager->onRegionLayerInfoUpdated(this);
}

bool IGraphicsRegionItem::isObstacle()
{
    return mbObstacle;
}

void IGraphicsRegionItem::setObstacle(bool b)
{
    mbObstacle = b;
}

bool IGraphicsRegionItem::isBoardingArea()
{
    return mbBoardingArea;
}

void IGraphicsRegionItem::setIsBoardingArea(bool b)
{
    mbBoardingArea = b;
}

bool IGraphicsRegionItem::isAlightingArea()
{
    return mbAlightingArea;
}

void IGraphicsRegionItem::setIsAlightingArea(bool b)
{
    mbAlightingArea = b;
}

double IGraphicsRegionItem::getZValue() const
{
    return mpItem ? mpItem->zValue() : 0.0;
}

QRectF IGraphicsRegionItem::getSceneBoundingRect() const
{
    // The four corners are mapped first and then boxed, so a rotated item gives a larger upright
    // rectangle: a 10 by 10 square turned by 45 degrees yields about 14.1 by 14.1.
    return mpItem ? mpItem->mapToScene(mpItem->boundingRect()).boundingRect() : QRectF();
}

QPainterPath IGraphicsRegionItem::getSceneShape() const
{
    return mpItem ? mpItem->mapToScene(mpItem->shape()) : QPainterPath();
}

QGraphicsItem* IGraphicsRegionItem::graphicsItem()
{
    return mpItem;
}

void IGraphicsRegionItem::setItemRotation(double degrees)
{
    if (mpItem)
        mpItem->setRotation(degrees);
}

// Builds a new item in scene coordinates on each successful call and hands it to the caller. One
// that got no id is deleted again and null is returned.
TGraphicsPolygonItem* IGraphicsRegionItem::getPolygonItem()
{
    const QPolygonF polygon = getPolygon();
    if (polygon.isEmpty() || !mpItem)
        return nullptr;
    auto* made = new TGraphicsPolygonItem(mpItem->mapToScene(polygon));
    if (!made->hasId()) {
        delete made;
        return nullptr;
    }
    return made;
}

PedestrianRegion IGraphicsRegionItem::getDBData()
{
    PedestrianRegion record;
    record.id = mlId;
    record.layerId = mlLayerId;
    record.pos = mpItem ? mpItem->pos() : QPointF();
    record.elevation = mrElevation;
    record.rotation = mpItem ? mpItem->rotation() : 0.0;
    record.name = mName;
    record.color = mRegionColor.name();
    record.expectSpeedFactor = mrExpectSpeedFactor;
    record.isObstacle = mbObstacle;
    record.isBoardingArea = mbBoardingArea;
    record.isAlightingArea = mbAlightingArea;
    return record;
}

void IGraphicsRegionItem::setDBData(PedestrianRegion* record)
{
    if (!record)
        return;
    // The id is set before setLayerId because that call may notify the layer manager, which should
    // see this region under its stored id. The other values go through the setters, so a refused
    // layer, speed factor or elevation leaves the present one in place.
    mlId = record->id;
    setLayerId(record->layerId);
    setName(record->name);
    setExpectSpeedFactor(record->expectSpeedFactor);
    // getDBData saves the raw pos(), so loading restores the same place only if this unit leaves
    // the value unscaled.
    setPosition(record->pos, UnitOfMeasure::Default);
    if (mpItem)
        mpItem->setRotation(record->rotation);
    setRegionColor(QColor(record->color));
    setObstacle(record->isObstacle);
    setIsBoardingArea(record->isBoardingArea);
    setIsAlightingArea(record->isAlightingArea);
    setElevation(record->elevation);
}

// Must run again after a change of shape, position or layer, since containsScenePos reads only the
// results cached here. The region itself is skipped in the list, as subtracting it would leave
// nothing to walk on.
void IGraphicsRegionItem::initCacheInfoBeforeSimuStart(QList<IGraphicsRegionItem*> others)
{
    mWalkableScenePath = getSceneShape();
    for (IGraphicsRegionItem* other : std::as_const(others)) {
        if (!other || other == this || other->getLayerId() != getLayerId())
            continue;
        mWalkableScenePath = mWalkableScenePath.subtracted(other->getSceneShape());
    }
    mWalkableRect = mWalkableScenePath.boundingRect();
    // Done last, once the path is final, so that later point tests only read it.
    settleBounds(mWalkableScenePath);
    meshing();
}

void IGraphicsRegionItem::meshing()
{
    // Clearing first means that each early return below leaves an empty grid, which
    // containsScenePos takes as the sign to test the path.
    mMeshGrid.clear();
    miMeshCellTests = 0;
    const int levels = 6;
    // Starts at 32 times the finest cell and halves five times, ending exactly on the size by
    // which containsScenePos divides.
    double cell = NetUnits::metresToPixels(mrMeshCellSize) * std::pow(2.0, levels - 1);
    std::vector<std::vector<int>> previous;
    bool havePrevious = false;
    if (mWalkableScenePath.isEmpty() || !(cell > 0))
        return;
    // The finest level decides the cost. An area too large (or with no finite extent) gets no
    // mesh: its point tests then go to the path itself, which is slower but exact.
    const double finest = NetUnits::metresToPixels(mrMeshCellSize);
    const double finestColumns = mWalkableRect.width() / finest + 1;
    const double finestRows = mWalkableRect.height() / finest + 1;
    // The negated comparison also rejects NaN, for which a plain "greater than" would be false and
    // let the mesh be built.
    if (!std::isfinite(mWalkableRect.left()) || !std::isfinite(mWalkableRect.top()) ||
        !(finestColumns * finestRows <= double(kMaxMeshCells))) {
        spdlog::warn("pedestrian area {}: no walking mesh, its {} x {} m would need {:g} cells of {} m (at most {})",
                     mlId, NetUnits::pixelsToMetres(mWalkableRect.width()),
                     NetUnits::pixelsToMetres(mWalkableRect.height()), finestColumns * finestRows, mrMeshCellSize,
                     kMaxMeshCells);
        return;
    }
    for (int level = 0; level < levels; ++level) {
        const int columns = static_cast<int>(mWalkableRect.width() / cell + 1);
        const int rows = static_cast<int>(mWalkableRect.height() / cell + 1);
        std::vector<int> tests(static_cast<size_t>(columns), 0);
        const std::vector<std::vector<int>>* parent = havePrevious ? &previous : nullptr;
        const QRectF area = mWalkableRect;
        // The columns are independent: a few threads of our own take them in turn. Thread start
        // and join order the hand-over of the inputs and of each column's cells.
        std::vector<std::vector<int>> grid(static_cast<size_t>(columns));
        // hardware_concurrency may return 0, hence the inner minimum of 1. Three columns on eight
        // cores use three threads.
        const int threads =
            std::max(1, std::min(columns, static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))));
        std::atomic<int> nextColumn{0};
        std::vector<std::thread> workers;
        workers.reserve(static_cast<size_t>(threads));
        for (int t = 0; t < threads; ++t) {
            // One deep copy per thread, made before the thread starts; the thread reuses it for
            // each column it takes.
            QPainterPath path = deepCopy(mWalkableScenePath);
            workers.emplace_back([path, area, cell, rows, columns, parent, &nextColumn, &grid, &tests] {
                // fetch_add gives each column to exactly one thread. grid and tests have their
                // full size beforehand and each thread writes only its column's elements, so no
                // lock is needed; the captured references stay valid because all threads are
                // joined below.
                for (int column; (column = nextColumn.fetch_add(1)) < columns;)
                    grid[static_cast<size_t>(column)] =
                        meshColumn(path, area, cell, column, rows, parent, &tests[static_cast<size_t>(column)]);
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        for (int t : tests)
            miMeshCellTests += t;
        if (level == levels - 1) {
            mMeshGrid = std::move(grid);
            break;
        }
        // parent points at previous while the workers run, so it may be replaced only after the
        // join.
        previous = std::move(grid);
        havePrevious = true;
        cell /= 2;
    }
}

bool IGraphicsRegionItem::containsScenePos(QPointF p) const
{
    // The rectangle is null before the cache is built and also when other areas cover this one
    // completely; both count as outside.
    if (mWalkableRect.isNull())
        return false;
    if (p.x() > mWalkableRect.right() || p.x() < mWalkableRect.left() || p.y() < mWalkableRect.top() ||
        p.y() > mWalkableRect.bottom())
        return false;
    if (mMeshGrid.empty())
        return mWalkableScenePath.contains(p);
    const double s = NetUnits::metresToPixels(mrMeshCellSize);
    // With a left edge of 10 and cells of 2, x = 15 gives 2.5 and so column 2. Border cells, and
    // indexes that rounding pushes off the grid, fall through to the path test.
    const long column = static_cast<long>((p.x() - mWalkableRect.left()) / s);
    const long row = static_cast<long>((p.y() - mWalkableRect.top()) / s);
    if (column >= 0 && row >= 0 && static_cast<size_t>(column) < mMeshGrid.size() &&
        static_cast<size_t>(row) < mMeshGrid[static_cast<size_t>(column)].size()) {
        const int cell = mMeshGrid[static_cast<size_t>(column)][static_cast<size_t>(row)];
        if (cell == 1)
            return true;
        if (cell == -1)
            return false;
    }
    return mWalkableScenePath.contains(p);
}

// Qt sends these geometry notifications only to items with the ItemSendsGeometryChanges flag, and
// the shape item has to forward them here.
QVariant IGraphicsRegionItem::itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant& value)
{
    switch (change) {
    case QGraphicsItem::ItemPositionChange:
        // Returning the current position cancels the move. This keeps the area where the cached
        // scene path expects it during a run.
        if (mpItem && (NetRunState::isRunning() || mbLocked))
            return mpItem->pos();
        return value;
    case QGraphicsItem::ItemPositionHasChanged:
    case QGraphicsItem::ItemRotationHasChanged:
        updateRelatedPaths();
        return value;
    case QGraphicsItem::ItemScaleChange:
        if (mpItem) {
            const double scale = value.toDouble();
            QPen pen = mpItem->pen();
            // The pen is scaled along with the item, so its width is divided by the scale: at
            // scale 2 it is halved and the outline looks unchanged. Scale 0 would divide by zero
            // and keeps the plain width.
            pen.setWidthF(scale != 0 ? mrOutlineWidth / scale : mrOutlineWidth);
            mpItem->setPen(pen);
        }
        return value;
    default:
        return value;
    }
}

void IGraphicsRegionItem::itemPaint()
{
    if (!mpItem)
        return;
    if (!isObstacle()) {
        mpItem->setBrush(QBrush(mRegionColor));
        return;
    }
    const QRectF r = mpItem->boundingRect();
    QLinearGradient stripes(r.topLeft(), r.bottomRight());
    const double half = std::max(r.width(), r.height()) / 2;
    const double d = NetUnits::metresToPixels(0.3);
    if (half > 0 && d > 0) {
        // Stops alternate between region colour and white every 0.3 m, as fractions of half the
        // longer side. With half = 0.8 m they fall at 0, 0.375 and 0.75; the next would be 1.125
        // and is skipped, since gradient stops must stay within 0 to 1.
        for (double s = 0; s < half; s += 2 * d) {
            if (s / half <= 1)
                stripes.setColorAt(s / half, mRegionColor);
            if ((s + d) / half <= 1)
                stripes.setColorAt((s + d) / half, Qt::white);
        }
    }
    mpItem->setBrush(QBrush(stripes));
}

// The shape is in item coordinates, so the painter must be too. Its pen and brush stay changed
// afterwards.
void IGraphicsRegionItem::paintForSelection(QPainter* painter)
{
    if (!mpItem || !painter)
        return;
    QPen pen(Qt::red, NetUnits::metresToPixels(0.2), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(mpItem->shape());
}

// Children keep their local position when the parent moves or turns and get no position change of
// their own, so the region has to tell them. Children that are not path points are skipped.
void IGraphicsRegionItem::updateRelatedPaths()
{
    if (!mpItem)
        return;
    for (QGraphicsItem* child : mpItem->childItems())
        if (auto* point = TGraphicsPedestrianPathPoint::fromItem(child))
            point->updateRelatedPaths();
}

void IGraphicsRegionItem::resetPathPointPos(QPointF offset)
{
    if (!mpItem)
        return;
    for (QGraphicsItem* child : mpItem->childItems()) {
        auto* point = TGraphicsPedestrianPathPoint::fromItem(child);
        if (!point)
            continue;
        // The offset is in scene coordinates, so it is added there and mapped back. In an unscaled
        // item turned by 90 degrees, an offset of (10, 0) becomes (0, -10) locally. Unlike
        // addPoint, this does not check that the point stays inside the shape.
        const QPointF scene = mpItem->mapToScene(point->pos()) + offset;
        point->setPos(mpItem->mapFromScene(scene));
        point->updateRelatedPaths();
    }
}

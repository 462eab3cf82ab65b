/*
 * Gathers emitted grams per gas into pixel grids and turns a grid into a coloured picture laid
 * over the area's rectangle. addHeatValue fills the grids, drawHeatMap blends one soft spot per
 * non-zero cell into a density image and maps it through the palette, and paint shows the stored
 * result. The corners must be set before resetHeatMap, which sizes the grids from them, and before
 * the roads are collected. Only the finished images are guarded by mImageLock; the grids rely on
 * the caller's locking.
 */
#include "GEvaluateArea.h"

#include <QAction>
#include <QLinearGradient>
#include <QMetaObject>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "Configuration.h"
#include "EmissionsSettings.h"
#include "EmissionsState.h"
#include "GConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IVehicle.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"

namespace {
// Falls back to 1 without a configuration or with a scale of 0 or less, so callers can divide by
// the result.
double networkScale()
{
    const Configuration* config = gNet.config();
    return config && config->scale > 0 ? config->scale : 1.0;
}
} // namespace

// --- Heat grid ---

void EvaluateAreaHeatGrid::reset(int width, int height)
{
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mCells.clear();
    mCells.shrink_to_fit();
    mOutside.clear();
    mMax = 0;
}

// Inside cells live in one column-major block, allocated on first use: with height 5, cell (2, 3)
// has index 2 * 5 + 3 = 13. Other cells go to the sparse map. The maximum is raised as sums grow
// and never lowered, so it starts at 0 and stays there if nothing positive is added.
void EvaluateAreaHeatGrid::add(int x, int y, double grams)
{
    double* cell;
    if (inside(x, y)) {
        if (mCells.empty())
            mCells.assign(size_t(mWidth) * size_t(mHeight), 0.0);
        cell = &mCells[size_t(x) * size_t(mHeight) + size_t(y)];
    } else {
        cell = &mOutside[x][y];
    }
    *cell += grams;
    if (*cell > mMax)
        mMax = *cell;
}

double EvaluateAreaHeatGrid::value(int x, int y) const
{
    if (inside(x, y))
        return mCells.empty() ? 0.0 : mCells[size_t(x) * size_t(mHeight) + size_t(y)];
    const auto column = mOutside.find(x);
    if (column == mOutside.end())
        return 0;
    const auto cell = column->second.find(y);
    return cell == column->second.end() ? 0.0 : cell->second;
}

// Merges both stores without repeats. With width 10 and outside columns -2, 4 and 12 the result is
// -2, 0 to 9, 12: column 4 has cells above or below the rectangle but is already listed. With
// height 0 there are no inside columns, so the sparse ones are all taken.
QList<int> EvaluateAreaHeatGrid::columns() const
{
    QList<int> xs;
    auto outside = mOutside.begin();
    for (; outside != mOutside.end() && outside->first < 0; ++outside)
        xs.append(outside->first);
    if (mHeight > 0)
        for (int x = 0; x < mWidth; ++x)
            xs.append(x);
    for (; outside != mOutside.end(); ++outside)
        if (outside->first >= mWidth || mHeight == 0)
            xs.append(outside->first);
    return xs;
}

QList<int> EvaluateAreaHeatGrid::rows(int x) const
{
    QList<int> ys;
    const auto column = mOutside.find(x);
    auto outside = column == mOutside.end() ? std::map<int, double>::const_iterator() : column->second.begin();
    const auto end = column == mOutside.end() ? outside : column->second.end();
    // Negative rows come first, then the full inside range if the column crosses the rectangle,
    // then the remaining sparse rows. For a column outside the rectangle the last loop also yields
    // rows between 0 and height - 1.
    for (; outside != end && outside->first < 0; ++outside)
        ys.append(outside->first);
    if (x >= 0 && x < mWidth)
        for (int y = 0; y < mHeight; ++y)
            ys.append(y);
    for (; outside != end; ++outside)
        if (!inside(x, outside->first))
            ys.append(outside->first);
    return ys;
}

// --- Area ---

GEvaluateArea::GEvaluateArea(int id, QGraphicsItem* parent) : CustomerGraphicsObject(parent), mId(id)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsMovable, false);
    setZValue(999999);
    // Density level -> colour, from blue (low) to red (high), alpha up to 204.
    QImage strip(256, 1, QImage::Format_ARGB32);
    QPainter painter(&strip);
    QLinearGradient gradient(0, 0, 256, 0);
    gradient.setColorAt(0, Qt::blue);
    gradient.setColorAt(0.25, Qt::cyan);
    gradient.setColorAt(0.5, Qt::green);
    gradient.setColorAt(0.75, Qt::yellow);
    gradient.setColorAt(1, Qt::red);
    painter.fillRect(strip.rect(), gradient);
    painter.end();
    mPalette.resize(256);
    // Level 0 gets alpha 0, which leaves pixels without density transparent; level 128 gets 102.
    for (int i = 0; i < 256; ++i)
        mPalette[i] = qRgba(qRed(strip.pixel(i, 0)), qGreen(strip.pixel(i, 0)), qBlue(strip.pixel(i, 0)), int(i * 0.8));
}

GEvaluateArea::~GEvaluateArea()
{
    // An area deleted while still registered must not be reached through the registry.
    QHash<int, GEvaluateArea*>& areas = emissionsState().areas;
    auto it = areas.find(mId);
    // The entry is removed only if it points to this object, so another area registered under the
    // same id stays.
    if (it != areas.end() && it.value() == this)
        areas.erase(it);
}

void GEvaluateArea::setCorners(const QPointF& from, const QPointF& to)
{
    // The scene must be told before the corners change, because boundingRect is computed from
    // them.
    prepareGeometryChange();
    mFrom = from;
    mTo = to;
    // Truncated, not rounded: a width of 10.7 gives 10 columns. Grids that already exist keep
    // their old size until resetHeatMap.
    mImageWidth = int(std::fabs(from.x() - to.x()));
    mImageHeight = int(std::fabs(from.y() - to.y()));
}

void GEvaluateArea::normalizeCorners()
{
    setCorners(QPointF(std::min(mFrom.x(), mTo.x()), std::min(mFrom.y(), mTo.y())),
               QPointF(std::max(mFrom.x(), mTo.x()), std::max(mFrom.y(), mTo.y())));
}

// Does nothing without a scene. The lists are appended to and not cleared, so a second call
// repeats ids in them, while the sets used for lookups hold each id once.
void GEvaluateArea::collectRoads()
{
    if (!gpScene)
        return;
    QPainterPath rect;
    rect.addPolygon(QPolygonF(QRectF(mFrom, mTo).normalized()));
    rect.closeSubpath();
    const auto meets = [&rect](const QPolygonF& outline) {
        QPainterPath path;
        path.addPolygon(outline);
        path.closeSubpath();
        return path.intersects(rect);
    };
    for (GLink* link : qAsConst(gpScene->mlGLink))
        if (meets(link->polygon())) {
            mLinkIds.append(int(link->id()));
            mLinkSet.insert(int(link->id()));
        }
    for (GConnector* connector : qAsConst(gpScene->mlGConnector))
        if (meets(connector->polygon())) {
            mConnectIds.append(int(connector->id()));
            mConnectSet.insert(int(connector->id()));
        }
}

void GEvaluateArea::addRoads(const QList<int>& linkIds, const QList<int>& connectIds)
{
    for (int id : linkIds) {
        mLinkIds.append(id);
        mLinkSet.insert(id);
    }
    for (int id : connectIds) {
        mConnectIds.append(id);
        mConnectSet.insert(id);
    }
}

bool GEvaluateArea::containsVehicle(IVehicle* vehicle) const
{
    if (!vehicle)
        return false;
    const int road = int(vehicle->roadId());
    // Links and connectors are looked up in separate sets, so a connector is not matched by a link
    // with the same number.
    return vehicle->roadIsLink() ? mLinkSet.contains(road) : mConnectSet.contains(road);
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. Cells therefore keep even spacing across zero.
int GEvaluateArea::roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}

void GEvaluateArea::addHeatValue(const QString& gas, int x, int y, double grams)
{
    auto it = mHeat.find(gas);
    // A gas without a grid gets one of the rectangle's size on its first value.
    if (it == mHeat.end()) {
        it = mHeat.insert(gas, EvaluateAreaHeatGrid());
        it->reset(mImageWidth, mImageHeight);
    }
    it->add(x, y, grams);
}

// The pointer leads into mHeat, so it must not be kept across resetHeatMap, which clears that
// hash.
const EvaluateAreaHeatGrid* GEvaluateArea::heatGrid(const QString& gas) const
{
    const auto it = mHeat.constFind(gas);
    return it == mHeat.constEnd() ? nullptr : &it.value();
}

QImage GEvaluateArea::blankImage() const
{
    // At least 1 by 1 pixel, because a QImage with a zero side is a null image that cannot be
    // drawn on.
    QImage image(std::max(mImageWidth, 1), std::max(mImageHeight, 1), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void GEvaluateArea::resetHeatMap()
{
    mHeat.clear();
    for (const QString& gas : glEmissionGases)
        mHeat[gas].reset(mImageWidth, mImageHeight);
    {
        std::lock_guard<std::mutex> guard(mImageLock);
        mHeatImages.clear();
    }
    update();
}

void GEvaluateArea::refreshHeatMap()
{
    const EmissionsHeatMapConfig& heat = emissionsState().heatMap;
    if (!heat.isOpen)
        return;
    drawHeatMap(heat.gasType, heat.colorMinValue, heat.colorMaxValue);
}

// Works on local images and takes the lock only to store the result, so painting is not held up by
// the drawing. A gas without a grid still gets an image, fully transparent.
void GEvaluateArea::drawHeatMap(const QString& gas, double hmin, double hmax)
{
    QImage density(std::max(mImageWidth, 1), std::max(mImageHeight, 1), QImage::Format_ARGB32_Premultiplied);
    density.fill(Qt::transparent);
    if (const EvaluateAreaHeatGrid* grid = heatGrid(gas)) {
        QPainter painter(&density);
        painter.setPen(Qt::NoPen);
        painter.setRenderHint(QPainter::Antialiasing);
        // Overlapping spots add up their density.
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        // Converted to scene pixels and cut to whole ones: 25 at scale 2 gives 12. A result of 0
        // draws no spots.
        const double radius = std::trunc(emissionsState().heatMap.radius / networkScale());
        const double step = (hmax - hmin) / 255.0;
        // Cells outside the rectangle are visited as well; their spots can still reach into the
        // image from beyond its edge.
        grid->forEachNonZero([&](int x, int y, double grams) {
            // The largest level w in 1..255 with grams > hmin + w * step, by bisection.
            int low = 0;
            int high = 255;
            while (low < high) {
                // Rounding up is needed for the loop to end: with low 100 and high 101, rounding
                // down would pick 100 again and again. Example: range 0 to 510 gives step 2, so
                // 100 grams yields level 49, since 98 is below 100 but level 50 needs more than
                // 100. Values above hmax end at 255.
                const int mid = (low + high + 1) / 2;
                if (grams > hmin + mid * step)
                    low = mid;
                else
                    high = mid - 1;
            }
            // Level 0 means the value does not exceed the first step above hmin, so it leaves no
            // mark.
            if (low <= 0 || radius <= 0)
                return;
            QRadialGradient spot(QPointF(x, y), radius);
            // Only alpha carries the density; the colour is added later from the palette. Sums of
            // overlapping spots stop at 255, which keeps the palette index in range.
            spot.setColorAt(0, QColor(0, 0, 0, low));
            spot.setColorAt(1, QColor(0, 0, 0, 0));
            painter.setBrush(spot);
            painter.drawEllipse(QPointF(x, y), radius, radius);
        });
    }
    QImage heat(density.size(), QImage::Format_ARGB32);
    for (int y = 0; y < density.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(density.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(heat.scanLine(y));
        for (int x = 0; x < density.width(); ++x)
            out[x] = mPalette[qAlpha(in[x])];
    }
    {
        // The GUI thread paints the image while the manager thread may be drawing the next one.
        std::lock_guard<std::mutex> guard(mImageLock);
        mHeatImages.insert(gas, heat);
    }
    // By name, without captured data: the call crosses from the manager thread through the toolkit's
    // event queue, which the sanitizers cannot see.
    QMetaObject::invokeMethod(this, "repaint", Qt::QueuedConnection);
}

// The copy is taken under the lock and stays valid after it: QImage shares its pixels by reference
// count, and a new drawing replaces the hash entry instead of altering the old image.
QImage GEvaluateArea::heatImage(const QString& gas) const
{
    std::lock_guard<std::mutex> guard(mImageLock);
    const auto it = mHeatImages.constFind(gas);
    return it == mHeatImages.constEnd() ? blankImage() : it.value();
}

QPainterPath GEvaluateArea::shape() const
{
    const QRectF r = QRectF(mFrom, mTo).normalized();
    QPainterPath path;
    path.addPolygon(QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}));
    path.closeSubpath();
    return path;
}

void GEvaluateArea::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

void GEvaluateArea::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

// Grown by a margin that keeps its size on screen at different scales, so the outline's pen is not
// cut off. At scale 0.5 it is 2 pixels left and above, 4 right and below.
QRectF GEvaluateArea::boundingRect() const
{
    const double s = networkScale();
    return shape().boundingRect().adjusted(-1 / s, -1 / s, 2 / s, 2 / s);
}

void GEvaluateArea::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const EmissionsState& state = emissionsState();
    const bool toolOn = !state.areaAction || state.areaAction->isChecked();
    setFlag(QGraphicsItem::ItemIsSelectable, toolOn);
    const bool running = NetworkSettings::ofOpenNetwork().display.simuRunning;
    // During a simulation the outline depends on the display setting, the area taking part and
    // emissions being on; otherwise it follows the area tool, which counts as on when there is no
    // action. The heat image below is drawn independently of this.
    const bool outline = running ? state.showAreaInSim && mEvaluated && state.openEmissions : toolOn;
    const double s = networkScale();
    const QRectF r = QRectF(mFrom, mTo).normalized();
    if (outline) {
        painter->setOpacity(0.4);
        QPen pen(Qt::red, 0.2 / s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(isSelected() ? QColor(Qt::yellow) : QColor(QStringLiteral("#94DFFF")));
        painter->drawPath(shape());
        painter->setOpacity(1);
        QFont font(QStringLiteral("宋体"));
        font.setWeight(75);
        // Kept at 1 or more, as Qt rejects a point size of 0: scale 3 gives 5, scale 20 gives 1.
        font.setPointSize(int(std::trunc(std::max(1.0, 16 / s))));
        painter->setFont(font);
        painter->drawText(r.center(), mName);
    }
    if (emissionsState().heatMap.isOpen) {
        painter->setOpacity(1);
        // Heat cells count from the rounded corner, so the image has to start there to line up
        // with them.
        painter->drawImage(QPointF(roundHalfUp(r.left()), roundHalfUp(r.top())),
                           heatImage(emissionsState().heatMap.gasType));
    }
}

// Reads keys only, so an id registered with a null pointer counts too.
int maxAreaId()
{
    int largest = 0;
    for (auto it = emissionsState().areas.constBegin(); it != emissionsState().areas.constEnd(); ++it)
        largest = std::max(largest, it.key());
    return largest;
}

QStringList areaNames()
{
    QStringList names;
    for (GEvaluateArea* area : qAsConst(emissionsState().areas))
        if (area)
            names.append(area->name());
    return names;
}

// If several areas share the name, which one is returned depends on the hash order. Null when none
// matches.
GEvaluateArea* findAreaByName(const QString& name)
{
    for (GEvaluateArea* area : qAsConst(emissionsState().areas))
        if (area && area->name() == name)
            return area;
    return nullptr;
}

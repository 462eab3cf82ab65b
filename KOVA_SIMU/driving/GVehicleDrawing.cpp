// How a running vehicle draws itself: the recorded top views of aircraft and special vehicles,
// the generic body with its colour rules, the lane-change marker, the id label, the item's
// geometry and the points where a plug-in takes the drawing over. Item coordinates: origin at
// the vehicle's centre, length along y (front towards -y), width along x; scene pixels, with
// metre sizes converted by the network scale. The painting runs on the GUI thread and reads only
// the item's look; the picture is recorded and the look taken on the thread that changes the
// vehicle's record (a driving thread for a script's hook), which hands the look over.
#include <QFont>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyle>
#include <QStyleOptionGraphicsItem>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "CustomerSimulator.h"
#include "GRouting.h"
#include "GVehicle.h"
#include "GeometryTools.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "NetDisplayConfig.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace {
double px(double metres)
{
    return NetUnits::metresToPixels(metres);
}

// The smallest body a running vehicle is drawn with (device pixels): zoomed out to a whole
// network, a car of a few metres falls under a pixel and a running network looks empty.
constexpr double kMinimumWidthPixels = 3;
constexpr double kMinimumLengthPixels = 6;

// Scene pixels per device pixel of the network view; 0 without a view.
double scenePixelsPerViewPixel()
{
    const GraphicsView* view = gpView;
    if (!view)
        return 0;
    const QTransform t = view->transform();
    const double scale = std::hypot(t.m11(), t.m12());
    return scale > 0 ? 1 / scale : 0;
}

// Points given in picture units (ux across, uy along) as a polygon of scene pixels.
QPolygonF polygon(double ux, double uy, std::initializer_list<QPointF> points)
{
    QPolygonF out;
    for (const QPointF& p : points)
        out << QPointF(p.x() * ux, p.y() * uy);
    return out;
}

// The polygon and its mirror image across the length axis.
void drawMirrored(QPainter& p, const QPolygonF& right)
{
    p.drawPolygon(right);
    QPolygonF left;
    for (const QPointF& q : right)
        left << QPointF(-q.x(), q.y());
    p.drawPolygon(left);
}

void recordAircraft(QPainter& p, double length, bool large)
{
    const double u = length / 23.7;
    const double v = length / 40;
    const QColor outline = large ? QColor(Qt::darkBlue) : QColor(Qt::darkRed);
    const QColor body = large ? QColor(Qt::blue) : QColor(Qt::red);
    p.setPen(QPen(outline, large ? 0.5 : 0.1));
    p.setBrush(body);
    const double engineWidth = large ? 2.69 * v : 1.6 * u;
    const double engineLength = large ? 8.1 * v : 4.8 * u;
    for (double side : {-1.0, 1.0})
        p.drawEllipse(QRectF(side * 5 * u - engineWidth / 2, -3 * u, engineWidth, engineLength));
    drawMirrored(p, polygon(u, u, {{1.5, -3}, {12.2, 1}, {12.2, 2.5}, {1.5, 1.5}})); // wings
    drawMirrored(p, polygon(u, u, {{1.2, 8}, {4.9, 10.5}, {4.9, 11.5}, {1.2, 11}})); // tail fins
    const double fuselage = large ? 6 * v : 3.5 * u;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(-fuselage / 2, -length / 2, fuselage, length));
    p.setBrush(body);
    p.drawPolygon(polygon(u, u, {{0, -11.85}, {-1, -9.3}, {1, -9.3}})); // nose
}

void recordEngineeringVehicle(QPainter& p, double a, double b)
{
    const QColor yellow(255, 192, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(yellow);
    p.drawRoundedRect(QRectF(-2.75 * b, -6.6 * a, 5.5 * b, 13.2 * a), 0.3 * b, 0.3 * a);
    p.setBrush(Qt::black);
    p.drawPolygon(polygon(b, a, {{-2.5, -6.3}, {2.5, -6.3}, {2.3, -4.6}, {-2.3, -4.6}}));
    p.drawPolygon(polygon(b, a, {{-2.6, -4.4}, {-2.2, -4.4}, {-2.2, -3.2}, {-2.6, -3.4}}));
    p.drawPolygon(polygon(b, a, {{2.6, -4.4}, {2.2, -4.4}, {2.2, -3.2}, {2.6, -3.4}}));
    p.setPen(QPen(Qt::black, 0.05 * b));
    p.drawLine(QPointF(-2.75 * b, -3 * a), QPointF(2.75 * b, -3 * a));
    p.drawLine(QPointF(0, -3 * a), QPointF(0, 6.6 * a));
    p.setPen(QPen(Qt::black, 0.02));
    p.setBrush(yellow);
    p.drawRoundedRect(QRectF(-2 * b, -2.5 * a, 4 * b, 5 * a), 0.2 * b, 0.2 * a);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(191, 144, 0));
    p.drawRoundedRect(QRectF(-1.5 * b, 3 * a, 3 * b, 3 * a), 0.2 * b, 0.2 * a);
    p.setBrush(yellow);
    p.drawPolygon(polygon(b, a, {{-1, 3.5}, {1, 3.5}, {0.6, 5.5}, {-0.6, 5.5}}));
}

void recordFireEngine(QPainter& p, double a, double b)
{
    const QColor darkRed(192, 0, 0);
    p.setPen(QPen(Qt::black, px(0.05)));
    p.setBrush(darkRed);
    p.drawPolygon(
        polygon(b, a, {{-2.75, -7.2}, {-2.4, -7.85}, {2.4, -7.85}, {2.75, -7.2}, {2.75, 7.85}, {-2.75, 7.85}}));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(-2.4 * b, -7.4 * a, 4.8 * b, 1.6 * a), 0.2 * b, 0.2 * a);
    p.drawPolygon(polygon(b, a, {{-2.6, -5.6}, {-2.2, -5.6}, {-2.2, -4.4}, {-2.6, -4.6}}));
    p.drawPolygon(polygon(b, a, {{2.6, -5.6}, {2.2, -5.6}, {2.2, -4.4}, {2.6, -4.6}}));
    p.drawPolygon(polygon(b, a, {{-1.5, -5.4}, {1.5, -5.4}, {1.2, -4.8}, {-1.2, -4.8}}));
    p.setPen(QPen(Qt::black, 0.05 * b));
    p.drawLine(QPointF(-2.75 * b, -4.2 * a), QPointF(2.75 * b, -4.2 * a));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 112, 192));
    p.drawRoundedRect(QRectF(-2 * b, -5.9 * a, 1.8 * b, 0.4 * a), 0.1 * b, 0.1 * a);
    p.setBrush(QColor(246, 0, 0));
    p.drawRoundedRect(QRectF(0.2 * b, -5.9 * a, 1.8 * b, 0.4 * a), 0.1 * b, 0.1 * a);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-2.6 * b, -3.8 * a, 0.3 * b, 11 * a));
    p.drawRect(QRectF(2.3 * b, -3.8 * a, 0.3 * b, 11 * a));
    p.setPen(QPen(Qt::black, 0.02));
    p.setBrush(darkRed);
    p.drawRoundedRect(QRectF(-1.8 * b, -3.6 * a, 3.6 * b, 10.8 * a), 0.2 * b, 0.2 * a);
    p.setPen(QPen(QColor(191, 191, 191), 0.08 * b));
    p.drawLine(QPointF(-0.8 * b, -3.4 * a), QPointF(-0.8 * b, 7 * a));
    p.drawLine(QPointF(0.8 * b, -3.4 * a), QPointF(0.8 * b, 7 * a));
    for (double y = -3; y < 7; y += 1)
        p.drawLine(QPointF(-0.8 * b, y * a), QPointF(0.8 * b, y * a));
}

void recordAmbulance(QPainter& p, double a, double b)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(-1.9 * b, -4.15 * a, 3.8 * b, 8.3 * a), 0.3 * b, 0.3 * a);
    p.setBrush(Qt::red);
    p.drawPolygon(polygon(b, a, {{-1.9, -3.6}, {-1.6, -4.15}, {1.6, -4.15}, {1.9, -3.6}}));
    p.setPen(QPen(Qt::black, 0.05));
    p.drawLine(QPointF(-1.9 * b, -4.15 * a), QPointF(-1.9 * b, 4.15 * a));
    p.drawLine(QPointF(1.9 * b, -4.15 * a), QPointF(1.9 * b, 4.15 * a));
    p.setPen(QPen(Qt::red, 0.1));
    p.drawLine(QPointF(-1.7 * b, 0), QPointF(1.7 * b, 0));
    p.drawLine(QPointF(-1.7 * b, 3.8 * a), QPointF(1.7 * b, 3.8 * a));
    p.setPen(QPen(Qt::black, 0.05));
    p.setBrush(QColor(0, 112, 192));
    p.drawRoundedRect(QRectF(-1.6 * b, -3.4 * a, 3.2 * b, 1.2 * a), 0.2 * b, 0.2 * a);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-1.4 * b, -1.9 * a, 2.8 * b, 0.4 * a));
    // A red diamond with a white cross, 5.5 to 7.3 units from the front.
    const double top = -4.15 * a + 5.5 * a;
    const double bottom = -4.15 * a + 7.3 * a;
    const double mid = (top + bottom) / 2;
    const double half = (bottom - top) / 2;
    p.setBrush(Qt::red);
    p.drawPolygon(QPolygonF({QPointF(0, top), QPointF(half, mid), QPointF(0, bottom), QPointF(-half, mid)}));
    p.setPen(QPen(Qt::white, 0.3));
    p.drawLine(QPointF(0, mid - half / 2), QPointF(0, mid + half / 2));
    p.drawLine(QPointF(-half / 2, mid), QPointF(half / 2, mid));
}

// The vehicle whose drawing hook the calling thread is in, or null (GVehicle::lookInDrawingHook).
thread_local const GVehicle* tlInDrawingHook = nullptr;

// Marks the calling thread as in the vehicle's drawing hook while it lives.
class DrawingHookScope
{
public:
    explicit DrawingHookScope(const GVehicle* vehicle) : mpOuter(tlInDrawingHook) { tlInDrawingHook = vehicle; }
    ~DrawingHookScope() { tlInDrawingHook = mpOuter; }
    DrawingHookScope(const DrawingHookScope&) = delete;
    DrawingHookScope& operator=(const DrawingHookScope&) = delete;

private:
    const GVehicle* mpOuter;
};

bool nameHas(const QString& name, const QString& zh)
{
    return name.contains(gSpecialWords.getWord(zh));
}

// A type drawn from its picture rather than as a body (besides aircraft).
bool drawnFromPicture(const QString& typeName)
{
    return nameHas(typeName, QStringLiteral("工程车")) || nameHas(typeName, QStringLiteral("消防车")) ||
           nameHas(typeName, QStringLiteral("救护车")) || typeName.contains(QStringLiteral("工程")) ||
           typeName.contains(QStringLiteral("消防")) || typeName.contains(QStringLiteral("救护"));
}
} // namespace

bool GVehicle::pluginDrawsToo() const
{
    return RunContext::plugin() && mpCustomerSimulator && mpVehicleDriving &&
           mpVehicleDriving->plugin().drawPermitted();
}

void GVehicle::createPicture()
{
    mpPicture = recordPicture();
    takeLook();
}

std::shared_ptr<const QPicture> GVehicle::recordPicture()
{
    mbAirplane = false;
    if (!mpVehicle)
        return nullptr;
    const QString name = mpVehicle->mVehicleType.vehicleTypeName;
    const double length = mpVehicle->mLength;
    const double width = mpVehicle->mWidth;
    const double lengthMetres = NetUnits::pixelsToMetres(length);
    const double widthMetres = NetUnits::pixelsToMetres(width);
    enum Kind { None, SmallAircraft, LargeAircraft, Engineering, FireEngine, Ambulance } kind = None;
    if (nameHas(name, QStringLiteral("小型飞机")) || nameHas(name, QStringLiteral("小飞机")))
        kind = SmallAircraft;
    else if (nameHas(name, QStringLiteral("大型飞机")) || nameHas(name, QStringLiteral("大飞机")))
        kind = LargeAircraft;
    else if (nameHas(name, QStringLiteral("工程车")))
        kind = Engineering;
    else if (nameHas(name, QStringLiteral("消防车")))
        kind = FireEngine;
    else if (nameHas(name, QStringLiteral("救护车")))
        kind = Ambulance;
    if (kind == None)
        return nullptr;

    auto picture = std::make_shared<QPicture>();
    QPainter p(picture.get());
    p.setRenderHint(QPainter::Antialiasing);
    // Picture units in scene pixels: a metre size divided by the kind's reference size.
    auto along = [&](double reference) { return px(lengthMetres / reference); };
    auto across = [&](double reference) { return px(widthMetres / reference); };
    switch (kind) {
    case SmallAircraft:
    case LargeAircraft:
        mbAirplane = true;
        recordAircraft(p, length, kind == LargeAircraft);
        break;
    case Engineering:
        recordEngineeringVehicle(p, along(13.2), across(5.5));
        break;
    case FireEngine:
        recordFireEngine(p, along(15.7), across(5.5));
        break;
    case Ambulance:
        recordAmbulance(p, along(8.3), across(3.8));
        break;
    case None:
        break;
    }
    p.end();
    return picture;
}

GVehicle::DrawnLook GVehicle::lookOfRecord() const
{
    DrawnLook look;
    if (!mpVehicle)
        return look;
    look.hasRecord = true;
    look.id = mpVehicle->mId;
    look.length = mpVehicle->mLength;
    look.width = mpVehicle->mWidth;
    look.color = mpVehicle->mColor;
    look.typeCode = mpVehicle->mVehicleType.vehicleTypeCode;
    look.typeName = mpVehicle->mVehicleType.vehicleTypeName;
    look.picture = mpPicture;
    look.airplane = mbAirplane;
    look.fromPicture = drawnFromPicture(look.typeName);
    look.motor = look.width > RunContext::metresToPixels(1.5); // as the driving tells a motor vehicle
    return look;
}

void GVehicle::takeLook()
{
    // The toolkit's items are not thread-safe, and a script changes the record from its
    // per-vehicle hook on the driving thread: off the scene's thread, an item that a toolkit scene
    // holds takes the look from the GUI thread's refresh. Under the hand-over lock, so that the
    // scene's thread does not add the item between the look at its scene and the change.
    DrawnLook look = lookOfRecord();
    const std::shared_lock<std::shared_mutex> handOver = rundrawing::handOverLock();
    if (!rundrawing::onSceneThread() && scene()) {
        delete mpWantedLook.exchange(new DrawnLook(std::move(look)));
        return;
    }
    delete mpWantedLook.exchange(nullptr); // older than this one
    showLook(std::move(look));
}

const GVehicle::DrawnLook* GVehicle::lookInDrawingHook() const
{
    return tlInDrawingHook == this ? &mLook : nullptr;
}

void GVehicle::applyWantedLook()
{
    const std::unique_ptr<DrawnLook> wanted(mpWantedLook.exchange(nullptr));
    if (wanted)
        showLook(std::move(*wanted));
}

void GVehicle::showLook(DrawnLook look)
{
    // boundingRect and shape follow the size and the aircraft flag: the scene's index is told
    // before they change.
    if (look.length != mLook.length || look.width != mLook.width || look.airplane != mLook.airplane)
        prepareGeometryChange();
    mLook = std::move(look);
    update();
}

QColor GVehicle::bodyColor() const
{
    const NetDisplayConfig& display = NetworkSettings::ofOpenNetwork().display;
    QColor colour = mLook.color;
    if (!display.vehicle.colorShown)
        return colour;
    const QString rule = display.vehicle.colorRule;
    if (rule == QObject::tr("按车辆类型")) {
        const auto it = display.vehicle.typeColors.constFind(mLook.typeName);
        if (it != display.vehicle.typeColors.constEnd())
            colour = QColor(it.value());
    } else if (rule == QObject::tr("按车辆速度")) {
        const double kmh = NetUnits::pixelsToMetres(mpVehicleDriving->motion().speed()) * 3.6;
        colour = QColor(NetDisplayConfig::interpHtmlColor(display.vehicle.speedColors, kmh,
                                                          display.vehicle.speedColorsInterpolated));
    } else if (rule == QObject::tr("按车辆路径")) {
        // Read once: the driving thread leaves a route (or a hook sets another) while this draws.
        if (GRouting* routing = mpVehicleDriving->route().routing())
            colour = QColor(display.getVehicleDiyColorByRoutingId(int(routing->id())));
    }
    return colour;
}

void GVehicle::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    VehicleDriving* d = mpVehicleDriving;
    // The look, not the record: a driving thread may be changing the record (DrawnLook).
    const DrawnLook& look = mLook;
    if (!painter || !look.hasRecord || !d || NetworkSettings::ofOpenNetwork().display.vehicle.hidden || !mbStarted)
        return;
    // The window's refresh moves the item and sets its stacking (RunController::refreshVehicles):
    // a paint changes no geometry of the item it draws.
    const bool pluginHooks = pluginDrawsToo();
    if (pluginHooks) {
        double rotationAngle = d->motion().angle();
        const DrawingHookScope hook(this);
        if (mpCustomerSimulator->paintVehicleWithRotation(this, painter, rotationAngle)) {
            setRotation(rotationAngle);
            return;
        }
    }
    setRotation(d->motion().angle());
    if (pluginHooks) {
        const DrawingHookScope hook(this);
        if (mpCustomerSimulator->paintVehicle(this, painter))
            return;
    }

    const double length = look.length;
    const double width = look.width;
    // Device pixels per scene pixel as this paint draws (the view's zoom, or a picture's).
    const double lod = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    const bool tiny = lod > 0 && (width * lod < kMinimumWidthPixels || length * lod < kMinimumLengthPixels);
    // Queued vehicles red, the selected one and the one followed for debugging yellow.
    const auto shownFill = [this, &look] {
        if (look.id == VehicleDriving::debugVehicleId() || isSelected())
            return QColor(Qt::yellow);
        return mbQueued ? QColor(Qt::red) : bodyColor();
    };
    bool drawMarker = true;
    if (tiny && !look.airplane) {
        // Too small for its details: a plain body of the smallest visible size in its colour.
        const QColor fill = shownFill();
        const double shownWidth = std::max(width, kMinimumWidthPixels / lod);
        const double shownLength = std::max(length, kMinimumLengthPixels / lod);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRect(QRectF(-shownWidth / 2, -shownLength / 2, shownWidth, shownLength));
        drawMarker = false;
    } else if (look.airplane) {
        if (look.picture)
            painter->drawPicture(0, 0, *look.picture);
        drawMarker = false;
    } else if (look.fromPicture) {
        if (look.picture)
            painter->drawPicture(0, 0, *look.picture);
    } else {
        const QColor fill = shownFill();
        const double radius = px(0.5);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(QRectF(-width / 2, -length / 2, width, length), radius, radius);
        QPen windowPen(look.color == QColor(Qt::white) ? QColor(Qt::gray) : QColor(Qt::white), px(0.2));
        windowPen.setCapStyle(Qt::SquareCap);
        windowPen.setJoinStyle(Qt::BevelJoin);
        painter->setPen(windowPen);
        painter->setBrush(Qt::NoBrush);
        if (mpBusLine) {
            painter->drawRoundedRect(QRectF(-0.45 * width, -0.45 * length, 0.95 * width, 0.95 * length), radius,
                                     radius);
            painter->drawRect(QRectF(px(-0.3), px(-2.5), px(0.6), px(0.6)));
            painter->drawRect(QRectF(px(-0.3), px(2.5), px(0.6), px(0.6)));
        } else {
            painter->drawRoundedRect(QRectF(-0.4 * width, -0.2 * length, 0.8 * width, 0.6 * length), radius, radius);
        }
    }

    if (drawMarker && d->laneChanger().targetLaneDiff() != 0 && d->laneChanger().trace().kind() != 3) {
        const double r = px(look.motor ? 0.8 : 0.4);
        QColor inner(Qt::yellow);
        QColor outer(Qt::darkYellow);
        if (option && (option->state & QStyle::State_Sunken)) {
            inner = inner.lighter(120);
            outer = outer.lighter(120);
        }
        QRadialGradient gradient(-r / 2, -r / 2, r);
        gradient.setColorAt(0, inner);
        gradient.setColorAt(1, outer);
        painter->setPen(QPen(Qt::black, 0));
        painter->setBrush(gradient);
        painter->drawEllipse(QPointF(0, 0), r, r);
    }

    const NetDisplayConfig& display = NetworkSettings::ofOpenNetwork().display;
    if (display.vehicle.id.shown) {
        QFont font(QStringLiteral("宋体"));
        font.setPointSizeF(qMax(0.01, display.vehicle.id.fontSize / NetUnits::scale()));
        font.setWeight(75);
        QPainterPath text;
        text.addText(0, 0, font, QString::number(look.id));
        text.translate(-text.boundingRect().center());
        painter->setPen(Qt::NoPen);
        painter->fillPath(text, QColor(display.vehicle.id.color));
    }

    if (pluginHooks) {
        const DrawingHookScope hook(this);
        mpCustomerSimulator->rePaintVehicle(this, painter);
    }
}

QRectF GVehicle::boundingRect() const
{
    if (pluginDrawsToo()) {
        QRectF rect;
        const DrawingHookScope hook(this);
        if (mpCustomerSimulator->boundingRect(const_cast<GVehicle*>(this), rect))
            return rect;
    }
    if (mLook.airplane)
        return QRectF(px(-22), px(-22), px(45), px(45));
    // Large enough for the smallest body paint draws at the view's zoom.
    const double length = std::max(mLook.length, kMinimumLengthPixels * scenePixelsPerViewPixel());
    return QRectF(-length / 2, -length / 2, length, length).adjusted(px(-2), px(-2), px(4), px(4));
}

QPainterPath GVehicle::shape() const
{
    if (pluginDrawsToo()) {
        QPainterPath path;
        const DrawingHookScope hook(this);
        if (mpCustomerSimulator->shape(const_cast<GVehicle*>(this), path))
            return path;
    }
    QPainterPath path;
    path.addRect(QRectF(-mLook.width / 2, -mLook.length / 2, mLook.width, mLook.length));
    path.closeSubpath();
    return path;
}

QPolygonF GVehicle::boundingPolygon()
{
    return outlineOfSize(mpVehicle ? mpVehicle->mLength : 0, mpVehicle ? mpVehicle->mWidth : 0);
}

QPolygonF GVehicle::drawnPolygon() const
{
    return outlineOfSize(mLook.length, mLook.width);
}

QPolygonF GVehicle::outlineOfSize(double length, double width) const
{
    // Around the vehicle's own position along its heading, where the window's refresh puts the
    // item. Not the item's place: a headless run never moves it, and a driving thread that asks
    // would read what the GUI thread is moving.
    QTransform placed = sceneTransform();
    if (mpVehicleDriving) {
        placed.reset();
        placed.translate(mpVehicleDriving->motion().x(), mpVehicleDriving->motion().y());
        placed.rotate(mpVehicleDriving->motion().angle());
    }
    const QPointF a = placed.map(QPointF(0, -length / 2));
    const QPointF b = placed.map(QPointF(0, length / 2));
    const GeometryTools tools;
    return QPolygonF({tools.originOffsetPoint(a, b, -width / 2), tools.destOffsetPoint(a, b, -width / 2),
                      tools.destOffsetPoint(a, b, width / 2), tools.originOffsetPoint(a, b, width / 2)});
}

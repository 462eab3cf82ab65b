/*
 * Draws a crossing's signal light as a slanted band with a round lamp dot and an optional id
 * label, and carries its colour from the simulation thread to the screen. setLampColor stores the
 * colour under a lock and emits sigColorChange; onColorChanged then paints whatever colour is held
 * by that time. Sizes are kept in metres and turned into pixels when the shapes are laid. During a
 * drag, itemChange lets the crossing decide the position and writes it to the record.
 */
#include "TGraphicsTrafficLightItem.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QStyleOptionGraphicsItem>
#include <QTransform>
#include <QtMath>

#include "CrossWalkSignalLamp.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "NetDisplayConfig.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "PedestrianGeometry.h"
#include "SignalPhase.h"
#include "TGraphicsCrossWalkItem.h"

namespace pg = PedestrianGeometry;

// In metres and shared by all lights: the length of the band along the item's x axis and the
// diameter of the lamp dot.
double TGraphicsTrafficLightItem::mWidth = 1.0;

TGraphicsTrafficLightItem::TGraphicsTrafficLightItem(TGraphicsCrossWalkItem* crossWalk, CrossWalkSignalLamp* lamp)
    : ICrosswalkSignalLamp(crossWalk), mLampRecord(lamp), mCrossWalk(crossWalk)
{
    mLampDot = new QGraphicsEllipseItem(this);
    mLampDot->setPen(Qt::NoPen);
    setDotCircle();
    mLampDot->setBrush(QBrush(Qt::gray));
    setFlag(ItemIsMovable);
    setFlag(ItemIsSelectable);
    // Without this flag Qt sends no ItemPositionChange, and the drag would not be held to the
    // crossing.
    setFlag(ItemSendsGeometryChanges);
    setBrush(QBrush(Qt::gray));
    setPen(QPen(Qt::white, NetUnits::metresToPixels(0.01)));
    resetPath();
    onColorChanged(QColor(Qt::gray));
    if (mLampRecord)
        setPos(mLampRecord->pos);
    // An automatic connection calls the slot directly when the colour is set on the light's own
    // thread and queues it when set on another, so brushes are touched only on the light's thread.
    connect(this, &TGraphicsTrafficLightItem::sigColorChange, this, &TGraphicsTrafficLightItem::onColorChanged,
            Qt::AutoConnection);
}

TGraphicsTrafficLightItem::~TGraphicsTrafficLightItem()
{
    // The light owns its record. It also leaves the scene's list below, so that list keeps no
    // pointer to a deleted light.
    delete mLampRecord;
    mLampRecord = nullptr;
    if (mCrossWalk)
        mCrossWalk->removeTrafficLight(this);
    if (gpScene)
        gpScene->mlCrossWalkTrafficLight.removeAll(this);
}

long TGraphicsTrafficLightItem::id()
{
    return mLampRecord ? mLampRecord->id : 0;
}

void TGraphicsTrafficLightItem::setPhaseNumber(int) {}

void TGraphicsTrafficLightItem::setDistToStart(double, UnitOfMeasure) {}

QString TGraphicsTrafficLightItem::name()
{
    return mLampRecord ? mLampRecord->name : QString();
}

void TGraphicsTrafficLightItem::setName(QString name)
{
    if (mLampRecord)
        mLampRecord->name = name;
}

ISignalPhase* TGraphicsTrafficLightItem::signalPhase()
{
    return mLampRecord ? mLampRecord->signalPhase : nullptr;
}

QPolygonF TGraphicsTrafficLightItem::polygon()
{
    return QPolygonF();
}

IPedestrianCrossWalkRegion* TGraphicsTrafficLightItem::getICrossWalk() const
{
    return mCrossWalk;
}

QColor TGraphicsTrafficLightItem::colorByStr(const QString& text)
{
    return GSignalLamp::colorByStr(text);
}

QColor TGraphicsTrafficLightItem::lampColor() const
{
    std::shared_lock<std::shared_mutex> lock(mLampColorLock);
    return mLampColor;
}

void TGraphicsTrafficLightItem::setLampColor(QString colorStr)
{
    setLampColor(colorByStr(colorStr));
}

void TGraphicsTrafficLightItem::setLampColor(const QColor& color)
{
    {
        // The lock ends with this block, before the signal. A direct connection runs
        // onColorChanged at once, which takes the same lock in lampColor; the mutex is not
        // recursive, so holding it here would block the thread on itself.
        std::unique_lock<std::shared_mutex> lock(mLampColorLock);
        mLampColor = color;
    }
    emit sigColorChange(color);
}

void TGraphicsTrafficLightItem::setLampColor(long, qint64, QString colorText, long durationMs, long elapsedMs, long)
{
    // Kept for recordStatus, which works out the countdown from them.
    mColorDurationMs = int(durationMs);
    mColorElapsedMs = int(elapsedMs);
    setLampColor(colorText);
}

QString TGraphicsTrafficLightItem::color()
{
    return GSignalLamp::colorName(lampColor());
}

void TGraphicsTrafficLightItem::onColorChanged(QColor signalled)
{
    // The change comes queued from the simulation thread: a later colour may have been set
    // meanwhile (the run's end greys every light), and the light shows the one it holds.
    const QColor held = lampColor();
    // The signalled colour is used only while no valid colour is held.
    const QColor color = held.isValid() ? held : signalled;
    setBrush(QBrush(color));
    const double a = NetUnits::metresToPixels(mWidth);
    // Centred up and left of the middle: with a = 20 pixels the centre is (-5, -5) and the radius
    // 10. Only grey shades towards a darker rim; other colours are flat.
    QRadialGradient dot(QPointF(-a / 4, -a / 4), a / 2);
    if (color == QColor(Qt::gray)) {
        dot.setColorAt(0, Qt::gray);
        dot.setColorAt(1, Qt::darkGray);
    } else {
        dot.setColorAt(0, color);
        dot.setColorAt(1, color);
    }
    if (mLampDot)
        mLampDot->setBrush(QBrush(dot));
    update();
}

void TGraphicsTrafficLightItem::highlightGreen(bool on)
{
    // While a simulation runs, the band keeps the signal's colour. Otherwise only the band's brush
    // changes, not the dot or the held colour.
    if (NetworkSettings::ofOpenNetwork().display.simuRunning)
        return;
    setBrush(QBrush(on ? Qt::green : Qt::gray));
}

void TGraphicsTrafficLightItem::highlightYellow(bool on)
{
    if (NetworkSettings::ofOpenNetwork().display.simuRunning)
        return;
    setBrush(QBrush(on ? Qt::yellow : Qt::gray));
}

QVector2D TGraphicsTrafficLightItem::getLocalDirection() const
{
    return mLampRecord ? mLampRecord->direction : QVector2D();
}

QVector2D TGraphicsTrafficLightItem::getDirection() const
{
    if (!mLampRecord)
        return QVector2D();
    const QPointF d = mLampRecord->direction.toPointF();
    if (!mCrossWalk)
        return QVector2D(d).normalized();
    // Subtracting the mapped origin removes the crossing's position and leaves its rotation. For a
    // crossing at (100, 50) turned by 90 degrees, (1, 0) maps to (100, 51), which gives (0, 1).
    return QVector2D(mCrossWalk->mapToScene(d) - mCrossWalk->mapToScene(QPointF(0, 0))).normalized();
}

bool TGraphicsTrafficLightItem::isPositiveDirection() const
{
    if (!mCrossWalk || !mLampRecord)
        return false;
    // Both vectors are in the crossing's own coordinates. A light exactly at right angles gives 0
    // and counts as not positive.
    return QVector2D::dotProduct(mLampRecord->direction, mCrossWalk->getLocalUnitDirectionFromStartToEnd()) > 0;
}

void TGraphicsTrafficLightItem::recordStatus(double timeMs)
{
    LampStatusChain::Node* node = LampStatusChain::acquire();
    LampStatus& status = node->mElement;
    status.mTime = timeMs;
    LampStatusChain::fillPlace(status, pos(), zValue());
    status.mControllerId = mLampRecord ? mLampRecord->trafficLightId : 0;
    SignalPhase* phase = mLampRecord ? mLampRecord->signalPhase : nullptr;
    status.mPhaseId = phase ? int(phase->id()) : 0;
    status.mColor = color();
    // Whole seconds left, truncated; the file writes milliseconds divided by 1000.
    status.mCountdown = ((mColorDurationMs - mColorElapsedMs) / 1000) * 1000;
    mStatus.append(node);
}

void TGraphicsTrafficLightItem::setDotCircle()
{
    const double a = NetUnits::metresToPixels(mWidth);
    // Centred on the item's origin, so pos() is the middle of the dot.
    if (mLampDot)
        mLampDot->setRect(-a / 2, -a / 2, a, a);
}

void TGraphicsTrafficLightItem::resetPath()
{
    const double a = NetUnits::metresToPixels(mWidth);
    const double k = mCrossWalk ? mCrossWalk->getAngle() : 0.0;
    const double width = mCrossWalk ? mCrossWalk->getWidth() : 0.0;
    // The band's long sides lean by the crossing's angle, so they are lengthened to still span its
    // full width along the item's y axis: 3 m at 60 degrees gives 3 / 0.5 = 6 m. Without a
    // crossing the width is 0 and the band is flat.
    const double c = NetUnits::metresToPixels(width) / std::cos(qDegreesToRadians(k));
    QPainterPath band(pg::along(QPointF(-a / 2, 0), c / 2, k - 90));
    band.lineTo(pg::along(QPointF(a / 2, 0), c / 2, k - 90));
    band.lineTo(pg::along(QPointF(a / 2, 0), c / 2, k + 90));
    band.lineTo(pg::along(QPointF(-a / 2, 0), c / 2, k + 90));
    band.closeSubpath();
    setPath(band);
    setDotCircle();
    resetIdPath();
}

void TGraphicsTrafficLightItem::resetIdPath()
{
    // The label exists only while the display setting is on; it is made on first need and deleted
    // when the setting is found off.
    if (!NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds) {
        if (mIdLabel) {
            mIdLabel->setParentItem(nullptr);
            delete mIdLabel;
            mIdLabel = nullptr;
        }
        return;
    }
    if (!mIdLabel) {
        mIdLabel = new QGraphicsPathItem(this);
        mIdLabel->setBrush(QBrush(Qt::white));
        mIdLabel->setPen(Qt::NoPen);
    }
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(NetUnits::metresToPixels(1.0));
    font.setWeight(75);
    const QString text = QString::number(id());
    const QRectF bounds = QFontMetricsF(font).boundingRect(text);
    QPainterPath label;
    // Text is placed by its baseline start, so shifting it by the centre of its bounds puts its
    // middle on the light.
    label.addText(-bounds.center(), font, text);
    mIdLabel->setPath(label);
    mIdLabel->setRotation(idLabelRotation());
}

double TGraphicsTrafficLightItem::idLabelRotation() const
{
    // The sign tells whether a step to the right in the scene runs to the left in the item, which
    // means the text would stand on its head. At a rotation of 180 degrees dx is -1 and the label
    // is turned back by half a turn.
    const double dx = mapFromScene(QPointF(1, 0)).x() - mapFromScene(QPointF(0, 0)).x();
    return dx < 0 ? -180.0 : 0.0;
}

void TGraphicsTrafficLightItem::onParentRotationChanged()
{
    resetIdPath();
}

void TGraphicsTrafficLightItem::onSceneScaleChanged(double factor)
{
    if (factor == 0)
        return;
    const QTransform shrink = QTransform::fromScale(1 / factor, 1 / factor);
    // A factor of 2 takes (40, 10) to (20, 5). Position and band are divided by the factor, while
    // the pen and dot are worked out again from metres.
    setPos(shrink.map(pos()));
    setPath(shrink.map(path()));
    QPen p = pen();
    p.setWidthF(NetUnits::metresToPixels(0.01));
    setPen(p);
    setDotCircle();
}

void TGraphicsTrafficLightItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (!widget)
        return;
    // The fresh option carries no selected state, so Qt draws no dashed frame; the yellow fill
    // below marks the selection instead.
    QStyleOptionGraphicsItem fresh;
    fresh.initFrom(widget);
    QGraphicsPathItem::paint(painter, &fresh, widget);
    if (option && (option->state & QStyle::State_Selected))
        painter->fillPath(shape(), QBrush(Qt::yellow));
}

void TGraphicsTrafficLightItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    mDragging = true;
    mPosAtPress = pos();
    // Taken in the crossing's coordinates, like the point in mouseMoveEvent, so the drag line
    // follows the crossing's rotation.
    mPressPoint = mCrossWalk ? mCrossWalk->mapFromScene(event->scenePos()) : event->scenePos();
    ICrosswalkSignalLamp::mousePressEvent(event);
}

void TGraphicsTrafficLightItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF now = mCrossWalk ? mCrossWalk->mapFromScene(event->scenePos()) : event->scenePos();
    // Must be set before the base call, which moves the item and so runs itemChange with this
    // line.
    mDragLine = QLineF(mPressPoint, now);
    ICrosswalkSignalLamp::mouseMoveEvent(event);
}

void TGraphicsTrafficLightItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    mDragging = false;
    ICrosswalkSignalLamp::mouseReleaseEvent(event);
}

QVariant TGraphicsTrafficLightItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Only a drag is checked; positions set by code, as on a scale change, pass unchanged. The
    // crossing works from the position at the press and the whole drag line, and its answer
    // replaces the value Qt proposed.
    if (change == ItemPositionChange && mDragging && mCrossWalk) {
        const QPointF kept = mCrossWalk->helpVerifyTrafficLightPos(mPosAtPress, mDragLine, this);
        if (mLampRecord)
            mLampRecord->pos = kept;
        return ICrosswalkSignalLamp::itemChange(change, kept);
    }
    return ICrosswalkSignalLamp::itemChange(change, value);
}

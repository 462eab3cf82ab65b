/*
 * Draws one end of a travel detector as a pin with a letter and keeps it in step with its partner,
 * the shared record and the network scale. Dragging moves only the item; getDbData writes the
 * positions back to the record. Selecting one end colours both, the selected one in paint and the
 * other through itemChange. Destroying an end hands the removal to the manager while that exists.
 */
#include "TGraphicsPedestrianTravelDetector.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include "NetUnits.h"
#include "PedestrianTravelDetector.h"
#include "PedestriansManager.h"

TGraphicsPedestrianTravelDetector::TGraphicsPedestrianTravelDetector(PedestrianTravelDetector* detector,
                                                                     PedestriansManager* manager, bool isStart,
                                                                     QGraphicsItem* parent)
    : QObject(nullptr), QGraphicsPathItem(parent), mpDetector(detector), mbIsStart(isStart), mpManager(manager)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    setPen(Qt::NoPen);
    setBrush(QBrush(ownColor()));

    mpMarkerTItem = new QGraphicsPathItem(this);
    mpMarkerTItem->setPen(Qt::NoPen);
    mpMarkerTItem->setBrush(QBrush(Qt::white));
    // The letter follows the pin as its child and must not be picked or dragged off it.
    mpMarkerTItem->setFlag(ItemIsMovable, false);
    mpMarkerTItem->setFlag(ItemIsSelectable, false);
    // Needs the letter item created above, since it sets that item's path too.
    buildPin();
    if (detector)
        setPos(isStart ? QPointF(detector->startPosX, detector->startPosY)
                       : QPointF(detector->endPosX, detector->endPosY));
}

void TGraphicsPedestrianTravelDetector::buildPin()
{
    // A pin: the upper half circle of radius r round the position, its tip 1.5 r below.
    const double r = NetUnits::metresToPixels(mrMarkerSize);
    QPainterPath pin(QPointF(r, 0));
    // Angles run counter-clockwise from the right, so this goes from (r, 0) over the top to (-r,
    // 0); the lines then close the tip.
    pin.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 0, 180);
    pin.lineTo(0, 1.5 * r);
    pin.lineTo(r, 0);
    setPath(pin);

    // The letter T on the pin's head.
    const double a = r / 2;
    QPainterPath letter;
    letter.moveTo(0.2 * a, a);
    letter.lineTo(-0.2 * a, a);
    letter.lineTo(-0.2 * a, -a);
    letter.lineTo(-0.8 * a, -a);
    letter.lineTo(-0.8 * a, -1.4 * a);
    letter.lineTo(0.8 * a, -1.4 * a);
    letter.lineTo(0.8 * a, -a);
    letter.lineTo(0.2 * a, -a);
    letter.closeSubpath();
    mpMarkerTItem->setPath(letter);
    // The letter spans -1.4 a to a in height; the shift puts it at -a to 1.4 a, that is -0.5 r to
    // 0.7 r on the pin.
    mpMarkerTItem->setPos(0, 0.4 * a);
}

// A factor of 2 takes the position (40, 10) to (20, 5); a factor of 0 is ignored, as it cannot be
// divided by.
void TGraphicsPedestrianTravelDetector::onSceneScaleChanged(double factor)
{
    if (factor == 0)
        return;
    // The area's outline shrinks by the factor, so the position inside it does too; the pin keeps
    // its size in metres, which is a new size in scene pixels once the scale has changed.
    setPos(pos() / factor);
    buildPin();
}

TGraphicsPedestrianTravelDetector::~TGraphicsPedestrianTravelDetector()
{
    if (mpManager)
        mpManager->removeTravelDetector(this);
    else if (!mpPairItem)
        delete mpDetector; // a half-drawn detector owns its record alone
    // The item is being destroyed, so receivers must not keep the pointer.
    emit sigSelfRemoved(this);
}

QColor TGraphicsPedestrianTravelDetector::ownColor() const
{
    return mbIsStart ? QColor(Qt::green) : QColor(Qt::red);
}

PedestrianTravelDetector* TGraphicsPedestrianTravelDetector::getDbData()
{
    if (!mpDetector)
        return nullptr;
    // The end's own flag picks the fields, so the call gives the same record from either end.
    const auto store = [this](const TGraphicsPedestrianTravelDetector* end) {
        if (end->mbIsStart) {
            mpDetector->startPosX = end->pos().x();
            mpDetector->startPosY = end->pos().y();
        } else {
            mpDetector->endPosX = end->pos().x();
            mpDetector->endPosY = end->pos().y();
        }
    };
    store(this);
    if (mpPairItem)
        store(mpPairItem);
    return mpDetector;
}

void TGraphicsPedestrianTravelDetector::highlight(bool on)
{
    setBrush(QBrush(on ? QColor(Qt::yellow) : ownColor()));
}

QVariant TGraphicsPedestrianTravelDetector::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // This change arrives before the selection takes effect, so the new state is in value and
    // isSelected() would still give the old one.
    if (change == ItemSelectedChange && mpPairItem)
        mpPairItem->setBrush(QBrush(value.toBool() ? QColor(Qt::yellow) : mpPairItem->ownColor()));
    return QGraphicsPathItem::itemChange(change, value);
}

void TGraphicsPedestrianTravelDetector::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                              QWidget* widget)
{
    if (!widget)
        return;
    // A fresh option, so that the toolkit's dashed selection frame is never drawn.
    QStyleOptionGraphicsItem plain;
    // Reads its settings from the widget, which is why a null widget returns above.
    plain.initFrom(widget);
    if (option && (option->state & QStyle::State_Selected)) {
        plain.state = QStyle::State_None;
        QGraphicsPathItem::paint(painter, &plain, widget);
        // Painted over the normal fill without touching the brush, so the pin's own colour returns
        // once it is deselected.
        painter->fillPath(path(), QBrush(Qt::yellow));
        return;
    }
    QGraphicsPathItem::paint(painter, &plain, widget);
}

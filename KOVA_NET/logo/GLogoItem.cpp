/*
 * Draws a picture in the rectangle spanned by two corner handles and turns it about the
 * rectangle's centre. The handles hold the geometry: calRectPoints derives corners and centre from
 * them, and setRotationAngle then builds the transform from that rectangle. A change of the
 * handles must end in this order, as adjust() does, or the item turns about the old centre. A drag
 * ends with the item back at (0, 0) and the offset in the handles.
 */
#include "GLogoItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <QTransform>

#include <cmath>

#include "GVertex.h"
#include "Vertex.h"

namespace {
constexpr int kRectangleQuery = 1025; // extension() query answered with the rectangle
}

GLogoItem::GLogoItem(const LogoItemData& data, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mRotationAngle(data.rotationAngle), mTopLeft(data.topLeft),
      mBottomRight(data.bottomRight), mPicture(data.picture)
{
    setFlags(ItemIsMovable | ItemIsSelectable);
    makeHandles(mTopLeft, mBottomRight);
    calRectPoints(true);
    setRotationAngle(mRotationAngle);
}

GLogoItem::GLogoItem(GVertex* a, GVertex* b, QGraphicsItem* parent) : CustomerGraphicsObject(parent)
{
    setFlags(ItemIsMovable | ItemIsSelectable);
    makeHandles(a ? a->scenePos() : QPointF(), b ? b->scenePos() : QPointF());
    calRectPoints(true);
}

GLogoItem::GLogoItem(const QString& picture, QPointF p1, QPointF p2, double angle, ISection* section)
    : CustomerGraphicsObject(nullptr), mpSection(section), mRotationAngle(angle), mPicture(picture)
{
    // Both mouse handlers test ItemIsMovable, so clearing it also makes a zone's sign ignore
    // presses and releases.
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    mPixmap.load(mPicture);
    makeHandles(p1, p2);
    mpFirstVertex->hide();
    mpSecondVertex->hide();
    calRectPoints(true);
}

GLogoItem::~GLogoItem()
{
    // The handles made their own records; each frees its record.
    for (GVertex* handle : {mpFirstVertex, mpSecondVertex})
        delete handle;
    mpFirstVertex = nullptr;
    mpSecondVertex = nullptr;
}

void GLogoItem::makeHandles(QPointF p1, QPointF p2)
{
    // Movable handles announce their moves, so that the rectangle follows them.
    mpFirstVertex = new GVertex(p1.x(), p1.y(), true, this);
    mpFirstVertex->setParentItem(this);
    mpSecondVertex = new GVertex(p2.x(), p2.y(), true, this);
    mpSecondVertex->setParentItem(this);
}

void GLogoItem::calRectPoints(bool on)
{
    if (!on || !mpFirstVertex || !mpSecondVertex)
        return;
    mbRectSet = true;
    const QPointF a = mpFirstVertex->pos();
    const QPointF b = mpSecondVertex->pos();
    // The handles may lie at any two opposite corners: (30, 10) and (10, 50) give centre (20, 30)
    // and half size (10, 20), hence corners (10, 10) and (30, 50).
    mCenter = (a + b) / 2;
    const QPointF half(std::abs(b.x() - a.x()) / 2, std::abs(b.y() - a.y()) / 2);
    // Must come before the corners change, because boundingRect() reads them and the scene still
    // needs the old bounds.
    prepareGeometryChange();
    mTopLeft = mCenter - half;
    mBottomRight = mCenter + half;
}

void GLogoItem::adjust()
{
    // Until a first calRectPoints(true) has set the flag, this leaves the rectangle as it is.
    calRectPoints(mbRectSet);
    setRotationAngle(mRotationAngle);
}

QRectF GLogoItem::boundingRect() const
{
    return QRectF(mTopLeft, mBottomRight);
}

void GLogoItem::setRotationAngle(double angle)
{
    mRotationAngle = angle;
    const QPointF c = boundingRect().center();
    QTransform transform;
    // The steps act on a point in reverse order: centre to origin, turn, back again. With centre
    // (20, 30) and 90 degrees, (30, 30) lands on (20, 40) and the centre stays put.
    transform.translate(c.x(), c.y());
    transform.rotate(angle);
    transform.translate(-c.x(), -c.y());
    setTransform(transform);
    update();
}

void GLogoItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    mPixmap.load(mPicture);
    if (mPixmap.isNull())
        return;
    painter->drawImage(boundingRect(), mPixmap.toImage());
}

QVariant GLogoItem::extension(const QVariant& variant) const
{
    if (variant.toInt() == kRectangleQuery)
        return QVariant(boundingRect());
    return QVariant();
}

LogoItemData GLogoItem::getImageItemData() const
{
    return LogoItemData{mRotationAngle, mTopLeft, mBottomRight, mPicture};
}

QSizeF GLogoItem::getSize() const
{
    if (!mpFirstVertex || !mpSecondVertex)
        return QSizeF();
    // Signed, unlike the rectangle: handles at (30, 10) and (10, 50) give (-20, 40).
    const QPointF d = mpSecondVertex->pos() - mpFirstVertex->pos();
    return QSizeF(d.x(), d.y());
}

void GLogoItem::updateImage(QPointF p1, QPointF p2, double angle, const QString& picture)
{
    // Angle and picture are set before the handles move, so a re-fit during the move already turns
    // by the new angle.
    mRotationAngle = angle;
    mTopLeft = p1;
    mBottomRight = p2;
    mPicture = picture;
    mpFirstVertex->setPos(p1);
    mpSecondVertex->setPos(p2);
    // The handles re-fit the item as they move; a handle that did not move leaves it to here.
    adjust();
}

GLogoItem::LogoItemType GLogoItem::stringToLogoItemType(const QString& key)
{
    const QMetaObject& meta = staticMetaObject;
    const QMetaEnum values = meta.enumerator(meta.indexOfEnumerator("LogoItemType"));
    bool known = false;
    // Keys match by exact name: "fence_2" gives 51. The flag is needed because keyToValue returns
    // -1 for an unknown key, which is no LogoItemType.
    const int value = values.keyToValue(key.toUtf8().constData(), &known);
    return known ? LogoItemType(value) : broach;
}

void GLogoItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!(flags() & ItemIsMovable)) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton)
        mPressPos = event->scenePos();
    CustomerGraphicsObject::mousePressEvent(event);
}

void GLogoItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!(flags() & ItemIsMovable)) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // The geometry lives in the handles: they take the drag, the item goes back to the origin.
        const QPointF d = event->scenePos() - mPressPos;
        // The scene offset can be added unrotated even to a turned item, since the centre it turns
        // about moves by the same amount. A press at (100, 100) released at (130, 90) moves each
        // handle by (30, -10).
        for (GVertex* handle : {mpFirstVertex, mpSecondVertex}) {
            Vertex* record = handle->vertex();
            record->x += d.x();
            record->y += d.y();
            handle->setPos(record->x, record->y);
        }
    }
    // The handles now carry the offset; keeping the item's own position as well would count the
    // drag twice.
    setPos(0, 0);
    setRotationAngle(mRotationAngle);
    CustomerGraphicsObject::mouseReleaseEvent(event);
}

/*
 * Draws a picture file on the network and lets the user move and resize it. The two corner handles
 * carry the geometry: the record's rectangle is derived from their positions, and the rotation is
 * then set about that rectangle's centre. The item itself rests at (0, 0), so a finished drag is
 * transferred to the handles instead of staying in the item's position. The file is read during
 * painting, when the record's path differs from the one last tried.
 */
#include "GImageItem.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "DBTools.h"
#include "GVertex.h"
#include "ToolsItemUnits.h"
#include "Vertex.h"

namespace {
// Folder of the open network file; relative picture paths are taken from there.
QString networkFolder()
{
    return QFileInfo(gDB.databaseName()).absolutePath();
}
} // namespace

// The handles come before the rotation because the turning centre is taken from the rectangle they
// define.
GImageItem::GImageItem(const NetImageRecord& record, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mRecord(record)
{
    setFlags(ItemIsMovable | ItemIsSelectable);
    createHandles(record.topLeft, record.bottomRight);
    applyRotation(mRecord.angle);
}

GImageItem::GImageItem(const QPointF& corner1, const QPointF& corner2, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent)
{
    setFlags(ItemIsMovable | ItemIsSelectable);
    createHandles(corner1, corner2);
}

// The handles are children and go with the item, each with the record it made.
GImageItem::~GImageItem() = default;

void GImageItem::createHandles(const QPointF& corner1, const QPointF& corner2)
{
    mpHandle1 = new GVertex(corner1.x(), corner1.y(), true, this);
    mpHandle2 = new GVertex(corner2.x(), corner2.y(), true, this);
    mpHandle1->setParentItem(this);
    mpHandle2->setParentItem(this);
    // Set only once both handles exist. Until then fitToHandles returns at once, so an early call
    // cannot reach a null handle.
    mSetUp = true;
    fitToHandles();
}

// The handles may lie in any order, and the rectangle still comes out normalised. Handles at (10,
// 2) and (4, 8) give centre (7, 5) and half size (3, 3), so the corners are (4, 2) and (10, 8).
void GImageItem::fitToHandles()
{
    if (!mSetUp)
        return;
    const QPointF a = mpHandle1->pos(); // parent coordinates: the item stays at (0, 0)
    const QPointF b = mpHandle2->pos();
    const QPointF centre = (a + b) / 2;
    const QPointF half(std::abs(a.x() - b.x()) / 2, std::abs(a.y() - b.y()) / 2);
    // Must precede the new corners, because boundingRect reads them and the scene has to be told
    // before its answer changes.
    prepareGeometryChange();
    mRecord.topLeft = centre - half;
    mRecord.bottomRight = centre + half;
}

void GImageItem::setPathAndAngle(const QString& imgPath, int angle)
{
    mRecord.imgPath = imgPath;
    mRecord.angle = angle;
    applyRotation(angle);
}

// setTransform replaces the earlier transform, so repeated calls do not add up. The centre is in
// item coordinates, which the rotation leaves untouched.
void GImageItem::applyRotation(int angle)
{
    const QPointF centre = boundingRect().center();
    setTransform(toolsitems::rotationAbout(centre, angle));
    update();
}

// An empty path is returned as it is; joined to the folder it would name the folder itself.
QString GImageItem::resolvedPath(const QString& imgPath, const QString& netFolder)
{
    if (imgPath.isEmpty() || QFileInfo(imgPath).isAbsolute())
        return imgPath;
    return QDir(netFolder).filePath(imgPath);
}

void GImageItem::adjust()
{
    fitToHandles();
    applyRotation(mRecord.angle);
}

QRectF GImageItem::boundingRect() const
{
    return QRectF(mRecord.topLeft, mRecord.bottomRight);
}

QPainterPath GImageItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void GImageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double s = toolsitems::networkScale();
    if (isSelected()) {
        painter->setPen(QPen(Qt::red, 0.5 / s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(shape());
    }
    // The path is remembered even if loading fails, so a missing file is not searched for again at
    // each repaint, only after the path changes.
    if (mRecord.imgPath != mLoadedPath) {
        mPixmap = QPixmap(resolvedPath(mRecord.imgPath, networkFolder()));
        mLoadedPath = mRecord.imgPath;
    }
    const QRectF rect = boundingRect();
    if (!mPixmap.isNull()) {
        painter->drawPixmap(rect, mPixmap, QRectF(mPixmap.rect()));
        return;
    }
    // A picture whose file is gone stays findable: its frame and the file name it wants.
    painter->setPen(QPen(Qt::gray, 0.2 / s, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    QFont font = painter->font();
    // A sixth of the height, capped at 2 / s. With s = 1, a height of 6 gives size 1, and a height
    // of 30 gives 2 rather than 5. The lower bound keeps the size above zero, as setPointSizeF
    // requires.
    font.setPointSizeF(std::max(std::min(rect.height() / 6, 2.0 / s), 0.01));
    painter->setFont(font);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, QFileInfo(mRecord.imgPath).fileName());
}

// The vertex record is written before the handle moves, so whatever reacts to the move already
// finds the new coordinates there.
void GImageItem::moveHandle(GVertex* handle, const QPointF& to)
{
    if (Vertex* v = handle->vertex()) {
        v->x = to.x();
        v->y = to.y();
    }
    handle->setPos(to);
}

void GImageItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (flags() & ItemIsMovable && event->button() == Qt::LeftButton)
        mPressPos = event->scenePos();
    CustomerGraphicsObject::mousePressEvent(event);
}

void GImageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (flags() & ItemIsMovable && event->button() == Qt::LeftButton) {
        const QPointF offset = event->scenePos() - mPressPos;
        const QPointF p1 = mpHandle1->pos() + offset;
        const QPointF p2 = mpHandle2->pos() + offset;
        // The drag has shifted the item, and the same offset now goes into the handles. Without
        // the reset the shift would count twice. A drag from (10, 10) to (15, 12) moves both
        // handles by (5, 2) and leaves the item at the origin.
        setPos(0, 0);
        moveHandle(mpHandle1, p1);
        moveHandle(mpHandle2, p2);
        applyRotation(mRecord.angle);
    }
    CustomerGraphicsObject::mouseReleaseEvent(event);
}

QVariant GImageItem::extension(const QVariant& variant) const
{
    if (variant.toInt() == toolsitems::kExtensionOutline)
        return boundingRect();
    return QVariant();
}

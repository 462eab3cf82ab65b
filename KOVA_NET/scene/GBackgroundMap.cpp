/*
 * Draws the background picture centred on the item's origin at a variable scale. setScaleFactor()
 * changes the factor under the write lock; paint() reads picture and factor under the read lock
 * and gives up at once while gNet reports the map busy.
 */
#include "GBackgroundMap.h"

#include <QPainter>

#include <cmath>

#include "Net.h"

GBackgroundMap::GBackgroundMap(QGraphicsPixmapItem* parent) : QGraphicsPixmapItem(parent) {}

GBackgroundMap::~GBackgroundMap() = default;

void GBackgroundMap::setScaleFactor(double factor)
{
    if (!(factor > 0))
        return;
    {
        QWriteLocker lock(&mPixmapLock);
        // The scene has to hear of the change while boundingRect() still gives the old size.
        if (factor != mScaleFactor)
            prepareGeometryChange();
        mScaleFactor = factor;
    }
    update();
}

double GBackgroundMap::scaleFactor() const
{
    QReadLocker lock(&mPixmapLock);
    return mScaleFactor;
}

QRectF GBackgroundMap::pixmapRect() const
{
    return boundingRect();
}

QRectF GBackgroundMap::boundingRect() const
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return QRectF();
    const double w = picture.width() * mScaleFactor;
    const double h = picture.height() * mScaleFactor;
    return QRectF(-w / 2, -h / 2, w, h);
}

void GBackgroundMap::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (gNet.backgroundMapBusy() || mbPainting)
        return;
    mbPainting = true;
    {
        QReadLocker lock(&mPixmapLock);
        const QPixmap picture = pixmap();
        if (!picture.isNull()) {
            // A 5 x 3 picture at factor 0.5 gives w 2.5 and h 1.5, drawn in QRect(-1, 0, 2, 1).
            const double w = picture.width() * mScaleFactor;
            const double h = picture.height() * mScaleFactor;
            // Truncated toward zero, as the picture has always been placed.
            painter->drawPixmap(QRect(int(-w * 0.5), int(-h * 0.5), int(w), int(h)), picture);
        }
    }
    mbPainting = false;
}

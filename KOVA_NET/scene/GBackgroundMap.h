// The background picture (map or aerial photograph) under the roads: a pixmap item centred on
// the scene origin and scaled by a factor (scene pixels per picture pixel). The scene creates
// and keeps one, lowest in the stacking order; the main window sets its picture, visibility
// and factor. Painted in the GUI thread under mPixmapLock held for reading; the main window
// takes it for writing (with gNet's background-map flag raised) while it replaces the picture.
#pragma once
#include <QGraphicsPixmapItem>
#include <QReadWriteLock>

#include "KovaNetGlobal.h"

class KOVA_NET_EXPORT GBackgroundMap : public QGraphicsPixmapItem
{
public:
    explicit GBackgroundMap(QGraphicsPixmapItem* parent = nullptr);
    ~GBackgroundMap() override;

    // Stores a factor above 0 and schedules a repaint; 0, negative and NaN are ignored.
    void setScaleFactor(double factor);
    double scaleFactor() const;
    // Same as boundingRect() (scene pixels).
    QRectF pixmapRect() const;

    // Empty for a null picture; else the picture's w x h scaled by the factor, centred on 0.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    mutable QReadWriteLock mPixmapLock; // guards the picture and the factor
    bool mbPainting = false;            // set while paint runs; read by the view

private:
    double mScaleFactor = 1.0; // scene pixels per picture pixel
};

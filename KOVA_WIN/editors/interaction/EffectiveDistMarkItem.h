// Marks the last stretch of one link, the given distance measured back from its end, in
// half-transparent yellow: the effective distance of an entrance link in the conflict relation
// dialog. Owned by that dialog, which adds it to the scene to show it and removes it to hide it;
// it takes no mouse input. Distance kept in scene pixels. GUI thread only.
#pragma once
#include <QGraphicsObject>
#include <QPointer>

#include "KovaWinGlobal.h"

class GLink;

class KOVA_WIN_EXPORT EffectiveDistMarkItem : public QGraphicsObject
{
    Q_OBJECT

public:
    EffectiveDistMarkItem();
    ~EffectiveDistMarkItem() override;

    // Marks metres (converted with the network scale) before the link's end; a null link changes
    // nothing.
    void setLink(GLink* link, double metres);
    GLink* link() const { return mpLink; }
    double distance() const { return mDistance; } // scene pixels

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;

private:
    GLink* mpLink = nullptr; // not owned; the dialog drops the mark before a link can go
    double mDistance = 0;    // scene pixels
};

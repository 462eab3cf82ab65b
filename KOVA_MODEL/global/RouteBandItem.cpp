/*
 * A movable, selectable scene item whose outline is computed from mPieces on each request, with
 * bounds padded around that same outline. The section queries walk mSections in list order.
 */
#include "RouteBandItem.h"

#include <algorithm>

#include "ILink.h"
#include "ISection.h"
#include "TollStrip.h"

RouteBandItem::RouteBandItem() : CustomerGraphicsObject(nullptr)
{
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setZValue(0.01);
}

QPainterPath RouteBandItem::shape() const
{
    return tollstrip::bandPath(mPieces);
}

QRectF RouteBandItem::boundingRect() const
{
    return tollstrip::paddedBounds(shape());
}

ISection* RouteBandItem::sectionAfter(ISection* section) const
{
    const int i = mSections.indexOf(section);
    // Null for the last section and for one not in the list, where indexOf gives -1.
    return i >= 0 && i + 1 < mSections.size() ? mSections.at(i + 1) : nullptr;
}

QList<ILink*> RouteBandItem::sectionLinks() const
{
    QList<ILink*> links;
    for (ISection* section : qAsConst(mSections))
        if (section->isLink())
            if (ILink* link = section->castToLink())
                links.append(link);
    return links;
}

double RouteBandItem::highestSectionZ() const
{
    // Starting at 0 makes 0 the lowest answer: heights -2 and 3.5 give 3.5, while -2 alone or no
    // section gives 0.
    double z = 0;
    for (ISection* section : qAsConst(mSections))
        z = std::max(z, section->v3z());
    return z;
}

void RouteBandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    rebuildBand();
    // Drops the offset that dragging the movable item has put into its position.
    setPos(0, 0);
}

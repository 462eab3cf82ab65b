// A plug-in item standing on a road, of a given type and id, counting its re-fits.
#pragma once
#include <QPainter>

#include "CustomerGraphicsObject.h"

namespace nettest {

class RoadItem : public CustomerGraphicsObject
{
public:
    RoadItem(int type, long id, ISection* road) : mType(type), mId(id), mpRoad(road) {}
    int type() const override { return mType; }
    long long identification() override { return mId; }
    ISection* road() override { return mpRoad; }
    void adjust() override { ++mAdjusted; }
    QRectF boundingRect() const override { return QRectF(0, 0, 1, 1); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    int mAdjusted = 0;

private:
    int mType;
    long mId;
    ISection* mpRoad;
};

} // namespace nettest

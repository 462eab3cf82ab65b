#include "GLinkCenterLine.h"

#include <QPainterPath>

#include "GLink.h"
#include "GVertex.h"

GLinkCenterLine::GLinkCenterLine(GLink* link) : mpGLink(link)
{
    setParentItem(link);
}

GLinkCenterLine::~GLinkCenterLine() = default;

void GLinkCenterLine::adjust()
{
    if (mpGLink->mlGVertex.size() < 2)
        return;
    setZValue(mpGLink->zValue());
    mlPoint = mpGLink->getPointList();
    prepareGeometryChange();
}

QRectF GLinkCenterLine::boundingRect() const
{
    return mpGLink->mlGVertex.size() > 1 ? mpGLink->boundingRect() : QRectF();
}

QPainterPath GLinkCenterLine::shape() const
{
    QPainterPath path;
    const QList<GVertex*>& handles = mpGLink->mlGVertex;
    if (handles.isEmpty())
        return path;
    path.moveTo(handles.first()->pos());
    for (int i = 1; i < handles.size(); ++i)
        path.lineTo(handles.at(i)->pos());
    for (int i = handles.size() - 2; i >= 0; --i)
        path.lineTo(handles.at(i)->pos());
    return path;
}

void GLinkCenterLine::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

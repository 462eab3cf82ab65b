#include "InteractionModelNet.h"

#include <QPainter>
#include <QPen>
#include <cmath>

#include "Configuration.h"
#include "GLaneConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILaneObject.h"
#include "InteractionModelParameterProvider.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Net.h"

InteractionModelNet::InteractionModelNet(QSharedPointer<InteractionModelParameterProvider> provider)
    : mpProvider(std::move(provider))
{}

// Nothing is stored when the model goes: what a run start changed (the crossing points it found)
// is found again at the next run start, and a run or an open writes nothing to the user's file.
// The rules the user sets are stored by the dialogs that set them.
InteractionModelNet::~InteractionModelNet() = default;

void InteractionModelNet::afterLoadNet()
{
    if (mpProvider)
        mpProvider->loadParameters();
}

void InteractionModelNet::onLaneConnectorColorRequireChanged(const QHash<QPair<long, long>, QColor>& colors)
{
    mhLaneConnectorColors = colors;
}

bool InteractionModelNet::paintLaneObject(ILaneObject* pILaneObj, QPainter* painter)
{
    if (!pILaneObj || !painter || pILaneObj->isLane())
        return false;
    ILaneConnector* laneConnector = pILaneObj->castToLaneConnector();
    if (!gpKovaInterface || !gpKovaInterface->netInterface() || !laneConnector)
        return false;
    const auto color =
        mhLaneConnectorColors.constFind(qMakePair(laneConnector->fromLane()->id(), laneConnector->toLane()->id()));
    if (color == mhLaneConnectorColors.cend())
        return false;
    GLaneConnector* item = GLaneConnector::iToGLaneConnector(laneConnector);
    if (!item)
        return false;
    const QList<QPointF> points = item->centerBreakPoints(Default);
    // Without a last segment there is neither a line nor an arrow head to draw.
    if (points.size() < 2)
        return false;
    const double scale =
        gNet.config() && gNet.config()->scale > 0 ? gNet.config()->scale : 1.0; // metres per scene unit
    painter->setPen(QPen(QBrush(*color), 1.0 / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 1; i < points.size(); ++i)
        painter->drawLine(points.at(i - 1), points.at(i));

    const QPointF p = points.at(points.size() - 2);
    const QPointF q = points.last();
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    const double length = std::hypot(dx, dy);
    double theta = length > 0 ? std::acos(dx / length) : 0.0;
    if (dy >= 0)
        theta = 2 * M_PI - theta;
    const double wing = 2.0 / scale;
    const QPointF left(q.x() + wing * std::sin(theta - M_PI / 3), q.y() + wing * std::cos(theta - M_PI / 3));
    const QPointF right(q.x() + wing * std::sin(theta - M_PI + M_PI / 3),
                        q.y() + wing * std::cos(theta - M_PI + M_PI / 3));
    painter->setBrush(QBrush(*color));
    painter->drawLine(left, q);
    painter->drawLine(right, q);
    return true;
}

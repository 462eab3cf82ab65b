/*
 * Answers heading queries from a view's frozen copy and passes stop requests to its manager.
 */
#include "PedestrianView.h"

#include <QLineF>

#include "PedestriansManager.h"

double PedestrianView::getAngle()
{
    return QLineF(QPointF(0, 0), mSnapshot.status.direction.toPointF()).angle();
}

void PedestrianView::stop()
{
    if (mpManager)
        mpManager->requestStop(mSnapshot.status.id);
}

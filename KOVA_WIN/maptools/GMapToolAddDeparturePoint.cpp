#include "GMapToolAddDeparturePoint.h"

#include <QMouseEvent>

#include "GDeparturePoint.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"

GMapToolAddDeparturePoint::GMapToolAddDeparturePoint(QObject* window) : mpWindow(window) {}

GMapToolAddDeparturePoint::~GMapToolAddDeparturePoint() = default;

void GMapToolAddDeparturePoint::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    GLink* link = gpScene->identifyGLink(view()->mapToScene(event->pos()));
    bool taken = false;
    if (link)
        for (GDeparturePoint* point : gpScene->mlGDeparturePoint)
            if (point->mpGLink == link)
                taken = true;
    if (link && !taken) {
        // wired with the departure point editor: its opening for a new departure point on the
        // link (DeparturePointEditor::openWindow(GLink*)), which the main window declares no
        // slot for yet.
        return;
    }
    if (mpWindow)
        QMetaObject::invokeMethod(mpWindow, "doListDeparturePoint");
}

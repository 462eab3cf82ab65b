/*
 * Answers a right release on the map. A link without a departure point gets the editor window,
 * while a link that has one, or a spot off the links, calls the listing slot of mpWindow. The
 * editor is asked for at each click, and nothing opens when the getter is unset or returns null.
 */
#include "GMapToolAddDeparturePoint.h"

#include <QMouseEvent>

#include "DeparturePointEditor.h"
#include "GDeparturePoint.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"

GMapToolAddDeparturePoint::GMapToolAddDeparturePoint(QObject* window, std::function<DeparturePointEditor*()> editor)
    : mpWindow(window), mEditor(std::move(editor))
{}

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
        if (DeparturePointEditor* editor = mEditor ? mEditor() : nullptr)
            editor->openWindow(link);
        return;
    }
    // The slot is looked up by name at run time, so renaming it breaks this call without a compile
    // error.
    if (mpWindow)
        QMetaObject::invokeMethod(mpWindow, "doListDeparturePoint");
}

/*
 * Opens a pillar creation window when the right button is released over a lane, and answers the
 * view's edit and delete signals for pillars. The signals are connected in the constructor, before
 * a net is known: the edit handler does not use it, while the delete handler does nothing until
 * setVynNet() has supplied one.
 */
#include "gmaptooladdviable.h"

#include <QMouseEvent>

#include "CreatViable.h"
#include "EditViable.h"
#include "GLane.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "VynNet.h"
#include "gviable.h"

gmaptooladdviable::gmaptooladdviable()
{
    setCursor(Qt::ArrowCursor);
    if (GraphicsView* v = view()) {
        v->setCursor(Qt::ArrowCursor);
        connect(v, &GraphicsView::forCustomerObjectEditor, this, &gmaptooladdviable::editObject);
        connect(v, &GraphicsView::forCustomerObjectDelete, this, &gmaptooladdviable::deleteObject);
    }
}

void gmaptooladdviable::mouseMoveEvent(QMouseEvent*) {}

void gmaptooladdviable::mouseDoubleClickEvent(QMouseEvent*) {}

// Empty, as the release alone acts; the override keeps the base class's handling of a press from
// running.
void gmaptooladdviable::mousePressEvent(QMouseEvent*) {}

void gmaptooladdviable::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    const QPointF p = view()->mapToScene(event->pos());
    // The lane is looked up where the button comes up; the press position plays no part.
    GLane* lane = gpScene->identifyGLane(p);
    if (!lane)
        return; // beside the links, or on a lane connector
    auto* dialog = new CreatViable;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setVynNet(net);
    dialog->initForm(p, lane);
}

void gmaptooladdviable::editObject(CustomerGraphicsObject* item)
{
    if (!item || item->type() != gviable::Type)
        return;
    auto* editor = new EditViable;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setViable(static_cast<gviable*>(item));
}

void gmaptooladdviable::deleteObject(CustomerGraphicsObject* item)
{
    if (item && item->type() == gviable::Type && net)
        net->removeItemFromScene(item);
}

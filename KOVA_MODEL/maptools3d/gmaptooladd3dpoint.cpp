/*
 * Turns a right click on the network view into a creation window and answers the view's edit and
 * delete signals for items of its own type. Press and release work as a pair through pressPoint:
 * the press stores the scaled position, the release opens the window with it. setVynNet() has to
 * run first, since it both supplies the net and connects the signals.
 */
#include "gmaptooladd3dpoint.h"

#include <QMouseEvent>
#include <QPushButton>

#include "Creat3dPoint.h"
#include "EditorFrame3D.h"
#include "GraphicsView.h"
#include "NetItemType.h"
#include "VynNet.h"
#include "edit3dPoint.h"
#include "gDatumMark.h"

gmaptooladd3dpoint::gmaptooladd3dpoint()
{
    setCursor(Qt::ArrowCursor);
    if (GraphicsView* v = view())
        v->setCursor(Qt::ArrowCursor);
}

void gmaptooladd3dpoint::setVynNet(VynNet* vynNet)
{
    net = vynNet;
    if (GraphicsView* v = view()) {
        connect(v, &GraphicsView::forCustomerObjectEditor, this, &gmaptooladd3dpoint::editObject);
        connect(v, &GraphicsView::forCustomerObjectDelete, this, &gmaptooladd3dpoint::deleteObject);
    }
}

void gmaptooladd3dpoint::mouseMoveEvent(QMouseEvent*) {}

void gmaptooladd3dpoint::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !view())
        return;
    pressPoint = view()->mapToScene(event->pos()) * EditorFrame3D::sceneScale();
}

void gmaptooladd3dpoint::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return;
    // One window per placed point; it goes once it is closed.
    auto* dialog = new Creat3dPoint;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setVynNet(net);
    dialog->show();
    // The window gets the place where the button went down, not where it came up, and y changes
    // sign. With a scale of 0.5, a press at scene (100, 40) is stored as (50, 20) and passed on as
    // (50, -20, 0).
    dialog->initForm(QVector3D(float(pressPoint.x()), float(-pressPoint.y()), 0));
}

int gmaptooladd3dpoint::type()
{
    return NetItemType::G3DpointType;
}

void gmaptooladd3dpoint::editObject(CustomerGraphicsObject* item)
{
    // The type test is what makes the static_cast below valid.
    if (!item || item->type() != NetItemType::G3DpointType)
        return;
    auto* mark = static_cast<gDatumMark*>(item);
    auto* editor = new edit3dPoint;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setVynNet(net);
    editor->setDatumMark(mark);
    connect(editor->deleteButton(), &QPushButton::clicked, this, [this, editor, mark] {
        if (net)
            net->removeItemFromScene(mark);
        editor->close();
    });
}

void gmaptooladd3dpoint::deleteObject(CustomerGraphicsObject* item)
{
    if (item && item->type() == NetItemType::G3DpointType && net)
        net->removeItemFromScene(item);
}

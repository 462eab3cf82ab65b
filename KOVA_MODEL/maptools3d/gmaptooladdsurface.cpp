/*
 * Collects the corners of a polygon from right presses and hands them to a creation window on a
 * double-click. points and markers grow together and are emptied together by dropMarkers(), so a
 * test of either tells whether a polygon is under way. finishPolygon() can be reached twice for
 * one double-click, from the event filter while the tool is active and from the view's signal; the
 * first call empties the lists and the second returns at once.
 */
#include "gmaptooladdsurface.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPushButton>

#include "Creat3dBaseSurface.h"
#include "Edit3dBaseFace.h"
#include "GBaseSurface.h"
#include "GVertex.h"
#include "GraphicsView.h"
#include "VynNet.h"

gmaptooladdsurface::gmaptooladdsurface()
{
    setCursor(Qt::ArrowCursor);
    if (GraphicsView* v = view()) {
        v->setCursor(Qt::ArrowCursor);
        connect(v, &GraphicsView::doubleClickEventTriggered, this, &gmaptooladdsurface::finishPolygon);
    }
}

gmaptooladdsurface::~gmaptooladdsurface()
{
    // The viewport may have been destroyed already; the guarded pointer is then null.
    if (mpWatched)
        mpWatched->removeEventFilter(this);
    dropMarkers();
}

void gmaptooladdsurface::activate()
{
    GMapTool::activate();
    if (GraphicsView* v = view(); v && !mpWatched) {
        mpWatched = v->viewport();
        mpWatched->installEventFilter(this);
    }
}

void gmaptooladdsurface::deactivate()
{
    // This step takes off only the filter; corners already clicked stay until finishPolygon() or
    // clearPoints() drops them.
    if (mpWatched) {
        mpWatched->removeEventFilter(this);
        mpWatched = nullptr;
    }
    GMapTool::deactivate();
}

bool gmaptooladdsurface::eventFilter(QObject* watched, QEvent* event)
{
    // The view's own handling runs afterwards; its report then finds no polygon left.
    if (watched == mpWatched && event->type() == QEvent::MouseButtonDblClick)
        finishPolygon();
    return false;
}

void gmaptooladdsurface::setVynNet(VynNet* vynNet)
{
    net = vynNet;
    if (GraphicsView* v = view()) {
        connect(v, &GraphicsView::forCustomerObjectEditor, this, &gmaptooladdsurface::editObject);
        connect(v, &GraphicsView::forCustomerObjectDelete, this, &gmaptooladdsurface::deleteObject);
    }
}

void gmaptooladdsurface::mouseMoveEvent(QMouseEvent*) {}

void gmaptooladdsurface::mousePressEvent(QMouseEvent* event)
{
    GraphicsView* v = view();
    if (event->button() != Qt::RightButton || !v || !v->scene())
        return;
    const QPointF p = v->mapToScene(event->pos());
    auto* marker = new GVertex(p.x(), p.y(), false, nullptr);
    marker->show();
    v->scene()->addItem(marker);
    points << p;
    markers << marker;
}

void gmaptooladdsurface::mouseReleaseEvent(QMouseEvent*) {}

int gmaptooladdsurface::type()
{
    return GBaseSurface::Type;
}

void gmaptooladdsurface::dropMarkers()
{
    for (const QPointer<GVertex>& marker : qAsConst(markers))
        VynNet::dropFreeHandle(marker.data());
    markers.clear();
    points.clear();
}

void gmaptooladdsurface::finishPolygon()
{
    if (markers.isEmpty())
        return;
    // Copied first, because dropMarkers() clears points. One or two corners lose their markers and
    // open nothing; three are the least that enclose an area.
    const QVector<QPointF> polygon = points;
    dropMarkers();
    if (polygon.size() <= 2)
        return;
    auto* dialog = new Creat3dBaseSurface;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setVynNet(net);
    dialog->setPolygon(polygon);
    mDialogOpen = true;
    dialog->initForm(&mDialogOpen);
    // The lambda holds its own copy of the corners, so a polygon clicked while the window is open
    // does not change this one.
    connect(dialog->confirmButton(), &QPushButton::clicked, dialog,
            [dialog, polygon] { dialog->createFromPolygon(polygon); });
}

void gmaptooladdsurface::clearPoints()
{
    if (!markers.isEmpty())
        dropMarkers();
}

void gmaptooladdsurface::editObject(CustomerGraphicsObject* item)
{
    if (!item || item->type() != GBaseSurface::Type)
        return;
    auto* surface = static_cast<GBaseSurface*>(item);
    auto* editor = new Edit3dBaseFace;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setVynNet(net);
    editor->setBaseSurface(surface);
    // The grid follows the saved model size and spacings at once.
    connect(editor->confirmButton(), &QPushButton::clicked, surface, &GBaseSurface::adjust);
    // net is read when the button is clicked, not when the window opens, so a net set in between
    // is the one used.
    connect(editor->deleteButton(), &QPushButton::clicked, this, [this, editor, surface] {
        if (net)
            net->removeItemFromScene(surface);
        editor->close();
    });
}

void gmaptooladdsurface::deleteObject(CustomerGraphicsObject* item)
{
    if (item && item->type() == GBaseSurface::Type && net)
        net->removeItemFromScene(item);
}

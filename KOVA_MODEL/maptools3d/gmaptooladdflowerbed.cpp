/*
 * Follows a right-button drag on the view with a rubber line made of two handles and an edge, then
 * decides by its length what the release means. A long drag opens a creation window for the line;
 * a short one inserts a vertex into the first array object under the pointer. The three items are
 * built once, enter the scene on a press and leave it on the release, so the tool can go on owning
 * them. Edit and delete requests arrive as signals connected in setVynNet(), and removals go
 * through the net.
 */
#include "gmaptooladdflowerbed.h"

#include <QGraphicsScene>
#include <QLineF>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>

#include "CreatFlowerbedEdtor.h"
#include "EditFlowerfed.h"
#include "EditorFrame3D.h"
#include "FlowerbedTabs.h"
#include "GEdge.h"
#include "GVertex.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "NetItemType.h"
#include "Vertex.h"
#include "VynNet.h"
#include "gflowerbed.h"

gmaptooladdflowerbed::gmaptooladdflowerbed()
{
    mCursor = QCursor(Qt::ArrowCursor);
    if (view())
        view()->setCursor(Qt::ArrowCursor);
    mpStartHandle = new GVertex(0, 0, true, nullptr);
    mpEndHandle = new GVertex(0, 0, true, nullptr);
    mpRubberEdge = new GEdge(mpStartHandle, mpEndHandle);
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpStartHandle), static_cast<QGraphicsItem*>(mpEndHandle),
                                static_cast<QGraphicsItem*>(mpRubberEdge)})
        item->hide();
}

gmaptooladdflowerbed::~gmaptooladdflowerbed()
{
    // Items still in a scene belong to it, so they are taken out first; the edge then goes before
    // the two handles it was built on.
    hideRubberLine();
    delete mpRubberEdge;
    // Free handles: each frees the record it made.
    for (GVertex* handle : {mpStartHandle, mpEndHandle})
        delete handle;
}

void gmaptooladdflowerbed::setVynNet(VynNet* net)
{
    mpNet = net;
    if (!view())
        return;
    // The unique connection keeps a second setVynNet() call from opening two editors for one
    // request.
    connect(view(), &GraphicsView::forCustomerObjectEditor, this, &gmaptooladdflowerbed::editRequested,
            Qt::UniqueConnection);
    connect(view(), &GraphicsView::forCustomerObjectDelete, this, &gmaptooladdflowerbed::deleteRequested,
            Qt::UniqueConnection);
}

int gmaptooladdflowerbed::type()
{
    return NetItemType::GFlowerfedType;
}

bool gmaptooladdflowerbed::rubberLineShown() const
{
    return mpRubberEdge->isVisible() && mpRubberEdge->scene();
}

void gmaptooladdflowerbed::hideRubberLine()
{
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpStartHandle), static_cast<QGraphicsItem*>(mpEndHandle),
                                static_cast<QGraphicsItem*>(mpRubberEdge)}) {
        item->hide();
        // removeItem() hands ownership back to the caller, which lets the same items be added
        // again on the next press.
        if (item->scene())
            item->scene()->removeItem(item);
    }
}

void gmaptooladdflowerbed::mousePressEvent(QMouseEvent* event)
{
    if (!view())
        return;
    // Pressing another button during a drag cancels the rubber line.
    if (event->button() != Qt::RightButton) {
        hideRubberLine();
        return;
    }
    mPressPoint = view()->mapToScene(event->pos());
    mpStartHandle->setPos(mPressPoint);
    mpEndHandle->setPos(mPressPoint);
    QGraphicsScene* scene = view()->scene();
    for (GVertex* handle : {mpStartHandle, mpEndHandle})
        handle->setEdge(mpRubberEdge);
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpStartHandle), static_cast<QGraphicsItem*>(mpEndHandle),
                                static_cast<QGraphicsItem*>(mpRubberEdge)}) {
        item->show();
        if (scene && item->scene() != scene)
            scene->addItem(item);
    }
    mpRubberEdge->adjust();
}

void gmaptooladdflowerbed::mouseMoveEvent(QMouseEvent* event)
{
    if (!view())
        return;
    mpEndHandle->setPos(view()->mapToScene(event->pos()));
    mpRubberEdge->adjust();
}

QPointF gmaptooladdflowerbed::separatedEnd(const QPointF& start, QPointF end)
{
    // Each axis is treated alone, and the end moves further to the side it is already on; equal
    // values move up. Start (10, 5) and end (10, 9) give (10.0002, 9), as the y values are 4
    // apart.
    if (std::abs(start.x() - end.x()) < 1e-4)
        end.setX(start.x() > end.x() ? end.x() - 2e-4 : end.x() + 2e-4);
    if (std::abs(start.y() - end.y()) < 1e-4)
        end.setY(start.y() > end.y() ? end.y() - 2e-4 : end.y() + 2e-4);
    return end;
}

void gmaptooladdflowerbed::mouseReleaseEvent(QMouseEvent* event)
{
    hideRubberLine();
    if (!view() || event->button() != Qt::RightButton)
        return;
    const QPointF released = view()->mapToScene(event->pos());
    const QPointF end = separatedEnd(mPressPoint, released);
    mpEndHandle->setPos(end);
    // At a scale of 0.5, a drag of 3 pixels measures 1.5 and opens the window, while one of 1
    // pixel measures 0.5 and counts as a click.
    if (QLineF(mPressPoint, end).length() * EditorFrame3D::sceneScale() > 1.0) {
        // Nobody keeps the window: it goes when it is closed.
        auto* dialog = new CreatFlowerbedEdtor;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setVynNet(mpNet);
        dialog->initForm(mPressPoint, end);
        return;
    }
    // A click (or a drag of 1 m or less): a handle for the array object under it.
    if (!mpNet)
        return;
    for (gflowerbed* bed : mpNet->flowerbedItems()) {
        // The release point is tested as it came, without the shift, and the first hit ends the
        // search so that one click changes one object.
        if (bed && bed->hitOutline().contains(released)) {
            bed->insertVertex(released);
            return;
        }
    }
}

void gmaptooladdflowerbed::editRequested(CustomerGraphicsObject* item)
{
    if (!item || item->type() != NetItemType::GFlowerfedType)
        return;
    auto* bed = static_cast<gflowerbed*>(item);
    auto* editor = new EditFlowerfed;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setVynNet(mpNet);
    VynNet* net = mpNet;
    for (FlowerbedTabs::Tab* tab : editor->form().tabs())
        connect(tab->remove, &QPushButton::clicked, editor, [net, bed, editor] {
            if (net)
                net->removeItemFromScene(bed);
            // This runs inside a click from the editor's own form, so the deletion waits for the
            // event loop.
            editor->deleteLater();
        });
    editor->setFlowerbed(bed);
}

void gmaptooladdflowerbed::deleteRequested(CustomerGraphicsObject* item)
{
    if (item && item->type() == NetItemType::GFlowerfedType && mpNet)
        mpNet->removeItemFromScene(item);
}

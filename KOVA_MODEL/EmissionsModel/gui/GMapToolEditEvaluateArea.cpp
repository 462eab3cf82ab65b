/*
 * Turns a right-button drag into a GEvaluateArea and passes it to the editor window. Press creates
 * the area in the scene, move stretches it, and release either discards it or opens the editor
 * with isNew set, after which the editor decides its fate. mbPressed marks the time between press
 * and release. Existing areas skip this path and open with isNew false.
 */
#include "GMapToolEditEvaluateArea.h"

#include <QAction>
#include <QMouseEvent>

#include "EvaluateAreaEditor.h"
#include "GEvaluateArea.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "NetItemType.h"

GMapToolEditEvaluateArea::GMapToolEditEvaluateArea(bool) : mpEditor(new EvaluateAreaEditor())
{
    if (GraphicsView* v = view())
        connect(v, &GraphicsView::forCustomerObjectEditor, this, [this](CustomerGraphicsObject* object) {
            // The type is checked first because the static_cast below does not check it.
            if (object && object->type() == NetItemType::GEvaluateAreaType) {
                mpCurrArea = static_cast<GEvaluateArea*>(object);
                mpEditor->openWindow(mpCurrArea, false);
            }
        });
}

// The editor was made without a parent, so no other widget deletes it.
GMapToolEditEvaluateArea::~GMapToolEditEvaluateArea()
{
    delete mpEditor;
}

int GMapToolEditEvaluateArea::type()
{
    return NetItemType::GEvaluateAreaType;
}

void GMapToolEditEvaluateArea::activate()
{
    dealActive();
}

void GMapToolEditEvaluateArea::deactivate()
{
    dealActive();
}

void GMapToolEditEvaluateArea::dealActive()
{
    if (!gpScene || !gpScene->scene())
        return;
    for (QGraphicsItem* item : gpScene->scene()->items())
        if (item->type() == NetItemType::GEvaluateAreaType)
            item->setFlag(QGraphicsItem::ItemIsMovable, false);
}

QPointF GMapToolEditEvaluateArea::scenePos(QMouseEvent* event) const
{
    GraphicsView* v = view();
    return v ? v->mapToScene(event->pos()) : QPointF(event->pos());
}

void GMapToolEditEvaluateArea::mousePressEvent(QMouseEvent* event)
{
    // A second press during a drag is ignored; it would replace mpCurrArea and leave the first
    // rectangle in the scene.
    if (event->button() != Qt::RightButton || !gpScene || mbPressed)
        return;
    mbPressed = true;
    const QPointF at = scenePos(event);
    // The id is taken afresh at every press: a discarded drawing leaves no gap.
    mpCurrArea = new GEvaluateArea(maxAreaId() + 1);
    // Both corners start at the press point, so a release without a move has no extent and is
    // discarded.
    mpCurrArea->setCorners(at, at);
    mpCurrArea->update();
    gpScene->addItem(mpCurrArea);
}

void GMapToolEditEvaluateArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!mbPressed || !mpCurrArea)
        return;
    // The press point stays fixed while the other corner follows the mouse, so the corners may be
    // in reverse order until release normalizes them.
    mpCurrArea->setCorners(mpCurrArea->fromPoint(), scenePos(event));
    mpCurrArea->update();
}

void GMapToolEditEvaluateArea::discardArea()
{
    if (gpScene)
        gpScene->removeItem(mpCurrArea);
    delete mpCurrArea;
    mpCurrArea = nullptr;
}

void GMapToolEditEvaluateArea::mouseReleaseEvent(QMouseEvent*)
{
    if (!mbPressed)
        return;
    mbPressed = false;
    if (!mpCurrArea)
        return;
    if (mpCurrArea->fromPoint() == mpCurrArea->toPoint()) { // QPointF compares fuzzily
        discardArea();
        return;
    }
    mpCurrArea->normalizeCorners();
    mpCurrArea->setName(QString::number(mpCurrArea->id()));
    mpCurrArea->collectRoads();
    // Can only be asked after collectRoads has filled both lists.
    if (mpCurrArea->linkIds().isEmpty() && mpCurrArea->connectIds().isEmpty()) {
        discardArea();
        return;
    }
    mpEditor->openWindow(mpCurrArea, true);
}

void GMapToolEditEvaluateArea::mouseDoubleClickEvent(QMouseEvent*)
{
    if (!mpAction || !mpAction->isChecked() || !gpScene || !gpScene->scene())
        return;
    // Each selected area with a name is opened in turn in the same window, so the last one stays
    // shown.
    for (QGraphicsItem* item : gpScene->scene()->selectedItems()) {
        if (item->type() != NetItemType::GEvaluateAreaType)
            continue;
        auto* area = static_cast<GEvaluateArea*>(item);
        if (area->name().isEmpty())
            continue;
        mpCurrArea = area;
        mpEditor->openWindow(area, false);
    }
}

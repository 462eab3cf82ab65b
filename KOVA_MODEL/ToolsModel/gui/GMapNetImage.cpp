/*
 * Turns a right-button drag into a call of the picture window. The press records the start point
 * and shows the band, moves stretch it, and the release decides between opening the picture under
 * it and making a new one from the two points. The drag flag links the three handlers, so a
 * release without a matching press does nothing.
 */
#include "GMapNetImage.h"

#include <QLineF>
#include <QMouseEvent>

#include "GImageItem.h"
#include "GMapNetText.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ModelRubberBand.h"
#include "NetImageOperatorWin.h"

GMapNetImage::GMapNetImage(QWidget* mainWindow)
    : mpBand(std::make_unique<ModelRubberBand>()), mpEditor(new NetImageOperatorWin(mainWindow))
{
    // Texts and pictures stay movable and selectable whichever tool is active.
    setMovesOwnKind(false);
    setCursor(QCursor(Qt::ArrowCursor));
    if (gpView)
        connect(gpView, &GraphicsView::forCustomerObjectEditor, this, [this](CustomerGraphicsObject* item) {
            if (item && item->type() == NetItemType::GNetImage && mpEditor)
                mpEditor->editImage(static_cast<GImageItem*>(item), false);
        });
}

GMapNetImage::~GMapNetImage()
{
    // With a parent, the parent deletes the window; if that has already happened, the QPointer is
    // null.
    if (mpEditor && !mpEditor->parent())
        delete mpEditor;
}

int GMapNetImage::type()
{
    return NetItemType::GNetImage;
}

void GMapNetImage::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the button test, so pressing another button during a drag cancels it.
    mbDragging = false;
    if (event->button() != Qt::RightButton || !gpView) {
        mpBand->hide();
        return;
    }
    mPressPoint = gpView->mapToScene(event->pos());
    mbDragging = true;
    mpBand->start(mPressPoint, 10000);
}

void GMapNetImage::mouseMoveEvent(QMouseEvent* event)
{
    if (mbDragging && gpView)
        mpBand->moveEnd(gpView->mapToScene(event->pos()));
}

void GMapNetImage::mouseReleaseEvent(QMouseEvent* event)
{
    mpBand->hide();
    // Copied before clearing, so the early returns below also leave the drag ended.
    const bool dragged = mbDragging;
    mbDragging = false;
    if (event->button() != Qt::RightButton || !dragged || !gpView || !gpScene || !mpEditor)
        return;
    const QPointF release = gpView->mapToScene(event->pos());
    // Measured in scene units: a drag from (0, 0) to (0.3, 0.3) is about 0.42 long and is ignored.
    // A plain click therefore opens no picture, even on an existing one.
    if (QLineF(mPressPoint, release).length() < 0.5)
        return;
    if (auto* image = dynamic_cast<GImageItem*>(gpScene->identifyItem(release, NetItemType::GNetImage))) {
        mpEditor->editImage(image, false);
        return;
    }
    // The new picture isn't added to the scene here; it goes to the window with true, where an
    // existing one goes with false.
    auto* image = new GImageItem(mPressPoint, release);
    image->setZValue(zAboveRoadAt(release));
    mpEditor->editImage(image, true);
}

NetImageOperatorWin* GMapNetImage::editor() const
{
    return mpEditor;
}

/*
 * Opens the text dialog from a right-button release or from the view's edit request. The release
 * first looks for a text under the cursor and otherwise makes one there, raised above the road by
 * zAboveRoadAt, which the picture tool shares.
 */
#include "GMapNetText.h"

#include <QMouseEvent>

#include "GConnector.h"
#include "GLink.h"
#include "GTextItem.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "NetTextOperatorWin.h"

// A link wins over a connector at the same point. On a link with z value 2 the result is 2.1;
// without a scene or a road it is 0.
double zAboveRoadAt(const QPointF& point)
{
    if (!gpScene)
        return 0;
    if (GLink* link = gpScene->identifyGLink(point))
        return link->zValue() + 0.1;
    if (GConnector* connector = gpScene->identifyGConnector(point))
        return connector->zValue() + 0.1;
    return 0;
}

GMapNetText::GMapNetText(QWidget* mainWindow) : mpEditor(new NetTextOperatorWin(mainWindow))
{
    // Texts and pictures stay movable and selectable whichever tool is active.
    setMovesOwnKind(false);
    setCursor(QCursor(Qt::ArrowCursor));
    if (gpView)
        connect(gpView, &GraphicsView::forCustomerObjectEditor, this, [this](CustomerGraphicsObject* item) {
            // The type test comes first because the static_cast below relies on it; items of other
            // kinds are left to other receivers.
            if (item && item->type() == NetItemType::GNetText && mpEditor)
                mpEditor->editText(static_cast<GTextItem*>(item), false);
        });
}

GMapNetText::~GMapNetText()
{
    // The QPointer is null if the main window has already deleted the dialog, and a dialog that
    // still has a parent is left to it.
    if (mpEditor && !mpEditor->parent())
        delete mpEditor;
}

int GMapNetText::type()
{
    return NetItemType::GNetText;
}

void GMapNetText::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !gpView || !gpScene || !mpEditor)
        return;
    const QPointF point = gpView->mapToScene(event->pos());
    if (auto* text = dynamic_cast<GTextItem*>(gpScene->identifyItem(point, NetItemType::GNetText))) {
        mpEditor->editText(text, false);
        return;
    }
    // Reached when no text was found. The item is passed to the dialog with true, marking it as
    // new, and isn't added to the scene here.
    auto* text = new GTextItem(point);
    text->setZValue(zAboveRoadAt(point));
    mpEditor->editText(text, true);
}

NetTextOperatorWin* GMapNetText::editor() const
{
    return mpEditor;
}

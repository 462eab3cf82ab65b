/*
 * Supplies the default behaviour of a map tool: empty input handlers, and an activate/deactivate
 * pair that syncs the action and button and switches dragging of one item kind on and off. The
 * kind comes from the virtual type(), so a subclass steers the base through it. type() and
 * movesOwnKind should not change between the two calls, or items stay movable.
 */
#include "GMapTool.h"

#include <QAbstractButton>
#include <QAction>
#include <QGraphicsItem>
#include <QMainWindow>
#include <QStatusBar>

#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "NetWords.h"

GMapTool::GMapTool(QObject* parent) : QObject(parent) {}

GMapTool::~GMapTool() = default;

void GMapTool::mouseMoveEvent(QMouseEvent*) {}

void GMapTool::mouseDoubleClickEvent(QMouseEvent*) {}

void GMapTool::mousePressEvent(QMouseEvent*) {}

void GMapTool::mouseReleaseEvent(QMouseEvent*) {}

void GMapTool::keyPressEvent(QKeyEvent*) {}

void GMapTool::keyReleaseEvent(QKeyEvent*) {}

void GMapTool::renderComplete() {}

bool GMapTool::isEditTool()
{
    return false;
}

void GMapTool::activate()
{
    if (mpAction)
        mpAction->setChecked(true);
    if (mpButton)
        mpButton->setChecked(true);
    // Such a tool gets no cursor from here either; its subclass has to set one.
    if (!mbMovesOwnKind)
        return;
    setOwnKindMovable(true);
    if (GraphicsView* v = view())
        v->viewport()->setCursor(mCursor);
}

void GMapTool::deactivate()
{
    if (mpAction)
        mpAction->setChecked(false);
    if (mpButton)
        mpButton->setChecked(false);
    if (!mbMovesOwnKind)
        return;
    setOwnKindMovable(false);
    if (GraphicsView* v = view())
        v->setDragMode(QGraphicsView::NoDrag);
}

int GMapTool::type()
{
    return -1;
}

GEdge* GMapTool::edge()
{
    return nullptr;
}

GraphicsView* GMapTool::view() const
{
    return gpView;
}

void GMapTool::notifyError(const QString& text)
{
    if (!gpView)
        return;
    KovaDialogService::instance()->information(nullptr, gNetWords[NetWord::MapToolErrorTitle], text, QMessageBox::Yes,
                                               QMessageBox::Yes);
}

void GMapTool::showStatus(const QString& text)
{
    // A view whose top-level window is not a QMainWindow casts to null, and the text is dropped.
    auto* window = view() ? qobject_cast<QMainWindow*>(view()->window()) : nullptr;
    if (window)
        window->statusBar()->showMessage(text);
}

void GMapTool::setOwnKindMovable(bool movable)
{
    if (!gpScene)
        return;
    const int kind = type();
    // Sets the flag on the items present now; one added later keeps its own flag until the next
    // call.
    for (QGraphicsItem* item : gpScene->items())
        if (item->type() == kind)
            item->setFlag(QGraphicsItem::ItemIsMovable, movable);
    GraphicsView* v = view();
    // Without a view the null rectangle makes the scene repaint entirely.
    gpScene->update(v ? v->sceneRect() : QRectF());
}

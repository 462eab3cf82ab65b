/*
 * Passes press, move and release to one preview line that the tool owns, so that a line follows
 * the drag and disappears on release, on a press of another button or when the tool is
 * deactivated.
 */
#include "GMapToolCalcDistance.h"

#include <QMouseEvent>

#include "GraphicsView.h"
#include "ToolPreviewLine.h"

GMapToolCalcDistance::GMapToolCalcDistance() : mpPreview(std::make_unique<ToolPreviewLine>()) {}

GMapToolCalcDistance::~GMapToolCalcDistance() = default;

void GMapToolCalcDistance::mousePressEvent(QMouseEvent* event)
{
    if (!event || !view())
        return;
    if (event->button() != Qt::RightButton) {
        mpPreview->hide();
        return;
    }
    mpPreview->start(view()->mapToScene(event->pos()));
}

void GMapToolCalcDistance::mouseMoveEvent(QMouseEvent* event)
{
    // No button is checked here, since only a right press starts the line.
    if (event && view())
        mpPreview->moveEnd(view()->mapToScene(event->pos()));
}

void GMapToolCalcDistance::mouseReleaseEvent(QMouseEvent*)
{
    mpPreview->hide();
}

void GMapToolCalcDistance::deactivate()
{
    mpPreview->hide();
}

GEdge* GMapToolCalcDistance::edge()
{
    return mpPreview->edge();
}

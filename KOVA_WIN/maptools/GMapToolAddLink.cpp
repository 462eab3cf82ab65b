/*
 * Draws a line from a right press to its release and passes both ends to gpLinkEditor. The press
 * fixes mAnchor and starts the preview, and moves drag the free end. The release nudges that end
 * off the vertical and horizontal through mAnchor, then measures the line in metres to decide
 * whether the editor opens.
 */
#include "GMapToolAddLink.h"

#include <QMouseEvent>

#include <cmath>

#include "GeometryTools.h"
#include "GraphicsView.h"
#include "LinkEditor.h"
#include "NetUnits.h"
#include "ToolPreviewLine.h"

namespace {
constexpr double kAddLinkAxisEps = 0.0001; // scene pixels
constexpr double kAddLinkAxisShift = 0.0002;

// A link is never exactly vertical or horizontal, to the scene's precision.
double offAxis(double anchor, double value)
{
    if (std::abs(anchor - value) >= kAddLinkAxisEps)
        return value;
    // The shift leads away from the anchor and is twice the tolerance, so the result clears it:
    // with anchor 10, a value of 10.00005 becomes 10.00025 and 10 itself becomes 10.0002.
    return anchor > value ? value - kAddLinkAxisShift : value + kAddLinkAxisShift;
}
} // namespace

GMapToolAddLink::GMapToolAddLink() : mpPreview(std::make_unique<ToolPreviewLine>()) {}

GMapToolAddLink::~GMapToolAddLink() = default;

void GMapToolAddLink::mousePressEvent(QMouseEvent* event)
{
    if (!event || !view())
        return;
    if (event->button() != Qt::RightButton) {
        mpPreview->hide();
        return;
    }
    mAnchor = view()->mapToScene(event->pos());
    mpPreview->start(mAnchor);
}

void GMapToolAddLink::mouseMoveEvent(QMouseEvent* event)
{
    if (event && view())
        mpPreview->moveEnd(view()->mapToScene(event->pos()));
}

void GMapToolAddLink::mouseReleaseEvent(QMouseEvent* event)
{
    mpPreview->hide();
    if (!event || event->button() != Qt::RightButton || !view())
        return;
    QPointF end = view()->mapToScene(event->pos());
    end.setX(offAxis(mAnchor.x(), end.x()));
    end.setY(offAxis(mAnchor.y(), end.y()));
    mpPreview->moveEnd(end);
    if (NetUnits::pixelsToMetres(gGeometryTools.distanceTwoPoint(mAnchor, end)) > 1 && gpLinkEditor) {
        // The editor gets a copy, so mAnchor stays the press point whatever the call does to its
        // argument.
        QPointF start = mAnchor;
        gpLinkEditor->openEditorWindow(start, end);
    }
}

void GMapToolAddLink::deactivate()
{
    mpPreview->hide();
}

GEdge* GMapToolAddLink::edge()
{
    return mpPreview->edge();
}

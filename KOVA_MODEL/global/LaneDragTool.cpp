/*
 * Turns a right-button drag that begins on a lane or lane connector into a start and a length
 * along a centre line. The press stores the item and the point and shows the band, moves pull its
 * far end, and endDrag finishes the drag and gives back the pressed item. stretchTo still needs
 * the press point afterwards, so endDrag leaves mPress as it is.
 */
#include "LaneDragTool.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "GLane.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaNetGlobals.h"

LaneDragTool::LaneDragTool()
{
    // Activation fixes the tool's items and frees their handles instead (dealActive).
    setMovesOwnKind(false);
    if (GraphicsView* v = view())
        v->setCursor(Qt::ArrowCursor);
}

LaneDragTool::~LaneDragTool() = default;

void LaneDragTool::activate()
{
    GMapTool::activate();
    dealActive(true);
}

void LaneDragTool::deactivate()
{
    GMapTool::deactivate();
    dealActive(false);
}

double LaneDragTool::alongCentre(const QPointF& point, const QList<QPointF>& centre, QPointF* foot)
{
    QPointF f;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(point, centre, f, index, 0);
    if (foot)
        *foot = f;
    return gGeometryTools.distToFirstPoint(f, centre);
}

// The earlier item is forgotten first, so a press with another button or away from a lane leaves
// no drag: moves are ignored and endDrag returns null.
void LaneDragTool::mousePressEvent(QMouseEvent* event)
{
    mpPressed = nullptr;
    if (!view() || !gpScene)
        return;
    if (event->button() != Qt::RightButton) {
        mBand.hide();
        return;
    }
    const QPointF point = view()->mapToScene(event->pos());
    mpPressed = LaneDragBand::laneOrConnectorAt(point);
    if (!mpPressed)
        return;
    mPress = point;
    mBand.showAt(point);
}

void LaneDragTool::mouseMoveEvent(QMouseEvent* event)
{
    if (mpPressed && view())
        mBand.follow(view()->mapToScene(event->pos()));
}

// The point is written only when an item is returned. The lane can be null even then, when the
// button is released away from any lane.
QGraphicsItem* LaneDragTool::endDrag(QMouseEvent* event, QPointF& point, GLane*& lane)
{
    mBand.hide();
    QGraphicsItem* pressed = mpPressed;
    mpPressed = nullptr;
    lane = nullptr;
    if (!pressed || event->button() != Qt::RightButton || !view() || !gpScene)
        return nullptr;
    point = view()->mapToScene(event->pos());
    lane = gpScene->identifyGLane(point);
    return pressed;
}

// The drag may run either way: a press 30 along the centre and a release at 12 give start 12 and
// length 18.
void LaneDragTool::stretchTo(const QPointF& point, const QList<QPointF>& centre, double& start, double& length) const
{
    const double d1 = alongCentre(mPress, centre);
    const double d2 = alongCentre(point, centre);
    start = std::min(d1, d2);
    length = std::abs(d1 - d2);
}

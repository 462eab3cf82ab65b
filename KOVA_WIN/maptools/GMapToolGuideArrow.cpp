/*
 * Turns the release of the right button into a request for the guide arrow window. The click must
 * miss every existing arrow and hit a lane whose centre line has at least two points; it is then
 * projected onto that line and its distances to both ends decide between the window and a warning.
 * The window gets the clicked point itself, not its projection.
 */
#include "GMapToolGuideArrow.h"

#include <QMouseEvent>

#include "EditorBoxes.h"
#include "GLane.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuideArrowEditor.h"
#include "KovaGlobals.h"
#include "Lane.h"
#include "NetUnits.h"

namespace {
constexpr double kArrowMinEndMetres = 9.0;
}

GMapToolGuideArrow::GMapToolGuideArrow(std::function<GuideArrowEditor*()> editor) : mEditor(std::move(editor)) {}

GMapToolGuideArrow::~GMapToolGuideArrow() = default;

void GMapToolGuideArrow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene || !mEditor)
        return;
    const QPointF p = view()->mapToScene(event->pos());
    if (gpScene->identifyGGuideArrow(p))
        return;
    GLane* lane = gpScene->identifyGLane(p);
    const QList<QPointF>* centre = lane ? lane->centerPoints() : nullptr;
    if (!centre || centre->size() < 2)
        return;
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(p, centre, foot, index, 0);
    const double d1 = gGeometryTools.distToFirstPoint(foot, centre);
    // The rest of the record's length, so the two distances add up to the lane length and a lane
    // shorter than 18 m is refused wherever it is clicked.
    const double d2 = lane->laneRecord()->length() - d1;
    if (NetUnits::pixelsToMetres(d1) >= kArrowMinEndMetres && NetUnits::pixelsToMetres(d2) >= kArrowMinEndMetres) {
        if (GuideArrowEditor* editor = mEditor())
            editor->openWindow(p, lane);
        return;
    }
    // At least one end is too near here, so testing the start alone picks the text; when both are
    // too near, the start is named.
    EditorBoxes::showWarning(EditorBoxes::noticeTitle(), NetUnits::pixelsToMetres(d1) < kArrowMinEndMetres
                                                             ? tr("导入箭头中心点到车道起点距离不能小于9米")
                                                             : tr("导入箭头中心点到车道终点距离不能小于9米"));
}

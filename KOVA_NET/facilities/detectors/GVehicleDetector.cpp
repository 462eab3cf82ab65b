/*
 * Draws a detector as a strip along its lane and lets the user drag it there. The constructor
 * finds the road item from the record, and the lane or lane connector is looked up again from that
 * item and the record's numbers whenever it is needed. The outline is rebuilt from the record on
 * each request, in the coordinates of the lane points, so the item's own position is zero except
 * during a drag. A drag first shifts only the item; the release writes the new distance to the
 * record and drops the shift.
 */
#include "GVehicleDetector.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "DetectorPlacement.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "Lane.h"
#include "NetDisplayConfig.h"
#include "NetUnits.h"
#include "NetworkSettings.h"

namespace {
constexpr double kEpsilonMetres = 0.001;
constexpr double kInsetMetres = 0.35; // the strip is this much narrower than the lane on each side
} // namespace

// The second argument is ignored, because the road item found in the scene becomes the parent.
// Without a record or a scene no road is bound, the lane line stays empty and so does the outline.
GVehicleDetector::GVehicleDetector(VehicleDetector* record, QGraphicsItem*) : mpRecord(record)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    if (!record || !gpScene)
        return;
    if (record->isOnLink()) {
        if (GLink* link = gpScene->findGLinkByLinkID(record->roadId)) {
            mpRoadItem = link;
            setParentItem(link);
            setZValue(link->zValue() + 0.01);
        }
    } else if (GConnector* connector = gpScene->findGConnectorByConnID(record->roadId)) {
        // Has to be set before the check below, because gLaneConnector() searches the connector
        // held here.
        mpRoadItem = connector;
        if (gLaneConnector()) {
            setParentItem(connector);
            setZValue(connector->zValue() + 0.01);
        }
    }
}

GVehicleDetector::~GVehicleDetector()
{
    releaseStatus();
    delete mpRecord;
}

void GVehicleDetector::releaseStatus()
{
    qDeleteAll(mlState);
    // qDeleteAll frees the entries but leaves their pointers in the list, so the list must be
    // cleared as well.
    mlState.clear();
    mpCurrentVehicle = nullptr;
    miCurrentInterval = 0;
    miCurrentState = 0;
}

GLane* GVehicleDetector::gLane() const
{
    auto* link = dynamic_cast<GLink*>(mpRoadItem);
    if (!link || !mpRecord || !mpRecord->isOnLink())
        return nullptr;
    // Lane numbers count from 1: number 1 is index 0, and number 0 becomes -1 and gives null.
    const int index = mpRecord->laneNumber - 1;
    return index >= 0 && index < link->mlGLane.size() ? link->mlGLane.at(index) : nullptr;
}

GLaneConnector* GVehicleDetector::gLaneConnector() const
{
    if (!mpRecord || mpRecord->isOnLink())
        return nullptr;
    return DetectorPlacement::laneConnectorByNumbers(dynamic_cast<GConnector*>(mpRoadItem), mpRecord->laneNumber,
                                                     mpRecord->toLaneNumber);
}

QList<QPointF> GVehicleDetector::laneLine() const
{
    if (GLane* lane = gLane())
        return lane->centerPoints() ? *lane->centerPoints() : QList<QPointF>();
    if (GLaneConnector* glc = gLaneConnector())
        return glc->centerPoints().toList();
    return {};
}

// Distances run from the lane's end to the detector's middle. The length is cut first, because
// both later limits use half of it. On a lane of 100 with a detector of 20, a distance of 4
// becomes 10 plus eps, and one of 95 becomes 90 minus eps. The eps keeps the strip's ends just
// inside the lane. A detector on a connector is left alone, as gLane() is then null.
void GVehicleDetector::adjust()
{
    GLane* lane = gLane();
    if (!lane || !lane->laneRecord())
        return;
    const double length = lane->laneRecord()->length();
    const double eps = NetUnits::metresToPixels(kEpsilonMetres);
    if (length < mpRecord->length)
        mpRecord->length = length - eps;
    if (mpRecord->distToTerminal < mpRecord->length / 2)
        mpRecord->distToTerminal = mpRecord->length / 2 + eps;
    if (mpRecord->length / 2 > length - mpRecord->distToTerminal)
        mpRecord->distToTerminal = length - mpRecord->length / 2 - eps;
}

QPainterPath GVehicleDetector::shape() const
{
    QPainterPath path;
    if (!mpRecord)
        return path;
    const QList<QPointF> line = laneLine();
    if (line.size() < 2)
        return path;
    GLane* lane = gLane();
    GLaneConnector* glc = lane ? nullptr : gLaneConnector();
    // With no lane, glc cannot be null here: the line of two or more points can then only have
    // come from the lane connector.
    const double length =
        lane ? (lane->laneRecord() ? lane->laneRecord()->length() : lane->length(Default)) : glc->length(Default);
    QPointF s;
    QPointF e;
    int is = -1;
    int ie = -1;
    // The record counts from the lane's end, the walk from its start. For a lane of 100, a
    // distance of 30 and a detector of 20, the middle is at 70 and the strip runs from 60 to 80.
    const double middle = length - mpRecord->distToTerminal;
    if (!gGeometryTools.getPointAndIndexByPointAndDist(line.first(), middle - mpRecord->length / 2, line, s, is) ||
        !gGeometryTools.getPointAndIndexByPointAndDist(line.first(), middle + mpRecord->length / 2, line, e, ie))
        return path;
    // Keeps the bends of the lane between both ends. With is = 1 and ie = 3 the line is s, vertex
    // 2, vertex 3, e; when both ends share a segment it is just s and e.
    QList<QPointF> centre{s};
    for (int i = is + 1; i <= ie && i < line.size(); ++i)
        centre.append(line.at(i));
    centre.append(e);
    QList<QPointF> left;
    QList<QPointF> right;
    if (lane) {
        const double h = lane->width(Default) / 2 - NetUnits::metresToPixels(kInsetMetres);
        gGeometryTools.borderlineBreakPoints(centre, -h, left);
        gGeometryTools.borderlineBreakPoints(centre, h, right);
    } else {
        const QList<QPointF> leftBorder = glc->leftBreakPoints(Default);
        const QList<QPointF> rightBorder = glc->rightBreakPoints(Default);
        // The centre line's segment indices are reused on both borders, so each border must have
        // these segments too.
        if (is + 1 >= leftBorder.size() || ie + 1 >= leftBorder.size() || is + 1 >= rightBorder.size() ||
            ie + 1 >= rightBorder.size())
            return path;
        auto project = [](const QPointF& p, const QPointF& a, const QPointF& b) {
            return GeometryTools::getProofByThreePoint(p, a, b);
        };
        left.append(project(s, leftBorder.at(is), leftBorder.at(is + 1)));
        right.append(project(s, rightBorder.at(is), rightBorder.at(is + 1)));
        for (int i = is + 1; i <= ie; ++i) {
            left.append(leftBorder.at(i));
            right.append(rightBorder.at(i));
        }
        left.append(project(e, leftBorder.at(ie), leftBorder.at(ie + 1)));
        right.append(project(e, rightBorder.at(ie), rightBorder.at(ie + 1)));
    }
    QPolygonF outline;
    for (const QPointF& p : left)
        outline << p;
    // The right side is added backwards so that the outline goes round the strip instead of
    // crossing it.
    for (int i = right.size() - 1; i >= 0; --i)
        outline << right.at(i);
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

QRectF GVehicleDetector::boundingRect() const
{
    const double five = NetUnits::metresToPixels(5.0);
    const double ten = NetUnits::metresToPixels(10.0);
    return shape().boundingRect().adjusted(-five, -five, ten, ten);
}

void GVehicleDetector::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!NetworkSettings::ofOpenNetwork().display.detailVisible || NetworkSettings::ofOpenNetwork().display.simuRunning)
        return;
    const double width = NetUnits::metresToPixels(0.2);
    if (isSelected()) {
        painter->setBrush(QBrush(Qt::yellow));
        painter->setPen(QPen(Qt::red, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        painter->setPen(QPen(Qt::yellow, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter->drawPath(shape());
}

void GVehicleDetector::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if ((flags() & QGraphicsItem::ItemIsMovable) && event->button() == Qt::LeftButton && mpRecord) {
        mPressPoint = event->scenePos();
        const QList<QPointF> line = laneLine();
        QPointF foot;
        int index = -1;
        // Remembers how far from the detector's middle it was grabbed, so that it does not jump to
        // the pointer on release. Pressed 35 from the end with a recorded distance of 30, the
        // offset is 5, and a release at 55 stores 50.
        if (!line.isEmpty() && DetectorPlacement::footOnLine(mPressPoint, line, foot, index))
            mrGrabOffset = gGeometryTools.distToLastPoint(foot, line) - mpRecord->distToTerminal;
        else if (!line.isEmpty())
            mrGrabOffset = 0;
    }
    update();
    QGraphicsObject::mousePressEvent(event);
}

void GVehicleDetector::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Only a left drag moves it: a right click of the detector tool opens it where it stands.
    if (!(flags() & QGraphicsItem::ItemIsMovable) || !(event->buttons() & Qt::LeftButton))
        return;
    // Moves only the picture, freely in both directions; the record keeps its old distance until
    // the button is released.
    setPos(event->scenePos() - mPressPoint);
    update();
}

void GVehicleDetector::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!(flags() & QGraphicsItem::ItemIsMovable) || !mpRecord || event->button() != Qt::LeftButton)
        return;
    const QList<QPointF> line = laneLine();
    QPointF foot;
    int index = -1;
    if (!line.isEmpty() && DetectorPlacement::footOnLine(event->scenePos(), line, foot, index)) {
        const float d = float(gGeometryTools.distToLastPoint(foot, line));
        if (d > 0) {
            // The first limit keeps the strip's front inside the lane's end, the second its back
            // inside the start. With a lane of 100 and a strip of 20, a result of 97 is set to 90
            // less the small margin.
            mpRecord->distToTerminal = std::max(double(d) - mrGrabOffset, mpRecord->length / 2);
            GLane* lane = gLane();
            GLaneConnector* glc = gLaneConnector();
            const double length =
                lane ? (lane->laneRecord() ? lane->laneRecord()->length() : 0) : (glc ? glc->length(Default) : 0);
            if (length < mpRecord->length / 2 + mpRecord->distToTerminal)
                mpRecord->distToTerminal = length - mpRecord->length / 2 - NetUnits::metresToPixels(kEpsilonMetres);
        }
    }
    // The outline already follows the record, so a drag shift left in place would be added on top
    // of it. This also returns the strip to its old place when no new distance was taken.
    setPos(0, 0);
}

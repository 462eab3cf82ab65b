/*
 * Turns a click on a lane, lane connector or crosswalk into lamp records, scene items and phase
 * links. The row builders and the functions reading checked rows form a round trip: each row
 * carries a number, and that number is looked up again in the link or connector when the rows come
 * back. Nothing is kept here between calls; results go into the records passed in and into
 * gpScene. A record needs its id before addLamp or joinPhase sees it, because the undo entry and
 * the phase's lamp list are both written from that id.
 */
#include "SignalLampPlacing.h"

#include <QCoreApplication>
#include <QLineF>
#include <QStringList>
#include <QVector2D>

#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "Lane.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "OneOper.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "TGraphicsCrossWalkItem.h"

namespace SignalLampPlacing {

namespace {
// The lamp window's texts keep its translation context.
QString lampText(const char* text)
{
    return QCoreApplication::translate("CreatSignalLamp", text);
}
} // namespace

// Item types are tried before the interface's own points. A null object fails both casts and gives
// an empty line.
QList<QPointF> centreLine(ILaneObject* laneObject)
{
    if (auto* lane = dynamic_cast<GLane*>(laneObject))
        return lane->centerBreakPoints();
    if (auto* connector = dynamic_cast<GLaneConnector*>(laneObject))
        return connector->centerPoints().toList();
    return laneObject ? laneObject->centerBreakPoints() : QList<QPointF>();
}

// Uses the straight distance from the segment's first point: a point 3 px along a 12 px segment
// gives 0.25. The result is not clamped, and an object that is neither lane nor lane connector
// keeps length 0 and so gives 0.
double segmentRatio(ILaneObject* laneObject, int segmentIndex, QPointF point)
{
    double segment = 0;
    if (auto* lane = dynamic_cast<GLane*>(laneObject))
        segment = lane->segmLength(segmentIndex);
    else if (auto* connector = dynamic_cast<GLaneConnector*>(laneObject))
        segment = connector->segmLength(segmentIndex);
    const QList<QPointF> line = centreLine(laneObject);
    return (segmentIndex >= 0 && segmentIndex < line.size() && segment > 0)
               ? QLineF(line.at(segmentIndex), point).length() / segment
               : 0;
}

// The result is in metres while pointBeforeEnd takes pixels, so a distance from here must be
// converted before it is passed there.
double metresToEnd(ILaneObject* laneObject, QPointF point)
{
    return NetUnits::pixelsToMetres(gGeometryTools.distToLastPoint(point, centreLine(laneObject)));
}

QPointF pointBeforeEnd(ILaneObject* laneObject, double distToEnd, QPointF fallback)
{
    const QList<QPointF> line = laneObject ? laneObject->centerBreakPoints() : QList<QPointF>();
    const double length = laneObject ? laneObject->length() : 0;
    if (line.isEmpty())
        return fallback;
    if (distToEnd >= length)
        return line.first();
    QPointF point;
    int index = -1;
    if (gGeometryTools.getPointAndIndexByPointAndDist(line.first(), length - distToEnd, line, point, index))
        return point;
    return fallback;
}

// A lane without a record gets no row, so a row's index need not be the lane's index; checkedLanes
// therefore matches by serial number.
QList<LaneSignalLamp> laneRows(GLink* link, long checkedLaneId)
{
    QList<LaneSignalLamp> rows;
    if (link) {
        for (GLane* lane : link->mlGLane) {
            if (lane->laneRecord())
                rows.append(LaneSignalLamp{lane->laneRecord()->serialNumber, lane->id() == checkedLaneId});
        }
    }
    return rows;
}

QList<GLane*> checkedLanes(GLink* link, const QList<LaneSignalLamp>& rows)
{
    QList<GLane*> lanes;
    if (!link)
        return lanes;
    for (const LaneSignalLamp& row : rows) {
        if (!row.checked)
            continue;
        for (GLane* lane : link->mlGLane) {
            if (lane->laneRecord() && lane->laneRecord()->serialNumber == row.laneNumber) {
                lanes.append(lane);
                // The first lane with the number wins, so a checked row yields at most one lane.
                break;
            }
        }
    }
    return lanes;
}

// A missing lane counts as 0, which no real lane shows: from lane index 0 to no lane reads "1-0".
QString laneConnectorLabel(GLaneConnector* laneConnector)
{
    ILane* from = laneConnector ? laneConnector->fromLane() : nullptr;
    ILane* to = laneConnector ? laneConnector->toLane() : nullptr;
    return QStringLiteral("%1-%2").arg(from ? from->number() + 1 : 0).arg(to ? to->number() + 1 : 0);
}

QList<LaneSignalLamp> laneConnectorRows(GConnector* connector, const GLaneConnector* checked)
{
    QList<LaneSignalLamp> rows;
    if (connector) {
        const QList<GLaneConnector*>& all = connector->gLaneConnectors();
        // The row number here is the position in the connector's list plus one, not a lane number.
        // It finds the right entry again only while that list keeps its order.
        for (int i = 0; i < all.size(); ++i)
            rows.append(LaneSignalLamp{i + 1, all.at(i) == checked, laneConnectorLabel(all.at(i))});
    }
    return rows;
}

QList<GLaneConnector*> checkedLaneConnectors(GConnector* connector, const QList<LaneSignalLamp>& rows)
{
    QList<GLaneConnector*> chosen;
    if (!connector)
        return chosen;
    const QList<GLaneConnector*>& all = connector->gLaneConnectors();
    for (const LaneSignalLamp& row : rows)
        if (row.checked && row.laneNumber >= 1 && row.laneNumber <= all.size())
            chosen.append(all.at(row.laneNumber - 1));
    return chosen;
}

bool newLampId(long& id)
{
    if (IdAllocator::current().next(QStringLiteral("SignalLamp"), id))
        return true;
    KovaDialogService::instance()->critical(nullptr, lampText("错误信息"), lampText("在获取信号灯ID时发生错误！"));
    return false;
}

GSignalLamp* addLamp(ILaneObject* laneObject, SignalLamp* record, QPointF position, const LampClick& click,
                     SignalController* controller)
{
    auto* lamp = new GSignalLamp(laneObject, record, nullptr);
    lamp->setPos(position);
    ISection* section = click.clicked ? click.clicked->section() : nullptr;
    // The height comes from the clicked object's section, not from the lane receiving the lamp, so
    // lamps from one click share one height. The 0.02 lifts the lamp above it; without a section
    // the height is just 0.02.
    lamp->setZValue((section ? section->v3z() : 0) + 0.02);
    lamp->setSegmentIndex(click.segmentIndex);
    lamp->setSegmentFraction(click.segmentRatio);
    // Record and item must name the same controller; without one both keep what they had.
    if (controller) {
        record->TrafficLightId = int(controller->mId);
        lamp->setGroupId(int(controller->mId));
    }
    // The undo entry holds only type and id, so the record's id must be set by now.
    gpScene->mlOneOper.append(
        new OneOper(lampText("新建信号灯"),
                    new ModifiedItem(NetItemType::GSignalLampType, record->signalLampID, ModifiedItem::Added)));
    // The lamp is entered in the id map, the lamp list and the scene itself; code that takes a
    // lamp out has to cover all three.
    gpScene->putGSignalLampToMap(lamp);
    gpScene->mlGSignalLamp.append(lamp);
    gpScene->addItem(lamp);
    lamp->setFlag(QGraphicsItem::ItemIsMovable, true);
    return lamp;
}

CrossWalkSignalLamp* newLightRecord(TGraphicsCrossWalkItem* crossWalk, long id, const QString& name, int controllerId,
                                    bool positive)
{
    auto* record = new CrossWalkSignalLamp();
    record->id = id;
    record->name = name;
    record->trafficLightId = controllerId;
    record->crossWalkId = crossWalk->IGraphicsRegionItem::getId();
    const QVector2D forward = crossWalk->getLocalUnitDirectionFromStartToEnd();
    // The two directions are exact opposites: forward (1, 0) gives (-1, 0) for the other.
    record->direction = positive ? forward : -forward;
    return record;
}

QPainterPath directionArrow(TGraphicsCrossWalkItem* crossWalk, bool positive)
{
    QLineF line = crossWalk->getSceneLine(UnitOfMeasure::Default);
    if (!positive)
        line = QLineF(line.p2(), line.p1());
    const double a = NetUnits::metresToPixels(1);
    const QPointF s = line.p1();
    const QPointF e = line.p2();
    const QLineF unitLine = line.unitVector();
    const QPointF u = unitLine.p2() - unitLine.p1();
    const QPointF n(-u.y(), u.x());
    // The head begins here, at 80 % of the line. With a = 10 and a line from (0, 0) to (100, 0),
    // the outline runs (0, 10), (80, 10), (80, 20), the tip (100, 0), then back through (80, -20),
    // (80, -10) and (0, -10).
    const QPointF c = s + 0.8 * (e - s);
    QPainterPath arrow(s + a * n);
    for (const QPointF& p : {c + a * n, c + 2 * a * n, e, c - 2 * a * n, c - a * n, s - a * n})
        arrow.lineTo(p);
    arrow.closeSubpath();
    return arrow;
}

QString refusedDirectionsText(const QStringList& directions)
{
    return QCoreApplication::translate("CreateCrossWalkSignalLamp", "%1信号灯未能放置在人行横道上")
        .arg(directions.join(QStringLiteral("、")));
}

namespace {
// Links both sides: the record lists the phase, and the phase's comma-separated text lists the id.
// Each side is checked first, so joining twice adds nothing.
template <class Record> void joinPhaseOf(Record* record, long id, SignalPhase* phase)
{
    if (!record || !phase)
        return;
    if (!record->phases.contains(phase))
        record->phases.append(phase);
    // The first phase joined stays the record's main one; later ones only extend the list.
    if (!record->signalPhase)
        record->signalPhase = phase;
    const QString own = QString::number(id);
    // Empty parts are skipped so that an empty text plus id 7 becomes "7", not ",7". Trimming lets
    // "3, 5" match id 5.
    QStringList ids = phase->lsignalLampsId.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& part : ids)
        part = part.trimmed();
    if (!ids.contains(own))
        ids.append(own);
    phase->lsignalLampsId = ids.join(QLatin1Char(','));
}
} // namespace

void joinPhase(SignalLamp* record, SignalPhase* phase)
{
    // The id is read before joinPhaseOf can test the record, hence the null check here.
    joinPhaseOf(record, record ? record->signalLampID : 0, phase);
}

void joinPhase(CrossWalkSignalLamp* record, SignalPhase* phase)
{
    joinPhaseOf(record, record ? record->id : 0, phase);
}

} // namespace SignalLampPlacing

// What the lamp windows share when they place signal lamps on lanes and lane connectors and
// pedestrian lights on crosswalks: the clicked point's place on the centre line, the point a
// distance before the lane object's end, the lanes of a link as check rows, the making of a lamp
// item (one undo step) and of a crosswalk light record, the direction arrow over a crosswalk, and
// a new lamp's or light's joining of a phase. Points are scene pixels, distances given to these
// functions scene pixels too. GUI thread only.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include "LaneSignalLampTableModel.h"

class CrossWalkSignalLamp;
class GConnector;
class GLaneConnector;
class GLane;
class GLink;
class GSignalLamp;
class ILaneObject;
class SignalController;
class SignalLamp;
class SignalPhase;
class TGraphicsCrossWalkItem;

namespace SignalLampPlacing {

// The centre line of a lane or lane connector item (its own points), else the lane object's.
QList<QPointF> centreLine(ILaneObject* laneObject);
// Where the point lies on centre-line segment `segmentIndex`: its distance from the segment's
// first point over the segment's length; 0 when the segment is unknown or has no length.
double segmentRatio(ILaneObject* laneObject, int segmentIndex, QPointF point);
// Metres from the point along the centre line to its last point.
double metresToEnd(ILaneObject* laneObject, QPointF point);
// The point `distToEnd` before the end of the centre line: its first point for a distance at
// least the length, `fallback` when the line has no such point.
QPointF pointBeforeEnd(ILaneObject* laneObject, double distToEnd, QPointF fallback);

// One row per lane of the link in its lane order, checked for the lane with `checkedLaneId`.
QList<LaneSignalLamp> laneRows(GLink* link, long checkedLaneId);
// The link's lanes of the checked rows, in row order.
QList<GLane*> checkedLanes(GLink* link, const QList<LaneSignalLamp>& rows);
// One row per lane connector of the connector in its order, labelled by its lanes' numbers
// ("from-to", counting from 1) and checked for `checked`.
QList<LaneSignalLamp> laneConnectorRows(GConnector* connector, const GLaneConnector* checked);
// The connector's lane connectors of the checked rows, in row order.
QList<GLaneConnector*> checkedLaneConnectors(GConnector* connector, const QList<LaneSignalLamp>& rows);
// "from-to" of a lane connector's lanes, counting from 1 as the lane table does.
QString laneConnectorLabel(GLaneConnector* laneConnector);

// A new id for the "SignalLamp" table; false after the error box (no parent).
bool newLampId(long& id);

// How a new lamp item is made: the clicked lane object gives the height, the clicked point's
// segment index and ratio are kept by every lamp made from one click.
struct LampClick
{
    ILaneObject* clicked = nullptr;
    int segmentIndex = 0;
    double segmentRatio = 0;
};
// Wraps the record in a lamp item at the position on the lane object, gives record and item
// the controller (when there is one), records the creation as one undo step and enters the lamp
// in the scene, movable.
GSignalLamp* addLamp(ILaneObject* laneObject, SignalLamp* record, QPointF position, const LampClick& click,
                     SignalController* controller);

// A crosswalk light record for one walking direction of the crosswalk (no position yet).
CrossWalkSignalLamp* newLightRecord(TGraphicsCrossWalkItem* crossWalk, long id, const QString& name, int controllerId,
                                    bool positive);
// The red arrow drawn over the crosswalk for a walking direction: a shaft 2 m wide from the start
// to 80 % of the line and a head 4 m wide ending at its end.
QPainterPath directionArrow(TGraphicsCrossWalkItem* crossWalk, bool positive);
// The text naming the walking directions whose new light the crosswalk refused.
QString refusedDirectionsText(const QStringList& directions);

// A new lamp or light joins the phase: it is listed by the phase and shows it.
void joinPhase(SignalLamp* record, SignalPhase* phase);
void joinPhase(CrossWalkSignalLamp* record, SignalPhase* phase);

} // namespace SignalLampPlacing

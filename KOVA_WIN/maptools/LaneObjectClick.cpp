/*
 * Resolves a scene point to a lane or lane connector and projects it onto that object's centre
 * line. at() finds the object and passes it to on(), which fills the road fields by the object's
 * kind and then derives foot, segment and distance from its own copy of the line. A null object or
 * one of another kind gives a default value, for which isValid() is false.
 */
#include "LaneObjectClick.h"

#include <QLineF>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "Lane.h"
#include "NetItemType.h"

namespace {

// Zero stands for a missing lane or record, so a connector lacking an end lane still gives a
// usable value.
int serialOf(GLane* lane)
{
    return lane && lane->laneRecord() ? lane->laneRecord()->serialNumber : 0;
}

} // namespace

bool LaneObjectClick::at(QPointF point, LaneObjectClick& click)
{
    if (!gpScene)
        return false;
    ILaneObject* laneObject = gpScene->identifyGLane(point);
    if (!laneObject)
        laneObject = gpScene->identifyGLaneConnector(point);
    if (!laneObject)
        return false;
    // Written only once an object is found: on a miss the caller's value stays as it was.
    click = on(laneObject, point);
    return click.isValid();
}

LaneObjectClick LaneObjectClick::on(ILaneObject* laneObject, QPointF point)
{
    LaneObjectClick click;
    if (!laneObject)
        return click;
    if (laneObject->gtype() == NetItemType::GLaneType) {
        click.lane = static_cast<GLane*>(laneObject);
        if (const QList<QPointF>* line = click.lane->centerPoints())
            click.centreLine = *line;
        click.roadId = click.lane->gLink() ? click.lane->gLink()->id() : 0;
        click.laneNumber = serialOf(click.lane);
    } else if (laneObject->gtype() == NetItemType::GLaneConnectorType) {
        click.laneConnector = static_cast<GLaneConnector*>(laneObject);
        click.centreLine = click.laneConnector->centerPoints().toList();
        click.roadId = click.laneConnector->gConnector() ? click.laneConnector->gConnector()->id() : 0;
        click.laneNumber = serialOf(click.laneConnector->fromGLane());
        click.toLaneNumber = serialOf(click.laneConnector->toGLane());
    } else {
        return click;
    }
    gGeometryTools.getNearestProofFromPointToPoints(point, click.centreLine, click.foot, click.segment, 0);
    // Along the line to the foot's own segment: a foot on a vertex is not looked up again.
    if (click.segment >= 0 && click.segment < click.centreLine.size()) {
        // Whole segments before the foot's, then the part up to the foot: on (0,0), (10,0), (10,5)
        // with foot (10,2) in segment 1 this gives 10 + 2 = 12.
        for (int k = 0; k < click.segment; ++k)
            click.distance += QLineF(click.centreLine.at(k), click.centreLine.at(k + 1)).length();
        click.distance += QLineF(click.centreLine.at(click.segment), click.foot).length();
    }
    return click;
}

ILaneObject* LaneObjectClick::laneObject() const
{
    if (lane)
        return lane;
    return laneConnector;
}

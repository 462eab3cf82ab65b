// Whether the crosswalk signals let a pedestrian go on: standing in a waiting area at red it must
// not step onto the crosswalk, on the crosswalk at red it hurries on or leaves it. A crosswalk is
// seen through CrossWalkView (its area, its waiting areas with their lights, in metres), which the
// crosswalk items fill at run start. Pure functions; the views are read by the pedestrian tasks
// while the lights change only between the parallel phases.
#pragma once
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QUuid>
#include <QVector2D>
#include <functional>

#include "KovaModelGlobal.h"
#include "PedestrianStatusInfo.h"

// Where a crosswalk overlaps an adjacent walkable area: pedestrians wait here to cross.
struct CrossWalkWaitingArea
{
    QUuid id;
    QPainterPath area;             // m
    QVector2D direction;           // unit crossing direction from this side
    std::function<QColor()> light; // colour of the light governing this side; empty when none
};

struct CrossWalkView
{
    long id = -1;                     // the crosswalk's area id
    QPainterPath area;                // m
    QVector2D axis;                   // unit direction from its start to its end
    double redLightSpeedFactor = 1.0; // speed factor of pedestrians hurrying on at red
    QList<CrossWalkWaitingArea> waitingAreas;
    std::function<bool()> noneRed;                    // no light of the crosswalk shows red
    std::function<QColor(const QVector2D&)> colorFor; // colour for a walking direction (green without a light)
};

namespace CrossWalkSignals {

// The restriction for a pedestrian moving from pos to nextPos (m) facing `direction`, checked
// against the crosswalks in order; crossWalkId receives the crosswalk stood on (-1 when none) and
// lightAreaId the waiting area stood in (null when none).
KOVA_MODEL_EXPORT WaitingTrafficLightStatus check(const QList<CrossWalkView>& crossWalks, const QPointF& pos,
                                                  const QPointF& nextPos, const QVector2D& direction, int& crossWalkId,
                                                  QUuid& lightAreaId);

} // namespace CrossWalkSignals

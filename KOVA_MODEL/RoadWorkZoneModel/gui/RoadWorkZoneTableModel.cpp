/*
 * Hands two texts from gModelWords to the tick-table base class.
 */
#include "RoadWorkZoneTableModel.h"

#include "KOVA_MODEL_Words.h"

RoadWorkZoneTableModel::RoadWorkZoneTableModel(QObject* parent)
    : LaneTickTableModel(gModelWords.mRoadWork032, gModelWords.mRoadWork031, true, parent)
{}

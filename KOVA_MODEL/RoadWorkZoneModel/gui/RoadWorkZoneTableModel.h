// The lane table of the road-work-zone editor: one row per lane of the zone's link, its number
// (from 1) and whether the zone occupies it ("车道序号", "选择"). Owned by the editor; GUI thread.
#pragma once
#include "KovaModelGlobal.h"
#include "LaneTickTableModel.h"

using RoadWorkZoneLaneRow = LaneTickRow; // ticked: the zone occupies the lane

class KOVA_MODEL_EXPORT RoadWorkZoneTableModel : public LaneTickTableModel
{
    Q_OBJECT
public:
    explicit RoadWorkZoneTableModel(QObject* parent = nullptr);
    void setLaneRows(const QList<RoadWorkZoneLaneRow>& rows) { setTickRows(rows); }
};

// Texts and default shares of a toll lane record: the toll type names, the facility text shown
// for a toll lane and its default ETC share, and the record of a toll lane drawn on a lane. Free
// functions on records; GUI thread (the texts may be read from any thread).
#pragma once
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>

#include "KovaModelGlobal.h"
#include "TollLane.h"

namespace TollLaneTexts {

// 1 "MTC", 2 "ETC", 3 "ETC&MTC", any other "NULL".
KOVA_MODEL_EXPORT QString tollTypeText(int tollType);
// "unkonw" without enabled toll point; "ETC&MTC" when an enabled point serves both; else the
// distinct types of the enabled points, "MTC" before "ETC", joined by "&".
KOVA_MODEL_EXPORT QString facilityText(const TollLane& lane);
// ETC share by the enabled points: none electronic 0, electronic only 1.0, both 0.5.
KOVA_MODEL_EXPORT double defaultEtcShare(const TollLane& lane);
// A new toll lane on a lane: its id from the allocator (table "TollLane") and named by it,
// location and length converted from scene units (times scale, metres per scene unit), one
// enabled manual toll point 6 m long. Null after a box "在获取 TollLane ID时发生错误！" when no id
// can be drawn.
KOVA_MODEL_EXPORT QSharedPointer<TollLane> newTollLane(qint64 roadId, double locationScene, double lengthScene,
                                                       int laneNumber, qint64 laneId, bool onLink, double scale);

} // namespace TollLaneTexts

/*
 * Derives display texts and a default ETC share from a toll lane's enabled points, and builds the
 * record for a newly drawn toll lane. The texts and the share are computed from the record at each
 * call and nothing is cached, so they follow changes to its points.
 */
#include "TollLaneTexts.h"

#include "DBTools.h"
#include "HostWindow.h"
#include "IdAllocator.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"

namespace TollLaneTexts {

QString tollTypeText(int tollType)
{
    switch (tollType) {
    case TollType::Manual:
        return QStringLiteral("MTC");
    case TollType::Electronic:
        return QStringLiteral("ETC");
    case TollType::Both:
        return QStringLiteral("ETC&MTC");
    default:
        return QStringLiteral("NULL");
    }
}

// Enabled manual and electronic points on one lane give "MTC&ETC", whereas a single enabled point
// serving both gives "ETC&MTC", so the two cases stay distinguishable in the text.
QString facilityText(const TollLane& lane)
{
    bool manual = false;
    bool electronic = false;
    bool both = false;
    for (const QSharedPointer<TollPoint>& point : lane.tollPoints) {
        if (!point->enabled)
            continue;
        manual = manual || point->tollType == TollType::Manual;
        electronic = electronic || point->tollType == TollType::Electronic;
        both = both || point->tollType == TollType::Both;
    }
    if (both)
        return tollTypeText(TollType::Both);
    // A fixed order where the text once followed a hash set's.
    QStringList parts;
    if (manual)
        parts << tollTypeText(TollType::Manual);
    if (electronic)
        parts << tollTypeText(TollType::Electronic);
    return parts.isEmpty() ? QStringLiteral("unkonw") : parts.join(QLatin1Char('&'));
}

// A point serving both kinds raises both counters, so one such point alone gives 0.5. A type that
// is none of the three known ones counts as manual.
double defaultEtcShare(const TollLane& lane)
{
    int manual = 0;
    int electronic = 0;
    for (const QSharedPointer<TollPoint>& point : lane.tollPoints) {
        if (!point->enabled)
            continue;
        if (point->tollType != TollType::Electronic)
            ++manual;
        if (point->tollType == TollType::Electronic || point->tollType == TollType::Both)
            ++electronic;
    }
    if (electronic == 0)
        return 0.0;
    return manual == 0 ? 1.0 : 0.5;
}

QSharedPointer<TollLane> newTollLane(qint64 roadId, double locationScene, double lengthScene, int laneNumber,
                                     qint64 laneId, bool onLink, double scale)
{
    // The id is drawn before the record is built, so a failed draw returns with nothing created.
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("TollLane"), id)) {
        KovaDialogService::instance()->critical(hostMainWindow(), gModelWords.mToll064, gModelWords.mToll054);
        return nullptr;
    }
    auto lane = QSharedPointer<TollLane>::create();
    lane->ID = id;
    lane->NAME = QString::number(id);
    lane->tollStationID = 1;
    lane->roadID = roadId;
    // With a scale of 0.5, a location of 100 scene units is stored as 50 metres.
    lane->location = locationScene * scale;
    lane->length = lengthScene * scale;
    lane->laneNumber = laneNumber;
    lane->laneID = laneId;
    lane->isOnLink = onLink;
    auto point = QSharedPointer<TollPoint>::create();
    point->ID = 1;
    point->timeDisId = 1;
    point->tollType = TollType::Manual;
    point->enabled = true;
    point->length = 6.0;
    lane->tollPoints.append(point);
    return lane;
}

} // namespace TollLaneTexts

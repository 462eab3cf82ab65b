#include "DetectorSupport.h"

#include <QPointF>
#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ISection.h"
#include "VehicleDriving.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"

namespace DetectorSupport {

int interval(int runSetting, int own)
{
    if (runSetting > 0)
        return runSetting;
    // An interval of 0 would divide the time ids by zero.
    return own > 0 ? own : DefaultInterval;
}

int timeId(double simuTimeMs, int intervalSeconds)
{
    const int seconds = static_cast<int>(simuTimeMs) / 1000;
    return (seconds - 1) / std::max(intervalSeconds, 1) + 1;
}

int fromSecond(int timeId, int intervalSeconds)
{
    return intervalSeconds * (timeId - 1) + 1;
}

int toSecond(int timeId, int intervalSeconds, int endTime)
{
    return std::min(endTime, intervalSeconds * timeId);
}

QString fileNamePart(const QString& name)
{
    QString part = name;
    for (QChar& c : part) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*') ||
            c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char('|') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    return part;
}

QString resultFileName(const QString& prefixWord, const QString& name, long id)
{
    // The word begins with the folder separator.
    return prefixWord.mid(1) + fileNamePart(name) + QStringLiteral("(ID%1)").arg(id) + QStringLiteral(".csv");
}

QList<GVehicle*> vehiclesOn(GLane* lane, GLaneConnector* laneConnector)
{
    if (lane)
        return gVehicleSupervisor.lGVehicleInSameLane(lane);
    if (laneConnector)
        return gVehicleSupervisor.lGVehileInSameGLC(laneConnector);
    return {};
}

double positionOn(GVehicle* vehicle, GLane* lane, GLaneConnector* laneConnector)
{
    VehicleDriving* driving = vehicle ? vehicle->driver() : nullptr;
    if (!driving || (!lane && !laneConnector))
        return 0;
    RoadAndSegmIndex position;
    {
        std::shared_lock<std::shared_mutex> lock(driving->mPositionLock);
        position = driving->mCurrRoad;
    }
    if (!position.mpRoad)
        return 0;
    const QPointF point(driving->mrX, driving->mrY);
    if (lane) {
        // On a link the lane is the one of the vehicle's lane number.
        GLink* link = lane->gLink();
        const bool onLane = position.mpRoad->isLink() && link && position.mpRoad->id() == link->id() &&
                            driving->mLaneNumber == lane->number();
        return onLane ? lane->distToStartPointWithSegmIndex(point, position.mSegmIndex, true, Default) : 0;
    }
    const bool onLaneConnector = !position.mpRoad->isLink() && position.mpLaneConnector == laneConnector;
    return onLaneConnector ? laneConnector->distToStartPointWithSegmIndex(point, position.mSegmIndex, true, Default)
                           : 0;
}

int stopsBegunBetween(GVehicle* vehicle, double fromMs, double toMs)
{
    VehicleDriving* driving = vehicle ? vehicle->driver() : nullptr;
    if (!driving)
        return 0;
    std::lock_guard<std::mutex> guard(driving->mParkingLock);
    int count = 0;
    for (const Parking* parking : qAsConst(driving->mlParking)) {
        if (parking && parking->mFirstTime >= fromMs && parking->mFirstTime < toMs)
            ++count;
    }
    return count;
}

double lengthOf(GLane* lane, GLaneConnector* laneConnector)
{
    if (lane)
        return lane->length(Default);
    return laneConnector ? laneConnector->length(Default) : 0;
}

} // namespace DetectorSupport

/*
 * Sets up a pedestrian's status at the start of its walk and turns that status into what scripts,
 * result lines and the debug text show. initStatus has to run before the readers, because the
 * constructor leaves both status copies at their defaults. From then on the step works on mNext
 * and commit makes it mCurrent. The result lines read the committed copy, whereas the debug text
 * reads the next one.
 */
#include "Pedestrian.h"

#include <QtMath>

#include "PedestrianResultText.h"
#include "PedestrianType.h"
#include "WalkableArea.h"

Pedestrian::Pedestrian(int id, int typeCode, int stepMs, double weight, double desiredSpeed, double radius,
                       PedestriansManager* manager)
    : mId(id), mTypeCode(typeCode), mWeight(weight), mRadius(radius), mpManager(manager), mStepMs(stepMs),
      mDesiredSpeed(desiredSpeed)
{}

Pedestrian::~Pedestrian()
{
    mNext.state = Finished;
    emit removeGBuddy();
}

void Pedestrian::initStatus(double zValue, const QPointF& pos, const QColor& color, const PathInfo& path,
                            const PedestrianModelParam& param)
{
    mCurrentPath = path;
    mColor = color;
    mCurrent = PedestrianStatusInfo();
    mCurrent.id = mId;
    mCurrent.typeId = mTypeCode;
    mCurrent.radius = mRadius;
    mCurrent.zValue = zValue;
    mCurrent.pos = pos;
    mCurrent.waitStatus = NoRestriction;
    // Both copies start equal, so a commit before the first step changes nothing and the step
    // finds the id, radius and position already in mNext.
    mNext = mCurrent;
    mModelParam = param;
    const double dt = mStepMs / 1000.0;
    // A zero step length would divide by zero, so the default periods stay in that case. Rounding
    // up keeps a period from being shorter than asked for: 0.25 s at 100 ms steps gives 2.5, hence
    // 3 steps.
    if (dt != 0) {
        mRedetectStepsWhenDetouring = int(qCeil(param.detectNewTargetIntervalWhenDetouring / dt));
        mRedetectStepsWhenReachTemp = int(qCeil(param.detectNewTargetIntervalWhenReachTemp / dt));
    }
}

int Pedestrian::regionId() const
{
    return mCurrent.region ? int(mCurrent.region->areaId()) : -1;
}

QLineF Pedestrian::lineToCurrentTarget() const
{
    const int index = mCurrentPath.targetIndex;
    if (index < 0 || index >= mCurrentPath.points.size())
        return QLineF();
    return QLineF(mCurrent.pos, mCurrentPath.points.at(index));
}

Online::Pedestrian::PedestrianStatus Pedestrian::onlineStatus(const PedestrianStatusInfo& s)
{
    Online::Pedestrian::PedestrianStatus status;
    status.id = s.id;
    status.pos = s.pos;
    status.elevation = s.elevation;
    status.speed = s.speed;
    status.acce = s.acce;
    status.mDirection = s.direction;
    status.pedestrianTypeId = s.typeId;
    status.radius = s.radius;
    return status;
}

QString Pedestrian::baseInfoLine() const
{
    using PedestrianResultText::real;
    return QStringLiteral("%1,%2,%3,%4").arg(mCurrent.id).arg(mCurrent.typeId).arg(real(mRadius), real(mWeight));
}

QString Pedestrian::trajectoryLine(int simuTimeMs) const
{
    using PedestrianResultText::pair;
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
        .arg(simuTimeMs)
        .arg(mId)
        .arg(pair(mCurrent.pos.x(), mCurrent.pos.y()), pair(mCurrent.speed.x(), mCurrent.speed.y()),
             pair(mCurrent.acce.x(), mCurrent.acce.y()), pair(mCurrent.direction.x(), mCurrent.direction.y()))
        .arg(regionId());
}

QString Pedestrian::debugText(const QHash<long, PedestrianType>& types) const
{
    using PedestrianResultText::real;
    // Before the commit this can differ from trajectoryLine, which reads mCurrent. An unknown type
    // id gives the name of a default PedestrianType.
    const PedestrianStatusInfo& s = mNext;
    QStringList lines;
    lines << QStringLiteral("id:%1").arg(mId);
    lines << QStringLiteral("pos:[%1,%2]").arg(real(s.pos.x()), real(s.pos.y()));
    lines << QStringLiteral("speed:%1").arg(real(s.speed.length()));
    lines << QStringLiteral("acce:%1").arg(real(s.acce.length()));
    lines << QStringLiteral("wallDirection:[%1,%2]").arg(real(s.wallFDirection.x()), real(s.wallFDirection.y()));
    lines << QStringLiteral("typeName:%1").arg(types.value(s.typeId).pedestrianTypeName);
    return lines.join(QLatin1Char('\n'));
}

double Pedestrian::getAngle()
{
    // Degrees counter-clockwise as seen with y down, 0 along +x: a direction of (0,-1) gives 90.
    return QLineF(QPointF(0, 0), mCurrent.direction.toPointF()).angle();
}

IPedestrianRegion* Pedestrian::getRegion()
{
    return mCurrent.region ? mCurrent.region->regionInterface() : nullptr;
}

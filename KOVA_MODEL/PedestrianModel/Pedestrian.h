// One walking pedestrian of a run: its body, its path, its current and next status. Made by the
// manager thread (generation, alighting), stepped in a pool thread that writes only its own next
// status and private fields and then commits it, deleted by the manager thread. Plug-ins and scripts
// read it through IPedestrian, which answers from the current status. Metres, seconds.
#pragma once
#include <QColor>
#include <QHash>
#include <QLineF>
#include <QObject>
#include <QSet>

#include "Geometry3dTools.h"
#include "IPedestrian.h"
#include "KovaModelGlobal.h"
#include "OnlineRecords.h"
#include "PedestrianModelParam.h"
#include "PedestrianStatusInfo.h"

class IVehicle;
class PedestrianType;
class PedestriansManager;

class KOVA_MODEL_EXPORT Pedestrian : public QObject, public IPedestrian
{
    Q_OBJECT

public:
    // Target re-detection periods (steps) before initStatus derives them from the step length.
    static constexpr int DefaultRedetectStepsWhenReachTemp = 10;
    static constexpr int DefaultRedetectStepsWhenDetouring = 50;

    Pedestrian(int id, int typeCode, int stepMs, double weight, double desiredSpeed, double radius,
               PedestriansManager* manager = nullptr);
    ~Pedestrian() override;

    // Places the pedestrian at pos (m) on its path and takes the model parameters.
    void initStatus(double zValue, const QPointF& pos, const QColor& color, const PathInfo& path,
                    const PedestrianModelParam& param);

    const PedestrianStatusInfo& current() const { return mCurrent; }
    PedestrianStatusInfo& next() { return mNext; }
    const PedestrianStatusInfo& nextStatus() const { return mNext; }
    void setNextState(int state) { mNext.state = state; }
    // The next state becomes Finished: the step driver removes the pedestrian at the end of the step.
    void markFinished() { mNext.state = Finished; }
    // Copies the next status over the current one (the manager's commit).
    void commit() { mCurrent = mNext; }
    const PathInfo& currentPath() const { return mCurrentPath; }
    PathInfo& path() { return mCurrentPath; }
    int stepMs() const { return mStepMs; }
    int redetectStepsWhenReachTemp() const { return mRedetectStepsWhenReachTemp; }
    int redetectStepsWhenDetouring() const { return mRedetectStepsWhenDetouring; }
    const PedestrianModelParam& modelParam() const { return mModelParam; }
    bool vehicleHailed() const { return mbVehicleHailed; }
    void setVehicleHailed(bool hailed) { mbVehicleHailed = hailed; }
    void setDebugTrace(bool on) { mbDebugTrace = on; }
    bool debugTrace() const { return mbDebugTrace; }

    // The step of the batch tasks: computes the next status from everybody's current one. False
    // when the pedestrian does not walk on (finished, or finishing in this step).
    bool calcStep();
    // The force-based step towards the current target, with the target choice and the arrival
    // rules; false when the walk ends in this step.
    bool calcNextStatus();
    // Takes the local path asked for in the step, if the decision point gives one; when it gives
    // none, the step walks on from the choice as if none had been asked for (manager thread,
    // after the parallel phase, on the committed status). True when it changed the next status.
    bool resolveLocalPath();
    // The step of a pedestrian carried by an escalator or conveyer: on along the axis at the
    // entry speed until the end area; then it walks on in the region map at the end.
    bool moveOnEscalator();
    // A vehicle found blocking the crosswalk in the last step, to be marked by the manager thread;
    // null when none. Cleared by the call.
    // Called to a vehicle's door (m): walks there on a path of that one point, the path walked so
    // far kept to return to (manager thread, or a driving thread under the manager's bus lock).
    void walkToVehicleDoor(const QPointF& door, IVehicle* vehicle = nullptr);
    // Back to waiting on the kept path, when walking to a door.
    void cancelWalkToVehicle();
    IVehicle* boardingVehicle() const { return mpBoardingVehicle; }
    void clearBoardingVehicle() { mpBoardingVehicle = nullptr; }
    const PathInfo& savedPath() const { return mSavedPath; }
    // Whether the step left something for the manager's ordered follow-up: a local path asked
    // for (resolveLocalPath) or a blocking vehicle to mark (takeBlockingVehicle).
    bool awaitsFollowUp() const { return mPendingLocalPathRegion != -1 || mpBlockingVehicle; }
    IVehicle* takeBlockingVehicle()
    {
        IVehicle* vehicle = mpBlockingVehicle;
        mpBlockingVehicle = nullptr;
        return vehicle;
    }
    // Line of sight between two metric points over the fine grid of the path's region map.
    bool isStraightWalkable(const QPointF& from, const QPointF& to) const;

    // The id of the area stood in, -1 in none.
    int regionId() const;
    // From the current position to the current target point; a null line when the target index
    // lies outside the path.
    QLineF lineToCurrentTarget() const;
    Online::Pedestrian::PedestrianStatus toPedestrianStatus() const { return onlineStatus(mCurrent); }
    // What scripts get of a status.
    static Online::Pedestrian::PedestrianStatus onlineStatus(const PedestrianStatusInfo& s);

    // "%1,%2,%3,%4": id, type, radius, weight.
    QString baseInfoLine() const;
    // "time,id,[x y],[vx vy],[ax ay],[dx dy],area" for the given simulated time (ms).
    QString trajectoryLine(int simuTimeMs) const;
    // The debug text of the next status (one "key:value" per line).
    QString debugText(const QHash<long, PedestrianType>& types) const;

    // IPedestrian: values of the current status.
    long getId() override { return mId; }
    double getRadius() override { return mRadius; }
    double getWeight() override { return mWeight; }
    QString getColor() override { return mColor.name(); }
    QPointF getPos() override { return mCurrent.pos; }
    double getAngle() override;
    QVector2D getDirection() override { return mCurrent.direction; }
    double getElevation() override { return mCurrent.elevation; }
    QVector2D getSpeed() override { return mCurrent.speed; }
    double getDesiredSpeed() override { return mDesiredSpeed; }
    double getMaxSpeed() override { return mModelParam.maxSpeed; }
    QVector2D getAcce() override { return mCurrent.acce; }
    double getMaxAcce() override { return mModelParam.maxAcce; }
    QVector3D getEuler() override { return mCurrent.euler; }
    QVector3D getSpeedEuler() override { return mCurrent.speedEuler; }
    QVector2D getWallFDirection() override { return mCurrent.wallFDirection; }
    IPedestrianRegion* getRegion() override;
    long getPedestrianTypeId() override { return mCurrent.typeId; }
    // Ends the walk: the pedestrian takes no further step and goes at the next commit.
    void stop() override { mNext.state = Finished; }

    // Const readers for the other pedestrians' tasks.
    int id() const { return mId; }
    double radius() const { return mRadius; }
    double weight() const { return mWeight; }
    double desiredSpeed() const { return mDesiredSpeed; }
    const QColor& color() const { return mColor; }

signals:
    // The pedestrian is gone; its scene item removes itself.
    void removeGBuddy();

private:
    bool detectTarget(int refIndex, int from, int to, int& out) const;
    void redetect(int& cur) const;
    // At a middle target in an area with a decision point not used before: asks for its local path.
    bool switchToLocalPath();
    // At a stair entry inside the stair's mouth: onto the staircase's own region map, or carried
    // by the escalator or conveyer. False when the step goes on as usual.
    bool enterStair();
    // On a staircase at a middle target inside an end's connection area: into that end's region
    // map. False when the step goes on as usual.
    bool leaveStaircase();
    void setNextTarget(const QPointF& target);
    // The part of the step after the target choice: the periodic re-detection, the forces, the
    // move and the area reached.
    bool walkOn(bool detouring, const QPointF& detourGoal);

    int mId;
    int mTypeCode;
    PathInfo mCurrentPath;
    PathInfo mSavedPath;
    QSet<long> mUsedDecisionPoints;
    double mWeight; // kg
    double mRadius; // m
    QColor mColor;
    PedestriansManager* mpManager;
    int mStepMs;
    PedestrianStatusInfo mCurrent;
    PedestrianStatusInfo mNext;
    int mStepCount = 0;
    double mDesiredSpeed;        // m/s
    Geometry3dTools mGeometry3d; // Euler angles of the heading (pure computation, any thread)
    bool mbOnStairApproach = false;
    bool mbVehicleHailed = false;
    PedestrianModelParam mModelParam;
    int mRedetectStepsWhenReachTemp = DefaultRedetectStepsWhenReachTemp;
    int mRedetectStepsWhenDetouring = DefaultRedetectStepsWhenDetouring;
    bool mbDebugTrace = false;
    long mPendingLocalPathRegion = -1;     // area whose decision point was reached in this step
    IVehicle* mpBlockingVehicle = nullptr; // a crosswalk vehicle that could not be passed this step
    IVehicle* mpBoardingVehicle = nullptr; // the vehicle whose door this pedestrian walks to
};

// A pedestrian as scripts see it between steps: the values of its status published at a commit,
// behind IPedestrian. Views are made in the thread that asks (the GUI thread), owned by the
// manager and valid until the next request or the end of the run; stop() does not touch the
// walking pedestrian but asks the manager to end its walk at the next step.
#pragma once
#include <QColor>
#include <QString>

#include "IPedestrian.h"
#include "KovaModelGlobal.h"
#include "PedestrianStatusInfo.h"

class IPedestrianRegion;
class PedestriansManager;

// What a commit publishes of one pedestrian.
struct PedestrianSnapshot
{
    PedestrianStatusInfo status;
    double weight = 0;       // kg
    double desiredSpeed = 0; // m/s
    double maxSpeed = 0;     // m/s
    double maxAcce = 0;      // m/s²
    QColor color;
    IPedestrianRegion* region = nullptr;
    bool gone = false; // finished at this commit: not shown to scripts
};

class KOVA_MODEL_EXPORT PedestrianView : public IPedestrian
{
public:
    PedestrianView(const PedestrianSnapshot& snapshot, PedestriansManager* manager)
        : mSnapshot(snapshot), mpManager(manager)
    {}

    long getId() override { return mSnapshot.status.id; }
    double getRadius() override { return mSnapshot.status.radius; }
    double getWeight() override { return mSnapshot.weight; }
    QString getColor() override { return mSnapshot.color.name(); }
    QPointF getPos() override { return mSnapshot.status.pos; }
    double getAngle() override;
    QVector2D getDirection() override { return mSnapshot.status.direction; }
    double getElevation() override { return mSnapshot.status.elevation; }
    QVector2D getSpeed() override { return mSnapshot.status.speed; }
    double getDesiredSpeed() override { return mSnapshot.desiredSpeed; }
    double getMaxSpeed() override { return mSnapshot.maxSpeed; }
    QVector2D getAcce() override { return mSnapshot.status.acce; }
    double getMaxAcce() override { return mSnapshot.maxAcce; }
    QVector3D getEuler() override { return mSnapshot.status.euler; }
    QVector3D getSpeedEuler() override { return mSnapshot.status.speedEuler; }
    QVector2D getWallFDirection() override { return mSnapshot.status.wallFDirection; }
    IPedestrianRegion* getRegion() override { return mSnapshot.region; }
    long getPedestrianTypeId() override { return mSnapshot.status.typeId; }
    void stop() override;

private:
    PedestrianSnapshot mSnapshot;
    PedestriansManager* mpManager;
};

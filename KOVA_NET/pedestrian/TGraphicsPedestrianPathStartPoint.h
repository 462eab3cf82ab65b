// A start point of pedestrian paths (green disc), named after its id; also the base of the
// decision point. Pedestrians are generated around it (getRandomGenPdPos). See
// TGraphicsPedestrianPathPoint for ownership and threads.
#pragma once
#include <QRandomGenerator>
#include <QString>

#include "PedestrianPathStartPoint.h"
#include "TGraphicsPedestrianPathPoint.h"

class KOVA_NET_EXPORT TGraphicsPedestrianPathStartPoint : public TGraphicsPedestrianPathPoint
{
    Q_OBJECT

public:
    enum { Type = NetItemType::GPedestrianPathStartPointType };

    TGraphicsPedestrianPathStartPoint(IPedestrianPathConnectivityVerifier* verifier, QGraphicsItem* parent,
                                      bool newId = true);
    ~TGraphicsPedestrianPathStartPoint() override;

    int type() const override { return Type; }
    QString getName() const { return mName; }
    void setName(const QString& name) { mName = name; }
    bool isPathShowing() const { return mbPathShowing; }
    void setPathShowing(bool showing) { mbPathShowing = showing; }
    // A red dashed outline while the path tool draws a path from this point.
    void setAsCreatePathStatus(bool creating);
    // A scene position within 1.5 m of the point and inside its area, for a new pedestrian.
    // Gives up after a bounded number of draws (a point outside its reshaped area) and then
    // answers the point's own scene position.
    QPointF getRandomGenPdPos(QRandomGenerator& generator);
    PedestrianPathStartPoint getDbData();

private:
    bool mbPathShowing = false;
    QString mName;
};

// An abstract generator item that makes drawn pedestrians in its scene. The pedestrian
// simulation derives its generators from it. GUI thread.
#pragma once
#include <QColor>
#include <QGraphicsPathItem>

#include "KovaNetGlobal.h"

class TGraphicsPedestrianItem;

class KOVA_NET_EXPORT IPedestrianGenerator : public QGraphicsPathItem
{
public:
    explicit IPedestrianGenerator(QGraphicsItem* parent = nullptr);
    ~IPedestrianGenerator() override;

    // A new pedestrian (radius 0.3 m, no parent) added to the generator's scene.
    virtual TGraphicsPedestrianItem* generatePedestrian(QColor color);
    // What a concrete generator does on each generation step.
    virtual void generate() = 0;

    void onSceneScaleChanged(double factor);
};

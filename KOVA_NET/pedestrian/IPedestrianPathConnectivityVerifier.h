// What the pedestrian model answers for the path points of the network: whether a dropped point
// may stay where it is (the answer may give it another host area at the same scene position)
// and the redrawing of the paths through a point. The pedestrian model implements it; a point
// without a verifier refuses every drop. GUI thread.
#pragma once
#include "KovaNetGlobal.h"

class TGraphicsPedestrianPathPoint;

class KOVA_NET_EXPORT IPedestrianPathConnectivityVerifier
{
public:
    virtual ~IPedestrianPathConnectivityVerifier() = default;
    // `dropped` is true when the user has just dropped the point.
    virtual bool isConnected(TGraphicsPedestrianPathPoint* point, bool dropped) = 0;
    virtual void updateRelatedPaths(TGraphicsPedestrianPathPoint* point) = 0;
};

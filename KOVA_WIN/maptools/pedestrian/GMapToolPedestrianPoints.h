// The map tools that place the points of the pedestrian route network with the right mouse
// button: path start points (GMapToolAddPedestrianGenerator), end points and decision points (at
// most one per area). Each finds the pedestrian manager when it is activated and places nothing
// without it; the points are children of the area clicked, listed in the scene and announced to
// the manager. Owned by the main window; GUI thread. Scene positions in pixels.
#pragma once
#include <QPointer>

#include "GMapTool.h"
#include "KovaWinGlobal.h"
#include "PedestriansManager.h"

// What the four pedestrian point and path tools share: the manager found at activation.
class KOVA_WIN_EXPORT GMapToolPedestrianBase : public GMapTool
{
    Q_OBJECT

public:
    bool isEditTool() override { return true; }
    void activate() override;
    void deactivate() override;
    PedestriansManager* manager() const { return mpManager; }

protected:
    // Not owned; null while inactive, without the model, and once the models are released (the
    // window releases them before its tools at shutdown).
    QPointer<PedestriansManager> mpManager;
};

class KOVA_WIN_EXPORT GMapToolAddPedestrianGenerator : public GMapToolPedestrianBase
{
    Q_OBJECT

public:
    GMapToolAddPedestrianGenerator() { setMovesOwnKind(false); }
    int type() override;
    void mousePressEvent(QMouseEvent* event) override;
};

class KOVA_WIN_EXPORT GMapToolAddPedestrianPathEndPoint : public GMapToolPedestrianBase
{
    Q_OBJECT

public:
    GMapToolAddPedestrianPathEndPoint() { setMovesOwnKind(false); }
    int type() override;
    void mousePressEvent(QMouseEvent* event) override;
};

// Its type() is the start point's code: a decision point is a start point by kind.
class KOVA_WIN_EXPORT GMapToolAddPedestrianDecisionPoint : public GMapToolPedestrianBase
{
    Q_OBJECT

public:
    GMapToolAddPedestrianDecisionPoint() { setMovesOwnKind(false); }
    int type() override;
    void mousePressEvent(QMouseEvent* event) override;
};

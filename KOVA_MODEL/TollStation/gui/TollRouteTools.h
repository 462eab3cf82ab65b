// The two map tools of toll routes: with the right button on a toll lane, one builds the routes
// from the selected toll decision point to that toll lane (one per distinct static route that
// enters the toll lane's lane from the point's link, else the shortest route), the other deletes
// the point's route to it. Created once by the model's GUI part and kept; GUI thread only. Every
// refusal is a box through the dialog service.
#pragma once
#include "GMapTool.h"
#include "KovaModelGlobal.h"

class GTollDecisionPoint;
class GTollLane;
class QGraphicsItem;
struct TollLane;

class KOVA_MODEL_EXPORT GMapToolEditTollRouter : public GMapTool
{
    Q_OBJECT
public:
    explicit GMapToolEditTollRouter(bool enabled);
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;

    // The routes from the decision point to the toll lane; false (after a box) when refused.
    static bool buildTollRoutes(GTollDecisionPoint* point, const TollLane& tollLane);
    // The same without boxes or route display: the ids of the routes added to the point's record
    // in order (empty when refused, `refusal` then saying why).
    static QList<qint64> addTollRoutes(GTollDecisionPoint* point, const TollLane& tollLane, QString& refusal);
    // The toll lane item picked by a right button release at the scene point, and the selected
    // decision point item; false when either is missing.
    static bool pick(const QPointF& scenePoint, GTollLane*& lane, GTollDecisionPoint*& point);

private:
    bool mEnabled;
};

class KOVA_MODEL_EXPORT GMapToolDelTollRouter : public GMapTool
{
    Q_OBJECT
public:
    explicit GMapToolDelTollRouter(bool enabled);
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;

private:
    bool mEnabled;
};

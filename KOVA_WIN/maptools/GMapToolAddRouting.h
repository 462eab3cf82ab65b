// The map tool that draws the routes of a decision point with the right button: a click on a
// link no highlighted route of the point passes creates a route along the shortest path to it;
// a drag from a link of the one highlighted route to another link re-routes it through that
// link. Built once by the main window; GUI thread only (route lane-connector sets are changed
// under the route's lock, since running simulations read them).
#pragma once
#include <QList>
#include <QPointF>

#include <memory>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class GDecisionPoint;
class GLink;
class GRouting;
class GTwoEdge;
class OneRouting;

class KOVA_WIN_EXPORT GMapToolAddRouting : public GMapTool
{
    Q_OBJECT

public:
    GMapToolAddRouting();
    ~GMapToolAddRouting() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void activate() override;
    void deactivate() override;
    int type() override { return 65746; }

    // A new route of the point from its link to the target along the shortest path, with its
    // records, lane-connector choices, flow shares and undo step; null when it is a duplicate
    // (told), has no path (silent) or no id can be drawn (told).
    GRouting* createRoute(GDecisionPoint* point, GLink* target);
    GDecisionPoint* decisionPoint() const { return mpDecisionPoint; }

private:
    void reset();
    void reshape(GLink* through);
    GDecisionPoint* chosenDecisionPoint() const;

    GDecisionPoint* mpDecisionPoint = nullptr;
    GLink* mpSegmentStart = nullptr;
    GLink* mpSegmentEnd = nullptr;
    GLink* mpPressedLink = nullptr;
    GLink* mpTargetLink = nullptr;
    GRouting* mpDraggedRoute = nullptr;
    std::unique_ptr<GTwoEdge> mpPreview;
};

// The live object of one route: the links a vehicle follows after a decision point, the
// connectors between them and, per connector, the lane connectors the route may use. It
// answers IRouting (next road, length, links) for the driving logic, plug-ins and scripts,
// highlights its links and lane connectors when selected, and turns itself into a Routing
// record for saving. It draws nothing itself.
//
// A route normally leaves from a decision point (not owned); routes made by the network
// interface have none, and then every answer that needs the point is defined without it.
// Threads: built and edited in the GUI thread; the simulation threads read the sequences and
// the road list through IRouting (editing must not overlap a run) and the lane-connector store
// under its own lock. Units: lengths in scene pixels, metres for Metric.
#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QString>

#include "IRouting.h"
#include "KovaNetGlobal.h"
#include "OneRouting.h"
#include "SafeHash.h"

class GConnector;
class GDecisionPoint;
class GLink;
class ISection;
class Routing;
struct LCStruct;

class KOVA_NET_EXPORT GRouting : public QGraphicsObject, public IRouting
{
public:
    // A route from the point (may be null) over the routing's links; the id is the creator's.
    GRouting(GDecisionPoint* point, OneRouting routing);
    // Deletes every LCStruct of the store; registers nowhere.
    ~GRouting() override;
    GRouting(const GRouting&) = delete;
    GRouting& operator=(const GRouting&) = delete;

    QRectF boundingRect() const override; // shape's bounds widened by 5 m
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IRouting ---
    long id() override { return mId; }
    // The decision point record's id; 0 without a decision point.
    long deciPointId() override;
    // From the decision point to the route's end (pixels; metres for Metric); 0 when two
    // consecutive links have no connector.
    double calcuLength(UnitOfMeasure unit = Default) override;
    bool contain(ISection* section) override { return isInRouting(section); }
    // The road after the section on the road list; a section not on the route gives the first
    // road; the last road (or a route of fewer than two roads) gives null.
    ISection* nextRoad(ISection* section) override;
    QList<ILink*> getLinks() override;

    static GRouting* iToGRouting(IRouting* routing);
    // The shortest route between the two links on gRoutingTools, written into result (left as
    // it is when from equals to or to cannot be reached).
    static void calcuShortestRouting(GLink* from, GLink* to, QList<OneRouting>& result);

    // link, connector, link, ..., link; null where two links have no connector.
    void buildRoadList();
    // Adds one LCStruct per lane connector of every connector the route passes; a sequence is
    // cut back where two links have no connector.
    void buildLCS();
    void releaseLCStruct();
    void adjust();
    // Marks links and the used lane connectors (and their route lists) as selected or not.
    void selectGLinkAndGConnector(bool selected);
    bool containsConnector(GConnector* connector) const;
    bool isInRouting(ISection* section) const;
    // A new record owned by the caller (decision point record null without a decision point).
    Routing* createRouting();
    // This route's record in the decision point's record, made and appended when absent; null
    // without a decision point or when it has no record.
    Routing* getRouting();

    GDecisionPoint* decisionPoint() const { return mpGDecisionPoint; }
    void setDecisionPoint(GDecisionPoint* point) { mpGDecisionPoint = point; }

    // Ids of routes made without a decision point count up from kGeneratedIdBase (1000001 first).
    static constexpr long kGeneratedIdBase = 1000000;
    static long generId;

    long mId = 0;
    QString mName;
    GLink* mpEndGLink = nullptr;
    GDecisionPoint* mpGDecisionPoint = nullptr; // not owned; null for routes without a point
    QList<OneRouting> mlOneRouting;
    double mrProportion = 1.0;
    QList<ISection*> mlRoad;
    bool mbSelected = false;
    SafeHash<long, LCStruct*> mhLCStruct; // connector id -> allowed lane connectors; owned

private:
    // Every link of every sequence, once each, in order.
    QList<GLink*> distinctLinks() const;
};

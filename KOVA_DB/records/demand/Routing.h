// One route of a decision point: sequences of links downstream. Owned by whoever made it
// (the decision point only lists it); the links are not owned.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

class DecisionPoint;
class Link;

class KOVA_DB_EXPORT Routing
{
public:
    // routingID 0 and proportion 1; the name, point and links stay.
    void init();

    long routingID = 0;
    QString routingName;
    double proportion = 1;
    DecisionPoint* mpDecisionPoint = nullptr; // not owned
    // Stored per link with its list number and position ("RoutingLink": "num1", "num2").
    QList<QList<Link*>> mllLink;
};

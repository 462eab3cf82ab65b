// One road type of the network's road-type table (glLinkType), filled by the database
// reader; held by value.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT LinkType
{
public:
    // Only the name has a defined value before a reader fills the row; the numbers start
    // at 0 so that an unfilled type is at least well-defined.
    long linkTypeID = 0;
    QString typeName; // a vocabulary word
    int trafficCapacity = 0;
    double trafficSpeed = 0;
    double limitSpeed = 0;
    double minSpeed = 0;
    double mExtra = 0; // carried and copied only
};

// The network's road-type table (defined with the other library globals).
extern KOVA_DB_EXPORT QList<LinkType> glLinkType;

/*
 * Builds connector records with working defaults, merges value records into them field by field,
 * and destroys the owned lane connectors at the end. The merge takes zero, negative, empty or NaN
 * fields as unset, depending on the field, so a sparse record leaves earlier values standing.
 */
#include "Connector.h"

#include <cmath>

#include "LaneConnector.h"

Connector::Connector(long id, Link* fromLink, Link* toLink) : mpFromLink(fromLink), mpToLink(toLink)
{
    connID = id;
    roadId = id;
    connAreaId = 0;
    connName = QStringLiteral("1");
    length = 0;
    curvature = 1;
    nonLinearCoefficient = 1;
    color = QStringLiteral("CCCCCC");
    desiredSpeed = 50;
    limitSpeed = 80;
    ext1 = 0;
    ext2 = 0;
    extSize = 0;
}

Connector::~Connector()
{
    qDeleteAll(mlLaneConnector);
}

Connector& Connector::operator=(const _Connector& value)
{
    // A length of 0 cannot reset a stored 35; the old value stays, as for each field tested with >
    // 0.
    if (value.roadId > 0)
        roadId = value.roadId;
    if (value.connAreaId > 0)
        connAreaId = value.connAreaId;
    if (!value.connName.isEmpty())
        connName = value.connName;
    if (value.length > 0)
        length = value.length;
    // Zero and negative curvatures are real values here, so only NaN keeps the old one.
    if (!std::isnan(value.curvature))
        curvature = value.curvature;
    if (!std::isnan(value.nonLinearCoefficient))
        nonLinearCoefficient = value.nonLinearCoefficient;
    if (!value.color.isEmpty())
        color = value.color;
    if (value.desiredSpeed > 0)
        desiredSpeed = value.desiredSpeed;
    if (value.limitSpeed > 0)
        limitSpeed = value.limitSpeed;
    if (!value.leftBreakPointsJson.isEmpty())
        leftBreakPointsJson = value.leftBreakPointsJson;
    if (!value.rightBreakPointsJson.isEmpty())
        rightBreakPointsJson = value.rightBreakPointsJson;
    if (!value.otherAttrsJson.isEmpty())
        otherAttrsJson = value.otherAttrsJson;
    return *this;
}

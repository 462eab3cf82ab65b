// A junction area grouping connectors. Its member entries belong to the scene items that
// put them there; the record only carries and copies them.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT ConnectorArea
{
public:
    long connAreaId = 0;
    QString name;
    QList<void*> mlMember; // not owned
};

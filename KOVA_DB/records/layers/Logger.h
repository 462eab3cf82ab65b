// One entry of the network file's operation log (table "Logger"): which release did what
// to the file and when, and which plug-in was active. Plain value.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT Logger
{
public:
    long logID = 0;
    QString appVersionName;
    QString appVersionDate;
    QString operation;
    QString operDate;
    QString pluginUuid;
    QString pluginName;
    QString pluginFileName;
    QString pluginVersion;
};

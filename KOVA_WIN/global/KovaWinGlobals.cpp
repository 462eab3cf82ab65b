#include "KovaWinGlobals.h"

#include <QJsonObject>
#include <QJsonValue>

#include "FileHelper.h"

double gScreenScaling = 1.0;

bool windowsInOtherLanguage()
{
    const QJsonValue language = gJsonConfig.value(QStringLiteral("__language"));
    return !language.isNull() && !language.isUndefined() && language.toString() != QLatin1String("zh_CN");
}

// --- Result charts ---
BusLineChartEditor* gpBusLineChartEditor = nullptr;
// --- Link, decision point and search windows ---
ItemSelected* gpItemSelected = nullptr;
AccidentZoneEditor* gpAccidentZoneEditor = nullptr;
// Public-transport editors of the main window.
BusLineEditor* gpBusLineEditor = nullptr;
BusStationEditor* gpBusStationEditor = nullptr;

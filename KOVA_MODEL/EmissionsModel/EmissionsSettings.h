// The emissions model's vocabulary and user settings: the five gases, the seven emission classes,
// the default class of a network vehicle type and the display settings kept in
// "emissionsConfig.json". The settings themselves are held by the emissions state (EmissionsState);
// they change on the GUI thread only (file read, settings windows, network save) and the run's
// threads read them while the windows that change them are closed.
#pragma once
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "KovaModelGlobal.h"

// "CO", "CO2", "THC", "NOx", "PM2.5": the order of every loop and every file column.
extern KOVA_MODEL_EXPORT const QStringList glEmissionGases;
// The six classes of the rate table, then "无排放/绿色车型" (emits nothing).
extern KOVA_MODEL_EXPORT const QStringList glEmissionVehicleClasses;
// Network vehicle-type name -> emission class, used when a network has no class table yet.
extern KOVA_MODEL_EXPORT const QHash<QString, QString> ghEmissionClassOfVehicleType;
// The class that emits nothing.
KOVA_MODEL_EXPORT QString noEmissionClass();
// The class a freshly made class table gives a vehicle type of that name.
KOVA_MODEL_EXPORT QString defaultEmissionClass(const QString& vehicleTypeName);

extern KOVA_MODEL_EXPORT const QString gsEmissionDataPath;
// The window icon of the emissions model's dialogs and chart windows.
extern KOVA_MODEL_EXPORT const QString gsEmissionIconPath;

// Grams as the result files write them: the shorter of fixed and exponent notation, 6 significant digits.
KOVA_MODEL_EXPORT QString emissionGramsText(double grams);

struct KOVA_MODEL_EXPORT EmissionsLineChartConfig
{
    bool isOpen = false;
    int cf = 1000; // simulated ms between two redraws of the live line charts
    QStringList gasSelect = glEmissionGases;
};

struct KOVA_MODEL_EXPORT EmissionsHeatMapConfig
{
    bool isOpen = false;
    QString gasType = QStringLiteral("CO2");
    int mode = 0;                // 0: refreshed during the run; otherwise drawn when the run ends
    int radius = 25;             // hot-spot radius
    int refreshRate = 50000;     // simulated ms between two refreshes in mode 0
    double colorMinValue = 0;    // grams at the low end of the colour scale
    double colorMaxValue = 1000; // grams at the high end
};

// Reads and writes the current emissions state's settings from and to one JSON file.
class KOVA_MODEL_EXPORT EmissionsConfigFile
{
public:
    QString path;      // the file; empty until the emissions model sets it
    bool read = false; // the file has been parsed once

    // Every setting of the current state back to its default.
    static void resetSettings();
    // The settings as the file's JSON object.
    static QJsonObject settingsObject();

    // Takes the members present in the file into the settings (wrong types read as false, 0, "" or
    // an empty list; "cf" is at least 1000). A missing file changes nothing; a malformed one gives
    // the defaults and is kept as it is by saveWithNetwork until a setting changes.
    void readFile();
    // Replaces the file by the settings (indented JSON); false when it cannot be written.
    bool write();
    // The network save's write: skipped while the file on disk is a malformed one that the
    // settings still stand for unchanged.
    bool saveWithNetwork();

private:
    bool mKeepMalformed = false;
    QJsonObject mSettingsWhenMalformed;
};

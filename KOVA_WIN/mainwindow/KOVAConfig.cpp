// The main window's settings that outlive the program: config.json read once at start-up, the
// in-memory window configuration changed by scripts, and the per-user values kept under
// "HKEY_CURRENT_USER\Software\KOVARI".
//
// config.json is the file of the base folder (ModelManager::configFolder()): the same file the
// configuration reader reads and the model registry writes, so a launcher or a script that moves
// the base folder never gets a second copy beside the executable.
#include "KOVA.h"
#include "RecentNetFiles.h"
#include "TileDownloader.h"

#include <QQmlContext>
#include <QQuickView>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QSaveFile>
#include <QToolBar>

#include "FileHelper.h"
#include "KovaSettings.h"
#include "KovaSimuGlobals.h"
#include "ModelDescriptor.h"
#include "ModelManager.h"
#include "NetDisplayEditor.h"
#include "SignalLampStatusOptionEditor.h"
#include "VehicleTraceOptionEditior.h"

namespace {

// The tool bars whose visibility the configuration keeps, with the toggle of the "查看" menu.
struct ToolBarSetting
{
    const char* key;
    QAction* Ui_KOVAClass::*toggle;
    QToolBar* Ui_KOVAClass::*toolBar;
};

const ToolBarSetting kToolBarSettings[] = {
    {"__showtoolbar_file", &Ui_KOVAClass::actionToolFile, &Ui_KOVAClass::fileToolBar},
    {"__showtoolbar_operinfo", &Ui_KOVAClass::actionToolOperInfo, &Ui_KOVAClass::operInfoToolBar},
    {"__showtoolbar_oper", &Ui_KOVAClass::actionToolOper, &Ui_KOVAClass::operToolBar},
    {"__showtoolbar_netedit", &Ui_KOVAClass::actionToolNetEdit, &Ui_KOVAClass::netToolBar},
    {"__showtoolbar_pedestrian", &Ui_KOVAClass::actionToolPedestrian, &Ui_KOVAClass::pedestrianToolBar},
    {"__showtoolbar_netconfig", &Ui_KOVAClass::actionToolNetConfig, &Ui_KOVAClass::systemToolBar},
    {"__showtoolbar_simu", &Ui_KOVAClass::actionToolSimu, &Ui_KOVAClass::simuToolBar},
};

// The optional models switched on when the configuration names none: every switchable model.
QSet<QString> defaultActiveModels()
{
    QSet<QString> keys;
    for (const QString& key : switchableModelKeys())
        keys.insert(key);
    return keys;
}

// "a, b,,c" -> {a, b, c}: spaces removed, empty items dropped.
QSet<QString> parseActiveModels(const QString& text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    QSet<QString> keys;
    for (const QString& key : compact.split(QLatin1Char(','), Qt::SkipEmptyParts))
        keys.insert(key);
    return keys;
}

// A string key naming a folder: assigned when the folder exists (an empty text names the current
// folder and passes); the default applies when the key is absent.
void readFolderKey(const QJsonObject& config, const char* key, QString& target, const QString& fallback)
{
    const QJsonValue v = config.value(QLatin1String(key));
    if (v.isUndefined()) {
        target = fallback;
        return;
    }
    const QString path = v.toString();
    if (QDir(path).exists())
        target = path;
}

// The default column lists of the result files, one CSV header line each: every column the
// trajectory and lamp-state output dialogs offer.
QString defaultTraceHeader()
{
    return VehicleTraceOptionEditior::defaultHeader();
}

QString defaultLampStatusHeader()
{
    return SignalLampStatusOptionEditor::defaultHeader();
}

} // namespace

void KOVA::initConfigV4()
{
    mpRecentNetFiles->forgetEntries();
    gSimuConfig.modelsActived = defaultActiveModels();
    const QString folder = ModelManager::configFolder();
    const QString path = folder + QStringLiteral("config.json");
    const QString resultFolder = folder + QStringLiteral("SimuResult");

    if (!QFile::exists(path)) {
        // A new file with the defaults; the settings in memory stay as they are until the next start.
        QJsonObject created;
        created.insert(QStringLiteral("__recentopen"), QJsonArray());
        created.insert(QStringLiteral("__recordtrace"), gSimuConfig.recordTrace);
        created.insert(QStringLiteral("__tracedirpath"), resultFolder);
        created.insert(QStringLiteral("__traceheader"), defaultTraceHeader());
        created.insert(QStringLiteral("__recordsignallampstatus"),
                       ui.actionLampColor->isEnabled() ? gSimuConfig.recordSignalLampStatus : false);
        created.insert(QStringLiteral("__signallampstatusdirpath"), resultFolder);
        created.insert(QStringLiteral("__signallampstatusheader"), defaultLampStatusHeader());
        for (const ToolBarSetting& setting : kToolBarSettings)
            created.insert(QLatin1String(setting.key), true);
        created.insert(QStringLiteral("__models_actived"),
                       QStringList(gSimuConfig.modelsActived.values()).join(QStringLiteral(", ")));
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QJsonDocument(created).toJson(QJsonDocument::Indented));
            file.commit();
        }
    } else {
        // A file that cannot be read as settings counts as empty here, and stays as it is: the
        // writers of single keys refuse it, and the user is told once.
        FileHelper::reportConfigProblemOnce(this);
        {
            const QJsonObject config = FileHelper::readConfigFile();

            mpRecentNetFiles->load(config.value(QStringLiteral("__recentopen")).toArray());

            if (config.contains(QStringLiteral("__recordtrace")))
                gSimuConfig.recordTrace = config.value(QStringLiteral("__recordtrace")).toBool();
            readFolderKey(config, "__tracedirpath", gSimuConfig.traceDirPath, resultFolder);
            gSimuConfig.traceHeader = config.contains(QStringLiteral("__traceheader"))
                                          ? config.value(QStringLiteral("__traceheader")).toString()
                                          : defaultTraceHeader();
            if (config.contains(QStringLiteral("__recordsignallampstatus")))
                gSimuConfig.recordSignalLampStatus = ui.actionLampColor->isEnabled() &&
                                                     config.value(QStringLiteral("__recordsignallampstatus")).toBool();
            readFolderKey(config, "__signallampstatusdirpath", gSimuConfig.signalLampStatusDirPath, resultFolder);
            gSimuConfig.signalLampStatusHeader =
                config.contains(QStringLiteral("__signallampstatusheader"))
                    ? config.value(QStringLiteral("__signallampstatusheader")).toString()
                    : defaultLampStatusHeader();

            // The map-tile downloader's server name, and its key for "thunderforest".
            if (mpTileDownloader && config.contains(QStringLiteral("osm_map_server"))) {
                const QString server = config.value(QStringLiteral("osm_map_server")).toString();
                QString key = mpTileDownloader->serverKey();
                if (server == QLatin1String("thunderforest") && config.contains(QStringLiteral("osm_apikey")))
                    key = config.value(QStringLiteral("osm_apikey")).toString();
                mpTileDownloader->setServer(server, key);
            }
            // The place-search key of the online-map page (without it the page keeps its own).
            if (mpOnlineMapView && config.contains(QStringLiteral("__geoapikey")))
                mpOnlineMapView->rootContext()->setContextProperty(
                    QStringLiteral("mGeoApiKey"), config.value(QStringLiteral("__geoapikey")).toString());

            for (const ToolBarSetting& setting : kToolBarSettings) {
                if (!config.contains(QLatin1String(setting.key)))
                    continue;
                const bool shown = config.value(QLatin1String(setting.key)).toBool();
                (ui.*(setting.toggle))->setChecked(shown);
                (ui.*(setting.toolBar))->setVisible(shown);
            }

            if (config.contains(QStringLiteral("__models_actived")))
                gSimuConfig.modelsActived =
                    parseActiveModels(config.value(QStringLiteral("__models_actived")).toString());
        }
    }
    // The hide switches of the display settings hold for the scene as it now is.
    NetDisplayEditor::applyToScene();
}

void KOVA::setConfigProperty(QString key, QVariant value)
{
    if (value.isNull() || !value.isValid())
        return;
    mConfig.remove(key);
    mConfig.insert(key, QJsonValue::fromVariant(value));
}

QVariant KOVA::readDataFromReg(QString name)
{
    KovaSettings settings(KovaSettings::mainKey());
    return settings.value(name);
}

void KOVA::writeDataToReg(QString name, QVariant value)
{
    KovaSettings settings(KovaSettings::mainKey());
    settings.setValue(name, value);
}

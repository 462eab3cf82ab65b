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
#include <QToolBar>

#include "FileHelper.h"
#include "KovaSettings.h"
#include "KovaSimuGlobals.h"
#include "ModelManager.h"
#include "NetDisplayEditor.h"
#include "WorkspaceRunSettings.h"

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

} // namespace

void KOVA::initConfigV4()
{
    mpRecentNetFiles->forgetEntries();
    // The run keys are the workspace's (the headless host reads the same); a new file also keeps
    // the tool bars shown.
    QJsonObject toolBarKeys;
    for (const ToolBarSetting& setting : kToolBarSettings)
        toolBarKeys.insert(QLatin1String(setting.key), true);
    if (WorkspaceRunSettings::load(ui.actionLampColor->isEnabled(), toolBarKeys, this)) {
        const QJsonObject config = FileHelper::readConfigFile();

        mpRecentNetFiles->load(config.value(QStringLiteral("__recentopen")).toArray());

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
            mpOnlineMapView->rootContext()->setContextProperty(QStringLiteral("mGeoApiKey"),
                                                               config.value(QStringLiteral("__geoapikey")).toString());

        for (const ToolBarSetting& setting : kToolBarSettings) {
            if (!config.contains(QLatin1String(setting.key)))
                continue;
            const bool shown = config.value(QLatin1String(setting.key)).toBool();
            (ui.*(setting.toggle))->setChecked(shown);
            (ui.*(setting.toolBar))->setVisible(shown);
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

#include "WorkspaceRunSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>
#include <QStringList>

#include "FileHelper.h"
#include "KovaSimuGlobals.h"
#include "ModelDescriptor.h"
#include "ModelManager.h"
#include "NetworkSettings.h"
#include "SimuResultWriter.h"
#include "SimulateConfiguration.h"

namespace {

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

// Every column, in the writer's order, as the header line the output dialogs write.
QString allColumns(const QStringList& columns)
{
    return columns.isEmpty() ? QString() : columns.join(QLatin1Char(',')) + QLatin1Char('\n');
}

QString configPath()
{
    return ModelManager::configFolder() + QStringLiteral("config.json");
}

} // namespace

QSet<QString> WorkspaceRunSettings::defaultActiveModels()
{
    QSet<QString> keys;
    for (const QString& key : switchableModelKeys())
        keys.insert(key);
    return keys;
}

QSet<QString> WorkspaceRunSettings::parseActiveModels(const QString& text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    QSet<QString> keys;
    for (const QString& key : compact.split(QLatin1Char(','), Qt::SkipEmptyParts))
        keys.insert(key);
    return keys;
}

QString WorkspaceRunSettings::defaultTraceHeader()
{
    return allColumns(SimuResultWriter::traceColumnNames());
}

QString WorkspaceRunSettings::defaultLampStatusHeader()
{
    return allColumns(SimuResultWriter::signalLampStatusColumnNames());
}

QString WorkspaceRunSettings::defaultResultFolder()
{
    // Without a workspace (the libraries' folder), the run's own result folder (empty).
    if (FileHelper::baseDirIsLibraryFolder())
        return QString();
    return ModelManager::configFolder() + QStringLiteral("SimuResult");
}

bool WorkspaceRunSettings::load(bool lampStatusOffered, const QJsonObject& extraKeys, QWidget* problemParent)
{
    RunSettings& settings = NetworkSettings::ofOpenNetwork().runSettings;
    settings.modelsActived = defaultActiveModels();
    // Without a workspace the base folder is the libraries' folder, which a build or an install
    // ships: its config.json (made there by another run, with that machine's folders) steers no
    // run, and none is made there. The run keys take their defaults.
    if (FileHelper::baseDirIsLibraryFolder()) {
        read(QJsonObject(), lampStatusOffered);
        return false;
    }
    const QString path = configPath();
    if (QFile::exists(path)) {
        // A file that cannot be read as settings counts as empty here, and stays as it is: the
        // writers of single keys refuse it, and the user is told once.
        FileHelper::reportConfigProblemOnce(problemParent);
        read(FileHelper::readConfigFile(), lampStatusOffered);
        return true;
    }
    const QString resultFolder = defaultResultFolder();
    QJsonObject created = extraKeys;
    created.insert(QStringLiteral("__recentopen"), QJsonArray());
    created.insert(QStringLiteral("__recordtrace"), settings.recordTrace);
    created.insert(QStringLiteral("__tracedirpath"), resultFolder);
    created.insert(QStringLiteral("__traceheader"), defaultTraceHeader());
    created.insert(QStringLiteral("__recordsignallampstatus"),
                   lampStatusOffered ? settings.recordSignalLampStatus : false);
    created.insert(QStringLiteral("__signallampstatusdirpath"), resultFolder);
    created.insert(QStringLiteral("__signallampstatusheader"), defaultLampStatusHeader());
    created.insert(QStringLiteral("__models_actived"),
                   QStringList(settings.modelsActived.values()).join(QStringLiteral(", ")));
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(created).toJson(QJsonDocument::Indented));
        file.commit();
    }
    return false;
}

void WorkspaceRunSettings::read(const QJsonObject& config, bool lampStatusOffered)
{
    RunSettings& settings = NetworkSettings::ofOpenNetwork().runSettings;
    const QString resultFolder = defaultResultFolder();
    if (config.contains(QStringLiteral("__recordtrace")))
        settings.recordTrace = config.value(QStringLiteral("__recordtrace")).toBool();
    readFolderKey(config, "__tracedirpath", settings.traceDirPath, resultFolder);
    settings.traceHeader = config.contains(QStringLiteral("__traceheader"))
                               ? config.value(QStringLiteral("__traceheader")).toString()
                               : defaultTraceHeader();
    if (config.contains(QStringLiteral("__recordsignallampstatus")))
        settings.recordSignalLampStatus =
            lampStatusOffered && config.value(QStringLiteral("__recordsignallampstatus")).toBool();
    readFolderKey(config, "__signallampstatusdirpath", settings.signalLampStatusDirPath, resultFolder);
    settings.signalLampStatusHeader = config.contains(QStringLiteral("__signallampstatusheader"))
                                          ? config.value(QStringLiteral("__signallampstatusheader")).toString()
                                          : defaultLampStatusHeader();
    if (config.contains(QStringLiteral("__models_actived")))
        settings.modelsActived = parseActiveModels(config.value(QStringLiteral("__models_actived")).toString());
}

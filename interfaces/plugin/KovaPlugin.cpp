/*
 * Holds a plug-in's identity, file location and JSON settings, and supplies neutral defaults for
 * the virtual calls a concrete plug-in overrides. The accessors read and write plain members
 * without locking. setLibrary is the one setter that fills several fields at once, deriving them
 * from the path.
 */
#include "KovaPlugin.h"

#include "KovaScriptHooks.h"

#include <QDir>
#include <QFileInfo>

bool KovaPlugin::mbIsPlugin = true;

KovaPlugin::KovaPlugin(const QString& name, const QString& description, const QString& category, const QString& version,
                       const QString& uuid)
    : mName(name), mDescription(description), mCategory(category), mVersion(version), mUuid(uuid)
{}

// Runs after any derived destructor, so the receiver may use this address only to identify the
// object, not to reach overrides of the subclass.
KovaPlugin::~KovaPlugin()
{
    KovaScriptHooks::objectGone(this);
}

void KovaPlugin::init() {}

void KovaPlugin::unload() {}

bool KovaPlugin::isChecked()
{
    return true;
}

// Null means the plug-in offers no callbacks of this kind, so callers have to test the result; the
// next two getters follow the same rule.
CustomerGui* KovaPlugin::customerGui()
{
    return nullptr;
}

CustomerNet* KovaPlugin::customerNet()
{
    return nullptr;
}

CustomerSimulator* KovaPlugin::customerSimulator()
{
    return nullptr;
}

void KovaPlugin::unEnableActions() {}

void KovaPlugin::enableActions() {}

void KovaPlugin::callMethod(QString methodName, QList<void*> params)
{
    Q_UNUSED(methodName)
    Q_UNUSED(params)
}

QString KovaPlugin::projName()
{
    return mName;
}

// The reference is to the member itself: assigning through it renames the plug-in, and projName()
// then returns the new name unless overridden.
QString& KovaPlugin::name()
{
    return mName;
}
const QString& KovaPlugin::name() const
{
    return mName;
}
QString& KovaPlugin::description()
{
    return mDescription;
}
const QString& KovaPlugin::description() const
{
    return mDescription;
}
QString& KovaPlugin::category()
{
    return mCategory;
}
const QString& KovaPlugin::category() const
{
    return mCategory;
}
QString& KovaPlugin::version()
{
    return mVersion;
}
const QString& KovaPlugin::version() const
{
    return mVersion;
}
QString& KovaPlugin::uuid()
{
    return mUuid;
}
const QString& KovaPlugin::uuid() const
{
    return mUuid;
}

QString KovaPlugin::library() const
{
    return mLibrary;
}
QString KovaPlugin::workspace() const
{
    return mWorkspace;
}
QString KovaPlugin::kovariDir() const
{
    return mKovariDir;
}
QString KovaPlugin::pluginFileBaseName() const
{
    return mFileBaseName;
}
QString KovaPlugin::pluginFileName() const
{
    return mFileName;
}
QString KovaPlugin::pluginFileSuffix() const
{
    return mFileSuffix;
}
QJsonObject KovaPlugin::kovariConfig() const
{
    return mConfig;
}

void KovaPlugin::setKovariConfig(const QJsonObject& config)
{
    mConfig = config;
}

// Replaces the value of an existing key and leaves the others alone, whereas setKovariConfig swaps
// the whole object.
void KovaPlugin::setConfigProperty(const QString& key, const QJsonValue& value)
{
    mConfig.insert(key, value);
}

void KovaPlugin::setKovariDir(const QString& dir)
{
    mKovariDir = dir;
}

// Stored as given, with no separator added; a later setLibrary overwrites it.
void KovaPlugin::setWorkspace(const QString& workspace)
{
    mWorkspace = workspace;
}

void KovaPlugin::setLibrary(const QString& path)
{
    mLibrary = path;
    const QFileInfo info(path);
    // For "/opt/p/libdemo.so.1" the workspace becomes "/opt/p/", the base name "libdemo" (up to
    // the first dot) and the suffix "1" (after the last). A bare file name gives "./".
    QString folder = info.dir().path().replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    mWorkspace = folder;
    mFileSuffix = info.suffix();
    mFileBaseName = info.baseName();
    mFileName = info.fileName();
}

bool KovaPlugin::isPlugin()
{
    return mbIsPlugin;
}

void KovaPlugin::setIsPlugin(bool isPlugin)
{
    mbIsPlugin = isPlugin;
}

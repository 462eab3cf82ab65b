// Descriptor of one plug-in: its identity and settings, and the callback objects it offers.
// A plug-in library creates it in its "classFactory" export; from then on the plug-in host
// owns it (gpKovaPlugin points at the current one). The callback objects it returns stay
// owned by the plug-in. Used on the GUI thread; the callback getters are also read from
// the simulation threads.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "KovaInterfacesGlobal.h"

class CustomerGui;
class CustomerNet;
class CustomerSimulator;

class KOVA_INTERFACES_EXPORT KovaPlugin
{
public:
    KovaPlugin(const QString& name = QString("defaultPlugin"), const QString& description = QString(),
               const QString& category = QString(), const QString& version = QString(),
               const QString& uuid = QString());
    KovaPlugin(const KovaPlugin& other) = default;
    KovaPlugin& operator=(const KovaPlugin& other) = default;
    virtual ~KovaPlugin();

    // Called by the host once after registration.
    virtual void init();
    // Called by the host before it destroys the plug-in.
    virtual void unload();
    // A plug-in that answers false is not registered.
    virtual bool isChecked();
    virtual CustomerGui* customerGui();
    virtual CustomerNet* customerNet();
    virtual CustomerSimulator* customerSimulator();
    virtual void unEnableActions();
    virtual void enableActions();
    // A generic call by name with untyped arguments.
    virtual void callMethod(QString methodName, QList<void*> params);
    // Project name of the plug-in (its name).
    virtual QString projName();

    QString& name();
    const QString& name() const;
    QString& description();
    const QString& description() const;
    QString& category();
    const QString& category() const;
    QString& version();
    const QString& version() const;
    QString& uuid();
    const QString& uuid() const;

    QString library() const;
    QString workspace() const;
    QString kovariDir() const;
    QString pluginFileBaseName() const;
    QString pluginFileName() const;
    QString pluginFileSuffix() const;
    QJsonObject kovariConfig() const;

    void setKovariConfig(const QJsonObject& config);
    void setConfigProperty(const QString& key, const QJsonValue& value);
    void setKovariDir(const QString& dir);
    void setWorkspace(const QString& workspace);
    // Stores the library path and derives from it the workspace (its folder with "/" as
    // separator and a trailing "/") and the file's base name, name and suffix.
    void setLibrary(const QString& path);

    static bool isPlugin();
    static void setIsPlugin(bool isPlugin);

    // Process-wide flag offered to scripts; initially true.
    static bool mbIsPlugin;

private:
    QString mName;
    QString mDescription;
    QString mCategory;
    QString mVersion;
    QString mUuid;
    QJsonObject mConfig;
    QString mKovariDir;
    QString mLibrary;
    QString mWorkspace;
    QString mFileBaseName;
    QString mFileName;
    QString mFileSuffix;
};

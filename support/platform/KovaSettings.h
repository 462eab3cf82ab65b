// Per-user settings kept under the registry-style key paths the system uses
// ("HKEY_CURRENT_USER\Software\KOVARI" and its "SIMULATION" key). The values live in an
// INI file in the user's configuration folder ($XDG_CONFIG_HOME/KOVARI/KOVARI.ini);
// each key path below the vendor key is a group of that file.
// Use one object per call site and thread, as with QSettings itself.
#pragma once
#include <QSettings>
#include <QString>
#include <QVariant>

#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT KovaSettings : public QSettings
{
    Q_OBJECT
public:
    // "HKEY_CURRENT_USER\Software\KOVARI"
    static QString mainKey();
    // "HKEY_CURRENT_USER\Software\KOVARI\SIMULATION"
    static QString simulationKey();

    // Opens the settings of one key path; value(), setValue(), contains() and remove()
    // then address the values of that key. Back-slashes or slashes separate levels.
    explicit KovaSettings(const QString& keyPath = mainKey(), QObject* parent = nullptr);
    ~KovaSettings() override;

    // The key path this object addresses, as given.
    QString keyPath() const { return mKeyPath; }

    // The INI file that holds the values of a key path.
    static QString iniFilePath(const QString& keyPath = mainKey());

    // One-call helpers: each opens the key, reads or writes, and writes back to disk.
    static QVariant readValue(const QString& keyPath, const QString& name, const QVariant& defaultValue = QVariant());
    static bool hasValue(const QString& keyPath, const QString& name);
    static void writeValue(const QString& keyPath, const QString& name, const QVariant& value);

private:
    // Splits a key path into the vendor (file) and the group below it.
    static void splitKeyPath(const QString& keyPath, QString& vendor, QString& group);

    QString mKeyPath;
};

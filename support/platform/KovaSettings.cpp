/*
 * Maps registry-style key paths onto INI files: the first part after the root picks the file, the
 * rest a group inside it. splitKeyPath serves both the base-class construction, through
 * iniFilePath, and the constructor body, which leaves the group open so that value names are
 * relative to it. The static helpers open a short-lived object per call.
 */
#include "KovaSettings.h"

#include <QStandardPaths>

namespace {
// Written with forward slashes because it is compared after backslashes have been converted.
const char kSettingsRoot[] = "HKEY_CURRENT_USER/Software/";
}

QString KovaSettings::mainKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\KOVARI");
}

QString KovaSettings::simulationKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\KOVARI\\SIMULATION");
}

// "HKEY_CURRENT_USER\Software\KOVARI\SIMULATION" gives vendor "KOVARI" and group "SIMULATION";
// "KOVARI/A/B" gives group "A/B". An empty path falls back to vendor KOVARI with no group.
void KovaSettings::splitKeyPath(const QString& keyPath, QString& vendor, QString& group)
{
    QString path = keyPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Key names of the registry are not case-sensitive; the root prefix is optional.
    if (path.startsWith(QLatin1String(kSettingsRoot), Qt::CaseInsensitive))
        path = path.mid(int(sizeof(kSettingsRoot)) - 1);
    // Skipping empty parts makes doubled, leading or trailing separators harmless.
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    vendor = parts.isEmpty() ? QStringLiteral("KOVARI") : parts.takeFirst();
    // Never let a key path climb out of the configuration folder.
    if (vendor == QLatin1String(".") || vendor == QLatin1String(".."))
        vendor = QStringLiteral("KOVARI");
    group = parts.join(QLatin1Char('/'));
}

QString KovaSettings::iniFilePath(const QString& keyPath)
{
    QString vendor;
    QString group;
    splitKeyPath(keyPath, vendor, group);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + vendor +
           QLatin1Char('/') + vendor + QStringLiteral(".ini");
}

KovaSettings::KovaSettings(const QString& keyPath, QObject* parent)
    : QSettings(iniFilePath(keyPath), QSettings::IniFormat, parent), mKeyPath(keyPath)
{
    // Set before any value is accessed, so that non-ASCII text is read and written as UTF-8.
    setIniCodec("UTF-8");
    QString vendor;
    QString group;
    splitKeyPath(keyPath, vendor, group);
    // Without a group, names sit at the top level of the file.
    if (!group.isEmpty())
        beginGroup(group);
}

KovaSettings::~KovaSettings() = default;

QVariant KovaSettings::readValue(const QString& keyPath, const QString& name, const QVariant& defaultValue)
{
    KovaSettings settings(keyPath);
    return settings.value(name, defaultValue);
}

bool KovaSettings::hasValue(const QString& keyPath, const QString& name)
{
    KovaSettings settings(keyPath);
    return settings.contains(name);
}

void KovaSettings::writeValue(const QString& keyPath, const QString& name, const QVariant& value)
{
    KovaSettings settings(keyPath);
    settings.setValue(name, value);
    // Writes the change out before returning, and merges in what other processes stored meanwhile.
    settings.sync();
}

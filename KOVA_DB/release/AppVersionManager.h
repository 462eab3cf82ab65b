// The application's built-in release history: a fixed list of releases, oldest
// appended first, whose last entry is the running release. Users (the change-log
// writers, the main window, the run-condition file, the template choice) build their
// own manager and read currVersion(); no state is shared, so any thread may do so.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

// One release: name ("<product>_V<version text>"), the three version numbers as
// texts, the release note and the date as "yyyyMMdd".
class KOVA_DB_EXPORT AppVersion
{
public:
    AppVersion() = default;
    AppVersion(const AppVersion& other) = default;
    AppVersion& operator=(const AppVersion& other) = default;
    ~AppVersion() = default;

    qint32 spareNumber = 0;
    QString versionName;
    QString majorVersion;
    QString minorVersion;
    QString patchVersion;
    QString spareText;
    QString updateContent;
    QString versionDate;
};

class KOVA_DB_EXPORT AppVersionManager
{
public:
    AppVersionManager();
    AppVersionManager(const AppVersionManager& other) = default;
    AppVersionManager& operator=(const AppVersionManager& other) = default;
    ~AppVersionManager() = default;

    // Empties the list and appends the built-in releases in their fixed order.
    void init();
    // Copy of the last entry: the running release.
    AppVersion currVersion();
    // Writes the header line and one "name,date,note" line per entry, UTF-8.
    // A file that cannot be written is silently left alone.
    void writeToFile(QString filePath);

    QList<AppVersion> mlAppVersion;

private:
    void append(const QString& name, const QString& date, const QString& major, const QString& minor,
                const QString& patch, const QString& note = QString());
};

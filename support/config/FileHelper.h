// Application folder layout below one base folder, and the readers of the
// configuration files. Static only; the base folder is set once at start-up,
// before other threads run.
#pragma once
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include "KovaSupportGlobal.h"

// Object of the last configuration file read and parsed successfully.
extern KOVA_SUPPORT_EXPORT QJsonObject gJsonConfig;

class KOVA_SUPPORT_EXPORT FileHelper : public QObject
{
    Q_OBJECT
public:
    explicit FileHelper(QObject* parent = nullptr);
    virtual ~FileHelper();

    // Stores the base folder unchanged (callers pass a folder ending in "/").
    static void setBaseDirPath(const QString& path);
    // The base folder as stored; empty when nobody set it.
    static QString appDir();

    static QString backupDir();
    static QString chartDir();
    static QString dataDir();
    static QString docDir();
    static QString models3dDir();
    static QString tempDir();
    static QString snapshotDir();
    static QString logDir(const QString& name);
    static QString simuReusltDir(const QString& leaf, const QString& netFile, const QString& root);
    static QString snapshotDir(const QString& leaf, const QString& netFile, const QString& root);
    static QString roadStructureDir(const QString& leaf, const QString& netFile);

    static QJsonObject readConfigFile();
    static QJsonObject readDistributedConfigFile();

    static QStringList exampleFileNames();

private:
    // Folder of the running executable, also before the application object exists.
    static QString executableDir();
    // Base folder when set, else the executable's folder (no trailing separator).
    static QString effectiveBaseDir();
    // Folder the configuration readers append their file name to.
    static QString configFolder();
    static QString ensureDir(const QString& path);
    static QString ensureLevels(const QString& top, const QString& kind, const QString& netFile, const QString& leaf);
    static QJsonObject readJsonFile(const QString& fileName, bool withLog);

    static QString appDirPath;
};

// Application folder layout below one base folder, and the readers of the
// configuration files. Static only; the base folder is set once at start-up,
// before other threads run.
#pragma once
#include <functional>

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include "KovaSupportGlobal.h"

// Object of the last configuration file read and parsed successfully.
extern KOVA_SUPPORT_EXPORT QJsonObject gJsonConfig;

class QWidget;

class KOVA_SUPPORT_EXPORT FileHelper : public QObject
{
    Q_OBJECT
public:
    explicit FileHelper(QObject* parent = nullptr);
    virtual ~FileHelper();

    // Stores the base folder unchanged (callers pass a folder ending in "/").
    static void setBaseDirPath(const QString& path);
    // The base folder a script's process takes when it names no workspace: the folder of the
    // system's libraries, whose shipped folders (Models3d, Doc) are read from it. Nothing a run
    // writes goes there (baseDirIsLibraryFolder): its results go beside the network file, and no
    // config.json is made or read there for a run; the folders the system writes (Backup, Chart,
    // Data, Log, SimuResult, Snapshot, Temp) are made in the user's data folder ("kovari" there).
    static void setLibraryBaseDirPath(const QString& path);
    // The base folder is the libraries' folder (setLibraryBaseDirPath), not a workspace.
    static bool baseDirIsLibraryFolder();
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
    // The workspace's "SimuResult" folder, where every run's results go (made when missing): the
    // start folder of the result windows' folder choices.
    static QString simuResultRoot();
    static QString snapshotDir(const QString& leaf, const QString& netFile, const QString& root);
    static QString roadStructureDir(const QString& leaf, const QString& netFile);

    // The settings of config.json; empty when the file is missing or cannot be read as settings.
    // The file is parsed again only when it changed on disk (many readers ask at start-up).
    static QJsonObject readConfigFile();
    static QJsonObject readDistributedConfigFile();

    // config.json for a writer that changes some keys and writes the others back as they are:
    // false, with the reason, when the file exists but cannot be read as one settings object (a
    // syntax error, a truncated file, nesting too deep, unreadable). Such a file must stay as it
    // is: the settings it holds would be lost. A missing or blank file gives an empty object.
    static bool readConfigForUpdate(QJsonObject* config, QString* problem = nullptr);
    // Reads config.json for update, lets change alter the settings and writes the file whole.
    // Nothing is written when the file cannot be read as settings; the user is told (once). Nor
    // when the base folder is the libraries' folder (false, said in the log).
    static bool updateConfigFile(const std::function<void(QJsonObject&)>& change);
    // Why the path cannot be opened as a file to read (judged without opening it, so a named pipe
    // or a device never blocks the caller): empty for a regular file (or a link to one), else
    // "文件不存在" or "不是普通文件（…）" naming what it is (a folder, a named pipe, a device, a socket).
    static QString notRegularFileReason(const QString& path);
    // Why config.json cannot be read as settings; empty when it can or when it is missing.
    static QString configFileProblem();
    // Tells the user through the dialog service that config.json is neither used nor written,
    // once for each state of the file (a fixed or replaced file that breaks again is told again).
    // Does nothing when the file reads as settings.
    static void reportConfigProblemOnce(QWidget* parent = nullptr);

    static QStringList exampleFileNames();

private:
    // Folder of the running executable, also before the application object exists.
    static QString executableDir();
    // Base folder when set, else the executable's folder (no trailing separator).
    static QString effectiveBaseDir();
    // The folder the written folders (Backup, Chart, Data, Log, SimuResult, Snapshot, Temp) go
    // below: the base folder, but for the libraries' folder, whose place the user's data folder
    // ("kovari" in it) takes.
    static QString writableBaseDir();
    // Folder the configuration readers append their file name to.
    static QString configFolder();
    static QString ensureDir(const QString& path);
    static QString ensureLevels(const QString& top, const QString& kind, const QString& netFile, const QString& leaf);
    static QJsonObject readJsonFile(const QString& fileName, bool withLog);
    static QString configFilePath();

    static QString appDirPath;
    static bool sbBaseIsLibraryFolder;
};

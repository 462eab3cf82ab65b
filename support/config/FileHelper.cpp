#include "FileHelper.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

#include "DmpHelper.h"
#include "KovaDialogService.h"

#include <sys/stat.h>

QJsonObject gJsonConfig;

QString FileHelper::appDirPath;
bool FileHelper::sbBaseIsLibraryFolder = false;

FileHelper::FileHelper(QObject* parent) : QObject(parent) {}

FileHelper::~FileHelper() = default;

void FileHelper::setBaseDirPath(const QString& path)
{
    appDirPath = path;
    sbBaseIsLibraryFolder = false;
    // The crash handler cannot touch a QString from a signal handler: it keeps its own copy.
    DmpHelper::setDumpFolder(path);
}

void FileHelper::setLibraryBaseDirPath(const QString& path)
{
    setBaseDirPath(path);
    sbBaseIsLibraryFolder = !path.isEmpty();
}

bool FileHelper::baseDirIsLibraryFolder()
{
    return sbBaseIsLibraryFolder;
}

QString FileHelper::appDir()
{
    return appDirPath;
}

QString FileHelper::notRegularFileReason(const QString& path)
{
    // stat, never open: opening a named pipe for reading waits for a writer.
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("文件不存在");
    const mode_t type = info.st_mode & S_IFMT;
    if (type == S_IFREG)
        return QString();
    QString what;
    switch (type) {
    case S_IFDIR:
        what = QStringLiteral("文件夹");
        break;
    case S_IFIFO:
        what = QStringLiteral("命名管道");
        break;
    case S_IFCHR:
        what = QStringLiteral("字符设备");
        break;
    case S_IFBLK:
        what = QStringLiteral("块设备");
        break;
    case S_IFSOCK:
        what = QStringLiteral("套接字");
        break;
    default:
        what = QStringLiteral("特殊文件");
        break;
    }
    return QStringLiteral("不是普通文件（%1）").arg(what);
}

QString FileHelper::executableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists the toolkit has no answer; an empty folder
    // would put every path in the file-system root.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString FileHelper::effectiveBaseDir()
{
    // The folders below are appended with their own separator: a base stored with its closing
    // "/" (as the launcher and the workspace give it) loses it here, or every path they hand out,
    // printed and shown, reads "base//Models3d".
    QString base = appDirPath.isEmpty() ? executableDir() : appDirPath;
    while (base.size() > 1 && (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\'))))
        base.chop(1);
    return base;
}

QString FileHelper::writableBaseDir()
{
    if (!sbBaseIsLibraryFolder)
        return effectiveBaseDir();
    // The libraries' folder is the build's or the install's: what the system writes (its scratch
    // networks, backups, logs, charts) goes to the user's data folder instead.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    folder += QStringLiteral("/kovari");
    QDir().mkpath(folder);
    return folder;
}

QString FileHelper::configFolder()
{
    if (!appDirPath.isEmpty())
        return appDirPath;
    QString dir = executableDir();
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// Creates exactly this one folder (not its parents) when nothing exists at the path.
// Failures are silent: the caller finds out when it opens a file there.
QString FileHelper::ensureDir(const QString& path)
{
    if (!QFileInfo::exists(path))
        QDir().mkdir(path);
    return path;
}

QString FileHelper::ensureLevels(const QString& top, const QString& kind, const QString& netFile, const QString& leaf)
{
    // The network's level is named after its file or server database: a name that is no folder
    // of its own ("", "." or "..", as a server database may be called) would put the leaf beside
    // the kind's folder or in it, among the other networks' folders.
    const QString networkLevel =
        netFile.isEmpty() || netFile == QLatin1String(".") || netFile == QLatin1String("..") ? QStringLiteral("_")
                                                                                            : netFile;
    const QString first = top + QLatin1Char('/') + kind;
    const QString second = first + QLatin1Char('/') + networkLevel;
    const QString third = second + QLatin1Char('/') + leaf;
    // Each level only once the level above it exists.
    if (QFileInfo::exists(ensureDir(first)) && QFileInfo::exists(ensureDir(second)))
        ensureDir(third);
    return third;
}

QString FileHelper::backupDir()
{
    return ensureDir(writableBaseDir() + QStringLiteral("/Backup"));
}

QString FileHelper::chartDir()
{
    return ensureDir(writableBaseDir() + QStringLiteral("/Chart"));
}

QString FileHelper::simuResultRoot()
{
    return ensureDir(writableBaseDir() + QStringLiteral("/SimuResult"));
}

QString FileHelper::dataDir()
{
    return ensureDir(writableBaseDir() + QStringLiteral("/Data"));
}

QString FileHelper::docDir()
{
    return ensureDir(effectiveBaseDir() + QStringLiteral("/Doc"));
}

QString FileHelper::models3dDir()
{
    return ensureDir(effectiveBaseDir() + QStringLiteral("/Models3d"));
}

QString FileHelper::tempDir()
{
    return ensureDir(writableBaseDir() + QStringLiteral("/Temp"));
}

QString FileHelper::snapshotDir()
{
    return ensureDir(writableBaseDir() + QStringLiteral("/Snapshot"));
}

QString FileHelper::logDir(const QString& name)
{
    const QString log = writableBaseDir() + QStringLiteral("/Log");
    ensureDir(log);
    if (name.isEmpty())
        return log;
    const QString sub = log + QLatin1Char('/') + name;
    if (QFileInfo::exists(log))
        ensureDir(sub);
    return sub;
}

QString FileHelper::simuReusltDir(const QString& leaf, const QString& netFile, const QString& root)
{
    const QString top = root.isEmpty() ? writableBaseDir() : root;
    return ensureLevels(top, QStringLiteral("SimuResult"), netFile, leaf);
}

QString FileHelper::snapshotDir(const QString& leaf, const QString& netFile, const QString& root)
{
    const QString top = root.isEmpty() ? writableBaseDir() : root;
    return ensureLevels(top, QStringLiteral("Snapshot"), netFile, leaf);
}

QString FileHelper::roadStructureDir(const QString& leaf, const QString& netFile)
{
    return ensureLevels(writableBaseDir(), QStringLiteral("RoadStructure"), netFile, leaf);
}

namespace {

// What a settings file held when it was last parsed, and the state of the file on disk then, so
// that a reader asks for a parse only when the file changed (a 30 MB file read by a dozen readers
// at start-up was parsed a dozen times).
struct ParsedSettings
{
    bool exists = false;
    bool readable = false; // opened and read
    bool parsed = false;   // parsed as a JSON document
    QJsonObject object;    // the settings when the document is an object
    int parseError = 0;    // the parser's error code when not parsed
    QString problem;       // why the file is not one settings object; empty when it is, is blank or is missing
    // State of the file when parsed: size and modification time (as fine as the system keeps it).
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
};

std::mutex gParsedSettingsLock;
QHash<QString, ParsedSettings> gParsedSettings;
// The state of config.json last reported to the user (path, size, time): told once per state.
std::mutex gReportedLock;
QString gReportedState;

bool fileState(const QString& path, std::uintmax_t* size, std::filesystem::file_time_type* modified)
{
    std::error_code error;
    const std::filesystem::path native(QFile::encodeName(path).toStdString());
    *size = std::filesystem::file_size(native, error);
    if (error)
        return false;
    *modified = std::filesystem::last_write_time(native, error);
    return !error;
}

ParsedSettings parseSettingsFile(const QString& path)
{
    ParsedSettings parsed;
    QFile file(path);
    parsed.exists = file.exists();
    if (!parsed.exists)
        return parsed;
    fileState(path, &parsed.size, &parsed.modified);
    if (!file.open(QIODevice::ReadOnly)) {
        parsed.problem = QStringLiteral("cannot be opened for reading: %1").arg(file.errorString());
        return parsed;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    parsed.readable = true;
    QString text = QString::fromUtf8(bytes);
    const int nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        // A blank file holds nothing to lose: a writer may replace it.
        if (!text.trimmed().isEmpty())
            parsed.problem = QStringLiteral("%1 at character %2").arg(error.errorString()).arg(error.offset);
        parsed.parseError = int(error.error);
        return parsed;
    }
    parsed.parsed = true;
    if (!doc.isObject()) {
        parsed.problem = QStringLiteral("the document is not one settings object");
        return parsed;
    }
    parsed.object = doc.object();
    return parsed;
}

// The parsed file, parsed again only when its size or modification time changed.
ParsedSettings parsedSettings(const QString& path)
{
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    const bool present = fileState(path, &size, &modified);
    {
        std::lock_guard<std::mutex> lock(gParsedSettingsLock);
        const auto cached = gParsedSettings.constFind(path);
        if (present && cached != gParsedSettings.constEnd() && cached->size == size && cached->modified == modified)
            return *cached;
    }
    const ParsedSettings parsed = parseSettingsFile(path);
    std::lock_guard<std::mutex> lock(gParsedSettingsLock);
    if (parsed.exists)
        gParsedSettings.insert(path, parsed);
    else
        gParsedSettings.remove(path);
    return parsed;
}

} // namespace

QJsonObject FileHelper::readJsonFile(const QString& fileName, bool withLog)
{
    const QString path = configFolder() + fileName;
    if (withLog)
        qInfo("FileHelper::readConfigFile: from path: %s", qUtf8Printable(path));
    const ParsedSettings parsed = parsedSettings(path);
    if (!parsed.exists) {
        if (withLog)
            qInfo("FileHelper::readConfigFile: is not exist");
        return QJsonObject();
    }
    if (!parsed.readable) {
        if (withLog)
            qInfo("FileHelper::readConfigFile: can't be open in mode ReadOnly");
        return QJsonObject();
    }
    if (!parsed.parsed) {
        if (withLog)
            qInfo("FileHelper::readConfigFile: parse faild, error code: %d", parsed.parseError);
        return QJsonObject();
    }
    gJsonConfig = parsed.object;
    return gJsonConfig;
}

QString FileHelper::configFilePath()
{
    return configFolder() + QStringLiteral("config.json");
}

bool FileHelper::readConfigForUpdate(QJsonObject* config, QString* problem)
{
    const ParsedSettings parsed = parsedSettings(configFilePath());
    if (!parsed.problem.isEmpty()) {
        if (problem)
            *problem = parsed.problem;
        return false;
    }
    if (config)
        *config = parsed.object;
    return true;
}

QString FileHelper::configFileProblem()
{
    return parsedSettings(configFilePath()).problem;
}

bool FileHelper::updateConfigFile(const std::function<void(QJsonObject&)>& change)
{
    QJsonObject config;
    QString problem;
    const QString path = configFilePath();
    if (!readConfigForUpdate(&config, &problem)) {
        qWarning("The settings are not stored: %s cannot be read as settings (%s).", qUtf8Printable(path),
                 qUtf8Printable(problem));
        reportConfigProblemOnce();
        return false;
    }
    change(config);
    // The libraries' folder is the build's or the install's: settings stay in memory.
    if (sbBaseIsLibraryFolder) {
        qInfo("The settings are not stored: without a workspace %s would be in the system's libraries' folder.",
              qUtf8Printable(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("The settings are not stored: %s cannot be written (%s).", qUtf8Printable(path),
                 qUtf8Printable(file.errorString()));
        return false;
    }
    file.write(QJsonDocument(config).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qWarning("The settings are not stored: %s cannot be written (%s).", qUtf8Printable(path),
                 qUtf8Printable(file.errorString()));
        return false;
    }
    return true;
}

void FileHelper::reportConfigProblemOnce(QWidget* parent)
{
    const QString path = configFilePath();
    const ParsedSettings parsed = parsedSettings(path);
    if (parsed.problem.isEmpty())
        return;
    const QString state = QStringLiteral("%1|%2|%3")
                              .arg(path)
                              .arg(qulonglong(parsed.size))
                              .arg(qlonglong(parsed.modified.time_since_epoch().count()));
    {
        std::lock_guard<std::mutex> lock(gReportedLock);
        if (gReportedState == state)
            return;
        gReportedState = state;
    }
    KovaDialogService::instance()->warning(
        parent, tr("配置文件"),
        tr("配置文件 %1 无法读取（%2）。\n其中的设置（数据库连接、输出选项、最近打开的文件等）本次未被使用，"
           "程序也不会改写该文件。请修正或删除该文件后重新启动。")
            .arg(QDir::toNativeSeparators(path), parsed.problem));
}

QJsonObject FileHelper::readConfigFile()
{
    return readJsonFile(QStringLiteral("config.json"), true);
}

QJsonObject FileHelper::readDistributedConfigFile()
{
    return readJsonFile(QStringLiteral("distributed_config.json"), false);
}

QStringList FileHelper::exampleFileNames()
{
    return {
        tr("单车道路段.kova"),       tr("双车道路段.kova"),       tr("三车道路段.kova"),
        tr("四车道路段.kova"),       tr("车道合流.kova"),         tr("车道分流.kova"),
        tr("十字交叉口.kova"),       tr("T形交叉口.kova"),        tr("Y形交叉口.kova"),
        tr("五路交叉口.kova"),       tr("环形交叉口.kova"),       tr("信号控制交叉口.kova"),
        tr("无信号交叉口.kova"),     tr("干线协调控制.kova"),     tr("感应信号控制.kova"),
        tr("行人过街信号.kova"),     tr("高速公路基本路段.kova"), tr("高速公路入口匝道.kova"),
        tr("高速公路出口匝道.kova"), tr("高速公路交织区.kova"),   tr("互通立交.kova"),
        tr("苜蓿叶立交.kova"),       tr("城市快速路.kova"),       tr("公交专用道.kova"),
        tr("公交站点.kova"),         tr("公交线路.kova"),         tr("港湾式公交站.kova"),
        tr("路径决策点.kova"),       tr("路径流量比例.kova"),     tr("车辆组成.kova"),
        tr("发车点.kova"),           tr("数据采集器.kova"),       tr("排队计数器.kova"),
        tr("行程时间检测器.kova"),   tr("事故区.kova"),           tr("施工区.kova"),
        tr("限行区.kova"),           tr("减速区.kova"),           tr("车道借用改建.kova"),
        tr("收费站.kova"),           tr("路侧停车.kova"),         tr("行人仿真.kova"),
        tr("行人楼梯.kova"),         tr("机动车排放.kova"),       tr("交叉口评价.kova"),
        tr("路网着色.kova"),         tr("三维显示.kova"),         tr("地图底图.kova"),
        tr("二次开发示例.kova"),
    };
}

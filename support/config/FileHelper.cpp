#include "FileHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include "DmpHelper.h"

QJsonObject gJsonConfig;

QString FileHelper::appDirPath;

FileHelper::FileHelper(QObject* parent) : QObject(parent) {}

FileHelper::~FileHelper() = default;

void FileHelper::setBaseDirPath(const QString& path)
{
    appDirPath = path;
    // The crash handler cannot touch a QString from a signal handler: it keeps its own copy.
    DmpHelper::setDumpFolder(path);
}

QString FileHelper::appDir()
{
    return appDirPath;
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
    if (!appDirPath.isEmpty())
        return appDirPath;
    return executableDir();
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
    const QString first = top + QLatin1Char('/') + kind;
    const QString second = first + QLatin1Char('/') + netFile;
    const QString third = second + QLatin1Char('/') + leaf;
    // Each level only once the level above it exists.
    if (QFileInfo::exists(ensureDir(first)) && QFileInfo::exists(ensureDir(second)))
        ensureDir(third);
    return third;
}

QString FileHelper::backupDir()
{
    return ensureDir(effectiveBaseDir() + QStringLiteral("/Backup"));
}

QString FileHelper::chartDir()
{
    return ensureDir(effectiveBaseDir() + QStringLiteral("/Chart"));
}

QString FileHelper::dataDir()
{
    return ensureDir(effectiveBaseDir() + QStringLiteral("/Data"));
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
    return ensureDir(effectiveBaseDir() + QStringLiteral("/Temp"));
}

QString FileHelper::snapshotDir()
{
    return ensureDir(effectiveBaseDir() + QStringLiteral("/Snapshot"));
}

QString FileHelper::logDir(const QString& name)
{
    const QString log = effectiveBaseDir() + QStringLiteral("/Log");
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
    const QString top = root.isEmpty() ? effectiveBaseDir() : root;
    return ensureLevels(top, QStringLiteral("SimuResult"), netFile, leaf);
}

QString FileHelper::snapshotDir(const QString& leaf, const QString& netFile, const QString& root)
{
    const QString top = root.isEmpty() ? effectiveBaseDir() : root;
    return ensureLevels(top, QStringLiteral("Snapshot"), netFile, leaf);
}

QString FileHelper::roadStructureDir(const QString& leaf, const QString& netFile)
{
    return ensureLevels(effectiveBaseDir(), QStringLiteral("RoadStructure"), netFile, leaf);
}

QJsonObject FileHelper::readJsonFile(const QString& fileName, bool withLog)
{
    const QString path = configFolder() + fileName;
    if (withLog)
        qInfo("FileHelper::readConfigFile: from path: %s", qUtf8Printable(path));
    QFile file(path);
    if (!file.exists()) {
        if (withLog)
            qInfo("FileHelper::readConfigFile: is not exist");
        return QJsonObject();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (withLog)
            qInfo("FileHelper::readConfigFile: can't be open in mode ReadOnly");
        return QJsonObject();
    }
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const int nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        if (withLog)
            qInfo("FileHelper::readConfigFile: parse faild, error code: %d", int(error.error));
        return QJsonObject();
    }
    gJsonConfig = doc.object();
    return gJsonConfig;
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

#include "ModelImport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <memory>
#include <mutex>

#include <dlfcn.h>

#include <spdlog/spdlog.h>

#include "ModelFile.h"
#include "ModelMeshForm.h"

namespace {

struct ImportSettings
{
    std::mutex mutex;
    QString program;
    int timeoutMs = 0;
    int childMegabytes = 0;
    // Refusals of files whose mark could not be written (no cache folder): key -> why.
    QHash<QString, QString> refused;
};

ImportSettings& settings()
{
    static ImportSettings s;
    return s;
}

QString cacheFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return QString();
    const QString folder = base + QStringLiteral("/kovari/models3d");
    return QDir().mkpath(folder) ? folder : QString();
}

// The file as it is now, with the kind it is read as: a file changed since reads afresh.
QString keyOf(const QString& path, const QString& kind)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QString();
    const QByteArray identity = info.absoluteFilePath().toUtf8() + '\n' + QByteArray::number(info.size()) + '\n' +
                                QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n' + kind.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex());
}

QString readMark(const QString& markPath)
{
    QFile mark(markPath);
    if (!mark.open(QIODevice::ReadOnly))
        return QString();
    const QString why = QString::fromUtf8(mark.readAll()).trimmed();
    return why.isEmpty() ? QStringLiteral("refused by an earlier import") : why;
}

void markRefused(const QString& folder, const QString& key, const QString& why)
{
    if (!folder.isEmpty()) {
        QSaveFile mark(folder + QLatin1Char('/') + key + QStringLiteral(".refused"));
        if (mark.open(QIODevice::WriteOnly) && mark.write(why.toUtf8()) >= 0 && mark.commit())
            return;
    }
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().refused.insert(key, why);
}

ModelData emptyModel(const QString& kind)
{
    ModelData empty;
    empty.kind = kind;
    return empty;
}

// The child's own lines (the loader's warnings) in this process's log.
void passOnLines(const QByteArray& bytes)
{
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray text = line.trimmed();
        if (!text.isEmpty())
            spdlog::warn("{}", text.toStdString());
    }
}

// A child whose import goes on in the background, with the callers that wait for it. Destroyed
// while it runs (at the application's end, or by resetForTest) it ends its process without a
// word: the file is not marked refused and nobody is called.
class BackgroundImport : public QProcess
{
public:
    ~BackgroundImport() override;

    QString key;
    QList<std::function<void()>> waiting;
};

// Files whose import goes on in the background (key), on the thread that started them.
QHash<QString, BackgroundImport*>& importsUnderway()
{
    thread_local QHash<QString, BackgroundImport*> imports;
    return imports;
}

BackgroundImport::~BackgroundImport()
{
    disconnect(); // its end is nobody's news now
    if (state() != QProcess::NotRunning) {
        kill();
        waitForFinished(-1);
    }
    if (!key.isEmpty() && importsUnderway().value(key) == this)
        importsUnderway().remove(key);
}

} // namespace

QString ModelImport::program()
{
    {
        std::lock_guard<std::mutex> lock(settings().mutex);
        if (!settings().program.isEmpty())
            return settings().program;
    }
    Dl_info info;
    QString folder;
    if (dladdr(reinterpret_cast<void*>(&ModelImport::program), &info) && info.dli_fname)
        folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    else
        folder = QCoreApplication::applicationDirPath();
    const QString path = folder + QStringLiteral("/kovari_model_import");
    return QFileInfo(path).isExecutable() ? path : QString();
}

void ModelImport::setProgramForTest(const QString& program)
{
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().program = program;
}

void ModelImport::setTimeoutForTest(int milliseconds)
{
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().timeoutMs = milliseconds;
}

void ModelImport::setChildMegabytesForTest(int megabytes)
{
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().childMegabytes = megabytes;
}

void ModelImport::resetForTest()
{
    // The imports going on in the background on this thread end without a word.
    const QList<BackgroundImport*> underway = importsUnderway().values();
    importsUnderway().clear();
    qDeleteAll(underway);
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().program.clear();
    settings().timeoutMs = 0;
    settings().childMegabytes = 0;
    settings().refused.clear();
}

QString ModelImport::refusal(const QString& path, const QString& kind)
{
    const QString key = keyOf(path, kind);
    if (key.isEmpty())
        return QString();
    {
        std::lock_guard<std::mutex> lock(settings().mutex);
        const auto found = settings().refused.constFind(key);
        if (found != settings().refused.constEnd())
            return found.value();
    }
    const QString folder = cacheFolder();
    return folder.isEmpty() ? QString() : readMark(folder + QLatin1Char('/') + key + QStringLiteral(".refused"));
}

namespace {

// What an ended child leaves: the refusal it earns the file (it was stopped, or crashed), else
// empty; its warnings go into the log.
QString refusalOfChild(QProcess& child, bool stopped, int timeoutMs)
{
    passOnLines(child.readAllStandardError());
    if (stopped)
        return QStringLiteral("the importer did not finish within %1 s").arg(timeoutMs / 1000.0);
    if (child.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("the importer ended with a crash");
    if (child.exitCode() == ModelImport::kOutOfMemoryExit)
        return QStringLiteral("its import needs more memory than a model may take");
    return QString();
}

// The model an ended child gave, or the empty one (with the log line why).
ModelData modelOfChild(QProcess& child, const QString& refused, const QString& folder, const QString& key,
                       const QString& formPath, const QString& path, const QString& kind)
{
    const std::string name = path.toStdString();
    if (!refused.isEmpty()) {
        QFile::remove(formPath);
        markRefused(folder, key, refused);
        spdlog::warn("3D model {}: refused ({}); drawn as an empty model", name, refused.toStdString());
        return emptyModel(kind);
    }
    ModelData model;
    QString why;
    if (child.exitCode() != 0 || !ModelMeshForm::read(formPath, model, &why)) {
        spdlog::warn("3D model {}: the importer gave no model (exit code {}{}); drawn as an empty model", name,
                     child.exitCode(), why.isEmpty() ? std::string() : ", " + why.toStdString());
        return emptyModel(kind);
    }
    model.kind = kind;
    return model;
}

} // namespace

ModelData ModelImport::load(const QString& path, const QString& kind)
{
    return load(path, kind, -1, {});
}

ModelData ModelImport::load(const QString& path, const QString& kind, int waitMs, const std::function<void()>& ready)
{
    const std::string name = path.toStdString();
    const QString key = keyOf(path, kind);
    if (key.isEmpty())
        return ModelFile::load(path, kind); // no such file: the loader says so at once
    if (BackgroundImport* underway = importsUnderway().value(key)) {
        if (ready)
            underway->waiting << ready; // told too when it ended
        return emptyModel(kind);
    }
    const QString why = refusal(path, kind);
    if (!why.isEmpty()) {
        spdlog::warn("3D model {}: refused ({}); drawn as an empty model", name, why.toStdString());
        return emptyModel(kind);
    }
    const QString folder = cacheFolder();
    QTemporaryDir scratch; // only where there is no cache folder
    const QString formPath =
        (folder.isEmpty() ? scratch.path() : folder) + QLatin1Char('/') + key + QStringLiteral(".mesh");
    ModelData model;
    QString formWhy;
    if (QFileInfo::exists(formPath)) {
        if (ModelMeshForm::read(formPath, model, &formWhy)) {
            model.kind = kind; // the caller's text (the child's is never a null one)
            return model;
        }
        spdlog::warn("3D model {}: the cached form {} is refused ({}); read again", name, formPath.toStdString(),
                     formWhy.toStdString());
        QFile::remove(formPath);
    }

    // A file past the loader's bounds (what its import would take in memory among them) is
    // refused here, before a child that the time bound alone would not keep from exhausting the
    // machine's memory is started for it; the cache remembers it.
    const QString bounds = ModelFile::refusal(path);
    if (!bounds.isEmpty()) {
        markRefused(folder, key, bounds);
        spdlog::warn("3D model {}: refused ({}); drawn as an empty model", name, bounds.toStdString());
        return emptyModel(kind);
    }
    const QString importer = program();
    if (importer.isEmpty()) {
        spdlog::warn("3D model {}: read in the workbench's own process: kovari_model_import is not installed "
                     "beside the model library",
                     name);
        return ModelFile::load(path, kind);
    }
    int timeoutMs = kTimeoutMs;
    int megabytes = kMaxChildMegabytes;
    {
        std::lock_guard<std::mutex> lock(settings().mutex);
        if (settings().timeoutMs > 0)
            timeoutMs = settings().timeoutMs;
        if (settings().childMegabytes > 0)
            megabytes = settings().childMegabytes;
    }
    // Without a cache folder the form lives in a folder of this call only: the call waits.
    const bool background = ready && !folder.isEmpty() && waitMs >= 0 && waitMs < timeoutMs;
    auto* child = new BackgroundImport;
    child->setProcessChannelMode(QProcess::SeparateChannels);
    child->start(importer, {path, kind, formPath, QStringLiteral("--max-mb=%1").arg(megabytes)});
    if (!child->waitForStarted(timeoutMs)) {
        spdlog::warn("3D model {}: read in the workbench's own process: {} did not start: {}", name,
                     importer.toStdString(), child->errorString().toStdString());
        delete child;
        return ModelFile::load(path, kind);
    }
    child->closeWriteChannel();
    if (child->waitForFinished(background ? waitMs : timeoutMs) || !background) {
        const bool stopped = child->state() != QProcess::NotRunning;
        if (stopped) {
            child->kill();
            child->waitForFinished(-1);
        }
        const QString refused = refusalOfChild(*child, stopped, timeoutMs);
        model = modelOfChild(*child, refused, folder, key, formPath, path, kind);
        delete child;
        return model;
    }
    // Still running: it goes on while the caller draws the file as an empty model, and is stopped
    // at the time bound, or when the application ends (the process object, the application's
    // child, then ends its process, leaving no mark).
    if (QCoreApplication::instance() && QCoreApplication::instance()->thread() == child->thread())
        child->setParent(QCoreApplication::instance());
    child->key = key;
    child->waiting << ready;
    importsUnderway().insert(key, child);
    auto stopped = std::make_shared<bool>(false);
    QTimer::singleShot(timeoutMs - waitMs, child, [child, stopped] {
        *stopped = true;
        child->kill();
    });
    QObject::connect(child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), child,
                     [=](int, QProcess::ExitStatus) {
                         const QString refused = refusalOfChild(*child, *stopped, timeoutMs);
                         modelOfChild(*child, refused, folder, key, formPath, path, kind);
                         importsUnderway().remove(key);
                         const QList<std::function<void()>> waiting = child->waiting;
                         child->deleteLater();
                         for (const std::function<void()>& told : waiting)
                             told();
                     });
    return emptyModel(kind);
}

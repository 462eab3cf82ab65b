/*
 * Fetches roads from an Overpass server and carries the answer through to links and connectors.
 * apply_import_network prepares the folders and the file name, getAndProcessData posts the query,
 * doRead gathers the bytes and doFinish hands them to parseAndSaveData. That saves the raw answer,
 * has a worker thread write the road file, and passes this file to the analyser. The file name is
 * the key that ties a reply to its buffer. mArea, mRoadClass and mLimit are set while a request is
 * prepared and read again when its answer is processed.
 */
#include "TileNetDownloader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QThread>
#include <QUrl>

#include "FileHelper.h"
#include "KovaDialogService.h"
#include "KovaVersion.h"
#include "TileNetAnalyser.h"
#include "TileNetCreator.h"
#include "TileNetGraph.h"
#include "TileNetRawData.h"

TileNetDownloader::TileNetDownloader(QWidget* parent)
    : QWidget(parent), mManager(new QNetworkAccessManager(this)), mAnalyser(new TileNetAnalyser(this))
{
    connect(mManager, &QNetworkAccessManager::finished, this, &TileNetDownloader::doFinish);
}

QString TileNetDownloader::overpassServer()
{
    const QString server = FileHelper::readConfigFile().value(QStringLiteral("__overpassserver")).toString();
    return server.isEmpty() ? QStringLiteral("https://overpass-api.de") : server;
}

int TileNetDownloader::overpassTimeoutSeconds()
{
    const int s = FileHelper::readConfigFile().value(QStringLiteral("__overpasstimeout")).toInt();
    // A missing, zero or negative setting falls back to the default, so the timeout handed to the
    // request is above zero.
    return s > 0 ? s : 180;
}

qint64 TileNetDownloader::answerLimitBytes()
{
    const double mb = FileHelper::readConfigFile().value(QStringLiteral("__overpasslimitmb")).toDouble();
    // Worked out in double so that a fraction of a megabyte counts: 0.5 gives 524288 bytes, while
    // an unset or negative value gives 256 MB, which is 268435456 bytes.
    return qint64((mb > 0 ? mb : 256) * 1024 * 1024);
}

QByteArray TileNetDownloader::userAgent()
{
    return QByteArrayLiteral("Kovari/" KOVA_VERSION " (traffic simulation workbench)");
}

QString TileNetDownloader::queryText(const OsmArea& area, const QString& filter)
{
    // Overpass expects south, west, north, east, so latitude comes before longitude here, unlike
    // in the arguments of the import slots. Fixed notation keeps an exponent out of the query.
    const QString bbox = QStringLiteral("%1,%2,%3,%4")
                             .arg(area.latMin, 0, 'f', 15)
                             .arg(area.lonMin, 0, 'f', 15)
                             .arg(area.latMax, 0, 'f', 15)
                             .arg(area.lonMax, 0, 'f', 15);
    // The ">" step adds the nodes of the ways found, also those outside the rectangle; without it
    // the ways would come with node ids but no positions to place them.
    return QStringLiteral("\n[out:json];\n(\n  way%1(%2);\n  >;\n);\nout body;\n").arg(filter).arg(bbox);
}

QByteArray TileNetDownloader::formBody(const QString& query)
{
    return "data=" + query.toUtf8().toPercentEncoding();
}

void TileNetDownloader::fail(const QString& reason)
{
    qWarning().noquote() << "OpenStreetMap road import failed:" << reason;
    KovaDialogService::instance()->warning(this, QStringLiteral("提示"),
                                           QStringLiteral("路网导入失败：%1").arg(reason));
    emit forSendOsmFinish(false);
}

void TileNetDownloader::apply_import_network(double lon1, double lat1, double lon2, double lat2, int road_class,
                                             QString save_data_path)
{
    mRawFolder = save_data_path + QStringLiteral("/before_process");
    mResultFolder = save_data_path + QStringLiteral("/after_process");
    for (const QString& folder : {mRawFolder, mResultFolder}) {
        if (!QDir().mkpath(folder)) {
            qWarning() << "Failed to create directory at" << folder;
            fail(QStringLiteral("Failed to create directory at %1").arg(folder));
            return;
        }
    }
    mRoadClass = road_class;
    const QString filename = mRawFolder + QLatin1Char('/') +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                             QStringLiteral(".json");
    getAndProcessData(lon1, lat1, lon2, lat2, filename, TileNetRawData::queryFilter(road_class));
}

void TileNetDownloader::getAndProcessData(double fLonReal1, double fLatReal1, double fLonReal2, double fLatReal2,
                                          QString filename, QString queryTemplate)
{
    // The two corners may come in any order: latitudes 31.3 and 31.2 give latMin 31.2 and latMax
    // 31.3.
    mArea = OsmArea::fromCorners(fLonReal1, fLatReal1, fLonReal2, fLatReal2);
    mLimit = answerLimitBytes();
    QNetworkRequest request(QUrl(overpassServer() + QStringLiteral("/api/interpreter")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // Qt counts this in milliseconds and aborts when no data moves for that long; a slow answer
    // that keeps arriving is not cut off.
    request.setTransferTimeout(overpassTimeoutSeconds() * 1000);
    QNetworkReply* reply = mManager->post(request, formBody(queryText(mArea, queryTemplate)));
    reply->setProperty("filename", filename);
    mBuffers.insert(filename, QByteArray());
    mFileOfReply.insert(reply, filename);
    connect(reply, &QNetworkReply::readyRead, this, &TileNetDownloader::doRead);
}

void TileNetDownloader::doRead()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    const QString filename = reply->property("filename").toString();
    auto it = mBuffers.find(filename);
    if (it == mBuffers.end())
        return;
    it->append(reply->readAll());
    if (it->size() > mLimit) {
        // Stop receiving at once: the answer is refused whole.
        mBuffers.remove(filename);
        // Has to be set before abort(), which makes the reply finish: doFinish reads the mark to
        // report the limit instead of a plain network error.
        reply->setProperty("oversized", true);
        reply->abort();
    }
}

void TileNetDownloader::doFinish(QNetworkReply* pReply)
{
    const QString filename = mFileOfReply.take(pReply);
    pReply->close();
    // Deleted later because the reply may still be in the middle of emitting the signal that led
    // here.
    pReply->deleteLater();
    if (filename.isEmpty())
        return; // not one of ours (or already handled)
    if (pReply->property("oversized").toBool()) {
        mBuffers.remove(filename);
        fail(QStringLiteral("The Overpass answer is larger than the limit of %1 MB (setting \"__overpasslimitmb\").")
                 .arg(mLimit / (1024 * 1024)));
        return;
    }
    if (pReply->error() != QNetworkReply::NoError) {
        mBuffers.remove(filename);
        qWarning() << "Error:" << pReply->errorString();
        fail(QStringLiteral("Error: %1").arg(pReply->errorString()));
        return;
    }
    QByteArray data = mBuffers.take(filename);
    data.append(pReply->readAll());
    parseAndSaveData(std::move(data), filename);
}

bool TileNetDownloader::processOffThread(QByteArray data, const QString& roadFile, QString* error, bool* cancelled)
{
    std::atomic_bool cancel{false};
    // Set last by the worker: what it wrote is read here after the wait (QThread::wait orders it
    // too, with locks a thread checker cannot see).
    std::atomic_bool done{false};
    bool ok = false;
    QString reason;
    // Copies taken on the GUI thread, so the worker does not read the members while a slot could
    // change them.
    const OsmArea area = mArea;
    const int roadClass = mRoadClass;
    // parseAndSaveData can be called without a request, and mLimit is then still 0.
    const qint64 limit = mLimit > 0 ? mLimit : answerLimitBytes();
    // The lambda works on locals of this method by reference, so the method must not return before
    // wait(). The local event loop below keeps the dialog painting and its cancel button working
    // meanwhile.
    QThread* worker = QThread::create([&] {
        ok = processOverpassAnswer(std::move(data), area, roadClass, limit, roadFile, &reason, &cancel);
        done.store(true, std::memory_order_release);
    });
    QProgressDialog dialog(QStringLiteral("正在处理路网数据..."), QStringLiteral("取消"), 0, 0, this);
    dialog.setWindowTitle(QStringLiteral("路网处理"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    // Cancelling sets the flag and does not quit the loop; the wait goes on until the worker has
    // finished.
    connect(&dialog, &QProgressDialog::canceled, &loop, [&cancel] { cancel.store(true); });
    dialog.show();
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    dialog.hide();
    if (!done.load(std::memory_order_acquire))
        ok = false;
    *cancelled = cancel.load();
    *error = reason;
    // A cancel pressed after the worker's last check still counts, even though the road file may
    // already be written.
    return ok && !*cancelled;
}

void TileNetDownloader::parseAndSaveData(QByteArray data, QString filename)
{
    QFile raw(filename);
    // Saved before any processing, so the raw answer stays on disk when a later stage such as the
    // projection fails. A short write counts as a failure too.
    if (!raw.open(QIODevice::WriteOnly | QIODevice::Truncate) || raw.write(data) != data.size()) {
        qWarning() << "Failed to open file:" << filename;
        fail(QStringLiteral("Failed to open file: %1").arg(filename));
        return;
    }
    raw.close();
    const QString roadFile = mResultFolder + QLatin1Char('/') + QFileInfo(filename).fileName();
    QString error;
    bool cancelled = false;
    // The answer's only copy goes to the processing, which lets it go once it is read.
    if (!processOffThread(std::move(data), roadFile, &error, &cancelled)) {
        if (cancelled) {
            KovaDialogService::instance()->information(this, QStringLiteral("提示"), QStringLiteral("路网导入已取消"));
            emit forSendOsmFinish(false);
        } else {
            // The answer is read once, after the raw file is written: an answer that is no JSON
            // document leaves no raw file behind, as if it had been refused before the write.
            if (TileNetRawData::isNoDocument(error))
                QFile::remove(filename);
            fail(error);
        }
        return;
    }
    // Reached only with a finished road file, so a refused or cancelled answer ends before
    // anything is cleared.
    mAnalyser->clearNetwork();
    if (!mAnalyser->readRoadFile(roadFile, &error) || !mAnalyser->analyse(&error)) {
        fail(error);
        return;
    }
    mAnalyser->createNetwork();
    // An answer of no usable road (an empty area, nodes that are all unusable) ends like any
    // other import, but never as if roads had come: the user hears that none was made.
    if (mAnalyser->creator()->createdLinkIds().isEmpty() && !mAnalyser->creator()->wasCancelled())
        KovaDialogService::instance()->information(
            this, QStringLiteral("提示"), QStringLiteral("路网导入没有生成路段：下载的道路数据中没有可用的道路"));
    // Also true when the creator was cancelled or made no link: the value tells that the import
    // ran through, not that roads exist.
    emit forSendOsmFinish(true);
}

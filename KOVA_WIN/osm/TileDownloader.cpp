/*
 * Turns a rectangle in degrees into a block of whole tiles, collects their images, paints them
 * into one picture and then starts the road download for the same block.
 * downTilesByLonLatZoomLevel sets up the run and requests the tiles not usable from disk; each
 * answer passes through downTileByTileIndex, which stores it, asks again or gives it up. Finished
 * tiles go into mDone and lost ones into mFailed, and tileCounted ends the tile stage once
 * together they reach mTotal. mStop marks that stage as over, so late answers and nested calls do
 * nothing. Without a base map or a tile server the roads start directly.
 */
#include "TileDownloader.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "FileHelper.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "TileNetDownloader.h"
#include "TileProgressDia.h"

namespace {
// Number of columns, and of rows, at zoom 16; it has to change together with kZoom.
constexpr double kTiles = 65536.0;                   // 2^16
constexpr double kHalfMercator = 20037508.342789244; // metres, pi * 6378137
} // namespace

TileDownloader::TileDownloader(QObject* parent)
    : QObject(parent), mManager(new QNetworkAccessManager(this)), mNetDownloader(new TileNetDownloader()),
      mProgress(std::make_unique<TileProgressDia>())
{
    mProgress->setWindowFlags(mProgress->windowFlags() | Qt::FramelessWindowHint);
    mProgress->setAttribute(Qt::WA_ShowModal);
    mProgress->setCancelButton(nullptr);
    mProgress->setFixedSize(320, 72);
    mProgress->close();
    // Queued, so the end of the road download is passed on from this object's event loop and not
    // from inside the sender's call.
    connect(mNetDownloader, &TileNetDownloader::forSendOsmFinish, this, &TileDownloader::doOsmFinish,
            Qt::QueuedConnection);
}

TileDownloader::~TileDownloader()
{
    delete mNetDownloader;
}

int TileDownloader::tileColumn(double lon)
{
    // Longitude 0 gives column 32768, and 90 gives 270 / 360 * 65536 = 49152.
    return int(std::floor((lon + 180) / 360 * kTiles));
}

int TileDownloader::tileRow(double lat)
{
    const double phi = lat * 0.017453292519943295;
    // Rows count from the north in Web Mercator: latitude 0 gives log(1) = 0 and so row 32768,
    // latitude 60 gives row 19031.
    return int(std::floor((1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) / 2 * kTiles));
}

double TileDownloader::tileWest(int x)
{
    return x / kTiles * 360 - 180;
}

double TileDownloader::tileNorth(int y)
{
    // Inverse of tileRow for the upper edge of a row: row 32768 gives 0, and row 0 gives about
    // 85.05, the northern limit of the map.
    return std::atan(std::sinh(M_PI * (1 - 2 * y / kTiles))) * 57.29577951308232;
}

QString TileDownloader::tileServer()
{
    return FileHelper::readConfigFile().value(QStringLiteral("__osmtileserver")).toString();
}

QString TileDownloader::appFolder()
{
    QString root = FileHelper::appDir();
    if (root.isEmpty())
        root = QCoreApplication::applicationDirPath();
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString TileDownloader::tileDir() const
{
    // No separator is added, so mTilePath must already end in one: D:/tiles/ gives D:/tiles/16/.
    return mTilePath + QString::number(kZoom) + QLatin1Char('/');
}

QString TileDownloader::tileFile(int x, int y) const
{
    return tileDir() + QString::number(x) + QLatin1Char('/') + QString::number(y) + QStringLiteral(".png");
}

void TileDownloader::fail(const QString& reason)
{
    // Set before the abort, because an aborted reply emits finished too and its handler would
    // otherwise request the tile again.
    mStop = true;
    abortReplies();
    mProgress->hide();
    qWarning().noquote() << "OpenStreetMap tile import failed:" << reason;
    KovaDialogService::instance()->warning(nullptr, QStringLiteral("提示"), reason);
    emit forSendOsmFinish(false);
}

void TileDownloader::doOsmFinish(bool ok)
{
    emit forSendOsmFinish(ok);
}

void TileDownloader::startRoads()
{
    QString root = FileHelper::appDir();
    if (root.isEmpty())
        root = QCoreApplication::applicationDirPath();
    // The bounds are those of the whole tiles, not of the requested rectangle, so roads and base
    // map cover the same area.
    mNetDownloader->apply_import_network(mWest, mNorth, mEast, mSouth, mRoadClass, root + QStringLiteral("/osm_data/"));
}

void TileDownloader::abortReplies()
{
    for (QNetworkReply* reply : findChildren<QNetworkReply*>()) {
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
}

void TileDownloader::downTilesByLonLatZoomLevel(double lon1, double lat1, double lon2, double lat2, int parseLevel,
                                                QString tilePath, QString baseMapPath, bool bDownBaseMap,
                                                int /*zoomLevel: tiles stay at 16*/, bool force)
{
    emit forSendShowOsmIine(false);
    mRoadClass = parseLevel;
    mTilePath = tilePath;
    mBaseMapPath = baseMapPath;
    mBaseMap = bDownBaseMap;
    mX1 = tileColumn(lon1);
    mY1 = tileRow(lat1);
    mX2 = tileColumn(lon2);
    mY2 = tileRow(lat2);
    // The east edge of column mX2 is the west edge of the next column, hence the + 1; the south
    // edge works the same way.
    mWest = tileWest(mX1);
    mEast = tileWest(mX2 + 1);
    mNorth = tileNorth(mY1);
    mSouth = tileNorth(mY2 + 1);
    if (!mBaseMap) {
        startRoads();
        return;
    }
    mBaseUrl = tileServer();
    if (mBaseUrl.isEmpty()) {
        // No tile server is set: the public ones forbid bulk downloads. The roads come all the same.
        KovaDialogService::instance()->information(
            nullptr, QStringLiteral("提示"),
            QStringLiteral("未设置瓦片服务器（配置项 \"__osmtileserver\"），本次导入不下载底图。"));
        startRoads();
        return;
    }
    const qint64 width = qint64(mX2 - mX1 + 1) * 256, height = qint64(mY2 - mY1 + 1) * 256;
    // 64 tiles a side make 16384 pixels and pass; 65 make 16640 and are refused. Corners in the
    // wrong order end here too.
    if (mX2 < mX1 || mY2 < mY1 || width > kMaxCanvas || height > kMaxCanvas) {
        fail(
            QStringLiteral("区域过大：底图为 %1 × %2 像素，每边至多 %3 像素。").arg(width).arg(height).arg(kMaxCanvas));
        return;
    }
    // Longitude is linear in Web Mercator, so degrees convert directly to projected metres: one
    // tile, 360 / 65536 degrees wide, is about 611.5.
    mMercatorWidth = std::fabs(mWest - mEast) * kHalfMercator / 180;
    mTotal = int((mY2 - mY1 + 1) * (mX2 - mX1 + 1));
    mDone = 0;
    mFailed.clear();
    mStop = false;

    mProgress->setFixedSize(320, 72);
    mProgress->resetProgress(QStringLiteral("下载瓦片:"), mTotal);
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setFixedSize(50, 22);
    cancel->setStyleSheet(
        QStringLiteral("QPushButton{background:#f0f0f0;border:1px solid #c0c0c0;border-radius:3px;padding:2px;}"
                       "QPushButton:hover{background:#e0e0e0;}QPushButton:pressed{background:#d0d0d0;}"));
    mProgress->setCancelButton(cancel);
    // Runs from the event loop, once the dialog is set up. With the button as context, the call is
    // dropped if the button is gone by then.
    QTimer::singleShot(0, cancel, [this, cancel] {
        cancel->move(mProgress->width() - cancel->width() - 1, mProgress->height() - cancel->height() - 1);
    });
    connect(cancel, &QPushButton::clicked, this, &TileDownloader::doCancelDown);
    mProgress->show();

    int toFetch = mTotal;
    // addProgress can let events through, so a cancel or a failure may arrive inside the loop;
    // mStop is therefore tested for every tile.
    for (int x = mX1; x <= mX2 && !mStop; ++x)
        for (int y = mY1; y <= mY2 && !mStop; ++y) {
            // A tile kept from an earlier download counts only when it reads as an image.
            if (!force && QFile::exists(tileFile(x, y)) && !QImageReader(tileFile(x, y)).read().isNull()) {
                --toFetch;
                ++mDone;
                mProgress->addProgress(1);
                emit forSendTaskPro(mDone, mTotal);
                continue;
            }
            requestTile(x, y, 1);
        }
    if (mStop)
        return; // cancelled or failed meanwhile: already ended
    qDebug() << "the tiles number of task need to down:" << toFetch;
    // When all tiles were on disk, no answer will come to call tileCounted, so the end is checked
    // here as well.
    if (mDone + mFailed.size() >= mTotal)
        tileCounted();
}

void TileDownloader::requestTile(int x, int y, int attempt)
{
    QNetworkRequest request(QUrl(QStringLiteral("%1/br/%2/%3/%4.png").arg(mBaseUrl).arg(kZoom).arg(x).arg(y)));
    request.setHeader(QNetworkRequest::UserAgentHeader, TileNetDownloader::userAgent());
    // A reply that times out finishes with an error and so uses up one of the tries.
    request.setTransferTimeout(mTileTimeoutMs);
    QNetworkReply* reply = mManager->get(request);
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, [this, reply, x, y, attempt] {
        reply->deleteLater();
        if (!mStop)
            downTileByTileIndex(reply, x, y, attempt);
    });
}

void TileDownloader::downTileByTileIndex(QNetworkReply* reply, int x, int y, int attempt)
{
    const QString folder = tileDir() + QString::number(x) + QLatin1Char('/');
    const QString tile = QStringLiteral("%1/%2").arg(x).arg(y);
    if (!QDir().mkpath(folder)) {
        qDebug() << "can't create directory:" << folder;
        mFailed << tile; // counted as failed, so the request still ends
        tileCounted();
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means that the reply carries no HTTP status, as with a file: URL; it is accepted if
    // there was no error.
    const bool answered = reply->error() == QNetworkReply::NoError && (status == 0 || status == 200);
    // A body that is no image (an error page served with 200, an empty or cut answer) is a tile
    // not downloaded: it is asked for again and, after the last try, named with the missing ones.
    const QByteArray body = answered ? reply->readAll() : QByteArray();
    QString why = answered ? QString() : reply->errorString();
    if (answered) {
        QBuffer buffer;
        buffer.setData(body);
        QImageReader reader(&buffer);
        // Judges the bytes and not a name: a JPEG body served under a .png path is accepted and
        // stored as it came. spliceTiles reads the files the same way.
        reader.setDecideFormatFromContent(true);
        if (reader.read().isNull())
            why = QStringLiteral("not an image (%1 bytes): %2").arg(body.size()).arg(reader.errorString());
    }
    if (!why.isEmpty()) {
        // Tries 1 and 2 ask again at once and leave the counters alone; after try 3 the tile goes
        // into mFailed. A tile is thus counted once.
        if (attempt < kTries) {
            qDebug() << "down error and re-requested:" << reply->url().toString() << why;
            requestTile(x, y, attempt + 1);
        } else {
            qDebug() << "tile given up after" << kTries << "tries:" << reply->url().toString() << why;
            mFailed << tile;
            tileCounted();
        }
        return;
    }
    {
        // Written and closed before the tile counts: the progress dialog's repaint handles events,
        // so another tile's answer may come in there, be the last and start the splice, which
        // reads every tile back from its file.
        QFile file(tileFile(x, y));
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size()) {
            qDebug() << "can't save tile file:" << file.fileName() << file.errorString();
            mFailed << tile;
            tileCounted();
            return;
        }
        qDebug() << "saved:" << file.fileName();
    }
    // Counted before addProgress, which may let another answer in. If that one completes the run,
    // the tileCounted call below finds mStop set and returns.
    ++mDone;
    emit forSendTaskPro(mDone, mTotal);
    mProgress->addProgress(1);
    tileCounted();
}

void TileDownloader::tileCounted()
{
    if (mStop || mDone + mFailed.size() < mTotal)
        return;
    // One lost tile is enough to give up the whole import: no base map is made and the roads are
    // not started.
    if (!mFailed.isEmpty()) {
        fail(QStringLiteral("瓦片下载失败（每块试了 %1 次）：%2").arg(kTries).arg(mFailed.join(QStringLiteral(", "))));
        return;
    }
    mStop = true; // replies that still come are ignored from here on
    mProgress->setValue(mProgress->maximum());
    emit forSendTaskPro(mTotal, mTotal);
    // The time in milliseconds gives each run its own file name, so earlier base maps stay.
    const QString name = QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".png");
    if (spliceTiles(tileDir(), mBaseMapPath, name)) {
        qDebug() << "splicing tiles ok!";
    } else {
        qDebug() << "splicing tiles error!";
        fail(QStringLiteral("底图合并失败：无法创建文件夹 %1").arg(mBaseMapPath));
    }
}

bool TileDownloader::spliceTiles(const QString& dir, const QString& outDir, const QString& fileName)
{
    if (!QDir().mkpath(outDir)) {
        qDebug() << "can't create directory:" << outDir;
        return false;
    }
    mProgress->resetProgress(QStringLiteral("合并底图:"), mTotal);
    // At the largest size, 16384 x 16384 with 4 bytes a pixel, this takes 1 GiB. If the memory
    // cannot be had, the image is null and the import fails.
    QImage canvas((mX2 - mX1 + 1) * 256, (mY2 - mY1 + 1) * 256, QImage::Format_ARGB32);
    if (canvas.isNull())
        return false;
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is saved and converted.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int x = mX1; x <= mX2; ++x)
            for (int y = mY1; y <= mY2; ++y) {
                mProgress->addProgress(1);
                emit forSendTaskPro(mTotal, mTotal);
                const QString path =
                    dir + QString::number(x) + QLatin1Char('/') + QString::number(y) + QStringLiteral(".png");
                QImageReader reader(path);
                reader.setDecideFormatFromContent(true);
                const QImage image = reader.read();
                if (image.isNull()) {
                    qDebug() << path << "[read error]";
                    continue;
                }
                // Places the tile relative to the block's north-west corner: column mX1 + 2 starts
                // at pixel 512.
                painter.drawImage(256 * (x - mX1), 256 * (y - mY1), image);
                qDebug() << path << "[read ok]";
            }
    }
    canvas.save(QDir(outDir).filePath(fileName), "PNG");
    emit forSendKovaBaseMap(QPixmap::fromImage(canvas));
    mProgress->setValue(mProgress->maximum());
    double sceneScale = 1;
    if (gpKovaInterface && gpKovaInterface->netInterface() && gpKovaInterface->netInterface()->sceneScale() > 0)
        sceneScale = gpKovaInterface->netInterface()->sceneScale();
    // Projected metres per pixel divided by the scene scale: with a scene scale of 1 it is 611.5 /
    // 256, about 2.39.
    const double scale = mMercatorWidth / sceneScale / canvas.width();
    emit forSendKovaLonLat(mWest, mNorth, mEast, mSouth, kZoom, mBaseMap, mTilePath, mBaseMapPath, scale);
    // Comes last, so the picture and its position are sent out before the road download begins.
    startRoads();
    return true;
}

void TileDownloader::doCancelDown()
{
    // A second click, or one during splicing, finds mStop set and does nothing.
    if (mStop)
        return;
    mStop = true;
    abortReplies();
    KovaDialogService::instance()->information(mProgress.get(), tr("提示"), tr("瓦片下载已取消"));
    // A cancelled run is not reported as a failure, hence true, although no roads are fetched.
    emit forSendOsmFinish(true);
    mProgress->close();
}

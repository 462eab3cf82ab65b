// Carries out an import request of the map page: covers the rectangle with zoom-16 map tiles,
// downloads the ones not yet in the tile folder from the "__osmtileserver" setting (three tries a
// tile, 10 s each), splices them into one base map, hands it and its scale to the main window, and
// starts the road download. Every end emits forSendOsmFinish, false after a failure and its message.
// Made by the main window at construction and kept for its life; GUI thread only.
#pragma once
#include <QObject>
#include <QPixmap>
#include <QStringList>

#include <memory>

#include "KovaWinGlobal.h"

class QNetworkAccessManager;
class QNetworkReply;
class TileNetDownloader;
class TileProgressDia;

class KOVA_WIN_EXPORT TileDownloader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kZoom = 16;
    static constexpr int kTries = 3;
    static constexpr int kMaxCanvas = 16384; // pixels a side

    explicit TileDownloader(QObject* parent = nullptr);
    ~TileDownloader() override;

    // Standard web-map tile numbers at zoom 16.
    static int tileColumn(double lon);
    static int tileRow(double lat);
    static double tileWest(int x);
    static double tileNorth(int y);
    // "__osmtileserver"; empty when not set (there is no default: public servers forbid bulk use).
    static QString tileServer();
    // The application folder of the map import's files, without a trailing "/": the base folder
    // when one is set, else the executable's folder.
    static QString appFolder();

    TileNetDownloader* netDownloader() const { return mNetDownloader; }
    TileProgressDia* progressDialog() const { return mProgress.get(); }
    // Transfer time-out of one tile request (10 s; tests shorten it).
    void setTileTimeoutMs(int ms) { mTileTimeoutMs = ms; }
    QString serverName() const { return mServerName; }
    QString serverKey() const { return mServerKey; }
    void setServer(const QString& name, const QString& key)
    {
        mServerName = name;
        mServerKey = key;
    }
    // The tile block and its edges of the last request.
    int x1() const { return mX1; }
    int y1() const { return mY1; }
    int x2() const { return mX2; }
    int y2() const { return mY2; }
    double west() const { return mWest; }
    double north() const { return mNorth; }
    double east() const { return mEast; }
    double south() const { return mSouth; }

signals:
    void forSendShowOsmIine(bool bShow);
    void forSendKovaLonLat(double lon1, double lat1, double lon2, double lat2, int parseLevel, bool bCreateBaseMap,
                           QString tilePath, QString baseMapPath, double scale);
    void forSendTaskPro(int pro, int size);
    void forSendKovaBaseMap(QPixmap pixMap);
    void forSendOsmFinish(bool bSucess);

public slots:
    void downTilesByLonLatZoomLevel(double lon1, double lat1, double lon2, double lat2, int parseLevel,
                                    QString tilePath, QString baseMapPath, bool bDownBaseMap, int zoomLevel,
                                    bool force);
    void doCancelDown();

private:
    void requestTile(int x, int y, int attempt);
    void downTileByTileIndex(QNetworkReply* reply, int x, int y, int attempt);
    void tileCounted();
    bool spliceTiles(const QString& tileDir, const QString& outDir, const QString& fileName);
    void startRoads();
    void fail(const QString& reason);
    void doOsmFinish(bool ok);
    QString tileDir() const;
    QString tileFile(int x, int y) const;
    void abortReplies();

    QNetworkAccessManager* mManager;
    TileNetDownloader* mNetDownloader;
    std::unique_ptr<TileProgressDia> mProgress;
    QString mServerName = QStringLiteral("openstreetmap");
    QString mServerKey;
    QString mBaseUrl;
    int mX1 = 0, mY1 = 0, mX2 = 0, mY2 = 0;
    double mWest = 0, mNorth = 0, mEast = 0, mSouth = 0;
    double mMercatorWidth = 0; // metres
    int mRoadClass = 3;
    int mTotal = 0;
    int mDone = 0;
    QStringList mFailed; // "x/y" of tiles given up
    QString mTilePath;
    QString mBaseMapPath;
    bool mBaseMap = false;
    bool mStop = true;
    int mTileTimeoutMs = 10000;
};

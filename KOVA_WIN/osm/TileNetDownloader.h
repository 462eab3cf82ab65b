// Downloads the roads of a longitude/latitude rectangle by an Overpass query, processes the answer
// into the intermediate road file off the GUI thread (cancellable), and has its analyser turn the
// file into links and connectors. Every end of a request, failed or cancelled ones included, shows
// its message and emits forSendOsmFinish. Owned by the map-tile downloader for the main window's
// life; its slots run on the GUI thread, the processing on a worker thread of its own.
#pragma once
#include <QHash>
#include <QWidget>

#include <atomic>

#include "TileNetRawData.h"

class QNetworkAccessManager;
class QNetworkReply;
class TileNetAnalyser;

class KOVA_WIN_EXPORT TileNetDownloader : public QWidget
{
    Q_OBJECT

public:
    explicit TileNetDownloader(QWidget* parent = nullptr);

    TileNetAnalyser* analyser() const { return mAnalyser; }
    // Settings of config.json, read at every request.
    static QString overpassServer();     // "__overpassserver", default the public instance
    static int overpassTimeoutSeconds(); // "__overpasstimeout", default 180
    static qint64 answerLimitBytes();    // "__overpasslimitmb" megabytes, default 256
    static QByteArray userAgent();
    // The query text and its form body for an area and a filter.
    static QString queryText(const OsmArea& area, const QString& filter);
    static QByteArray formBody(const QString& query);

signals:
    void forSendOsmFinish(bool bSucess);

public slots:
    void apply_import_network(double lon1, double lat1, double lon2, double lat2, int road_class,
                              QString save_data_path);
    void getAndProcessData(double fLonReal1, double fLatReal1, double fLonReal2, double fLatReal2, QString filename,
                           QString queryTemplate);
    void parseAndSaveData(QByteArray data, QString filename);

private slots:
    void doRead();
    void doFinish(QNetworkReply* pReply);

private:
    // The message box of a failed import, then forSendOsmFinish(false).
    void fail(const QString& reason);
    // Runs the processing on a worker thread while a cancellable progress dialog shows; false with
    // the reason, or with `cancelled` set.
    bool processOffThread(QByteArray data, const QString& roadFile, QString* error, bool* cancelled);

    QNetworkAccessManager* mManager;
    TileNetAnalyser* mAnalyser;
    QString mRawFolder;
    QString mResultFolder;
    OsmArea mArea;
    int mRoadClass = 3;
    qint64 mLimit = 0;
    QHash<QString, QByteArray> mBuffers;
    QHash<QNetworkReply*, QString> mFileOfReply;
};

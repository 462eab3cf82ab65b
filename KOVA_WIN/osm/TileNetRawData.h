// First stage of the road processing: the nodes and ways of one Overpass answer, kept to the area
// and the accepted road classes, and split so that every way has present nodes only and shared
// nodes only at its ends. A plain value made and dropped inside one processing, on the thread that
// runs it (the import worker).
#pragma once
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include <atomic>
#include <map>

#include "KovaWinGlobal.h"

struct KOVA_WIN_EXPORT OsmNode
{
    qint64 id = 0;
    double lat = 0; // degrees
    double lon = 0; // degrees
    double x = 0;   // EPSG:3857 metres
    double y = 0;   // EPSG:3857 metres
};

struct KOVA_WIN_EXPORT OsmWay
{
    qint64 id = 0;
    QVector<qint64> nodeIds;
    int laneCount = 1;
    QString highway;
    bool oneWay = false;
    QString name;
    qint64 startNodeId = 0;
    qint64 endNodeId = 0;
};

// Longitude and latitude rectangle of a request, in degrees.
struct KOVA_WIN_EXPORT OsmArea
{
    double lonMin = 0;
    double latMin = 0;
    double lonMax = 0;
    double latMax = 0;
    bool valid = false;
    // Either pair of opposite corners gives the same area.
    static OsmArea fromCorners(double lon1, double lat1, double lon2, double lat2);
};

class KOVA_WIN_EXPORT TileNetRawData
{
public:
    TileNetRawData(const OsmArea& area, int roadClass);

    // The Overpass query filter of a road class of the import dialog (1, 2 or any other).
    static QString queryFilter(int roadClass);
    // Lanes of a road class without a usable "lanes" tag.
    static int defaultLanes(const QString& highway);
    // Lane counts an imported road may have: a "lanes" tag outside them is not usable (the
    // class default stands) and a road file with an edge outside them is refused.
    static constexpr int kMinLanes = 1;
    static constexpr int kMaxLanes = 100;

    // Parses the answer once and reads its elements; false with the reason for an empty answer, one
    // that is no JSON object, or one without an "elements" array. `cancel` is polled while reading.
    bool readAnswer(const QByteArray& answer, QString* error, const std::atomic_bool* cancel = nullptr);
    // The reason readAnswer gave says the answer is no JSON document at all (empty, or not read as one).
    static bool isNoDocument(const QString& error);
    void filterArea();
    void splitAtMissingNodes();
    void findSharedNodes();
    void splitAtJunctions();
    // All of the above after reading.
    void process()
    {
        filterArea();
        splitAtMissingNodes();
        findSharedNodes();
        splitAtJunctions();
    }

    const OsmArea& area() const { return mArea; }
    std::map<qint64, OsmNode> nodes;
    std::map<qint64, OsmWay> ways;
    QSet<qint64> sharedNodeIds;

private:
    OsmArea mArea;
    int mRoadClass;
    QSet<QString> mAccepted;
};

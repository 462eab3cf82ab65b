// The loader's link pass: links made without their lanes' lines and given them together, on
// worker threads, hold exactly the numbers of links built whole, for any count of workers.
#include "NetItemFixture.h"

#include <QJsonDocument>

#include <iterator>
#include <vector>

#include "GVertex.h"
#include "LinkLineBatch.h"
#include "PointColumns.h"
#include "SpecialWords.h"
#include "VirtualLane.h"

using namespace nettest;

namespace {
class LinkLineBatchTest : public NetItemFixture
{};

void put(std::vector<double>& out, const QList<QPointF>& line)
{
    out.push_back(double(line.size()));
    for (const QPointF& p : line)
        out.insert(out.end(), {p.x(), p.y()});
}

void put(std::vector<double>& out, const QList<QVector3D>& line)
{
    out.push_back(double(line.size()));
    for (const QVector3D& p : line)
        out.insert(out.end(), {double(p.x()), double(p.y()), double(p.z())});
}

void put(std::vector<double>& out, const QList<SegmData>& segments)
{
    out.push_back(double(segments.size()));
    for (const SegmData& s : segments)
        out.insert(out.end(),
                   {s.length, s.startDist, s.startPoint.x(), s.startPoint.y(), s.endPoint.x(), s.endPoint.y()});
}

void put(std::vector<double>& out, const QRectF& r)
{
    out.insert(out.end(), {r.x(), r.y(), r.width(), r.height()});
}

// Stored columns compared as text: a double's shortest form reads back to the same bits.
void put(std::vector<QByteArray>& out, const QJsonObject& column)
{
    out.push_back(QJsonDocument(column).toJson(QJsonDocument::Compact));
}

// Every number a built link holds, one after another (QPointF compares fuzzily, these exactly).
struct LinkNumbers
{
    std::vector<double> numbers;
    std::vector<QByteArray> columns;

    explicit LinkNumbers(GLink* link)
    {
        std::vector<double>& o = numbers;
        for (const Vertex* v : link->mpLink->mlVertex)
            o.insert(o.end(), {v->x, v->y, v->z});
        for (GVertex* v : link->mlGVertex)
            o.push_back(v->zValue());
        o.insert(o.end(), {link->mpLink->length, link->zValue()});
        put(o, link->mlCenterPoint);
        put(o, link->mlLeftBreakPoint);
        put(o, link->mlRightBreakPoint);
        put(o, link->mlCenterPoint3D);
        put(o, link->mlLeftBreakPoint3D);
        put(o, link->mlRightBreakPoint3D);
        put(o, link->boundingRect());
        put(columns, link->mpLink->centerLinePointsJson);
        put(columns, link->mpLink->leftBreakPointsJson);
        put(columns, link->mpLink->rightBreakPointsJson);
        for (GLane* lane : link->mlGLane) {
            put(o, lane->centerBreakPoints(Pixel));
            put(o, lane->leftBreakPoints(Pixel));
            put(o, lane->rightBreakPoints(Pixel));
            put(o, lane->centerBreakPoint3Ds(Pixel));
            put(o, lane->leftBreakPoint3Ds(Pixel));
            put(o, lane->rightBreakPoint3Ds(Pixel));
            put(o, lane->mlLeftCenterPoint);
            put(o, lane->mlRightCenterPoint);
            put(o, lane->segmData());
            const int points = int(lane->centerBreakPoints(Pixel).size());
            for (int i = 0; i < points; ++i)
                o.push_back(lane->segmLength(i));
            o.insert(o.end(), {lane->length(Pixel), lane->zValue(), double(lane->directionType())});
            o.push_back(double(lane->virtualLaneCount()));
            for (int i = 0; i < lane->virtualLaneCount(); ++i) {
                const VirtualLane* strip = lane->virtualLane(i);
                put(o, strip->mlPoint);
                put(o, strip->mlSegmData);
                o.insert(o.end(), {strip->mLength, strip->mWidth, double(strip->mIndex)});
            }
            put(o, lane->sepaLine());
            const QVector<QList<QPointF>> limits = lane->limitChangeLines();
            o.push_back(double(limits.size()));
            for (const QList<QPointF>& line : limits)
                put(o, line);
            o.push_back(double(lane->laneLineDashes().size()));
            for (const QLineF& dash : lane->laneLineDashes())
                o.insert(o.end(), {dash.x1(), dash.y1(), dash.x2(), dash.y2()});
            put(o, lane->boundingRect());
            put(columns, lane->laneRecord()->centerLinePointsJson);
            put(columns, lane->laneRecord()->leftBreakPointsJson);
            put(columns, lane->laneRecord()->rightBreakPointsJson);
        }
    }
};

_LaneLimitChange limit(bool fullLane, int direction, double location, double length)
{
    _LaneLimitChange l;
    l.fullLane = fullLane;
    l.direction = direction;
    l.location = location;
    l.length = length;
    l.distToLeft = 0.5;
    l.distToRight = 0.3;
    return l;
}
} // namespace

TEST_F(LinkLineBatchTest, LinesComputedTogetherEqualEachLinkMadeWhole)
{
    // Kinds of links: heights re-fitted along the line after the lanes read them (auto
    // heights), heights taken from a stored centre column, lanes with stored columns of the
    // right and of a stale point count, a shared lane and a cycle lane with strips and a
    // separation line, lane-change limits reaching across neighbours, a single vertex (the
    // re-fit stops before the lanes) and no lanes at all; a link centre column of a stale
    // point count (the link's three columns are written again from the first borders, before
    // the re-fit), also with a single vertex and without lanes (no re-fit follows), and stored
    // border columns of the link (read back, not computed). Heights that are no floats.
    enum Kind {
        Plain,
        AutoHeights,
        StoredLinkColumns,
        StoredLaneColumns,
        StaleLaneColumns,
        Strips,
        Limits,
        OneVertex,
        NoLanes,
        StaleLinkColumns,
        StaleLinkColumnsOneVertex,
        StaleLinkColumnsNoLanes,
        StoredLinkBorders,
        Kinds
    };
    constexpr int kLinks = 3 * Kinds;
    auto makeRecord = [this](int n) {
        const Kind kind = Kind(n % Kinds);
        const double dy = 40.0 * n;
        const long id = n + 1;
        QList<VertexAt> vertices{{0, dy, 1.1}, {60, dy + 5, 4.3}, {120, dy + 30, 2.7}, {150, dy + 80, 9.9}};
        QList<double> widths{3.5, 3.0, 4.5};
        if (kind == OneVertex || kind == StaleLinkColumnsOneVertex)
            vertices = {{0, dy, 1.1}};
        if (kind == NoLanes || kind == StaleLinkColumnsNoLanes)
            widths.clear();
        Link* record = makeLinkRecord(id, vertices, widths);
        record->mbAutoZ = kind == AutoHeights || kind == StaleLinkColumns;
        const float y = float(dy);
        const QList<QVector3D> centre{QVector3D(0, y, 3), QVector3D(60, y + 5, 5), QVector3D(120, y + 30, 6),
                                      QVector3D(150, y + 80, 7)};
        if (kind == StoredLinkColumns || kind == StoredLinkBorders)
            record->centerLinePointsJson = PointColumns::fromPoints(centre);
        if (kind == StaleLinkColumns || kind == StaleLinkColumnsOneVertex || kind == StaleLinkColumnsNoLanes) {
            record->centerLinePointsJson = PointColumns::fromPoints(centre.mid(0, 2));
            record->leftBreakPointsJson = PointColumns::fromPoints(centre.mid(0, 2));
            record->rightBreakPointsJson = PointColumns::fromPoints(centre.mid(1, 2));
        }
        if (kind == StoredLinkBorders) {
            QList<QVector3D> left, right;
            for (const QVector3D& p : centre) {
                left << p + QVector3D(0, -5.25f, 0.5f);
                right << p + QVector3D(0, 5.25f, -0.5f);
            }
            record->leftBreakPointsJson = PointColumns::fromPoints(left);
            record->rightBreakPointsJson = PointColumns::fromPoints(right);
        }
        if (kind == StoredLaneColumns || kind == StaleLaneColumns) {
            Lane* lane = record->mlLane.at(1);
            QList<QVector3D> centre{QVector3D(0, y + 1, 0), QVector3D(61, y + 6, 1), QVector3D(121, y + 31, 2),
                                    QVector3D(151, y + 81, 3)};
            if (kind == StaleLaneColumns)
                centre.removeLast();
            QList<QVector3D> left, right;
            for (const QVector3D& p : centre) {
                left << p + QVector3D(0, -1.5f, 0);
                right << p + QVector3D(0, 1.5f, 0);
            }
            lane->centerLinePointsJson = PointColumns::fromPoints(centre);
            lane->leftBreakPointsJson = PointColumns::fromPoints(left);
            lane->rightBreakPointsJson = PointColumns::fromPoints(right);
            // The outer lanes' stored borders become the link's columns.
            record->mlLane.last()->leftBreakPointsJson = PointColumns::fromPoints(left);
        }
        if (kind == Strips || kind == Plain) {
            record->mlLane.at(2)->actionType = gSpecialWords.getWord(QStringLiteral("机非共享"));
            record->mlLane.at(0)->actionType = gSpecialWords.getWord(QStringLiteral("非机动车道"));
        }
        if (kind == Limits) {
            record->mlLane.at(0)->mlLimitChange << limit(true, 3, 0, 0);
            record->mlLane.at(1)->mlLimitChange << limit(true, 3, 0, 0) << limit(false, 3, 20, 40);
            record->mlLane.at(2)->mlLimitChange << limit(false, 1, 10, 500) << limit(true, 2, 0, 0);
        }
        return record;
    };

    const int ways[] = {0, 1, 4, 7}; // 0: each built whole; else the workers of one batch
    std::vector<std::vector<double>> numbers;
    std::vector<std::vector<QByteArray>> columns;
    for (int way : ways) {
        SCOPED_TRACE(way);
        TearDown();
        SetUp();
        LinkLineBatch batch;
        QList<GLink*> made;
        for (int n = 0; n < kLinks; ++n) {
            auto* link = way == 0 ? new GLink(makeRecord(n)) : new GLink(makeRecord(n), &batch);
            mScene->addGLinkWithLocker(link);
            made << link;
        }
        if (way != 0) {
            EXPECT_EQ(batch.size(), kLinks);
            batch.finish(way);
            EXPECT_EQ(batch.size(), 0);
        }
        std::vector<double> allNumbers;
        std::vector<QByteArray> allColumns;
        for (GLink* link : made) {
            const LinkNumbers one(link);
            allNumbers.insert(allNumbers.end(), one.numbers.cbegin(), one.numbers.cend());
            allColumns.insert(allColumns.end(), one.columns.cbegin(), one.columns.cend());
        }
        numbers.push_back(std::move(allNumbers));
        columns.push_back(std::move(allColumns));
    }
    for (size_t i = 1; i < numbers.size(); ++i) {
        SCOPED_TRACE(ways[i]);
        EXPECT_TRUE(numbers.at(i) == numbers.front());
        EXPECT_TRUE(columns.at(i) == columns.front());
    }
}

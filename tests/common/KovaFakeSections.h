// Small stand-ins for road sections and their lane objects, for tests and benchmarks of code that
// sees the network only through ISection and ILaneObject (the grid index, locating points). A fake
// section holds an outline and its lane objects; a fake lane object a centre line. Points and
// lengths in scene pixels; the unit arguments are ignored (the callers under test ask for Default).
// The test owns the fakes; they are not thread-safe.
#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QVector3D>

#include <memory>
#include <vector>

#include "ILaneObject.h"
#include "ISection.h"

namespace kovatest {

class FakeSection;

class FakeLaneObject final : public ILaneObject
{
public:
    FakeLaneObject(long id, QList<QPointF> centre, FakeSection* section = nullptr)
        : mId(id), mlCentre(std::move(centre)), mpSection(section)
    {}

    int gtype() override { return 65539; }
    bool isLane() override { return true; }
    long id() override { return mId; }
    double length(UnitOfMeasure = Default) override
    {
        double sum = 0;
        for (int i = 0; i + 1 < mlCentre.size(); ++i)
            sum += QLineF(mlCentre.at(i), mlCentre.at(i + 1)).length();
        return sum;
    }
    ISection* section() override;
    ILaneObject* fromLaneObject(long = 0) override { return nullptr; }
    ILaneObject* toLaneObject(long = 0) override { return nullptr; }
    QList<QPointF> centerBreakPoints(UnitOfMeasure = Default) override { return mlCentre; }
    QList<QPointF> leftBreakPoints(UnitOfMeasure = Default) override { return mlCentre; }
    QList<QPointF> rightBreakPoints(UnitOfMeasure = Default) override { return mlCentre; }
    QList<QVector3D> centerBreakPoint3Ds(UnitOfMeasure = Default) override { return to3d(); }
    QList<QVector3D> leftBreakPoint3Ds(UnitOfMeasure = Default) override { return to3d(); }
    QList<QVector3D> rightBreakPoint3Ds(UnitOfMeasure = Default) override { return to3d(); }
    QList<QVector3D> leftBreak3DsPartly(QPointF, QPointF, UnitOfMeasure = Default) override { return {}; }
    QList<QVector3D> rightBreak3DsPartly(QPointF, QPointF, UnitOfMeasure = Default) override { return {}; }
    double distToStartPoint(QPointF, UnitOfMeasure = Default) override { return -1; }
    // Length of the segments before segmIndex plus the distance from that segment's start to p.
    double distToStartPointWithSegmIndex(QPointF p, int segmIndex = 0, bool = true, UnitOfMeasure = Default) override
    {
        if (segmIndex < 0 || segmIndex >= mlCentre.size())
            return -1;
        double sum = 0;
        for (int i = 0; i < segmIndex; ++i)
            sum += QLineF(mlCentre.at(i), mlCentre.at(i + 1)).length();
        return sum + QLineF(mlCentre.at(segmIndex), p).length();
    }
    bool getPointAndIndexByDist(double, QPointF&, int&, UnitOfMeasure = Default) override { return false; }
    bool getPointByDist(double, QPointF&, UnitOfMeasure = Default) override { return false; }
    void setOtherAttr(QJsonObject) override {}
    ILane* castToLane() override { return nullptr; }
    ILaneConnector* castToLaneConnector() override { return nullptr; }

private:
    QList<QVector3D> to3d() const
    {
        QList<QVector3D> out;
        for (const QPointF& p : mlCentre)
            out.append(QVector3D(float(p.x()), float(p.y()), 0));
        return out;
    }

    long mId;
    QList<QPointF> mlCentre;
    FakeSection* mpSection;
};

class FakeSection final : public ISection
{
public:
    FakeSection(long id, QPolygonF outline) : mId(id), mOutline(std::move(outline)) {}

    // Adds a lane object with the given centre line (owned by the section) and returns it.
    FakeLaneObject* addLane(long id, QList<QPointF> centre)
    {
        mLanes.push_back(std::make_unique<FakeLaneObject>(id, std::move(centre), this));
        return mLanes.back().get();
    }

    long sectionId() override { return mId; }
    long id() override { return mId; }
    int gtype() override { return 65538; }
    bool isLink() override { return true; }
    QString name() override { return QString::number(mId); }
    void setName(QString) override {}
    double v3z(UnitOfMeasure = Default) override { return 0; }
    double length(UnitOfMeasure = Default) override { return mLanes.empty() ? 0 : mLanes.front()->length(); }
    QList<ILaneObject*> laneObjects() override
    {
        QList<ILaneObject*> out;
        for (const auto& lane : mLanes)
            out.append(lane.get());
        return out;
    }
    ISection* fromSection(long = 0) override { return nullptr; }
    ISection* toSection(long = 0) override { return nullptr; }
    void setOtherAttr(QJsonObject) override {}
    ILink* castToLink() override { return nullptr; }
    IConnector* castToConnector() override { return nullptr; }
    QPolygonF polygon() override { return mOutline; }
    int workerKey() override { return 0; }
    void setWorkerKey(int) override {}
    int fromWorkerKey() override { return 0; }
    void setFromWorkerKey(int) override {}

private:
    long mId;
    QPolygonF mOutline;
    std::vector<std::unique_ptr<FakeLaneObject>> mLanes;
};

inline ISection* FakeLaneObject::section()
{
    return mpSection;
}

// A straight one-way road from a to b, width pixels wide, with laneCount lanes of equal width
// side by side (lane 0 rightmost, seen in the direction of travel): its outline is the rectangle
// around the centre line, each lane's centre line runs parallel to it from a to b.
inline std::unique_ptr<FakeSection> makeStraightSection(long id, QPointF a, QPointF b, double width, int laneCount)
{
    const QLineF axis(a, b);
    const double len = axis.length();
    // Right-hand unit normal (-dy, dx) / len: positive offsets lie right of the direction of travel.
    const QPointF normal = len > 0 ? QPointF(-axis.dy() / len, axis.dx() / len) : QPointF(0, 0);
    const QPointF half = normal * (width / 2);
    auto section = std::make_unique<FakeSection>(id, QPolygonF({a + half, b + half, b - half, a - half}));
    const double laneWidth = width / laneCount;
    for (int i = 0; i < laneCount; ++i) {
        const QPointF offset = normal * (width / 2 - laneWidth * (i + 0.5));
        section->addLane(id * 100 + i, {a + offset, b + offset});
    }
    return section;
}

} // namespace kovatest

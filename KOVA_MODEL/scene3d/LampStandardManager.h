// The lamp standards of the network: the poles that carry the signal heads of one or more
// neighbouring approach links at a signal-controlled junction. The manager groups the scene's
// signal lamps that stand on lanes by the signal plan that drives them, splits each plan's links
// into poles (links that run side by side share one), places every pole beside its outermost link
// at the mean position of its lamps and names it. Owned by VynNet, rebuilt by calcAllLampStandard
// on the GUI thread at every load and every switch to 3D, never during a run; the simulation part
// reads the poles on the manager thread during a run. The poles point at scene items: they are
// valid while those items live.
#pragma once
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector3D>

#include "KovaModelGlobal.h"

class GGuideArrow;
class GLane;
class GLink;
class GSignalLamp;
class SignalPhase;

// One lamp with the lane it stands on, that lane's link and the lane's guide arrow nearest to the
// lane's end (null without one). Not owned.
struct LampLaneEntry
{
    GSignalLamp* lamp = nullptr;
    GLane* lane = nullptr;
    GLink* link = nullptr;
    GGuideArrow* guideArrow = nullptr;
};

// One pole.
struct KOVA_MODEL_EXPORT LampStandard
{
    QString name;                 // "ls" and four digits
    QList<GSignalLamp*> lamps;    // the lamps on the pole's links, each once
    QList<SignalPhase*> phases;   // their distinct phases
    QList<LampLaneEntry> entries; // the group's entries of those lamps
    QList<GLink*> links;          // the last one is the outermost, beside which the pole stands
    QVector3D position;           // foot: x, y (scene pixels), height of the 3D right border there
    QVector3D rotation;           // (0, a, 0): turn about the vertical, radians, 0 to 2 pi
};

// The lamps of one signal plan and the poles built from their links. The group owns its poles
// (LampStandardManager deletes them).
struct KOVA_MODEL_EXPORT LampStandardGroup
{
    QList<GSignalLamp*> lamps;    // in scene order
    QList<GLink*> links;          // distinct, in order of first appearance
    QList<LampLaneEntry> entries; // one per lamp
    QList<LampStandard*> standards;
};

class KOVA_MODEL_EXPORT LampStandardManager : public QObject
{
    Q_OBJECT

public:
    explicit LampStandardManager(QObject* parent = nullptr);
    ~LampStandardManager() override;
    LampStandardManager(const LampStandardManager&) = delete;
    LampStandardManager& operator=(const LampStandardManager&) = delete;

    // The group of a plan id; an id not in the map gets an empty group.
    LampStandardGroup& lampStandard(int planId);
    // Plan ids in ascending order.
    QList<int> planIds() const { return lampStandardGroups.keys(); }
    // Every pole, by plan id and then in pole order.
    QList<LampStandard*> allStandards() const;

    // Whether two links' ends run side by side: the last segments of their left borders differ by
    // 10 degrees at most and one border's last point lies within 2 pixels of the line through the
    // last segment of the other link's opposite border (any of the four pairings). Borders in scene
    // pixels, at least two points each; shorter borders are no neighbours.
    static bool areNeighbours(const QList<QPointF>& leftA, const QList<QPointF>& rightA, const QList<QPointF>& leftB,
                              const QList<QPointF>& rightB);
    // "ls" followed by the last four digits of n + 10000.
    static QString standardName(int n);

public slots:
    // Rebuilds every group and pole from the scene as it is now.
    void calcAllLampStandard();
    // The pole's turn for a road running from p1 to p2: (0, theta, 0), theta = acos((p1.y - p2.y)
    // / |p1 p2|) when p1.x > p2.x, else 2 pi - theta. Two equal points give (0, 0, 0).
    QVector3D calcLampStandardAngle(QPointF p1, QPointF p2) const;

private:
    void clear();
    static void buildStandards(LampStandardGroup& group);
    static void placeStandard(LampStandardGroup& group, LampStandard& standard);

    QMap<int, LampStandardGroup> lampStandardGroups;
};

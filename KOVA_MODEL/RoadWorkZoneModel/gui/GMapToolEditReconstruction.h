// The reconstruction tool of the road-work-zone model ("actionReconstruction"): a right-button drag
// from a road work zone on the innermost lane to the link of the opposite direction builds a
// reconstruction passage: its design values, the length of its two median openings, and the
// limited zone that marks the borrowed stretch of the opposite link; the passage then opens in the
// reconstruction editor, which decides whether it stays. A drag ending on a passage opens that
// one. Made once by the model's GUI part; owns its guide and the one reconstruction editor
// (gpReconstructionEditor). GUI thread only. Scene units (s: metres per scene unit).
#pragma once
#include <QPointF>
#include <QPointer>
#include <memory>

#include "GLimitedZone.h"
#include "GMapTool.h"
#include "GRoadWorkZone.h"
#include "KovaModelGlobal.h"

class GLink;
class GTwoEdge;
class Reconstruction;

class KOVA_MODEL_EXPORT GMapToolEditReconstruction : public GMapTool
{
    Q_OBJECT
public:
    GMapToolEditReconstruction();
    ~GMapToolEditReconstruction() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;

    // The limited zone made by the last passage built; the two opening points of it (scene units).
    GLimitedZone* limitedZoneItem() const { return mpLimitedZone; }
    QPointF openingStart() const { return mOpeningStart; }
    QPointF openingEnd() const { return mOpeningEnd; }

private:
    void reset();
    bool checkTargetLink(const QPointF& release);
    double medianWidth(GLink* zoneLink, GLink* target) const;
    bool calcPassagewayOpening(Reconstruction* record);
    bool createLimitedZone(GLink* zoneLink, GLink* target, Reconstruction* record);
    // The zone's axis: the middle occupied lane's centre line (odd lane count) or right edge (even).
    QList<QPointF> zoneAxis(GLink* zoneLink) const;

    std::unique_ptr<GTwoEdge> mpGuide;
    QPointF mPressPoint;
    QPointF mCurrentPoint;
    QPointer<GRoadWorkZone> mpZone;
    QPointer<GLimitedZone> mpLimitedZone;
    double mReach = 50; // scene units: 50 m
    QPointF mOpeningStart;
    QPointF mOpeningEnd;
};

// A side walk: a band of constant width (metres) around a centre line through main points,
// each stretch a cubic curve with its own two control points (item coordinates, scene pixels).
// Edited through a handle per main point and per control point, and a candidate handle in the
// middle of each stretch that becomes a new main point when dropped; a main point dropped
// within 2 m of a neighbour goes. A walk keeps at least two main points. Stored as
// PedestrianSideWalk. A scene item owned by the scene; GUI thread.
#pragma once
#include <QList>
#include <QPolygonF>

#include "IGraphicsRegionItem.h"
#include "IHelperDotControllee.h"
#include "IPedestrianSideWalkRegion.h"
#include "NetItemType.h"
#include "PedestrianSideWalk.h"

class TGraphicsHelpModifySizeDotItem;

class KOVA_NET_EXPORT TGraphicsSideWalkItem : public IHelperDotControllee,
                                              public IGraphicsRegionItem,
                                              public IPedestrianSideWalkRegion
{
public:
    enum { Type = NetItemType::GSideWalkPedestrianAreaType };

    TGraphicsSideWalkItem(PedestrianSideWalk* record, QObject* parent = nullptr);
    // A new walk through the points (scene pixels), straight between them.
    TGraphicsSideWalkItem(QPolygonF points, QObject* parent = nullptr);
    ~TGraphicsSideWalkItem() override;

    KOVA_REGION_FORWARDS

    int type() const override { return Type; }
    QPainterPath shape() const override { return path(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IPedestrianSideWalkRegion ---
    double getWidth() const override { return mSideWalkWidth; }
    void setWidth(double width) override;
    QList<QGraphicsEllipseItem*> getVetexs() override;
    QList<QGraphicsEllipseItem*> getControl1Vetexs() override;
    QList<QGraphicsEllipseItem*> getControl2Vetexs() override;
    QList<QGraphicsEllipseItem*> getCandidateVetexs() override;
    // Refused on a walk of two main points: a walk needs a stretch.
    void removeVetex(int index) override;
    void insertVetex(QPointF pos, int index) override;

    const QPolygonF& mainControlPoints() const { return mMainControlPoints; }
    const QPolygonF& leftControlPoints() const { return mLeftControlPoints; }
    const QPolygonF& rightControlPoints() const { return mRightControlPoints; }
    PedestrianSideWalk getDbData();

    QPolygonF getPolygon() override;
    void onHelperPointPositionChanged(QPointF pos, HelpDotType type, int index) override;
    QPointF getPos(HelpDotType type, int index) override;
    void onHelperPointMouseReleased(QPointF pos, HelpDotType type, int index) override;
    void centerOrigin() override;
    void onSceneScaleChanged(double factor) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void init();
    void calcControlPoints();
    void resetSideWalkPath();
    void resetHelperPoints();
    TGraphicsHelpModifySizeDotItem* makeHandle(HelpDotType type, int index);
    void renumberHandles();
    void dropHandle(TGraphicsHelpModifySizeDotItem* handle);

    QPolygonF mMainControlPoints;
    double mSideWalkWidth = 5.0; // metres
    QPolygonF mLeftControlPoints;
    QPolygonF mRightControlPoints;
    QList<TGraphicsHelpModifySizeDotItem*> mVetexItems;
    QList<TGraphicsHelpModifySizeDotItem*> mControl1VetexItems;
    QList<TGraphicsHelpModifySizeDotItem*> mControl2VetexItems;
    QList<TGraphicsHelpModifySizeDotItem*> mCandidateVetexItems;
};

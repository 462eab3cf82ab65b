// The 2D scene item of an elevated-road pillar: a quadrilateral across its link, reaching 1 m
// before and after its foot on both link borders. The foot lies on the link's centre line (scene
// pixels), its height interpolated along the link. Dragged as a whole, it snaps back onto its
// link on release. Owned by the network scene once added; VynNet lists it. GUI thread.
#pragma once
#include <QVector3D>

#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"
#include "Scene3DRecords.h"

class ILink;

class KOVA_MODEL_EXPORT gviable : public CustomerGraphicsObject
{
    Q_OBJECT

public:
    enum { Type = 115543 };

    gviable();

    int type() const override { return Type; }
    long long identification() override { return mRow.id; }
    int objectId() const { return mRow.id; }
    void setObjectId(int id) { mRow.id = id; }
    QString name() const { return mRow.name; }
    void setName(const QString& name) { mRow.name = name; }
    // The kind of bridge the pillar carries ("工字型桥梁", the only kind offered).
    QString bridgeType() const { return mRow.bridgeType; }
    void setBridgeType(const QString& type) { mRow.bridgeType = type.isEmpty() ? defaultBridgeType() : type; }
    static QString defaultBridgeType() { return ViableRow::defaultBridgeType(); }
    float x() const { return mRow.x; }
    float y() const { return mRow.y; }
    float z() const { return mRow.z; }
    // Foot and height; the stacking value becomes z + 0.01.
    void setPosition(const QVector3D& position);
    int linkId() const { return mRow.linkId; }
    void setLinkId(int id) { mRow.linkId = id; }
    int segmentIndex() const { return mSegmentIndex; }
    void setLinkItem(QGraphicsObject* link) { mpLinkItem = link; }
    QGraphicsItem* linkItem() const { return mpLinkItem; }
    const ViableRow& row() const { return mRow; }

    // Moves the foot onto the link's centre line; the stacking value stays.
    void snapToLink();
    // The placement at creation: the foot onto the centre line, the height along the link and the
    // stacking value above the higher link end.
    void placeOnLink();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    // Snaps the released pillar onto the nearest point of its link and drops the drag offset.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    ILink* link() const;
    // The foot at the nearest point of the centre line to p (scene pixels), with the height
    // along the link; false when no segment is found.
    bool footAt(const QPointF& p, bool setHeight);

    ViableRow mRow;
    int mSegmentIndex = 0;
    QGraphicsItem* mpLinkItem = nullptr; // not owned
};

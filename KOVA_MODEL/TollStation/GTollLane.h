// The scene item of one toll lane: the stretch of one lane of a link (or of one lane connector of a
// connector) where vehicles pay, drawn as a filled strip with round ends and a label naming its
// toll types, with a handle at each end by which the user drags the stretch along the lane. It
// shares its record with the toll station (which the simulation reads) and keeps the list of its
// toll point items (siblings under the road's item). A child of its road's item; owns its handles and their vertex
// records. GUI thread only. Record lengths are metres, item geometry scene units.
#pragma once
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QSharedPointer>

#include "CustomerGraphicsObject.h"
#include "ITollLane.h"
#include "KovaModelGlobal.h"
#include "NetItemType.h"
#include "TollLane.h"

class GLane;
class GTollPoint;
class GVertex;
class ILaneConnector;

class KOVA_MODEL_EXPORT GTollLane : public CustomerGraphicsObject, public ITollLane
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GTollLane };
    // Finds the record's road and lane in the scene and places the handles; a road the scene
    // lacks leaves the item without outline.
    explicit GTollLane(const QSharedPointer<TollLane>& record, QGraphicsItem* parent = nullptr);
    ~GTollLane() override;

    const QSharedPointer<TollLane>& record() const { return mRecord; }
    GLane* lane() const { return mpLane; }
    GVertex* startHandle() const { return mpStartHandle; }
    GVertex* endHandle() const { return mpEndHandle; }
    QPolygonF outline() const { return mOutline; }
    // Half the lane's width (scene units): the radius of the strip's round ends.
    double halfWidth() const { return mHalfWidth; }
    const QList<GTollPoint*>& pointItems() const { return mPoints; }

    // Road, lane, handles and outline from the record.
    void initData(bool moveHandles);
    void calcTeminalVertex();
    // The point joins the lane: the records are sorted by location and renumbered 1..n.
    bool addGtollPoint(GTollPoint* point);
    // Refused (box "至少需要存在一个启用的收费区域!") when no other enabled point would remain;
    // otherwise the point leaves and the rest are renumbered.
    bool delGtollPoint(GTollPoint* point);
    void removeAllPoint();
    // A point item of a loaded lane joins the list as stored (no sorting, no renumbering).
    void attachPointItem(GTollPoint* point) { mPoints.append(point); }
    // The point item leaves the list and the scene (no undo step); its record stays.
    void detachPointItem(GTollPoint* point);
    // Simulated milliseconds at which the dialog saved the new toll lane (0 for a loaded one).
    qint64 creationTime() const { return mCreationTime; }
    void setCreationTime(qint64 ms) { mCreationTime = ms; }
    void cancelMove();
    // The toll types of the enabled points: "ETC&MTC" when one serves both, else the distinct
    // types ("MTC" before "ETC") joined by "&"; empty without enabled points. "TG" on a connector.
    QString labelText() const;
    // The lane's centre line (the lane connector's on a connector), scene units.
    QList<QPointF> centreLine() const;
    QList<QPointF> leftLine() const;
    QList<QPointF> rightLine() const;

    long long identification() override { return mRecord->ID; }
    QString tableName() override { return QStringLiteral("TollLane"); }
    double distToStartPoint() override; // scene units
    double length() override;           // scene units
    // The toll station's lanes are written by the model's save step (one writer for the rows of
    // toll lanes with or without an item): nothing here.
    bool insertRecord(QSqlDatabase&) override { return true; }
    ISection* road() override { return mpRoad; }
    // After a handle moved: the stretch follows the handles, within the limits (3 m from the
    // lane's start and the road's end, room for every toll point), else both snap back.
    void adjust() override;
    // Leaves the station and takes its toll point items out of the scene.
    void clearSubItem() override;
    // Undo: mode 0 puts the lane back into the station with its toll point items; mode 2 (an
    // edit) takes the saved TollLane back and with it the items of its saved points.
    void restoreData(void* data, int mode) override;
    int type() const override { return Type; }
    // The shape's rectangle widened by 5 m left and top and 10 m right and bottom, united with the
    // limit label's rectangle at the origin, then widened by 5 m on every side.
    QRectF boundingRect() const override;
    // The rectangle of the text "限" and the record's id in the label font, placed at the origin.
    QRectF limitLabelRect() const;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // 1025 the outline centred on its mean, 1026 the icon (the centred outline and the label,
    // 10 pixels a scene unit, RGBA8888 on transparent), 1027 the pick outline; others invalid.
    QVariant extension(const QVariant& variant) const override;

    // ITollLane
    long long id() const override { return mRecord->ID; }
    QString name() override { return mRecord->NAME; }
    double distance() const override { return mRecord->location; }
    void setName(const QString& name) override { mRecord->NAME = name; }
    void setWorkTime(long long startTime, long long endTime) override;
    Online::TollStation::DynaTollLane dynaTollLane() override;
    QList<ITollPoint*> tollPoints() override;

public slots:
    void tollPointPosChange();

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void restoreRecord(const TollLane& saved);
    // Where the label stands (item coordinates) and its angle (degrees); false without a place.
    bool labelPlace(QPointF& point, double& angle) const;
    QImage icon() const;
    // The point item back in the scene, shown, under the road's item, with the record.
    void bringBackPoint(GTollPoint* point, const QSharedPointer<TollPoint>& record);
    void calcTeminalVertex(const QList<QPointF>& centre, bool moveHandles);
    void placeHandles(bool moveHandles);
    QPolygonF boundingPolygon();
    ILaneConnector* laneConnector() const;

    QSharedPointer<TollLane> mRecord;
    QList<GTollPoint*> mPoints;
    ISection* mpRoad = nullptr;
    GLane* mpLane = nullptr;
    GVertex* mpStartHandle = nullptr;
    GVertex* mpEndHandle = nullptr;
    QPointF mStartPoint; // scene units
    QPointF mEndPoint;
    QPolygonF mOutline; // item coordinates
    double mHalfWidth = 0;
    qint64 mCreationTime = 0;
    bool mAdjusting = false; // a handle moved by the item itself does not re-enter adjust
};

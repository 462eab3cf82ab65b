// One item of a travel-time detector pair: the start item or the end item, both on one
// VehicleTravelDetector record, each at its own section (across a whole link, or across one
// lane connector of a connector) and each knowing the other as its partner. The items share
// the record: it is deleted when the last item built on it is destroyed. The per-run tables
// are filled by the kernel's travel detector thread (SafeHash, own locks; the table by period
// owns the records). GUI thread otherwise. Points and distances scene pixels, angles degrees.
#pragma once
#include <QGraphicsObject>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <memory>

#include "IVehicleTravelDetector.h"
#include "KovaNetGlobal.h"
#include "NetItemType.h"
#include "SafeHash.h"
#include "VehicleTravelDetector.h"

class GLaneConnector;
class ISection;
struct VehiTravel;

class KOVA_NET_EXPORT GVehicleTravelDetector : public QGraphicsObject, public IVehicleTravelDetector
{
public:
    enum { Type = NetItemType::GVehicleTravelDetectorType };

    // Builds the start (isStart) or end item on the record; every item built on the same
    // record shares it. `parent` is not used; the creator pairs the two items.
    GVehicleTravelDetector(VehicleTravelDetector* record, bool isStart, QGraphicsObject* parent = nullptr);
    ~GVehicleTravelDetector() override;

    static GVehicleTravelDetector* iToGVehicleTravelDetector(IVehicleTravelDetector* detector);
    // Makes the two items partners of each other.
    static void pair(GVehicleTravelDetector* start, GVehicleTravelDetector* end);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void adjust();
    void releaseVehiTravel();
    VehicleTravelDetector* record() const { return mpRecord.get(); }
    GVehicleTravelDetector* partner() const { return mpPartner; }
    void setPartner(GVehicleTravelDetector* partner) { mpPartner = partner; }
    ISection* section() const { return mpSection; }
    GLaneConnector* gLaneConnector() const { return mpLaneConnector; }
    // Points the item at a rebuilt lane connector (the scene's re-fitting).
    void setGLaneConnector(GLaneConnector* laneConnector) { mpLaneConnector = laneConnector; }
    int segmentIndex() const { return miSegmentIndex; }
    // Paint passes to draw highlighted (set when the partner becomes selected).
    void setSplash(int count) { miSplash = count; }
    int splash() const { return miSplash; }
    int reportedPeriod() const { return miReportedPeriod; }
    void setReportedPeriod(int period) { miReportedPeriod = period; }

    // --- IVehicleTravelDetector ---
    long id() override;
    QString detectorName() override;
    bool isStartDetector() override { return mbIsStart; }
    bool isOnLink_startDetector() override;
    bool isOnLink_endDetector() override;
    ILink* link_startDetector() override;
    ILaneConnector* laneConnector_startDetector() override;
    ILink* link_endDetector() override;
    ILaneConnector* laneConnector_endDetector() override;
    double distance_startDetector(UnitOfMeasure unit = Default) override;
    double distance_endDetector(UnitOfMeasure unit = Default) override;
    QPointF point_startDetector(UnitOfMeasure unit = Default) override;
    QPointF point_endDetector(UnitOfMeasure unit = Default) override;
    long fromTime() override;
    long toTime() override;
    long aggregateInterval() override;
    void setName(QString name) override;
    void setDistance_startDetector(double dist, UnitOfMeasure unit = Default) override;
    void setDistance_endDetector(double dist, UnitOfMeasure unit = Default) override;
    // Why the start (start true) or terminal end does not take a distance from its road's start, in
    // unit ("out of range: give 0 to 120 m"); empty when it lies on the road. A refused distance is
    // logged by the setters and the end keeps its place.
    QString distanceRefusal(bool start, double dist, UnitOfMeasure unit) const;
    void setFromTime(long time) override;
    void setToTime(long time) override;
    void setAggregateInterval(int interval) override;
    QPolygonF polygon_startDetector() override;
    QPolygonF polygon_endDetector() override;
    double angle() override { return mrAngle; }

    SafeHash<int, VehiTravel*> mhTravelByPeriod; // owns its values
    SafeHash<qint64, VehiTravel*> mhTravelByTime;

protected:
    void calcAngle();
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The fields of one end of the record.
    struct End
    {
        long* roadId;
        int* laneNumber;
        int* toLaneNumber;
        double* dist;
        double* x;
        double* y;
        bool onLink;
    };
    End end(bool start) const;
    End ownEnd() const { return end(mbIsStart); }
    ILink* linkOf(bool start) const;
    GLaneConnector* laneConnectorOf(bool start) const;
    QPointF pointOf(bool start) const;
    QPolygonF polygonOf(bool start);
    void setDistance(bool start, double dist, UnitOfMeasure unit);
    QList<QPointF> ownLine() const;

    GVehicleTravelDetector* mpPartner = nullptr;
    std::shared_ptr<VehicleTravelDetector> mpRecord;
    bool mbIsStart = true;
    ISection* mpSection = nullptr;
    GLaneConnector* mpLaneConnector = nullptr;
    int miReportedPeriod = 1;
    double mrAngle = 0;
    int miSegmentIndex = -1;
    int miSplash = 0;
    QPointF mPressPos;
};

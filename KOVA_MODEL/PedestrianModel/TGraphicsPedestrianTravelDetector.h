// One end of a pedestrian travel detector on the map: a pin inside a pedestrian area (a child
// item of the area's item), green at the start end and red at the end end, yellow while either
// end is selected. Both ends share one detector record, which the manager's registry owns (a
// start end alone owns it while the detector is half drawn). Deleting an end, directly or with
// its area, removes the whole detector. GUI thread only. Positions in the area item's
// coordinates (scene pixels); the pin's size in metres.
#pragma once
#include <QGraphicsPathItem>
#include <QObject>
#include <QPointer>

#include "KovaModelGlobal.h"

class PedestrianTravelDetector;
class PedestriansManager;

class KOVA_MODEL_EXPORT TGraphicsPedestrianTravelDetector : public QObject, public QGraphicsPathItem
{
    Q_OBJECT

public:
    enum { Type = QGraphicsItem::UserType + 35 };

    // Placed at the record's start (isStart) or end position inside `parent`.
    TGraphicsPedestrianTravelDetector(PedestrianTravelDetector* detector, PedestriansManager* manager, bool isStart,
                                      QGraphicsItem* parent);
    // Tells the manager (which removes the detector and its other end), then sigSelfRemoved.
    ~TGraphicsPedestrianTravelDetector() override;

    int type() const override { return Type; }
    PedestrianTravelDetector* getDetectorData() const { return mpDetector; }
    // The record with the positions of both ends as they are now (dragging moves only the items).
    PedestrianTravelDetector* getDbData();
    TGraphicsPedestrianTravelDetector* getPairItem() const { return mpPairItem; }
    void setPairItem(TGraphicsPedestrianTravelDetector* item) { mpPairItem = item; }
    // Forgets the record and the partner: the manager calls it on the end it deletes after it
    // freed the shared record, so that this end's destructor frees nothing again.
    void releaseDetector()
    {
        mpDetector = nullptr;
        mpPairItem = nullptr;
    }
    bool isStart() const { return mbIsStart; }
    void highlight(bool on);
    // The end's own colour: green for a start, red for an end.
    QColor ownColor() const;

    // After a change of the network scale (the new scale already set): the position inside the
    // area follows the area's rescale, the pin is rebuilt at its size in metres.
    void onSceneScaleChanged(double factor);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void sigSelfRemoved(TGraphicsPedestrianTravelDetector* item);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void buildPin(); // the pin's path and its letter, from mrMarkerSize at the current scale

    PedestrianTravelDetector* mpDetector;                    // shared record, not owned
    TGraphicsPedestrianTravelDetector* mpPairItem = nullptr; // the other end, null while half drawn
    double mrMarkerSize = 3.0;                               // m
    bool mbIsStart;
    QPointer<PedestriansManager> mpManager;     // null once the manager is gone
    QGraphicsPathItem* mpMarkerTItem = nullptr; // child: the letter T on the pin
};

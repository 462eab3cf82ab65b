// One crosswalk signal lamp on its crosswalk: a band across the crosswalk's width, one lamp
// width deep, with a round lamp dot and, on request, its id. Owns its CrossWalkSignalLamp
// record. A child item of the crosswalk (its position and shape are in crosswalk coordinates,
// scene pixels, x along the centre line); made only by TGraphicsCrossWalkItem::addTrafficLight.
//
// Threads: the simulation manager thread sets the colour (under the colour lock) and records
// lamp states (under the chain's lock); the pedestrian simulation's workers read the colour;
// sigColorChange reaches onColorChanged on the GUI thread through a queued connection, so all
// painting changes happen there. The colour timing is the manager thread's alone.
#pragma once
#include <QColor>
#include <QLineF>
#include <QObject>
#include <QPointF>
#include <QVector2D>

#include <shared_mutex>

#include "ICrosswalkSignalLamp.h"
#include "KovaNetGlobal.h"
#include "LampStatusChain.h"
#include "NetItemType.h"

class CrossWalkSignalLamp;
class QGraphicsEllipseItem;
class TGraphicsCrossWalkItem;

class KOVA_NET_EXPORT TGraphicsTrafficLightItem : public QObject, public ICrosswalkSignalLamp
{
    Q_OBJECT

public:
    enum { Type = NetItemType::GCrossWalkTrafficLightType };

    // Becomes a child of the crosswalk at the record's position and takes the record.
    TGraphicsTrafficLightItem(TGraphicsCrossWalkItem* crossWalk, CrossWalkSignalLamp* lamp);
    ~TGraphicsTrafficLightItem() override;

    // The light's depth along the walking direction, metres (1.0).
    static double getWidth() { return mWidth; }

    // --- ISignalLamp / ICrosswalkSignalLamp ---
    long id() override;
    void setPhaseNumber(int num) override;
    void setLampColor(QString colorStr) override;
    QString color() override;
    QString name() override;
    void setName(QString name) override;
    void setDistToStart(double dist, UnitOfMeasure unit = UnitOfMeasure::Default) override;
    ISignalPhase* signalPhase() override;
    QPolygonF polygon() override;
    IPedestrianCrossWalkRegion* getICrossWalk() const override;

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- Colour ---
    QColor lampColor() const;
    void setLampColor(const QColor& color);
    // The simulation manager's form: the colour text and its step's duration, elapsed and
    // remaining time (ms); the duration and elapsed time are kept for the lamp-state record.
    void setLampColor(long batchNumber, qint64 timestampMs, QString colorText, long durationMs, long elapsedMs,
                      long remainingMs);
    static QColor colorByStr(const QString& text);
    void highlightGreen(bool on);
    void highlightYellow(bool on);

    // --- Directions ---
    QVector2D getDirection() const;      // scene orientation, unit
    QVector2D getLocalDirection() const; // crosswalk coordinates, as stored
    bool isPositiveDirection() const;
    TGraphicsCrossWalkItem* getCrossWalk() const { return mCrossWalk; }
    CrossWalkSignalLamp* lampRecord() const { return mLampRecord; }
    // Forgets the crosswalk (the crosswalk is going away first).
    void detachFromCrossWalk() { mCrossWalk = nullptr; }

    // --- Lamp states of a run (simulation manager thread) ---
    void recordStatus(double timeMs);
    int statusCount() const { return mStatus.count(); }
    QList<LampStatus> statusList() const { return mStatus.list(); }
    void releaseStatus() { mStatus.release(); }

    // --- Shape ---
    void resetPath();
    void onSceneScaleChanged(double factor);
    void onParentRotationChanged();
    bool hasIdLabel() const { return mIdLabel != nullptr; }
    double idLabelRotation() const;

signals:
    void sigColorChange(QColor color);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private slots:
    void onColorChanged(QColor color);

private:
    void resetIdPath();
    void setDotCircle();

    static double mWidth; // metres

    CrossWalkSignalLamp* mLampRecord = nullptr; // owned
    LampStatusChain mStatus;
    TGraphicsCrossWalkItem* mCrossWalk = nullptr;
    QColor mLampColor;
    mutable std::shared_mutex mLampColorLock;
    int mColorDurationMs = 0; // manager thread only
    int mColorElapsedMs = 0;  // manager thread only
    bool mDragging = false;
    QPointF mPosAtPress;
    QPointF mPressPoint; // crosswalk coordinates
    QLineF mDragLine;    // crosswalk coordinates
    QGraphicsEllipseItem* mLampDot = nullptr;
    QGraphicsPathItem* mIdLabel = nullptr;
};

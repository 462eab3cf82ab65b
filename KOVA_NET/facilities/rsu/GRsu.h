// The scene item of a roadside unit: a V2X device on the right border line of a link or
// connector that watches the roads within its detection distance and relays cautions. Owns
// its Rsu record and its caution statistics; lists (does not own) the cautions issued through
// it. Plug-ins create it and hand it to the scene as a customer item.
//
// Threads: the GUI thread builds, places and paints it; the roadside-unit simulation adds
// cautions under the caution lock (write) and counts them there, the vehicle warning
// bookkeeping removes ended ones (write), readers copy them (read). The lock is a
// std::shared_mutex so sanitizers see it. Positions and distances in scene pixels.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QPointF>

#include <memory>
#include <shared_mutex>

#include "CustomerGraphicsObject.h"
#include "KovaNetGlobal.h"
#include "NetItemType.h"
#include "Rsu.h"
#include "StatForCaution.h"

class Caution;
class GConnector;
class GLink;

class KOVA_NET_EXPORT GRsu : public CustomerGraphicsObject
{
    Q_OBJECT

public:
    enum { Type = NetItemType::GRsuType };

    // The unit on the given road (the record passes to the item).
    GRsu(Rsu* record, GConnector* connector, QGraphicsItem* parent = nullptr);
    GRsu(Rsu* record, GLink* link, QGraphicsItem* parent = nullptr);
    // The unit on the road the record names, looked up in the scene (none: no road).
    explicit GRsu(Rsu* record, QGraphicsItem* parent = nullptr);
    ~GRsu() override;

    int type() const override { return Type; }
    QString tableName() override { return QStringLiteral("Rsu"); }
    long long identification() override { return mpRsu ? mpRsu->rsuID : 0; }
    ISection* road() override { return mpRoad; }
    void adjust() override;
    bool insertRecord(QSqlDatabase& db) override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The roads with a lane closer than the detection distance (no run may be going on).
    void calcRoadWatched();
    // Start of a run: the watched roads afresh and counters 9 to 11 back to 0.
    void init();
    // Counts a caution by category and by type; the caller holds the caution lock.
    void countCautionByType(const Caution* caution);
    // Copies of the current cautions, in order.
    QList<Caution*> getCautions() const;
    // Takes every occurrence of the caution out of the list (not deleted).
    void removeCaution(Caution* caution);
    // Appends a caution (the simulation, under the write lock it holds through cautionLock()).
    void appendCautionLocked(Caution* caution) { mlCaution.append(caution); }
    std::shared_mutex& cautionLock() const { return mCautionLock; }

    Rsu* rsu() const { return mpRsu; }
    double distanceAlongRoad() const { return mrDistAlongRoad; } // pixels
    int segmentIndex() const { return miSegmentIndex; }
    // The vertex segment of the link nearest the unit, as a geometry export last found it.
    void setSegmentIndex(int index) { miSegmentIndex = index; }
    // A time stamp (ms) a plug-in gives the unit for its exports; 0 unless set.
    int timeMs() const { return miTimeMs; }
    void setTimeMs(int ms) { miTimeMs = ms; }
    const QList<GLink*>& watchedLinks() const { return mlWatchedLink; }
    const QList<GConnector*>& watchedConnectors() const { return mlWatchedConnector; }
    // The caution counters; every unit has them (made by each constructor).
    StatForCaution* statistics() const { return mpStat.get(); }

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void placeOn(QGraphicsItem* roadItem);
    QList<QPointF> rightBorder() const;
    double roadLength() const;

    Rsu* mpRsu = nullptr; // owned
    ISection* mpRoad = nullptr;
    GLink* mpLink = nullptr;
    GConnector* mpConnector = nullptr;
    double mrDistAlongRoad = 0; // pixels
    int miSegmentIndex = 0;
    int miTimeMs = 0;
    QList<GLink*> mlWatchedLink;
    QList<GConnector*> mlWatchedConnector;
    std::unique_ptr<StatForCaution> mpStat;
    QList<Caution*> mlCaution; // not owned
    mutable std::shared_mutex mCautionLock;

    // --- Used by the roadside-unit pass of the simulation kernel ---
public:
    // Empties the list of current cautions (none is deleted); the caller holds the caution lock.
    void clearCautionsLocked() { mlCaution.clear(); }
};

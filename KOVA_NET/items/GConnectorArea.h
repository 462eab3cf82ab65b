// The scene item of a junction: the connectors that overlap where several links meet,
// grouped into one area whose outline is the union of their outlines. It lies beneath its
// connectors, gathers their lane connector items as its children and answers IConnectorArea.
// Which connectors belong to which area is decided by the link items (GLink's connector-area
// operations); the area keeps the member list, the union outline and its height.
// The outline is the union of the members' outlines taken one after the other in member order;
// the area remembers which outlines it was made of, so that uniting again unites only what
// changed or joined since (the result is the same, point for point, as uniting all anew).
//
// Ownership: the scene owns the item; the ConnectorArea record (may be null) is released with
// the scene's items; member connectors are not owned. GUI thread only; the simulation reads
// it through IConnectorArea during a run, when nothing here changes.
// Units: outline and centre in scene pixels; centerPoint(Metric) answers metres.
#pragma once
#include <QGraphicsPolygonItem>
#include <QHash>
#include <QList>
#include <QPolygonF>
#include <QVector>

#include "IConnectorArea.h"
#include "KovaNetGlobal.h"

class ConnectorArea;
class GConnector;

class KOVA_NET_EXPORT GConnectorArea : public QGraphicsPolygonItem, public IConnectorArea
{
public:
    // An area for a record: its id is the record's.
    GConnectorArea(ConnectorArea* record, QGraphicsItem* parent = nullptr);
    // An area without a record: its id is the next number of the run counter (generId + 1).
    explicit GConnectorArea(QGraphicsItem* parent = nullptr);
    // Forgets the record and the members; the members and their lane connectors are not freed
    // here (lane connectors still parented to the area go with it).
    ~GConnectorArea() override;
    GConnectorArea(const GConnectorArea&) = delete;
    GConnectorArea& operator=(const GConnectorArea&) = delete;

    enum { Type = 65553 };
    int type() const override { return Type; }
    // The outline's bounding box grown by 10 m to the left and top, 20 m to the right and bottom.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The junction surface in the area colour (a plug-in may choose it), each member's outline
    // over it in the display's connector colour.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IConnectorArea ---
    long id() override { return mId; }
    // Mean of the from link's last and the to link's first centre point of every member;
    // (0, 0) without members; metres for Metric.
    QPointF centerPoint(UnitOfMeasure unit = Default) override;
    QList<IConnector*> allConnector() override;
    int workerKey() override { return mWorkerKey; }
    void setWorkerKey(int key) override { mWorkerKey = key; }

    // --- Membership and geometry ---
    // Appends the connector (null ignored; a member again only announces a change), lowers the
    // area to 0.1 below it when needed, unites its outline and adopts its lane connectors.
    // Without `unite` the outline is left for takeUnion or the next unitGConnectors, which then
    // unites every member anew.
    void addGConnector(GConnector* connector, bool unite = true);
    // The union uniting the outlines one after the other from an empty outline gives, as the
    // area makes it. Reads only its arguments: any thread may call it.
    static QPolygonF unionOf(const QVector<QPolygonF>& outlines);
    // For an area whose members were all added without uniting: shows `united`, the union
    // unionOf made of `outlines` (the members' outlines in member order), as the area's outline,
    // leaving the area as adding each member with its outline united would have left it (a
    // loader makes the unions of many areas on several threads).
    void takeUnion(const QVector<QPolygonF>& outlines, const QPolygonF& united);
    // Takes a member out, hands its lane connectors back and re-unites the others' outlines.
    void removeGConnector(GConnector* connector);
    // Recomputes every member's outline and unites them; adopts their lane connectors. Only
    // the members from the first whose outline changed since the last union are united again.
    void unitGConnectors();
    // Whether the area's outline (polygon()) and the connector's meet: their intersection is
    // not empty. The answer is kept per connector while both outlines stay the same; a yes is
    // also kept while the area's outline only grows by uniting more members' outlines.
    bool outlineMeets(GConnector* connector);
    // z becomes the lowest member's z - 0.1 (10000 m in pixels - 0.1 without members).
    void adjust();
    // After the members were moved: re-unites them (the offset is not needed).
    void movePolygon(QPointF offset);
    // Divides every point of the outline by the factor (a factor of 0 changes nothing).
    void zoomPolygon(double factor);

    ConnectorArea* areaRecord() const { return mpConnectorArea; }
    const QList<GConnector*>& gConnectors() const { return mlGConnector; }
    const QPolygonF& unitedPolygon() const { return mPolygon; }

    // Counter of areas made without a record; back to 0 when a network is opened.
    static long generId;
    // Number of unitGConnectors calls (diagnostics only).
    static long testCount;

protected:
    // A child leaving may leave the area empty: the connector-area index is told.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void announceGeometryChange();
    // Unites the members' current outlines onto the outline, from the first member whose
    // outline is not the one the outline was made of (all of them when it was zoomed); true
    // when the outline was kept and only grew by the members after the last one united.
    bool uniteChangedMembers();
    // Shows the outline (setPolygon); grown: the outline shown until now is part of it, being
    // the union of fewer of the same outlines.
    void showOutline(bool grown);

    // A kept answer of outlineMeets.
    struct Meeting
    {
        QPolygonF outline; // of the connector, when asked
        bool meets = false;
    };

    long mId = 0;
    ConnectorArea* mpConnectorArea = nullptr; // not owned
    QList<GConnector*> mlGConnector;          // not owned, in joining order
    QPolygonF mPolygon;                       // pixels
    // The members' outlines mPolygon is the union of, in member order; it is not such a union
    // when mbUnion is false (after a zoom).
    QVector<QPolygonF> mlUnitedOutline;
    bool mbUnion = true;
    QPolygonF mMeetingOutline; // the area's outline the kept answers were given for
    QHash<const GConnector*, Meeting> mhMeeting;
    int mWorkerKey = -1;
};

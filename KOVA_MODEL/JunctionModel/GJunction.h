// Scene item of one junction: the drawn rectangle (scene pixels) with the links and connectors it
// takes, its turns, outlines and result holders. Owns its JunctionData and an edit backup. The
// scene shows the items; the junction model deletes them at a network load and when it goes.
// GUI thread only.
#pragma once
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

#include "CustomerGraphicsObject.h"
#include "IJunction.h"
#include "JunctionRecords.h"
#include "KovaModelGlobal.h"
#include "NetItemType.h"

class KOVA_MODEL_EXPORT GJunction : public CustomerGraphicsObject, public IJunction
{
    Q_OBJECT
public:
    static constexpr int Type = NetItemType::GJunctionType;

    explicit GJunction(int id);
    ~GJunction() override;
    GJunction(const GJunction&) = delete;
    GJunction& operator=(const GJunction&) = delete;

    // Graphics item.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

    // IJunction.
    long getId() override { return junctionData->id; }
    QString name() override { return junctionData->name; }
    void setName(QString strName) override; // an empty text keeps the old name
    QList<ILink*> getJunctionLinks() override;
    QList<IConnector*> getJunctionConnectors() override;
    QList<Online::Junction::TurnningBaseInfo> getAllTurnningInfo() override;
    Online::Junction::TurnningBaseInfo getTurnningInfo(long turningId) override;

    // Id of the first turn of a junction with this id: 1 plus the turns of every junction of
    // gmJunctions with a smaller id.
    static int firstTurnId(int junctionId);
    // Mean of the points, (0, 0) for none.
    static QPointF meanPoint(const QList<QPointF>& points);

    void setShowHeatMap(bool show) { showHeatMap = show; }
    void clearHighlight();
    void beginEdit();
    void cancelEdit();
    void endEdit();
    void updateOutline();
    void refreshTurns();
    void resetEvaluationResults();

    // Area derivation.
    // Fills the links crossing the rectangle, the connectors inside it that touch one of them,
    // ghSectionJunctions and the centre; then the outline.
    void collectSections();
    // Adds the turns of the paths through the junction (after the existing ones), each named by
    // its connector nearest the centre; unclassifiable paths give no turn. Needs gpJunctionAlgorithm.
    void deriveTurns();
    // Files one named turn (its links, connectors and turning connector set) into the lane and
    // approach tables, the paint paths and the result holders.
    void addTurn(const QString& name, const QSharedPointer<TurnInfo>& turn);
    // Removes the turns with a connector whose from-link or to-link left the junction.
    void pruneTurns();
    // Add or remove one section by hand; false when it was not added.
    bool toggleLink(GLink* link);
    bool toggleConnector(GConnector* connector);
    // The rectangle as a closed polygon: top-left, top-right, bottom-right, bottom-left.
    QPolygonF areaPolygon() const;

    bool showHeatMap = false;
    bool editing = false;
    QPainterPath outline;
    int insertedByEditor = 0;
    QPointF mFromPoint; // scene pixels; top-left after normalisation
    QPointF mToPoint;   // scene pixels; bottom-right after normalisation
    QPointF centre;     // scene pixels
    JunctionData* junctionData;
    JunctionData* backupData;
    GLink* highlightedLink = nullptr;
    GConnector* highlightedConnector = nullptr;
    int highlightedTurnId = 0;
    QVector<QPolygonF> usedLanePolygons;
    QVector<QPolygonF> usedLinkPolygons;
    QPainterPath highlightPath;

private:
    // The paint part of addTurn: the turn path and the turn-lane and approach outlines.
    void addTurnShapes(TurnInfo& turn);
    // The heat-map colours of a run, for the unit of the chart settings.
    void paintHeatMap(QPainter* painter) const;
    // The junction name in red, centred on the rectangle.
    void paintName(QPainter* painter) const;
    Online::Junction::TurnningBaseInfo toTurnningInfo(const TurnInfo& turn, int position) const;
};

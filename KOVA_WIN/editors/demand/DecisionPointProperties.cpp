/*
 * Shows the routes of one decision point and lets the user go from a route to its links,
 * connectors and lane connections, with the choice marked in the scene. display() remembers the
 * ids of the point and its first route and fills the tables; the click slots read an id back from
 * the first column, look the object up again and update the dependent tables or the marks. Only
 * ids are kept, so shownPoint() and currentRoute() can return null whenever the scene has changed.
 * Listing a connector without recorded lane connections can also write to the route, through
 * selectAllLaneConnector().
 */
#include "DecisionPointProperties.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Configuration.h"
#include "Connector.h"
#include "DecisionPoint.h"
#include "DemandUi.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "LCStruct.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"

namespace {

QTableWidget* newDecisionTable(const char* name, const QStringList& headers, QWidget* parent)
{
    auto* table = new QTableWidget(0, 2, parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    return table;
}

void appendDecisionRow(QTableWidget* table, const QString& a, const QString& b, bool atTop = false)
{
    const int row = atTop ? 0 : table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(a));
    table->setItem(row, 1, new QTableWidgetItem(b));
}

} // namespace

DecisionPointProperties::DecisionPointProperties() : QMainWindow(nullptr, Qt::WindowStaysOnTopHint)
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* heading = new QLabel(tr("决 策 点 属 性"), central);
    heading->setObjectName(QStringLiteral("label"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* top = new QHBoxLayout();
    mpLabelId = new QLabel(tr("决策点编号"), central);
    mpLabelId->setObjectName(QStringLiteral("label_2"));
    mpId = new QLabel(QStringLiteral("NO"), central);
    mpId->setObjectName(QStringLiteral("lblID"));
    mpLabelName = new QLabel(tr("决策点名称"), central);
    mpLabelName->setObjectName(QStringLiteral("label_4"));
    mpName = new QLineEdit(central);
    mpName->setObjectName(QStringLiteral("leName"));
    top->addWidget(mpLabelId);
    top->addWidget(mpId);
    top->addWidget(mpLabelName);
    top->addWidget(mpName);
    layout->addLayout(top);
    auto* grid = new QGridLayout();
    auto addTable = [&](int column, const char* labelName, const QString& label, QTableWidget* table) {
        auto* caption = new QLabel(label, central);
        caption->setObjectName(QLatin1String(labelName));
        grid->addWidget(caption, 0, column);
        grid->addWidget(table, 1, column);
    };
    mpRoutes = newDecisionTable("twRoute", {tr("路径编号"), tr("长度(米)")}, central);
    mpLinks = newDecisionTable("twLink", {tr("路段编号"), tr("路段名称")}, central);
    mpConnectors = newDecisionTable("twConnector", {tr("连接段编号"), tr("连接段名称")}, central);
    mpLaneConnectors = newDecisionTable("twLaneConnector", {tr("起始车道序号"), tr("目标车道序号")}, central);
    addTable(0, "label_3", tr("决策路径"), mpRoutes);
    addTable(1, "label_7", tr("路段"), mpLinks);
    addTable(2, "label_5", tr("连接段"), mpConnectors);
    addTable(3, "label_6", tr("车道连接"), mpLaneConnectors);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpClose = new QPushButton(tr("关闭"), central);
    mpClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(mpClose);
    layout->addLayout(buttons);
    setCentralWidget(central);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(DemandUi::scaled(900), DemandUi::scaled(588));
    // The clicked signal comes from the user's mouse; the selectRow() calls in the list methods do
    // not run these slots.
    connect(mpRoutes, &QTableWidget::clicked, this, &DecisionPointProperties::doSelectRouting);
    connect(mpLinks, &QTableWidget::clicked, this, &DecisionPointProperties::doSelectLink);
    connect(mpConnectors, &QTableWidget::clicked, this, &DecisionPointProperties::doSelectConnector);
    connect(mpClose, &QPushButton::clicked, this, &DecisionPointProperties::closeWindow);
}

// Searches the scene by id on each call, so a point that has left the scene's list gives null
// instead of a stale pointer.
GDecisionPoint* DecisionPointProperties::shownPoint() const
{
    if (mPointId < 0 || !gpScene)
        return nullptr;
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
        if (point && point->mpDecisionPoint && point->mpDecisionPoint->deciPointID == mPointId)
            return point;
    return nullptr;
}

GRouting* DecisionPointProperties::currentRoute() const
{
    if (mRouteId < 0 || !gpScene)
        return nullptr;
    // The shown point's own route first: route ids need not be unique across the scene.
    if (GDecisionPoint* point = shownPoint())
        for (GRouting* route : qAsConst(point->mlGRouting))
            if (route && route->id() == mRouteId)
                return route;
    return gpScene->findGRoutingByID(mRouteId);
}

void DecisionPointProperties::clearRouteMarks()
{
    if (!gpScene)
        return;
    for (GLink* link : qAsConst(gpScene->mlGLink))
        link->setRoutingShowLabel(false);
    // Lane numbers are switched off on the links at both ends of each connector, which covers the
    // links where doSelectConnector() switches them on.
    for (GConnector* connector : qAsConst(gpScene->mlGConnector)) {
        connector->setRoutingShowLabel(false);
        for (GLink* link : {connector->fromGLink(), connector->toGLink()})
            if (link)
                for (GLane* lane : qAsConst(link->mlGLane))
                    lane->setShowLaneNumber(false, false);
    }
}

void DecisionPointProperties::repaintScene()
{
    if (gpScene && gpView)
        gpScene->update(gpView->sceneRect());
}

void DecisionPointProperties::display(GDecisionPoint* point)
{
    mpRoutes->setColumnWidth(0, 80);
    mpRoutes->setColumnWidth(1, 80);
    mpLinks->setColumnWidth(0, 85);
    mpLinks->setColumnWidth(1, 85);
    mpConnectors->setColumnWidth(0, 85);
    mpConnectors->setColumnWidth(1, 85);
    mpLaneConnectors->setColumnWidth(0, 100);
    mpLaneConnectors->setColumnWidth(1, 100);
    if (DemandUi::wideLanguage()) {
        resize(DemandUi::scaled(1200), DemandUi::scaled(588));
        setMinimumWidth(1200);
        mpLabelId->setMinimumWidth(120);
        mpLabelName->setMinimumWidth(150);
        mpRoutes->setColumnWidth(1, 80);
        mpConnectors->setColumnWidth(0, 100);
        mpConnectors->setColumnWidth(1, 120);
    }
    for (QTableWidget* table : {mpRoutes, mpLinks, mpConnectors, mpLaneConnectors})
        table->setRowCount(0);
    // Reset before the check below: without a point the tables stay empty, the lookups return
    // null, and this call does not show the window.
    mPointId = -1;
    mRouteId = -1;
    if (!point || !point->mpDecisionPoint)
        return;
    mPointId = point->mpDecisionPoint->deciPointID;
    mpId->setText(QString::number(point->mpDecisionPoint->deciPointID));
    mpName->setText(point->mpDecisionPoint->deciPointName);
    // Without a usable scale the factor is 1, so lengths appear unscaled instead of as zero. A
    // length of 250 with scale 0.5 gives "125.00".
    const double scale = (gNet.config() && gNet.config()->scale > 0) ? gNet.config()->scale : 1.0;
    for (GRouting* route : qAsConst(point->mlGRouting))
        if (route)
            appendDecisionRow(mpRoutes, QString::number(route->id()),
                              QString::number(route->calcuLength(Default) * scale, 'f', 2));
    // The first route counts as chosen. mRouteId has to be set before the two list methods run,
    // because they find their route through currentRoute().
    if (!point->mlGRouting.isEmpty() && point->mlGRouting.first()) {
        mRouteId = point->mlGRouting.first()->id();
        listLink();
        listConnector();
    }
    setWindowTitle(tr("静态路径决策点属性"));
    // setParent() hides the window even when the parent does not change, so show() has to follow.
    setParent(nullptr, Qt::WindowStaysOnTopHint);
    show();
}

void DecisionPointProperties::listLink()
{
    GRouting* route = currentRoute();
    if (!route)
        return;
    mpLinks->setRowCount(0);
    GLink* previous = nullptr;
    for (const OneRouting& piece : qAsConst(route->mlOneRouting))
        for (GLink* link : piece.mlLink) {
            // Drops a link only when it repeats the one just listed, also across pieces: A, B
            // followed by B, C gives A, B, C, while A, B, A keeps its three rows.
            if (!link || link == previous)
                continue;
            previous = link;
            appendDecisionRow(mpLinks, QString::number(link->mpLink->linkID), link->mpLink->linkName);
        }
    if (mpLinks->rowCount() > 0)
        mpLinks->selectRow(0);
}

void DecisionPointProperties::listConnector()
{
    mpConnectors->setRowCount(0);
    GRouting* route = currentRoute();
    if (!route)
        return;
    for (const OneRouting& piece : qAsConst(route->mlOneRouting)) {
        // An empty piece ends the whole listing; later pieces are not looked at.
        if (piece.mlLink.isEmpty())
            break;
        // Connectors are searched between neighbouring links of one piece: three links give two
        // pairs, a single link gives none.
        for (int i = 0; i + 1 < piece.mlLink.size(); ++i) {
            GLink* from = piece.mlLink.at(i);
            GLink* to = piece.mlLink.at(i + 1);
            if (!from)
                continue;
            for (GConnector* connector : qAsConst(from->mlToGConnector)) {
                if (!connector || connector->toGLink() != to || !connector->connectorRecord())
                    continue;
                appendDecisionRow(mpConnectors, QString::number(connector->connectorRecord()->connID),
                                  connector->connectorRecord()->connName);
                // Only the first connector found is passed on to the lane table here; the others
                // follow when they are clicked.
                if (mpConnectors->rowCount() == 1) {
                    clearRouteMarks();
                    repaintScene();
                    listLaneConnector(connector);
                }
                break;
            }
        }
    }
    if (mpConnectors->rowCount() > 0)
        mpConnectors->selectRow(0);
}

void DecisionPointProperties::listLaneConnector(GConnector* connector)
{
    GRouting* route = currentRoute();
    if (!route || !connector || !connector->connectorRecord())
        return;
    const QList<LCStruct*> recorded = route->mhLCStruct.values(connector->connectorRecord()->connID);
    // With nothing recorded for the connector, selectAllLaneConnector() takes over; it reads the
    // connector from the selected row, not from this argument.
    if (recorded.isEmpty()) {
        selectAllLaneConnector();
        return;
    }
    mpLaneConnectors->setRowCount(0);
    // Records hold lane ids, while the table shows serial numbers. A record yields the first lane
    // connection whose two lanes match, or no row when there is none. Rows go in at the top, so
    // the table runs opposite to the order of values(): records for 2 to 1 and then 1 to 1 appear
    // as 1 to 1, 2 to 1.
    for (const LCStruct* value : recorded) {
        for (GLaneConnector* laneConnector : connector->gLaneConnectors()) {
            GLane* from = laneConnector->fromGLane();
            GLane* to = laneConnector->toGLane();
            if (!from || !to || !from->laneRecord() || !to->laneRecord())
                continue;
            if (from->laneRecord()->laneID == value->laneID1 && to->laneRecord()->laneID == value->laneID2) {
                appendDecisionRow(mpLaneConnectors, QString::number(from->laneRecord()->serialNumber),
                                  QString::number(to->laneRecord()->serialNumber), true);
                break;
            }
        }
    }
    if (mpLaneConnectors->rowCount() > 0)
        mpLaneConnectors->selectRow(0);
}

// Records the lane connections of the selected connector in the route, replacing what was there,
// and lists them; a connection lacking a lane or its record is left out. Needs a selected row in
// the connector table; without one, or when the scene does not find the connector, nothing
// changes.
void DecisionPointProperties::selectAllLaneConnector()
{
    GRouting* route = currentRoute();
    const QList<QTableWidgetItem*> selected = mpConnectors->selectedItems();
    if (!route || selected.isEmpty() || !gpScene)
        return;
    const long connectorId = DemandUi::toWhole(DemandUi::cellText(mpConnectors, selected.first()->row(), 0));
    GConnector* connector = gpScene->findGConnectorByConnID(connectorId);
    if (!connector)
        return;
    // The old records leave the route before the new ones go in. This method then owns them and
    // frees them once the new ones are in place.
    const QList<LCStruct*> old = route->mhLCStruct.takeAll(connectorId);
    mpLaneConnectors->setRowCount(0);
    for (GLaneConnector* laneConnector : connector->gLaneConnectors()) {
        GLane* from = laneConnector->fromGLane();
        GLane* to = laneConnector->toGLane();
        if (!from || !to || !from->laneRecord() || !to->laneRecord())
            continue;
        appendDecisionRow(mpLaneConnectors, QString::number(from->laneRecord()->serialNumber),
                          QString::number(to->laneRecord()->serialNumber));
        auto* value = new LCStruct();
        value->laneID1 = from->laneRecord()->laneID;
        value->laneID2 = to->laneRecord()->laneID;
        route->mhLCStruct.insertUnique(connectorId, value);
    }
    qDeleteAll(old);
    route->selectGLinkAndGConnector(true);
    repaintScene();
}

void DecisionPointProperties::doSelectRouting(const QModelIndex& index)
{
    if (gpScene)
        gpScene->clearSelection();
    GDecisionPoint* point = shownPoint();
    if (gpView)
        gpView->mpCurrentItem = point;
    // All routes of the point are switched off before the chosen one is switched on, so that the
    // call for the chosen route comes last.
    if (point)
        for (GRouting* route : qAsConst(point->mlGRouting))
            if (route)
                route->selectGLinkAndGConnector(false);
    if (index.isValid()) {
        mRouteId = DemandUi::toWhole(DemandUi::cellText(mpRoutes, index.row(), 0));
        if (GRouting* route = currentRoute())
            route->selectGLinkAndGConnector(true);
        else
            mRouteId = -1;
    }
    // Emptied here because listConnector() touches the lane table only when it finds a connector;
    // old rows would otherwise remain.
    mpLaneConnectors->setRowCount(0);
    if (currentRoute())
        listLink();
    listConnector();
    repaintScene();
}

void DecisionPointProperties::doSelectLink(const QModelIndex& index)
{
    // A Ctrl-click can deselect the row it hits, so a click may leave nothing selected.
    if (mpLinks->selectedItems().isEmpty() || !gpScene)
        return;
    const long id = DemandUi::toWhole(DemandUi::cellText(mpLinks, index.row(), 0));
    // Clearing first leaves the clicked link as the only one labelled; if its id is not found, no
    // label remains.
    clearRouteMarks();
    if (GLink* link = gpScene->findGLinkByLinkID(id))
        link->setRoutingShowLabel(true);
    repaintScene();
}

void DecisionPointProperties::doSelectConnector(const QModelIndex& index)
{
    if (mpConnectors->selectedItems().isEmpty() || !gpScene)
        return;
    const long id = DemandUi::toWhole(DemandUi::cellText(mpConnectors, index.row(), 0));
    GConnector* connector = gpScene->findGConnectorByConnID(id);
    if (!connector)
        return;
    listLaneConnector(connector);
    // Has to come before the marks below, as it also switches off the lane numbers on the links of
    // all connectors.
    clearRouteMarks();
    connector->setRoutingShowLabel(true);
    // The two ends get opposite flags: (false, true) on the lanes of the link the connector
    // leaves, (true, false) on those of the link it enters. clearRouteMarks() resets both.
    if (connector->fromGLink())
        for (GLane* lane : qAsConst(connector->fromGLink()->mlGLane))
            lane->setShowLaneNumber(false, true);
    if (connector->toGLink())
        for (GLane* lane : qAsConst(connector->toGLink()->mlGLane))
            lane->setShowLaneNumber(true, false);
    repaintScene();
}

void DecisionPointProperties::closeWindow()
{
    // close() leads to closeEvent(), so this button and the title bar share one clean-up.
    close();
}

void DecisionPointProperties::closeEvent(QCloseEvent* event)
{
    // Labels and lane numbers go, but the chosen route is switched on again, so its selection
    // outlasts the window.
    clearRouteMarks();
    if (GRouting* route = currentRoute())
        route->selectGLinkAndGConnector(true);
    QMainWindow::closeEvent(event);
}

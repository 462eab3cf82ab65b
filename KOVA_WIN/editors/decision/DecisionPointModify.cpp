/*
 * Edits a decision point in place, on the live network objects, and keeps copies to go back to.
 * openWindow() copies the lane choices into mmTempLaneConnector and the record into
 * mpDecisionPointBak. The user then narrows down from route to connector to lane pairs, and a
 * change in the lane table goes straight into the route's mhLCStruct. save() hands the record copy
 * to an undo step, while the cancel button leads through closeEvent() to cancleByTempData(), which
 * works from both copies. mpCurrGRouting and mpCurrGConnector carry the current choice between the
 * slots, and a normal close clears them.
 */
#include "DecisionPointModify.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

#include "Configuration.h"
#include "DecisionPoint.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "FileHelper.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaWinGlobals.h"
#include "Lane.h"
#include "Net.h"
#include "NetInterface.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFLowRatioEditor.h"
#include "RoutingFlowByInterval.h"
#include "RoutingItemDelegate.h"
#include "RoutingLCTable.h"
#include "RoutingTableModel.h"

namespace {

// Serial numbers are what the lane table shows and what the user types. A missing lane or record
// counts as 0.
int serialOf(const GLane* lane)
{
    return lane && lane->laneRecord() ? lane->laneRecord()->serialNumber : 0;
}

// Ids are what LCStruct stores, so stored pairs are compared through this and table cells through
// serialOf().
long idOf(const GLane* lane)
{
    return lane && lane->laneRecord() ? lane->laneRecord()->laneID : 0;
}

QTableWidget* twoColumnTable(QWidget* parent, const char* objectName, const QString& first, const QString& second)
{
    auto* table = new QTableWidget(0, 2, parent);
    table->setObjectName(QLatin1String(objectName));
    table->setHorizontalHeaderLabels({first, second});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setColumnWidth(0, 100);
    table->setColumnWidth(1, 100);
    return table;
}

QLabel* namedLabel(QWidget* parent, const char* objectName, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

} // namespace

DecisionPointModify::DecisionPointModify() : QMainWindow(nullptr)
{
    setAttribute(Qt::WA_ShowModal, false);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormDecisionPointModify"));
    auto* layout = new QVBoxLayout(central);
    auto* heading = namedLabel(central, "label", tr("决策点编辑"));
    heading->setStyleSheet(QStringLiteral("font-weight: 75; font-size: 12pt; font-family: \"黑体\";"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto* header = new QHBoxLayout();
    header->addWidget(namedLabel(central, "label_2", tr("决策点编号")));
    mpId = namedLabel(central, "lblID", QStringLiteral("NO"));
    header->addWidget(mpId);
    header->addStretch();
    header->addWidget(namedLabel(central, "label_4", tr("决策点名称")));
    mpName = new QLineEdit(central);
    mpName->setObjectName(QStringLiteral("leName"));
    header->addWidget(mpName);
    layout->addLayout(header);

    auto* group = new QGroupBox(QString(), central);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* tables = new QHBoxLayout(group);
    auto* routeColumn = new QVBoxLayout();
    routeColumn->addWidget(namedLabel(group, "label_3", tr("决策路径")));
    mpRoutes = new QTableView(group);
    mpRoutes->setObjectName(QStringLiteral("tvRoute"));
    mpRoutes->setSelectionBehavior(QAbstractItemView::SelectRows);
    routeColumn->addWidget(mpRoutes);
    tables->addLayout(routeColumn, 30);
    auto* connectorColumn = new QVBoxLayout();
    connectorColumn->addWidget(namedLabel(group, "label_5", tr("连接段")));
    mpConnectors = twoColumnTable(group, "twConnector", tr("连接段编号"), tr("连接段名称"));
    connectorColumn->addWidget(mpConnectors);
    tables->addLayout(connectorColumn, 30);
    auto* laneColumn = new QVBoxLayout();
    laneColumn->addWidget(namedLabel(group, "label_6", tr("车道连接")));
    mpLaneConnectors = twoColumnTable(group, "twLaneConnector", tr("起始车道序号"), tr("目标车道序号"));
    laneColumn->addWidget(mpLaneConnectors);
    tables->addLayout(laneColumn, 30);
    auto* toolFrame = new QFrame(group);
    // The tool column is held to 45 pixels unless the interface runs in another language, where
    // the button texts may need more room.
    toolFrame->setMaximumWidth(windowsInOtherLanguage() ? QWIDGETSIZE_MAX : 45);
    auto* toolLayout = new QVBoxLayout(toolFrame);
    mpSelectAll = new QToolButton(toolFrame);
    mpSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    mpSelectAll->setText(tr("全选"));
    mpRemove = new QToolButton(toolFrame);
    mpRemove->setObjectName(QStringLiteral("btnRemove"));
    mpRemove->setText(tr("删除"));
    toolLayout->addStretch();
    toolLayout->addWidget(mpSelectAll);
    toolLayout->addWidget(mpRemove);
    toolLayout->addStretch();
    tables->addWidget(toolFrame, 6);
    layout->addWidget(group, 1);

    auto* buttons = new QHBoxLayout();
    mpRoutingPartition = new QPushButton(tr("编辑车辆分配"), central);
    mpRoutingPartition->setObjectName(QStringLiteral("btnRoutingPartition"));
    buttons->addWidget(mpRoutingPartition);
    buttons->addStretch();
    mpSave = new QPushButton(tr("确定"), central);
    mpSave->setObjectName(QStringLiteral("btnSave"));
    mpCancel = new QPushButton(tr("取消"), central);
    mpCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(EditorButtons::okCancel(central, mpSave, mpCancel));
    layout->addLayout(buttons);
    setCentralWidget(central);
    resize(int(800 / gScreenScaling), int(490 / gScreenScaling));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));

    // Both tables react to mouse clicks, not to selection changes, so the selectRow() calls made
    // by this class do not start these slots.
    connect(mpRoutes, &QTableView::clicked, this, &DecisionPointModify::onSelectRouting);
    connect(mpConnectors, &QTableWidget::clicked, this, &DecisionPointModify::onSelectConnector);
    connect(mpSelectAll, &QToolButton::clicked, this, &DecisionPointModify::onSelectAllLaneConnector);
    connect(mpRemove, &QToolButton::clicked, this, &DecisionPointModify::onRemoveLaneConnector);
    connect(mpRoutingPartition, &QPushButton::clicked, this, &DecisionPointModify::openRoutingPartEditor);
    connect(mpSave, &QPushButton::clicked, this, &DecisionPointModify::save);
    connect(mpCancel, &QPushButton::clicked, this, &DecisionPointModify::closeWindow);
    // Arms laneConnectorEdited() for one edit. The methods that refill or shorten the lane table
    // clear the flag first, so their own item changes are not taken for user input.
    connect(mpLaneConnectors, &QTableWidget::cellClicked, this, [this](int, int) { mbLaneCellClicked = true; });
    connect(mpLaneConnectors, &QTableWidget::itemChanged, this, &DecisionPointModify::laneConnectorEdited);

    // The model gets no parent and is deleted in the destructor; the delegate is a child of the
    // window and goes with it.
    mpRoutingTableModel = new RoutingTableModel(nullptr);
    mpRoutingItemDelegate = new RoutingItemDelegate(this);
    mpRoutes->setModel(mpRoutingTableModel);
    mpRoutes->setItemDelegate(mpRoutingItemDelegate);
    mpRoutes->setColumnWidth(0, 60);
    mpRoutes->setColumnWidth(1, 100);
}

DecisionPointModify::~DecisionPointModify()
{
    delete mpRoutingFLowRatioEditor;
    mpRoutingFLowRatioEditor = nullptr;
    // The view is a child widget and outlives this destructor body, so it is detached before its
    // model is deleted.
    mpRoutes->setModel(nullptr);
    delete mpRoutingTableModel;
    // Still set only if no undo step took it over; save() nulls the pointer when it hands the copy
    // on.
    delete mpDecisionPointBak;
}

void DecisionPointModify::openWindow(GDecisionPoint* point)
{
    // The window is not modal and can be asked for another point while one is open. The former
    // point's edits are taken back first, because the copies they depend on are replaced below.
    if (mpGDecisionPoint)
        cancleByTempData();
    if (!point || !point->mpDecisionPoint)
        return;
    mbCancel = false;
    mmTempLaneConnector.clear();

    // Copies the pairs by value, by route id and then connector id, because editing deletes the
    // LCStruct objects themselves. This has to stand before loadConnector(), which can already
    // write pairs into a route.
    for (GRouting* routing : qAsConst(point->mlGRouting)) {
        for (long key : routing->mhLCStruct.keys()) {
            for (const LCStruct* pair : routing->mhLCStruct.values(key))
                if (pair)
                    mmTempLaneConnector[routing->id()][key].append(*pair);
        }
    }
    DecisionPoint* record = point->mpDecisionPoint;

    mbLaneCellClicked = false;
    mpConnectors->setRowCount(0);
    mpLaneConnectors->setRowCount(0);
    mpGDecisionPoint = point;
    mpId->setText(QString::number(record->deciPointID));
    mpName->setText(record->deciPointName);
    mpRoutingTableModel->clearRoutings();
    mpRoutingTableModel->fillRoutings(point);

    // A point without routes keeps both null, and the tables stay empty as cleared above.
    mpCurrGRouting = nullptr;
    mpCurrGConnector = nullptr;
    if (!point->mlGRouting.isEmpty()) {
        mpCurrGRouting = point->mlGRouting.first();
        loadConnector();
    }

    // The ratio editor is created once and is then pointed at the record of each newly opened
    // point.
    if (mpRoutingFLowRatioEditor)
        mpRoutingFLowRatioEditor->setDecisionPoint(record);
    else
        mpRoutingFLowRatioEditor = new RoutingFLowRatioEditor(this, record);

    // The title carries no number (its text has no place for one).
    setWindowTitle(tr("编辑静态路径决策点"));
    if (windowsInOtherLanguage()) {
        resize(int(900 / gScreenScaling), int(490 / gScreenScaling));
        setMinimumWidth(900);
        mpRoutes->setColumnWidth(0, 100);
        mpRoutes->setColumnWidth(1, 120);
        mpConnectors->setColumnWidth(1, 120);
        mpSelectAll->parentWidget()->setMinimumWidth(80);
        mpSelectAll->setMinimumSize(75, 25);
        mpRemove->setMinimumSize(75, 25);
    }
    show();

    // Replaces a copy left from an earlier opening. It is made after loadConnector(), so it
    // includes pairs that call may have filled in, but before the user can edit, as no event is
    // handled in between.
    delete mpDecisionPointBak;
    mpDecisionPointBak = new DecisionPoint();
    Net::copyDecisionPoint(record, mpDecisionPointBak);
    copyLiveLaneChoices(mpDecisionPointBak);
}

void DecisionPointModify::copyLiveLaneChoices(DecisionPoint* backup) const
{
    // The routes, not the record, hold the choices being edited; undo restores from these.
    backup->releaseRoutingLCStruct();
    if (!mpGDecisionPoint)
        return;
    for (GRouting* routing : qAsConst(mpGDecisionPoint->mlGRouting)) {
        // Each route gets a table, even an empty one, and the pairs are copied, so the route can
        // later delete its own without touching the backup.
        auto* table = new RoutingLCTable;
        for (long key : routing->mhLCStruct.keys()) {
            const QList<LCStruct*> pairs = routing->mhLCStruct.values(key);
            // values() answers newest first: insert oldest first to keep the order.
            for (auto it = pairs.crbegin(); it != pairs.crend(); ++it)
                if (*it)
                    table->insert(key, new LCStruct(**it));
        }
        backup->mhRoutingLC.insert(routing->id(), table);
    }
}

// Finds the connectors along a route by taking neighbouring links two at a time: links 1, 2, 3
// give the steps 1 to 2 and 2 to 3. For each step the first connector of the starting link that
// leads to the next one is taken; a step without one adds nothing, so the result can be shorter
// than the number of steps. Steps are formed within a segment, not from one segment to the next.
QList<GConnector*> DecisionPointModify::routeConnectors(GRouting* routing) const
{
    QList<GConnector*> connectors;
    if (!routing)
        return connectors;
    for (const OneRouting& segment : qAsConst(routing->mlOneRouting)) {
        // An empty segment ends the whole walk; segments after it are not looked at.
        if (segment.mlLink.isEmpty())
            break;
        for (int i = 0; i + 1 < segment.mlLink.size(); ++i) {
            GLink* from = segment.mlLink.at(i);
            GLink* to = segment.mlLink.at(i + 1);
            if (!from)
                continue;
            for (GConnector* connector : qAsConst(from->mlToGConnector)) {
                if (connector->toGLink() == to) {
                    connectors.append(connector);
                    break;
                }
            }
        }
    }
    return connectors;
}

// Switches labels off for all connectors of the scene and the lanes at their ends, since the
// window does not record which ones it switched on. Callers that want labels have to set them
// afterwards.
void DecisionPointModify::hideConnectorLabels()
{
    if (!gpScene)
        return;
    for (GConnector* connector : qAsConst(gpScene->mlGConnector)) {
        connector->setRoutingShowLabel(false);
        for (GLink* link : {connector->fromGLink(), connector->toGLink()})
            if (link)
                for (GLane* lane : qAsConst(link->mlGLane))
                    lane->setShowLaneNumber(false, false);
    }
}

void DecisionPointModify::repaintScene()
{
    // An empty rectangle makes the scene repaint as a whole, which is the fallback when there is
    // no view.
    if (gpScene)
        gpScene->update(gpView ? gpView->sceneRect() : QRectF());
}

// Rebuilds the connector table for mpCurrGRouting and makes its first connector current.
// Everything is cleared before the null check, so without a route both tables end up empty and no
// connector of the former route stays current.
void DecisionPointModify::loadConnector()
{
    mbLaneCellClicked = false;
    mpConnectors->setRowCount(0);
    mpLaneConnectors->setRowCount(0);
    mpCurrGConnector = nullptr;
    if (!mpCurrGRouting)
        return;
    const QList<GConnector*> connectors = routeConnectors(mpCurrGRouting);
    for (int row = 0; row < connectors.size(); ++row) {
        GConnector* connector = connectors.at(row);
        mpConnectors->insertRow(row);
        mpConnectors->setItem(row, 0, new QTableWidgetItem(QString::number(connector->id())));
        mpConnectors->setItem(row, 1, new QTableWidgetItem(connector->name()));
    }
    if (!connectors.isEmpty()) {
        mpCurrGConnector = connectors.first();
        listLaneConnector(mpCurrGConnector);
        // The first connector is listed without labels in the scene; they appear when a row is
        // clicked and onSelectConnector() runs.
        hideConnectorLabels();
        repaintScene();
    }
    // Only highlights the row; the lane table was already filled above.
    if (mpConnectors->rowCount() > 0)
        mpConnectors->selectRow(0);
}

void DecisionPointModify::onSelectRouting()
{
    if (!mpGDecisionPoint || !gpScene)
        return;
    gpScene->clearSelection();
    if (gpView)
        gpView->mpCurrentItem = mpGDecisionPoint;
    // All routes of the point lose their highlight first, so that only the clicked one has it
    // afterwards.
    for (GRouting* routing : qAsConst(mpGDecisionPoint->mlGRouting))
        routing->selectGLinkAndGConnector(false);
    const QModelIndex current = mpRoutes->currentIndex();
    if (current.isValid()) {
        // Column 0 holds the route id whichever column was clicked. The route is looked up by that
        // id, and if the scene answers null, loadConnector() leaves both tables empty.
        const long id = long(mpRoutingTableModel->index(current.row(), 0).data(Qt::EditRole).toLongLong());
        mpCurrGRouting = gpScene->findGRoutingByID(id);
        if (mpCurrGRouting)
            mpCurrGRouting->selectGLinkAndGConnector(true);
    }
    loadConnector();
    repaintScene();
}

void DecisionPointModify::onSelectConnector()
{
    mbLaneCellClicked = false;
    const QList<QTableWidgetItem*> selected = mpConnectors->selectedItems();
    if (selected.isEmpty() || !gpScene)
        return;
    // The id is read from column 0 of the selected row, whichever cell was hit. If it leads to no
    // connector, the current connector and the lane table stay as they are.
    QTableWidgetItem* idCell = mpConnectors->item(selected.first()->row(), 0);
    GConnector* connector = idCell ? gpScene->findGConnectorByConnID(idCell->text().toLong(nullptr, 10)) : nullptr;
    if (!connector)
        return;
    mpCurrGConnector = connector;
    listLaneConnector(connector);
    // Has to run before the labels below are switched on, as it would wipe them out again.
    hideConnectorLabels();
    connector->setRoutingShowLabel(true);
    // The numbers stand on both sides of the connector, as the lane-connector table counts them.
    if (GLink* from = connector->fromGLink())
        for (GLane* lane : qAsConst(from->mlGLane))
            lane->setShowLaneNumber(false, true);
    if (GLink* to = connector->toGLink())
        for (GLane* lane : qAsConst(to->mlGLane))
            lane->setShowLaneNumber(true, false);
    repaintScene();
}

// Shows the stored lane pairs of one connector on the current route, translated from lane ids to
// serial numbers.
void DecisionPointModify::listLaneConnector(GConnector* connector)
{
    mbLaneCellClicked = false;
    if (!connector || !mpCurrGRouting)
        return;
    const QList<LCStruct*> pairs = mpCurrGRouting->mhLCStruct.values(connector->id());
    // No stored pair is taken to mean all of them: the full set is listed and also written into
    // the route. Just showing a connector can therefore change the route.
    if (pairs.isEmpty()) {
        onSelectAllLaneConnector();
        return;
    }
    mpLaneConnectors->setRowCount(0);
    // values() gives the newest pair first and each row goes in at the top, which restores the
    // stored order: pairs inserted as A, B, C arrive as C, B, A and are listed as A, B, C.
    for (const LCStruct* pair : pairs) {
        for (const GLaneConnector* lc : connector->gLaneConnectors()) {
            // Both lane ids must agree. A stored pair that fits none of the connector's lane
            // connectors gets no row.
            if (idOf(lc->fromGLane()) != pair->laneID1 || idOf(lc->toGLane()) != pair->laneID2)
                continue;
            mpLaneConnectors->insertRow(0);
            mpLaneConnectors->setItem(0, 0, new QTableWidgetItem(QString::number(serialOf(lc->fromGLane()))));
            mpLaneConnectors->setItem(0, 1, new QTableWidgetItem(QString::number(serialOf(lc->toGLane()))));
            break;
        }
    }
    if (mpLaneConnectors->rowCount() > 0)
        mpLaneConnectors->selectRow(0);
}

// Gives the current route every lane pair of the current connector and lists them. It serves the
// select-all button and also listLaneConnector(), when a route has no pairs yet.
void DecisionPointModify::onSelectAllLaneConnector()
{
    mbLaneCellClicked = false;
    if (!mpCurrGConnector || !mpCurrGRouting || !gpScene)
        return;
    // Looked up again by id, so that a connector the scene does not find ends the call before
    // table or route are touched.
    GConnector* connector = gpScene->findGConnectorByConnID(mpCurrGConnector->id());
    if (!connector)
        return;
    const long key = connector->id();
    // Keeps hold of the old pairs: remove() takes them out of the route, and they are deleted only
    // after the new ones are in place.
    const QList<LCStruct*> former = mpCurrGRouting->mhLCStruct.values(key);
    mpLaneConnectors->setRowCount(0);
    mpCurrGRouting->mhLCStruct.remove(key);
    for (const GLaneConnector* lc : connector->gLaneConnectors()) {
        const int row = mpLaneConnectors->rowCount();
        mpLaneConnectors->insertRow(row);
        mpLaneConnectors->setItem(row, 0, new QTableWidgetItem(QString::number(serialOf(lc->fromGLane()))));
        mpLaneConnectors->setItem(row, 1, new QTableWidgetItem(QString::number(serialOf(lc->toGLane()))));
        auto* pair = new LCStruct;
        pair->laneID1 = idOf(lc->fromGLane());
        pair->laneID2 = idOf(lc->toGLane());
        mpCurrGRouting->mhLCStruct.insertUnique(key, pair);
    }
    qDeleteAll(former);
    mpCurrGRouting->selectGLinkAndGConnector(true);
    repaintScene();
}

void DecisionPointModify::onRemoveLaneConnector()
{
    mbLaneCellClicked = false;
    const QList<QTableWidgetItem*> selected = mpLaneConnectors->selectedItems();
    if (!mpCurrGConnector || selected.isEmpty())
        return;
    // The last row has to stay, because a route with no pairs for a connector is read by
    // listLaneConnector() as using all of them. With several rows selected, only the first is
    // removed.
    if (mpLaneConnectors->rowCount() > 1) {
        mpLaneConnectors->removeRow(selected.first()->row());
        // The row is gone from the table only; this rebuilds the route's pairs from the rows that
        // remain.
        fillLaneConnectorObj();
        return;
    }
    EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("至少要保留一条车道连接"));
}

// Writes the lane table back into the route in two passes. The first checks every row against the
// connector's lane connectors and leaves on the first bad one, with the route untouched; the
// second replaces the stored pairs. A row reading 1 and 2 stands for the lane connector from the
// lane with serial number 1 to the lane with serial number 2, and their lane ids are what gets
// stored.
void DecisionPointModify::fillLaneConnectorObj()
{
    if (!mpCurrGConnector || !mpCurrGRouting)
        return;
    auto matches = [](const GLaneConnector* lc, int from, int to) {
        return serialOf(lc->fromGLane()) == from && serialOf(lc->toGLane()) == to;
    };
    QList<QPair<int, int>> rows;
    for (int row = 0; row < mpLaneConnectors->rowCount(); ++row) {
        const QTableWidgetItem* fromCell = mpLaneConnectors->item(row, 0);
        const QTableWidgetItem* toCell = mpLaneConnectors->item(row, 1);
        // An empty cell or text that is no number becomes 0, which passes only if a lane connector
        // has an end that serialOf() also reports as 0.
        const int from = fromCell ? fromCell->text().toInt(nullptr, 10) : 0;
        const int to = toCell ? toCell->text().toInt(nullptr, 10) : 0;
        const QList<GLaneConnector*>& lcs = mpCurrGConnector->gLaneConnectors();
        if (std::none_of(lcs.begin(), lcs.end(), [&](const GLaneConnector* lc) { return matches(lc, from, to); })) {
            EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("无效的车道连接"));
            return;
        }
        rows.append({from, to});
    }
    const long key = mpCurrGConnector->id();
    const QList<LCStruct*> former = mpCurrGRouting->mhLCStruct.values(key);
    // Taken out of the route before they are deleted, so the route holds no pointer to a freed
    // pair.
    mpCurrGRouting->mhLCStruct.remove(key);
    qDeleteAll(former);
    // Inserted from top to bottom, so listLaneConnector() shows the rows in the same order again.
    for (const QPair<int, int>& row : qAsConst(rows)) {
        for (const GLaneConnector* lc : mpCurrGConnector->gLaneConnectors()) {
            if (!matches(lc, row.first, row.second))
                continue;
            auto* pair = new LCStruct;
            pair->laneID1 = idOf(lc->fromGLane());
            pair->laneID2 = idOf(lc->toGLane());
            mpCurrGRouting->mhLCStruct.insert(key, pair);
        }
    }
    mpCurrGRouting->selectGLinkAndGConnector(true);
    repaintScene();
}

void DecisionPointModify::laneConnectorEdited(QTableWidgetItem* item)
{
    Q_UNUSED(item);
    // The window's own filling changes items too; only an edit after a click on a cell counts.
    if (!mbLaneCellClicked)
        return;
    // One click allows one edit; the next change counts only after another click.
    mbLaneCellClicked = false;
    fillLaneConnectorObj();
    // Lists the pairs anew from the route. After a rejected edit this brings back the stored
    // serial numbers in place of the typed ones.
    if (mpCurrGConnector)
        listLaneConnector(mpCurrGConnector);
}

void DecisionPointModify::openRoutingPartEditor()
{
    if (!mpCurrGRouting || !mpGDecisionPoint || !mpRoutingFLowRatioEditor)
        return;
    // The editor gets the live record, not the copy. Flow intervals changed there are covered by
    // the ones in mpDecisionPointBak if this window is cancelled.
    mpRoutingFLowRatioEditor->openWindow(mpGDecisionPoint->mpDecisionPoint, mpCurrGRouting->id());
}

void DecisionPointModify::save()
{
    // Tells closeEvent() to keep the edits; the lane pairs are already in the routes, so only the
    // name and the proportions are still to be written.
    mbCancel = false;
    if (!mpGDecisionPoint || !gpScene) {
        close();
        return;
    }
    // removeItem() takes the route off the scene without deleting it, and it stays in the point's
    // list. The check skips routes that are on no scene.
    for (GRouting* routing : qAsConst(mpGDecisionPoint->mlGRouting))
        if (routing->scene())
            gpScene->removeItem(routing);
    DecisionPoint* record = mpGDecisionPoint->mpDecisionPoint;
    // An emptied field keeps the former name.
    if (!mpName->text().isEmpty())
        record->deciPointName = mpName->text();
    // The proportion is held twice, in the graphics route and in the record's route, so both are
    // found by id and set to the same value.
    for (int row = 0; row < mpRoutingTableModel->rowCount(); ++row) {
        const long id = mpRoutingTableModel->index(row, 0).data().toString().toLong();
        for (GRouting* routing : qAsConst(mpGDecisionPoint->mlGRouting)) {
            if (routing->id() == id) {
                routing->mrProportion = 1.0;
                break;
            }
        }
        for (Routing* routing : qAsConst(record->mlRouting)) {
            if (routing && routing->routingID == id) {
                routing->proportion = 1.0;
                break;
            }
        }
    }
    if (mpDecisionPointBak) {
        auto* entry = new ModifiedItem(NetItemType::GDecisionType, record->deciPointID, ModifiedItem::Modified);
        // The undo step takes over the copy of the state at opening. Nulling the pointer keeps the
        // destructor and the next openWindow() from deleting it.
        entry->setSavedCopy(mpDecisionPointBak);
        mpDecisionPointBak = nullptr;
        gpScene->mlOneOper.append(new OneOper(tr("编辑静态路径决策点"), entry));
    }
    close();
}

void DecisionPointModify::closeWindow()
{
    // The flag makes closeEvent() run the restore; without it the edits would stay.
    mbCancel = true;
    close();
}

void DecisionPointModify::keepSharesOfCurrentRoutes(GDecisionPoint* point, QList<RoutingFlowByInterval*>& restored,
                                                    QList<RoutingFlowByInterval*>& live)
{
    // The intervals and shares as the window opened them, with the ids they had (a cancel draws
    // no ids, so the file sees no change). The route tools work while the window is open: a share
    // of a route deleted since goes, and a route drawn since keeps the share it was given.
    QSet<long> routes;
    for (GRouting* routing : qAsConst(point->mlGRouting))
        routes.insert(routing->id());
    // Takes a route's share out of the live intervals, preferably from the one with the same end
    // time, otherwise the first found. With shares in intervals ending at 300 and 600, a request
    // for 600 gets the second and a request for 900 gets the first. The share leaves its live
    // interval, so it cannot be handed out twice and does not go when the caller deletes those
    // intervals.
    auto takeLive = [&live](long routingId, int endTime) -> RoutingFLowRatio* {
        RoutingFLowRatio* found = nullptr;
        for (RoutingFlowByInterval* interval : qAsConst(live))
            for (RoutingFLowRatio* ratio : qAsConst(interval->mlRatio))
                if (ratio->routingID == routingId && (!found || interval->endTime == endTime))
                    found = ratio;
        for (RoutingFlowByInterval* interval : qAsConst(live))
            interval->mlRatio.removeAll(found);
        return found;
    };
    for (RoutingFlowByInterval* interval : qAsConst(restored)) {
        QSet<long> shared;
        // Runs backwards because takeAt() moves the later entries down by one.
        for (int i = interval->mlRatio.size() - 1; i >= 0; --i) {
            if (routes.contains(interval->mlRatio.at(i)->routingID))
                shared.insert(interval->mlRatio.at(i)->routingID);
            else
                delete interval->mlRatio.takeAt(i);
        }
        for (long id : qAsConst(routes)) {
            if (shared.contains(id))
                continue;
            // When no live share is left for the route, the interval simply gets none.
            if (RoutingFLowRatio* ratio = takeLive(id, interval->endTime)) {
                // The share may come from an interval with another end time and has to carry that
                // of its new one.
                ratio->endDateTime = interval->endTime;
                interval->mlRatio.append(ratio);
            }
        }
    }
}

void DecisionPointModify::cancleByTempData()
{
    // Marks the close() at the end as part of the restore, so that closeEvent() does not treat it
    // as a new request.
    mbRestoring = true;
    GDecisionPoint* point = mpGDecisionPoint;
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    if (point && point->mpDecisionPoint && mpDecisionPointBak) {
        DecisionPoint* record = point->mpDecisionPoint;
        // The intervals change hands: the record receives those of the backup, whose list is then
        // emptied so that deleting the backup does not take them along. The live ones are deleted
        // only after keepSharesOfCurrentRoutes() has taken out the shares still needed.
        QList<RoutingFlowByInterval*> live = record->mlFlowInterval;
        record->mlFlowInterval = mpDecisionPointBak->mlFlowInterval;
        mpDecisionPointBak->mlFlowInterval.clear();
        keepSharesOfCurrentRoutes(point, record->mlFlowInterval, live);
        qDeleteAll(live);
        record->deciPointName = mpDecisionPointBak->deciPointName;
    }
    for (auto route = mmTempLaneConnector.cbegin(); route != mmTempLaneConnector.cend(); ++route) {
        // Found by id and not by a kept pointer, since a route may have been deleted while the
        // window was open; such a route is skipped.
        GRouting* routing = net ? GRouting::iToGRouting(net->findRouting(route.key())) : nullptr;
        if (!routing)
            continue;
        for (auto connector = route.value().cbegin(); connector != route.value().cend(); ++connector) {
            const long key = connector.key();
            const QList<LCStruct>& saved = connector.value();
            const QList<LCStruct*> now = routing->mhLCStruct.values(key);
            auto same = [](const LCStruct& a, const LCStruct& b) {
                return a.laneID1 == b.laneID1 && a.laneID2 == b.laneID2;
            };
            for (LCStruct* pair : now) {
                if (std::none_of(saved.begin(), saved.end(), [&](const LCStruct& s) { return same(s, *pair); })) {
                    routing->mhLCStruct.remove(key, pair);
                    delete pair;
                }
            }
            for (const LCStruct& kept : saved) {
                if (std::none_of(now.begin(), now.end(), [&](const LCStruct* n) { return same(kept, *n); })) {
                    auto* pair = new LCStruct(kept);
                    routing->mhLCStruct.insert(key, pair);
                }
            }
        }
    }
    if (mpCurrGRouting)
        mpCurrGRouting->selectGLinkAndGConnector(true);
    // Cleared before close(), so the test in closeEvent() cannot start a second restore.
    mpGDecisionPoint = nullptr;
    repaintScene();
    delete mpDecisionPointBak;
    mpDecisionPointBak = nullptr;
    close();
    mbRestoring = false;
}

void DecisionPointModify::closeEvent(QCloseEvent* event)
{
    if (mbRestoring) {
        // A close asked for by the restore itself: the rest follows below, once.
        hideConnectorLabels();
        event->accept();
        return;
    }
    // Has to come before the pointers are cleared below, as the restore works on them.
    if (mbCancel && mpGDecisionPoint)
        cancleByTempData();
    hideConnectorLabels();
    if (mpCurrGRouting)
        mpCurrGRouting->selectGLinkAndGConnector(true);
    // Closed, the window holds nothing of the network: the next network may not have them.
    mpGDecisionPoint = nullptr;
    mpCurrGRouting = nullptr;
    mpCurrGConnector = nullptr;
    repaintScene();
    event->accept();
}

// Passes the wheel on to the network view, so the user can zoom and move the scene while the
// pointer is over this window.
void DecisionPointModify::wheelEvent(QWheelEvent* event)
{
    if (!gpView) {
        event->ignore();
        return;
    }
    const QPoint angle = event->angleDelta();
    // With Alt the toolkit reports the turn as horizontal.
    const double delta = angle.y() != 0 ? angle.y() : angle.x();
    // A turn of 480 gives a factor of 0.75 and -480 gives 1.33; a usual wheel notch of 120 gives
    // about 0.93. The power makes equal turns forward and back cancel out.
    const double factor = std::pow(4.0 / 3.0, -delta / 480.0);
    // A missing configuration or a scale of zero or less counts as 1, which also keeps the
    // division below valid. A scale of 0.5 makes a kilometre 2000 scene pixels.
    const double scale = gNet.config() && gNet.config()->scale > 0 ? gNet.config()->scale : 1.0;
    const double kilometre = 1000.0 / scale; // scene pixels
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    QPointF centre = gpView->centerPoint();
    // Compared for equality, so Ctrl has to be the only modifier; Ctrl with Shift falls through to
    // zooming. Ctrl moves the centre sideways: at scale 1, a notch of 120 adds about 69 pixels to
    // x.
    if (modifiers == Qt::ControlModifier) {
        centre.rx() += kilometre * (1 - factor);
        gpView->setCenterPoint(centre);
        gpView->centerOnTargetPoint();
    } else if (modifiers == Qt::AltModifier) {
        // The sign is turned round against the Ctrl case: the same notch takes about 69 pixels off
        // y.
        centre.ry() += kilometre * (factor - 1);
        gpView->setCenterPoint(centre);
        gpView->centerOnTargetPoint();
    } else {
        gpView->scaleBy(factor);
        gpView->centerOnTargetPoint();
    }
    event->accept();
}

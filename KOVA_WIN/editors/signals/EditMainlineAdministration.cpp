/*
 * Edits the entries of one arterial as a column of row widgets, each holding a controller, a plan,
 * an up and a down phase and two distances. openWindow lists the controllers and rebuilds the rows
 * from the stored entries, so setMainline has to come before it. Clicks in the two tables set
 * mpController and then mpPlan; the add button checks that plan against the filled rows and
 * appends a row. A controller leaves the table when a filled row takes it and returns when that
 * row is deleted. The stored entries are replaced by the rows on confirmation.
 */
#include "EditMainlineAdministration.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSpacerItem>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "EditMainlineAdministrationWidgets.h"
#include "EventFilter.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaButtonBox.h"
#include "KovaDialogService.h"
#include "NetItemType.h"
#include "RoutingTools.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlanTableModel.h"
#include "TrafficLightMainline.h"
#include "TrafficLightTablemodel.h"

namespace {

// For w = 310, a is 103 and the columns get 61 and 207 pixels.
void sizeControllerColumns(QTableView* table, int w)
{
    const int a = int(w * 0.3333333333333333);
    for (int i = 0; i < 2; ++i)
        table->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Interactive);
    table->setColumnWidth(0, int(a * 0.6));
    table->setColumnWidth(1, w - a);
}

// Tells whether a plan contains a phase, by id. The plan must not be null.
bool planHasPhase(SignalPlan* plan, int phaseId)
{
    for (SignalPhase* phase : plan->getPhases()) {
        if (phase->mId == phaseId)
            return true;
    }
    return false;
}

// A row with a controller and a plan; empty rows are skipped by the checks and not stored.
bool isFilled(EditMainlineAdministrationWidgets* row)
{
    return row->signalPlan() && !row->idText().isEmpty();
}

} // namespace

EditMainlineAdministration::EditMainlineAdministration(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("EditMainlineAdministrationClass"));
    setWindowTitle(tr("编辑干线"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(1067, 673);
    auto* central = new QWidget(this);
    // The rows hold buttons named like the window's own ("pushButton", "pushButton_2"). A look-up
    // by name checks a widget's own children, then searches their subtrees one after the other in
    // the order they were made: the box of the confirm and cancel buttons is the form's first
    // child, so that its buttons are the ones found by these names, before any row's.
    auto* ok = new QPushButton(tr("确定"), central);
    ok->setObjectName(QStringLiteral("pushButton"));
    auto* cancel = new QPushButton(tr("取消"), central);
    cancel->setObjectName(QStringLiteral("pushButton_2"));
    QDialogButtonBox* confirmBox = kovaAcceptRejectBox(central, ok, cancel);
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(tr("编辑干线"), central);
    title->setObjectName(QStringLiteral("label"));
    QFont font = title->font();
    font.setPointSize(14);
    title->setFont(font);
    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addStretch();
    layout->addLayout(titleRow);

    auto* band = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("选择信控方案"), central));
    left->addWidget(new QLabel(tr("信号机列表"), central));
    mpControllerTable = new QTableView(central);
    mpControllerTable->setObjectName(QStringLiteral("tableView"));
    left->addWidget(mpControllerTable);
    left->addWidget(new QLabel(tr("信控方案列表"), central));
    mpPlanTable = new QTableView(central);
    mpPlanTable->setObjectName(QStringLiteral("tableView_2"));
    left->addWidget(mpPlanTable);
    band->addLayout(left);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    auto* add = new QPushButton(tr("》》"), central);
    add->setObjectName(QStringLiteral("pushButton_3"));
    auto* clear = new QPushButton(tr("《《"), central);
    clear->setObjectName(QStringLiteral("pushButton_4"));
    middle->addWidget(add);
    middle->addStretch();
    middle->addWidget(clear);
    middle->addStretch();
    band->addLayout(middle);
    auto* panel = new QWidget(central);
    panel->setObjectName(QStringLiteral("widget_2"));
    panel->setStyleSheet(QStringLiteral("QWidget {\n    background-color: white;\n}"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(new QLabel(tr("干线"), panel));
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("ID"), panel));
    header->addWidget(new QLabel(tr("    名称"), panel));
    header->addWidget(new QLabel(tr("                                     协调相位"), panel));
    header->addWidget(new QLabel(tr("               距离"), panel));
    panelLayout->addLayout(header);
    auto* container = new QWidget(panel);
    container->setObjectName(QStringLiteral("widget_3"));
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(0);
    auto* scroll = new QScrollArea(container);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* rowsWidget = new QWidget(scroll);
    mpRowLayout = new QVBoxLayout(rowsWidget);
    mpRowLayout->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer pushes the rows to the top. It has to stay the last item of the layout,
    // because insertRow places new rows at count() - 1.
    mpRowLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scroll->setWidget(rowsWidget);
    containerLayout->addWidget(scroll);
    panelLayout->addWidget(container);
    band->addWidget(panel, 1);
    layout->addLayout(band);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(confirmBox);
    layout->addLayout(bottom);
    // Made first, the two would lead the tab order: they follow the form's other buttons as before
    // (the rows come after them, as they are added).
    QWidget::setTabOrder(clear, ok);
    QWidget::setTabOrder(ok, cancel);
    setCentralWidget(central);
    setMenuBar(new QMenuBar(this));
    addToolBar(new QToolBar(this));
    setStatusBar(new QStatusBar(this));

    mpControllerModel = new TrafficLightTablemodel(this, true);
    mpPlanModel = new SignalPlanTableModel(this, false, true);
    mpControllerTable->setModel(mpControllerModel);
    mpPlanTable->setModel(mpPlanModel);
    mpControllerTable->verticalHeader()->hide();
    mpPlanTable->verticalHeader()->hide();
    mpPlanTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTableView* controllers = mpControllerTable;
    EventFilter::onTableResize(controllers, [controllers](int w) { sizeControllerColumns(controllers, w); });
    QTableView* plans = mpPlanTable;
    // Five equal columns by integer division: w = 503 gives 100 pixels each and leaves 3 unused.
    // The widths set here add up to no more than w, which suits the horizontal scroll bar being
    // switched off.
    EventFilter::onTableResize(plans, [plans](int w) {
        for (int i = 0; i < 5; ++i) {
            plans->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Interactive);
            plans->setColumnWidth(i, w / 5);
        }
    });

    connect(mpControllerTable, &QTableView::clicked, this,
            &EditMainlineAdministration::signalTrafficLightChanged_Mainline);
    connect(mpPlanTable, &QTableView::clicked, this, &EditMainlineAdministration::signalSignalPlanChanged_Mainline);
    connect(add, &QPushButton::clicked, this, &EditMainlineAdministration::editMainlineAdministration_addSignalPlan);
    connect(clear, &QPushButton::clicked, this, &EditMainlineAdministration::editMainlineAdministration_delSignalPlan);
    connect(ok, &QPushButton::clicked, this, &EditMainlineAdministration::saveWidgets);
    connect(cancel, &QPushButton::clicked, this, &EditMainlineAdministration::closeWidgets);
}

// Lists the row widgets from top to bottom; the layout is the one place that keeps their order.
// The spacer has no widget, so the cast yields null and it is skipped. The result is a separate
// list, so callers can take rows out of the layout while walking through it.
QList<EditMainlineAdministrationWidgets*> EditMainlineAdministration::rows() const
{
    QList<EditMainlineAdministrationWidgets*> result;
    for (int i = 0; i < mpRowLayout->count(); ++i) {
        if (auto* row = qobject_cast<EditMainlineAdministrationWidgets*>(mpRowLayout->itemAt(i)->widget()))
            result.append(row);
    }
    return result;
}

// Starts afresh from the scene and the stored entries, dropping rows that were not confirmed. The
// controller table is filled before loadMainlines runs, since that takes the controllers already
// in use out of it again.
void EditMainlineAdministration::openWindow()
{
    mpControllerModel->clearRows();
    mpPlanModel->clearRows();
    // The selection of an earlier opening is dropped, as its controller or plan may have been
    // deleted since.
    mpController = nullptr;
    mpPlan = nullptr;
    if (gpScene) {
        for (SignalController* controller : qAsConst(gpScene->mlTrafficLight))
            mpControllerModel->addTrafficLight(controller);
    }
    // Direct deletion is possible here because no row is in the middle of emitting a signal,
    // unlike in delEditMainlineAdministrationWidgets.
    for (EditMainlineAdministrationWidgets* row : rows()) {
        mpRowLayout->removeWidget(row);
        delete row;
    }
    loadMainlines();
    show();
}

// Adds a row below the others and connects its delete request, for loaded and newly added rows
// alike.
void EditMainlineAdministration::insertRow(EditMainlineAdministrationWidgets* row)
{
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Keeps the spacer last: with two rows and the spacer the count is 3, and index 2 lies between
    // the second row and the spacer.
    mpRowLayout->insertWidget(mpRowLayout->count() - 1, row);
    mpRowLayout->setSpacing(5);
    connect(row, &EditMainlineAdministrationWidgets::delEditMainlineAdministrationWidgetssignal, this,
            &EditMainlineAdministration::delEditMainlineAdministrationWidgets);
}

void EditMainlineAdministration::removeControllerRows(long controllerId)
{
    // Runs from the bottom up, so a removal does not shift the rows still to be looked at.
    for (int row = mpControllerModel->rowCount() - 1; row >= 0; --row) {
        if (mpControllerModel->index(row, 0).data().toString().toLong() == controllerId)
            mpControllerModel->removeRow(row);
    }
}

void EditMainlineAdministration::loadMainlines()
{
    if (!mpMainline)
        return;
    // Every entry gets a row: one whose controller or phases are gone is an empty row, so the
    // entries after it are shown and stored again.
    for (const Mainline* entry : qAsConst(mpMainline->mainlines)) {
        EditMainlineAdministrationWidgets* row = createMainlineWidgets(*entry);
        insertRow(row);
        // An empty row has no id text, which would convert to 0; the check keeps it from taking a
        // controller out of the table.
        if (isFilled(row))
            removeControllerRows(row->idText().toLong());
    }
}

// Turns a stored entry into a row. The row is returned empty when the controller is unknown or one
// of the two phases is found in none of its plans. It has no parent yet; the caller puts it into
// the layout.
EditMainlineAdministrationWidgets* EditMainlineAdministration::createMainlineWidgets(const Mainline& entry)
{
    auto* row = new EditMainlineAdministrationWidgets();
    SignalController* controller = gpScene ? gpScene->findTrafficLightById(entry.TrafficLightId) : nullptr;
    if (!controller)
        return row;
    SignalPhase* up = nullptr;
    SignalPhase* down = nullptr;
    SignalPlan* upPlan = nullptr;
    // Searches the plans in order for the first match of each phase; the two may lie in different
    // plans. With up 4 and down 7, plan A holding 4 and 5 and plan B holding 6 and 7, both are
    // found and A, the plan of the up phase, becomes the row's plan.
    for (SignalPlan* plan : controller->plans()) {
        for (SignalPhase* phase : plan->getPhases()) {
            if (!up && phase->mId == entry.SignalPhaseId) {
                up = phase;
                upPlan = plan;
            }
            if (!down && phase->mId == entry.SignalPhaseId_2)
                down = phase;
        }
        if (up && down)
            break;
    }
    // A single phase found is not enough: such an entry is shown as empty as well.
    if (!up || !down)
        return row;
    row->setIdText(QStringLiteral("%1").arg(entry.TrafficLightId));
    row->setNameText(controller->mName);
    row->setSignalPlan(upPlan);
    // Row 0 of the small table holds the up distance and row 1 the down distance, both in column
    // 1. saveWidgets reads the same cells back, so the two places must change together.
    row->model()->setData(row->model()->index(0, 1), QStringLiteral("%1").arg(entry.distance), Qt::EditRole);
    row->model()->setData(row->model()->index(1, 1), QStringLiteral("%1").arg(entry.distance_2), Qt::EditRole);
    // The second argument tells the direction: 1 goes with the up phase and 2 with the down phase,
    // as in the add slot.
    row->addPhaseId_(entry.SignalPhaseId, 1);
    row->addPhaseId_(entry.SignalPhaseId_2, 2);
    return row;
}

// Takes the clicked controller and lists its plans. With more or less than one cell selected the
// controller is dropped, and a click on a plan then chooses nothing.
void EditMainlineAdministration::signalTrafficLightChanged_Mainline()
{
    const QModelIndex current = mpControllerTable->currentIndex();
    if (mpControllerTable->selectionModel()->selectedIndexes().size() == 1 && current.isValid()) {
        const int id = mpControllerModel->index(current.row(), 0).data().toString().toInt();
        mpController = gpScene ? gpScene->findTrafficLightById(id) : nullptr;
        mpPlanModel->clearRows();
        if (mpController) {
            for (SignalPlan* plan : mpController->plans())
                mpPlanModel->addSignalPlan(plan);
        }
    } else {
        mpController = nullptr;
    }
    // The chosen plan belonged to the previous controller, so it is reset whichever branch ran.
    mpPlan = nullptr;
}

// Finds the clicked plan by its id among the plans of the chosen controller. Without a single
// selected cell or without a controller both choices are dropped, and the user has to start again
// from the controller table.
void EditMainlineAdministration::signalSignalPlanChanged_Mainline()
{
    const QModelIndex current = mpPlanTable->currentIndex();
    if (mpPlanTable->selectionModel()->selectedIndexes().size() == 1 && current.isValid() && mpController) {
        const long id = mpPlanModel->index(current.row(), 0).data().toString().toLong();
        mpPlan = nullptr;
        for (SignalPlan* plan : mpController->plans()) {
            if (plan->mId == id)
                mpPlan = plan;
        }
    } else {
        mpPlan = nullptr;
        mpController = nullptr;
    }
}

void EditMainlineAdministration::warn(const QString& text)
{
    KovaDialogService::instance()->warning(nullptr, tr("警告"), text, QMessageBox::Ok);
}

// Finds the links from which traffic reaches the lamps that show this phase. Lamps without a
// record or a lane object are passed over, and the result is empty without a scene.
QList<ILink*> EditMainlineAdministration::phaseApproachLinks(int phaseId)
{
    QList<ILink*> links;
    if (!gpScene)
        return links;
    for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp)) {
        SignalLamp* record = lamp->signalLamp();
        ILaneObject* laneObject = lamp->laneObject();
        if (!record || !laneObject)
            continue;
        // A lamp counts as soon as one of its phases has the id.
        bool shows = false;
        for (SignalPhase* phase : qAsConst(record->phases))
            shows = shows || phase->mId == phaseId;
        if (!shows)
            continue;
        // A lamp on a lane gives that lane's link. On a lane connector, which is looked up by the
        // ids of the two lanes it joins, it gives the link the connector comes from. The link
        // stays null when a step of the look-up fails.
        ILink* link = nullptr;
        if (laneObject->gtype() == NetItemType::GLaneType) {
            GLane* lane = gpScene->findGLaneByLaneID(laneObject->id());
            link = lane ? lane->gLink() : nullptr;
        } else {
            ILaneObject* from = laneObject->fromLaneObject(0);
            ILaneObject* to = laneObject->toLaneObject(0);
            GLaneConnector* connector = (from && to) ? gpScene->findGLaneConnectorByID(from->id(), to->id()) : nullptr;
            link = connector && connector->gConnector() ? connector->gConnector()->fromGLink() : nullptr;
        }
        // Several lamps can stand on the same link, one per lane for instance; the link is listed
        // once.
        if (link && !links.contains(link))
            links.append(link);
    }
    return links;
}

// Tells whether the routes run from one signal to the next without another in between. It returns
// false as soon as a lamp on an inner link governs the way along a route. Without a scene there
// are no lamps to find, and the result is true.
bool EditMainlineAdministration::isRoutingsAdjacent(const QList<QList<ILink*>>& routes)
{
    if (!gpScene)
        return true;
    for (const QList<ILink*>& links : routes) {
        // The first link carries the signal the route starts from and is left out; the last has no
        // next link. For a route A, B, C, D the steps B to C and C to D are examined, while a
        // route of two links has nothing to examine.
        for (int i = 1; i <= links.size() - 2; ++i) {
            QSet<long> laneIds;
            QSet<long> nextLaneIds;
            for (ILane* lane : links.at(i)->lanes())
                laneIds.insert(lane->id());
            for (ILane* lane : links.at(i + 1)->lanes())
                nextLaneIds.insert(lane->id());
            for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp)) {
                const SignalLamp* record = lamp->signalLamp();
                if (!record || !laneIds.contains(record->laneID))
                    continue;
                // A lamp with toLaneID 0 counts for whichever link follows. Another counts only if
                // its target lane is on the next link of the route: on B, a lamp towards a lane of
                // C blocks the route A, B, C, one towards a side road does not.
                if (record->toLaneID == 0 || nextLaneIds.contains(record->toLaneID))
                    return false;
            }
        }
    }
    return true;
}

// Checks one direction from the links of an existing row's phase to the links of the new plan. It
// needs at least one route, and every route found must be free of signals in between. On failure
// it shows one of the two texts and returns false; if either set of links is empty, that is the
// text for not connected.
bool EditMainlineAdministration::directionPasses(int phaseId, const QList<ILink*>& next, const QString& notConnected,
                                                 const QString& notAdjacent)
{
    const QList<ILink*> previous = phaseApproachLinks(phaseId);
    QList<QList<ILink*>> routes;
    // A search of our own: the shared memo of the routing tools is left as it is, and no
    // routing is made, so the network's routings stay unchanged.
    RoutingTools tools;
    for (ILink* x : previous) {
        for (ILink* y : next) {
            // A link common to both sides passes the direction at once, whatever the other pairs
            // would give.
            if (x->id() == y->id())
                return true;
            const QList<ILink*> route = tools.shortestRouting(x, y);
            if (!route.isEmpty())
                routes.append(route);
        }
    }
    if (routes.isEmpty()) {
        warn(notConnected);
        return false;
    }
    if (!isRoutingsAdjacent(routes)) {
        warn(notAdjacent);
        return false;
    }
    return true;
}

// Adds the chosen plan as a new row at the end. The checks come before the row is made, so a
// refused plan leaves the rows and the tables as they were.
void EditMainlineAdministration::editMainlineAdministration_addSignalPlan()
{
    if (!mpPlan) {
        warn(tr("未选择信控方案！"));
        return;
    }
    if (mpPlan->getPhases().isEmpty()) {
        warn(tr("该信控方案无相位！"));
        return;
    }
    // Empty rows have no controller or phases to compare with, so first and last below mean the
    // first and last filled row.
    QList<EditMainlineAdministrationWidgets*> filled;
    for (EditMainlineAdministrationWidgets* row : rows()) {
        if (isFilled(row))
            filled.append(row);
    }
    if (!filled.isEmpty()) {
        // The first filled row sets the time span for the others. Its plan is looked up again
        // through its up phase, and the first plan holding that phase is taken; if none does, the
        // comparison is skipped.
        EditMainlineAdministrationWidgets* first = filled.first();
        SignalController* controller = gpScene ? gpScene->findTrafficLightById(first->idText().toInt()) : nullptr;
        SignalPlan* firstPlan = nullptr;
        if (controller) {
            for (SignalPlan* plan : controller->plans()) {
                if (!firstPlan && planHasPhase(plan, first->upPhaseId))
                    firstPlan = plan;
            }
        }
        // Both ends must match: with a first plan from 0 to 3600, a new plan from 0 to 1800 is
        // refused.
        if (firstPlan && (firstPlan->fromTime() != mpPlan->fromTime() || firstPlan->toTime() != mpPlan->toTime())) {
            warn(tr("信控方案时间不一致！"));
            return;
        }
    }
    // The first phase of the plan serves both directions of a new row. The check for an empty plan
    // above makes first() valid here.
    SignalPhase* phase = mpPlan->getPhases().first();
    const QList<ILink*> approach = phaseApproachLinks(int(phase->mId));
    if (!filled.isEmpty()) {
        // The new row goes below the last filled one, so only that pair has to be compared. A
        // failure on the up phase returns before the down phase is tried, so the user sees a
        // single message.
        EditMainlineAdministrationWidgets* last = filled.last();
        if (!directionPasses(last->upPhaseId, approach, tr("上行不相连！"), tr("上行不相邻！")))
            return;
        if (!directionPasses(last->downPhaseId, approach, tr("下行不相连！"), tr("下行不相邻！")))
            return;
    }
    auto* row = new EditMainlineAdministrationWidgets();
    SignalController* controller = mpPlan->controller;
    row->setIdText(QStringLiteral("%1").arg(mpPlan->trafficLightId));
    row->setNameText(controller ? controller->mName : QString());
    row->centreIdAndName();
    row->setSignalPlan(mpPlan);
    row->addPhaseId_(int(phase->mId), 1);
    row->addPhaseId_(int(phase->mId), 2);
    insertRow(row);
    // The controller now belongs to the row and leaves the table, together with the list of its
    // plans.
    removeControllerRows(mpPlan->trafficLightId);
    mpPlanModel->clearRows();
}

void EditMainlineAdministration::editMainlineAdministration_delSignalPlan()
{
    // Every stored entry goes at once; the rows stay on screen, so that "确定" stores them again
    // and "取消" leaves the arterial without entries.
    dropStoredEntries();
}

// The arterial holds its entries as owned pointers, so they are deleted before the list is
// cleared. Both the clear button and saveWidgets come through here.
void EditMainlineAdministration::dropStoredEntries()
{
    if (!mpMainline)
        return;
    qDeleteAll(mpMainline->mainlines);
    mpMainline->mainlines.clear();
}

void EditMainlineAdministration::delEditMainlineAdministrationWidgets(int TrafficLightId)
{
    // The row that asked is the one to go; an empty row asks with the id of no controller.
    auto* asking = qobject_cast<EditMainlineAdministrationWidgets*>(sender());
    // sender() is null when the slot is called directly, and null is not among the rows. The
    // search by controller id below then takes the first row that matches.
    EditMainlineAdministrationWidgets* found = rows().contains(asking) ? asking : nullptr;
    for (EditMainlineAdministrationWidgets* row : rows()) {
        if (!found && row->idText().toInt() == TrafficLightId)
            found = row;
    }
    if (!found)
        return;
    // Noted while the row is still in place; both decide below whether a controller goes back to
    // the table.
    const bool filled = isFilled(found);
    const int id = found->idText().toInt();
    mpRowLayout->removeWidget(found);
    // The row is still inside its own signal here, so it must not be deleted before control
    // returns to the event loop. It has left the layout already, so rows() no longer lists it;
    // hiding keeps it from staying on screen until then.
    found->deleteLater();
    found->hide();
    // The controller can be chosen again. The stored entry of the row remains until saveWidgets
    // rewrites the list.
    if (filled && gpScene) {
        if (SignalController* controller = gpScene->findTrafficLightById(id))
            mpControllerModel->addTrafficLight(controller);
    }
}

// Rewrites the arterial's entries from the rows, in their order on screen. The old entries are
// dropped first, otherwise each save would add the rows to them a second time.
void EditMainlineAdministration::saveWidgets()
{
    if (mpMainline) {
        dropStoredEntries();
        for (EditMainlineAdministrationWidgets* row : rows()) {
            if (!isFilled(row))
                continue; // its controller or phases are gone
            Mainline entry;
            entry.TrafficLightId = row->idText().toInt();
            entry.SignalPhaseId = row->upPhaseId;
            entry.SignalPhaseId_2 = row->downPhaseId;
            // Text that is not a whole number is stored as 0, "12.5" for example.
            entry.distance = row->model()->cellText(0, 1).toInt();
            entry.distance_2 = row->model()->cellText(1, 1).toInt();
            // No plan holds a cleared up phase: the row's own plan is stored then.
            entry.SignalPlanId = int(row->signalPlan()->mId);
            // The stored plan is the one that holds the up phase, which can differ from the plan
            // the row was made with. The loop does not stop at a match, so the last such plan
            // counts.
            if (SignalController* controller =
                    gpScene ? gpScene->findTrafficLightById(entry.TrafficLightId) : nullptr) {
                for (SignalPlan* plan : controller->plans()) {
                    if (planHasPhase(plan, entry.SignalPhaseId))
                        entry.SignalPlanId = int(plan->mId);
                }
            }
            mpMainline->addMainlines(entry);
        }
    }
    close();
}

// Rows that were changed but not confirmed are discarded by the next openWindow, which builds them
// anew from the stored entries.
void EditMainlineAdministration::closeWidgets()
{
    close();
}

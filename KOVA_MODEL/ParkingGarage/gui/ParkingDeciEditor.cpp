/*
 * Edits which share of the vehicles on each static path and time window takes which parking route.
 * The three tables form a chain: a path fills the windows, a window fills the parameter rows, and
 * the first entry is opened automatically at each step. All edits collect in mCopy, a copy of the
 * point's record. Before the selection moves or the window is saved, commitParams() checks the
 * visible rows and files them under the path and window they belong to, and a refusal keeps the
 * user where they were. Only save() writes back to the decision point.
 */
#include "ParkingDeciEditor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>

#include "GParkingDecisionPoint.h"
#include "KovaButtonBox.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ParkingDelegates.h"
#include "ParkingTimeDisStore.h"

namespace {

// The order must match the headers given to mpParams. ButtonColumn has to stay last, because
// addItemDetail() copies the item cells up to it.
enum Column { PathColumn, RouteColumn, TypeColumn, ShareColumn, TimeColumn, ActionColumn, ButtonColumn };

// The text is what the user sees; the value behind it sits in Qt::UserRole, where cellData() reads
// it.
QTableWidgetItem* fixedCell(const QString& text, const QVariant& data)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setData(Qt::UserRole, data);
    cell->setTextAlignment(Qt::AlignCenter);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return cell;
}

QTableWidgetItem* editableCell(const QString& text, const QVariant& data)
{
    QTableWidgetItem* cell = fixedCell(text, data);
    cell->setFlags(cell->flags() | Qt::ItemIsEditable);
    return cell;
}

// Only the display changes for an id below 1; the cell's UserRole data still carries the real id.
QString pathText(qint64 id)
{
    return id < 1 ? QStringLiteral("---") : QString::number(id);
}

QTableWidget* table(const char* objectName, const QStringList& headers, QWidget* parent)
{
    auto* t = new QTableWidget(0, headers.size(), parent);
    t->setObjectName(QLatin1String(objectName));
    t->setHorizontalHeaderLabels(headers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

// A missing cell or a value that is no number reads as 0, which commitParams() treats as "not
// chosen" for the action.
qint64 cellData(const QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* cell = t->item(row, column);
    return cell ? cell->data(Qt::UserRole).toLongLong() : 0;
}

} // namespace

ParkingDeciEditor::ParkingDeciEditor(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(tr("编辑停车决策点"));
    setAttribute(Qt::WA_ShowModal, true);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ParkingDeciEditorClass"));
    auto* column = new QVBoxLayout(central);
    auto* names = new QGridLayout;
    mpId = new QLineEdit(central);
    mpId->setObjectName(QStringLiteral("edtDeciPointID"));
    mpId->setReadOnly(true);
    mpName = new QLineEdit(central);
    mpName->setObjectName(QStringLiteral("edtDeciPointName"));
    names->addWidget(new QLabel(tr("决策点编号:"), central), 0, 0);
    names->addWidget(mpId, 0, 1);
    names->addWidget(new QLabel(tr("决策点名称:"), central), 0, 2);
    names->addWidget(mpName, 0, 3);
    column->addLayout(names);

    auto* tables = new QHBoxLayout;
    const auto group = [central](const QString& title, QTableWidget* t) {
        auto* box = new QGroupBox(title, central);
        auto* layout = new QVBoxLayout(box);
        t->setParent(box);
        layout->addWidget(t);
        return box;
    };
    mpPaths = table("tableViewStaticPath", {tr("静态路径编号")}, central);
    mpWindows = table("tableViewStaticPathTimeDis", {tr("起始时间"), tr("终止时间")}, central);
    mpParams = table("tableWidgetParkingParam",
                     {tr("静态路径编号"), tr("停车局部路径编号"), tr("车辆类型"), tr("停车比例(%)"), tr("停车时间"),
                      tr("无余位时动作"), tr("操作")},
                     central);
    for (QTableWidget* t : {mpPaths, mpWindows})
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mpParams->verticalHeader()->setVisible(false);
    mpParams->horizontalHeader()->setDefaultSectionSize(106);
    mpParams->setSelectionMode(QAbstractItemView::SingleSelection);
    // Replaces the row selection set by table(), so that single cells are selected here.
    mpParams->setSelectionBehavior(QAbstractItemView::SelectItems);
    tables->addWidget(group(tr("静态决策路径"), mpPaths), 1);
    tables->addWidget(group(tr("静态路径时间段"), mpWindows), 2);
    auto* params = group(tr("停车分配"), mpParams);
    params->layout()->addWidget(new QLabel(tr("相同车辆类型的停车比例总和不能超过100"), params));
    tables->addWidget(params, 5);
    column->addLayout(tables);

    auto* save = new QPushButton(tr("确定"), central);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* cancel = new QPushButton(tr("取消"), central);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(kovaAcceptRejectBox(central, save, cancel));
    column->addLayout(buttons);
    setCentralWidget(central);
    resize(1000, 420);

    // commitParams() reads type, time and action from the UserRole data but the share from the
    // cell text. A delegate for one of these columns has to leave its result in the place that is
    // read.
    mpParams->setItemDelegateForColumn(TypeColumn, new ComBoxCusDelegate(ComBoxCusDelegate::VehicleTypes, mpParams));
    mpParams->setItemDelegateForColumn(TimeColumn, new ComBoxCusDelegate(ComBoxCusDelegate::ParkingTimes, mpParams));
    mpParams->setItemDelegateForColumn(ActionColumn,
                                       new ComBoxCusDelegate(ComBoxCusDelegate::NoStallActions, mpParams));
    mpParams->setItemDelegateForColumn(ShareColumn, new EditNumberDelegate(mpParams));

    // clicked comes from the mouse only, not from selectRow(). Code that selects a row must
    // therefore call the handler itself, as editDecisionPoint() and tvStaticPathClick() do.
    connect(mpPaths, &QTableWidget::clicked, this, &ParkingDeciEditor::tvStaticPathClick);
    connect(mpWindows, &QTableWidget::clicked, this, &ParkingDeciEditor::tvSPTimeItemClicked);
    connect(mpParams, &QTableWidget::clicked, this, &ParkingDeciEditor::tvParkingParamClicked);
    connect(save, &QPushButton::clicked, this, &ParkingDeciEditor::save);
    connect(cancel, &QPushButton::clicked, this, &ParkingDeciEditor::closeWindow);
}

// The window object can be used for one point after another. Setting mShownPath to -1 first makes
// commitParams() pass without reading the table, so rows left from the previous point cannot end
// up in the new copy. A null point leaves the window as it is, with mNoRoutes blocking the click
// handlers.
void ParkingDeciEditor::editDecisionPoint(GParkingDecisionPoint* point)
{
    mShownPath = -1;
    mNoRoutes = true;
    if (!point)
        return;
    mpItem = point;
    mNoRoutes = point->record()->routings.isEmpty();
    mSelectedPath = -1;
    // From here on the edits go to the copy, so closing without OK leaves the record untouched.
    mCopy = *point->record();
    // Needed before the loop below and before the paths are built, since both use it as the end of
    // open windows.
    mPeriod = parkingstaticpaths::plannedPeriod();
    // A stored window without end (0 to 0, as scripts give "at all times") is shown and kept with
    // the planned period as its end, as the windows of the paths are; else its rows would never
    // show and OK would drop them as stale.
    for (StaticPathTime& time : mCopy.staticPathTimes)
        if (time.endTime < 1 && mPeriod > 0)
            time.endTime = mPeriod;
    mPaths.clear();
    if (!mNoRoutes)
        mPaths = parkingstaticpaths::build(gpKovaInterface ? gpKovaInterface->netInterface() : nullptr, mCopy, mPeriod);
    mpId->setText(QString::number(mCopy.id));
    mpName->setText(mCopy.name);
    mpPaths->setRowCount(0);
    mpWindows->setRowCount(0);
    mpParams->setRowCount(0);
    for (const ParkingStaticPath& path : qAsConst(mPaths)) {
        const int row = mpPaths->rowCount();
        mpPaths->insertRow(row);
        mpPaths->setItem(row, 0, fixedCell(pathText(path.id), path.id));
    }
    if (mpPaths->rowCount() > 0) {
        mpPaths->selectRow(0);
        // Fills the other two tables. Its commit passes at once because mShownPath is still -1.
        tvStaticPathClick(mpPaths->model()->index(0, 0));
    }
    show();
}

// Moves the highlight back after a refused click, so that the marked path is again the one whose
// rows are shown.
void ParkingDeciEditor::reselectPath()
{
    for (int row = 0; row < mpPaths->rowCount(); ++row)
        if (cellData(mpPaths, row, 0) == mSelectedPath) {
            mpPaths->selectRow(row);
            return;
        }
}

// Comparing texts is enough, because tvStaticPathClick() writes both cells from plain numbers in
// the same format.
void ParkingDeciEditor::reselectWindow()
{
    for (int row = 0; row < mpWindows->rowCount(); ++row)
        if (mpWindows->item(row, 0)->text() == QString::number(mSelectedWindow.first) &&
            mpWindows->item(row, 1)->text() == QString::number(mSelectedWindow.second)) {
            mpWindows->selectRow(row);
            return;
        }
}

void ParkingDeciEditor::tvStaticPathClick(const QModelIndex& index)
{
    // The commit has to come before any selection changes: it files the visible rows under
    // mShownPath and mSelectedWindow, which still describe the old choice.
    if (!index.isValid() || mNoRoutes || !commitParams()) {
        reselectPath();
        return;
    }
    mSelectedPath = cellData(mpPaths, index.row(), 0);
    mpWindows->setRowCount(0);
    auto it = mPaths.find(mSelectedPath);
    if (it != mPaths.end())
        for (QPair<qint64, qint64>& window : it->windows) {
            // The loop variable is a reference, so the end is also changed in mPaths, where save()
            // looks up the windows. With a planned period of 3600, a window 0 to 0 becomes 0 to
            // 3600 and equals the stored window that editDecisionPoint() adjusted in the same way.
            if (window.second < 1)
                window.second = mPeriod;
            const int row = mpWindows->rowCount();
            mpWindows->insertRow(row);
            mpWindows->setItem(row, 0, fixedCell(QString::number(window.first), window.first));
            mpWindows->setItem(row, 1, fixedCell(QString::number(window.second), window.second));
        }
    if (mpWindows->rowCount() > 0) {
        mpWindows->selectRow(0);
        tvSPTimeItemClicked(mpWindows->model()->index(0, 0));
    }
    // Set last on purpose. The nested tvSPTimeItemClicked() commits once more while the table
    // still holds the old path's rows, and with the old mShownPath that only stores the same rows
    // again. Set earlier, it would file them under the new path.
    mShownPath = mSelectedPath;
}

void ParkingDeciEditor::tvSPTimeItemClicked(const QModelIndex& index)
{
    if (!index.isValid() || mNoRoutes || !commitParams()) {
        reselectWindow();
        return;
    }
    // Changed only after the commit, which needs the old window to find where the rows belong.
    mSelectedWindow = {mpWindows->item(index.row(), 0)->text().toLongLong(),
                       mpWindows->item(index.row(), 1)->text().toLongLong()};
    mpParams->setRowCount(0);
    const auto path = mPaths.constFind(mSelectedPath);
    if (path == mPaths.cend())
        return;
    // Points into mCopy.staticPathTimes, so that list must not grow while the rows below are
    // built.
    const StaticPathTime* stored = nullptr;
    for (const StaticPathTime& time : qAsConst(mCopy.staticPathTimes))
        if (time.startTime == mSelectedWindow.first && time.endTime == mSelectedWindow.second &&
            time.routingID == mSelectedPath) {
            stored = &time;
            break;
        }
    const auto& distributions = parkingTimeDisStore().current;
    // The lowest distribution id serves as the default for new rows, or 1 when there are no
    // distributions.
    const qint64 firstDistribution = distributions.isEmpty() ? 1 : distributions.firstKey();
    // Each reachable route gets one row per stored parameter, or one default row with share 0 when
    // it has none. Two routes, the first with two stored vehicle types and the second with nothing
    // stored, give three rows.
    for (const auto& route : path->reachableRoutes) {
        bool any = false;
        if (stored)
            for (const ParkingParam& param : stored->params)
                if (param.parkingRoutingID == route->id) {
                    appendParamRow(mpParams->rowCount(), route->id, param, route->parkingGarageID);
                    any = true;
                }
        if (!any) {
            ParkingParam fresh;
            fresh.parkingRoutingID = route->id;
            fresh.vehicleType = 1;
            fresh.prop = 0;
            fresh.parkingTimeDisId = firstDistribution;
            fresh.parkingSelection = CancelParking;
            appendParamRow(mpParams->rowCount(), route->id, fresh, route->parkingGarageID);
        }
    }
}

void ParkingDeciEditor::appendParamRow(int at, qint64 routeId, const ParkingParam& param, qint64 regionId)
{
    mpParams->insertRow(at);
    mpParams->setItem(at, PathColumn, fixedCell(pathText(mSelectedPath), mSelectedPath));
    mpParams->setItem(at, RouteColumn, fixedCell(QString::number(routeId), routeId));
    mpParams->setItem(at, TypeColumn,
                      editableCell(parkingtexts::vehicleTypeText(param.vehicleType), param.vehicleType));
    // The share is stored as a fraction and shown in whole percent. Rounding matters: 0.29 * 100
    // is slightly below 29 in floating point, and cutting it off would show 28. The cell's
    // UserRole data holds the region id instead of the share, and commitParams() takes
    // parkingGarageID from there.
    mpParams->setItem(at, ShareColumn, editableCell(QString::number(std::lround(param.prop * 100)), regionId));
    mpParams->setItem(at, TimeColumn,
                      editableCell(parkingtexts::parkingTimeText(param.parkingTimeDisId), param.parkingTimeDisId));
    mpParams->setItem(at, ActionColumn,
                      editableCell(parkingtexts::noStallActionText(param.parkingSelection), param.parkingSelection));
    addRowButtons(at);
}

void ParkingDeciEditor::addRowButtons(int row)
{
    auto* cell = new QWidget(mpParams);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* add = new QToolButton(cell);
    add->setObjectName(QStringLiteral("addRow"));
    add->setIcon(QIcon(QStringLiteral(":/ParkingGarage/resource/add.png")));
    auto* del = new QToolButton(cell);
    del->setObjectName(QStringLiteral("delRow"));
    del->setIcon(QIcon(QStringLiteral(":/ParkingGarage/resource/del.png")));
    layout->addWidget(add);
    layout->addWidget(del);
    // The lambdas capture the button widget, not the row number, because inserting or removing
    // rows shifts the numbers. The row is looked up at the moment of the click.
    connect(add, &QToolButton::clicked, this, [this, cell] { addItemDetail(rowOfButtons(cell)); });
    connect(del, &QToolButton::clicked, this, [this, cell] { delItemDetail(rowOfButtons(cell)); });
    // The table takes ownership of the widget, buttons included.
    mpParams->setCellWidget(row, ButtonColumn, cell);
}

int ParkingDeciEditor::rowOfButtons(QWidget* cell) const
{
    for (int row = 0; row < mpParams->rowCount(); ++row)
        if (mpParams->cellWidget(row, ButtonColumn) == cell)
            return row;
    // Both callers reject -1 through their range check.
    return -1;
}

// Inserts a copy of the row right below it, for splitting a route among vehicle types. The copy
// has the same type as its source, so commitParams() refuses the table until one of the two is
// changed.
void ParkingDeciEditor::addItemDetail(int row)
{
    if (row < 0 || row >= mpParams->rowCount())
        return;
    const int at = row + 1;
    mpParams->insertRow(at);
    for (int column = PathColumn; column < ButtonColumn; ++column) {
        const QTableWidgetItem* source = mpParams->item(row, column);
        // clone() carries over text, UserRole data and flags, including the region id behind the
        // share.
        QTableWidgetItem* copy = source ? source->clone() : new QTableWidgetItem;
        mpParams->setItem(at, column, copy);
    }
    addRowButtons(at);
}

// Removes the row only if another one has the same path and route. The last row of a route stays,
// so every route shown remains available for input; a share of 0 is the way to leave it unused.
void ParkingDeciEditor::delItemDetail(int row)
{
    if (row < 0 || row >= mpParams->rowCount())
        return;
    const QString path = mpParams->item(row, PathColumn)->text();
    const QString route = mpParams->item(row, RouteColumn)->text();
    for (int other = 0; other < mpParams->rowCount(); ++other)
        if (other != row && mpParams->item(other, PathColumn)->text() == path &&
            mpParams->item(other, RouteColumn)->text() == route) {
            mpParams->removeRow(row);
            return;
        }
}

// Checks the visible rows and stores them in mCopy; false means that a box was shown and nothing
// was stored. Rows are gathered in a local list first, so a refusal at a later row leaves no
// half-updated window. When no path is shown yet there is nothing to check and the answer is true.
bool ParkingDeciEditor::commitParams()
{
    if (mNoRoutes || mShownPath == -1)
        return true;
    KovaDialogService* boxes = KovaDialogService::instance();
    const auto refuse = [this, boxes](const QString& text) {
        boxes->critical(this, tr("错误"), text, QMessageBox::Ok);
        return false;
    };
    QSet<QPair<qint64, qint64>> seen;
    QHash<qint64, double> sums;
    QList<ParkingParam> rows;
    for (int row = 0; row < mpParams->rowCount(); ++row) {
        ParkingParam p;
        p.staticPathTimeID = 0;
        p.parkingDeciPointID = mCopy.id;
        p.routingID = mShownPath;
        p.parkingRoutingID = mpParams->item(row, RouteColumn)->text().toLongLong();
        p.parkingGarageID = cellData(mpParams, row, ShareColumn);
        p.vehicleType = cellData(mpParams, row, TypeColumn);
        const double share = mpParams->item(row, ShareColumn)->text().toDouble();
        p.prop = share / 100;
        p.parkingTimeDisId = cellData(mpParams, row, TimeColumn);
        p.parkingSelection = cellData(mpParams, row, ActionColumn);
        // A vehicle type may appear once per route; the same type on different routes is allowed
        // and is summed below.
        if (seen.contains({p.parkingRoutingID, p.vehicleType}))
            return refuse(tr("当前界面中相同停车路径存在【车辆类型】重复，请修改后重试!"));
        seen.insert({p.parkingRoutingID, p.vehicleType});
        // The sum runs per vehicle type over all routes of the window. Type 1 with 60 on one route
        // and 50 on another reaches 110 and is refused at the second row, while 60 for type 1 and
        // 50 for type 2 pass.
        sums[p.vehicleType] += share;
        if (sums.value(p.vehicleType) > 100)
            return refuse(mpParams->item(row, TypeColumn)->text() + tr("停车总比例超过100，请修改后重试！"));
        // A default of a file without distributions holds a provisional id until the first save.
        if (p.parkingTimeDisId < 1 && !ParkingTimeDisStore::isProvisional(p.parkingTimeDisId))
            return refuse(tr("当前界面中存在【停车时间】未选择，请修改后重试!"));
        if (p.parkingSelection < 1)
            return refuse(tr("当前界面中存在【无余位时动作】未选择，请修改后重试!"));
        rows.append(p);
    }
    // An entry for this path and window has its whole parameter list replaced, so rows deleted in
    // the table disappear from it too. Without such an entry a new one is appended with id 0.
    for (StaticPathTime& time : mCopy.staticPathTimes)
        if (time.routingID == mShownPath && time.startTime == mSelectedWindow.first &&
            time.endTime == mSelectedWindow.second) {
            time.params = rows;
            return true;
        }
    StaticPathTime added;
    added.id = 0;
    added.parkingDeciPointID = mCopy.id;
    added.routingID = mShownPath;
    added.startTime = mSelectedWindow.first;
    added.endTime = mSelectedWindow.second;
    added.params = rows;
    mCopy.staticPathTimes.append(added);
    return true;
}

void ParkingDeciEditor::save()
{
    // With no path selected there is nothing to store, so OK merely closes the window.
    if (mSelectedPath == -1 || mNoRoutes || !mpItem) {
        close();
        return;
    }
    // The window stays open after a refusal, with the rows still there to correct.
    if (!commitParams())
        return;
    QList<StaticPathTime> kept;
    // Keeps only entries whose path still exists and still has exactly this start and end. An
    // entry for 0 to 1800 is dropped when its path now has only 0 to 3600.
    for (const StaticPathTime& time : qAsConst(mCopy.staticPathTimes)) {
        const auto path = mPaths.constFind(time.routingID);
        if (path != mPaths.cend() && path->windows.contains({time.startTime, time.endTime}))
            kept.append(time);
    }
    mCopy.staticPathTimes = kept;
    // Only the windows and their rows are this window's to change.
    mpItem->record()->staticPathTimes = mCopy.staticPathTimes;
    showRoute(0);
    close();
}

void ParkingDeciEditor::showRoute(qint64 routeId)
{
    // No item is set until the first point has been opened.
    if (mpItem)
        mpItem->showRoutings(routeId);
}

void ParkingDeciEditor::closeWindow()
{
    showRoute(0);
    close();
}

void ParkingDeciEditor::tvParkingParamClicked(const QModelIndex& index)
{
    // The route id is read from the clicked row's route cell, so a click on any item of the row
    // shows that route.
    if (index.isValid() && mpParams->item(index.row(), RouteColumn))
        showRoute(mpParams->item(index.row(), RouteColumn)->text().toLongLong());
}

// Also covers closing by the title bar, which reaches neither save() nor closeWindow(): the route
// display gets the same reset, and uncommitted edits stay behind in mCopy.
void ParkingDeciEditor::closeEvent(QCloseEvent* event)
{
    showRoute(0);
    QMainWindow::closeEvent(event);
}

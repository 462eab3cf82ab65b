/*
 * Fills a table from the toll lanes that have both a station record and a scene item, and turns
 * clicks, double clicks and the Delete key into actions on those items. The table holds no
 * pointers: the id text in column 0 is parsed back and looked up afresh in the scene, so an item
 * that has gone meanwhile is simply not found. Saving in the dialog and a successful removal both
 * lead back to refreshView, which rebuilds the rows.
 */
#include "TollLaneListWin.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTableWidget>
#include <algorithm>

#include <spdlog/spdlog.h>

#include "GTollLane.h"
#include "GraphicsScene.h"
#include "KOVA_MODEL_Words.h"
#include "KovaNetGlobals.h"
#include "TollFormWidgets.h"
#include "TollLaneEditor.h"
#include "TollLaneTexts.h"
#include "TollStation.h"

namespace {

// The one toll lane dialog of the list windows, made at the first double click.
QPointer<TollLaneEditor>& laneListEditor()
{
    // The dialog is a child of the window that made it and dies with it; the QPointer then reads
    // null, and the next double click makes a new one.
    static QPointer<TollLaneEditor> editor;
    return editor;
}

QList<GTollLane*> listedTollLaneItems()
{
    QList<GTollLane*> items;
    if (!gpScene)
        return items;
    // An item counts only if a station holds its record, so a toll lane that is drawn but not yet
    // saved stays out of the list. The type test must come before the cast, as the scene list
    // mixes item kinds.
    const auto lanes = TollStations::allTollLanes();
    for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
        if (item->type() == GTollLane::Type && lanes.contains(static_cast<GTollLane*>(item)->record()))
            items.append(static_cast<GTollLane*>(item));
    return items;
}

} // namespace

TollLaneListWin::TollLaneListWin(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TollLaneListWinClass"));
    setWindowTitle(gModelWords.mToll063);
    setWindowModality(Qt::ApplicationModal);
    resize(600, 400);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    auto* box = new QGroupBox(tr("收费车道列表"), central);
    box->setObjectName(QStringLiteral("groupBox"));
    tollFormGrid(central)->addWidget(box);
    mpTable = new QTableWidget(0, 5, box);
    mpTable->setObjectName(QStringLiteral("tableWidget"));
    mpTable->setHorizontalHeaderLabels(
        {tr("收费车道编号"), tr("收费车道名称"), tr("所在路段编号"), tr("运营时间"), tr("收费区域")});
    tollFormGrid(box)->addWidget(mpTable);
    connect(mpTable, &QTableWidget::clicked, this, &TollLaneListWin::itemClicked);
    connect(mpTable, &QTableWidget::doubleClicked, this, &TollLaneListWin::itemDoubleClicked);
    // The window filters its own events: a key press the focused table leaves unhandled travels up
    // to its parents and is seen here.
    installEventFilter(this);
}

TollLaneListWin::~TollLaneListWin() = default;

TollLaneEditor* TollLaneListWin::editor() const
{
    return laneListEditor();
}

void TollLaneListWin::refreshView()
{
    // Cells must stay read-only because column 0 is read back as the toll lane's id.
    mpTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QList<GTollLane*> lanes = listedTollLaneItems();
    mpTable->setRowCount(lanes.size());
    // The items come in scene order; sorting them here gives the rows their ascending ids.
    std::sort(lanes.begin(), lanes.end(), [](GTollLane* a, GTollLane* b) { return a->record()->ID < b->record()->ID; });
    for (int row = 0; row < lanes.size(); ++row) {
        const TollLane& r = *lanes.at(row)->record();
        QString regions;
        // Each region adds its type text and 1 or 0 for enabled: type texts A (enabled) and B
        // (not) give "A:1B:0".
        for (const auto& p : r.tollPoints)
            regions += QStringLiteral("%1:%2").arg(TollLaneTexts::tollTypeText(p->tollType)).arg(p->enabled ? 1 : 0);
        auto* window = new QTableWidgetItem(QStringLiteral("%1-%2").arg(r.startSimSec).arg(r.endSimSec));
        window->setTextAlignment(Qt::AlignCenter);
        mpTable->setItem(row, 0, new QTableWidgetItem(QString::number(r.ID)));
        mpTable->setItem(row, 1, new QTableWidgetItem(r.NAME));
        mpTable->setItem(row, 2, new QTableWidgetItem(QString::number(r.roadID)));
        mpTable->setItem(row, 3, window);
        mpTable->setItem(row, 4, new QTableWidgetItem(regions));
    }
}

GTollLane* TollLaneListWin::laneOfRow(int row) const
{
    const QTableWidgetItem* cell = mpTable->item(row, 0);
    if (!cell)
        return nullptr;
    const qint64 id = cell->text().toLongLong();
    for (GTollLane* lane : listedTollLaneItems())
        if (lane->record()->ID == id)
            return lane;
    return nullptr;
}

void TollLaneListWin::itemClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QTableWidgetItem* cell = mpTable->item(index.row(), 0);
    const qint64 id = cell ? cell->text().toLongLong() : 0;
    // Every listed item is set, not just the match, so the previously clicked toll lane loses its
    // selection.
    for (GTollLane* lane : listedTollLaneItems())
        lane->setSelected(lane->record()->ID == id);
}

void TollLaneListWin::itemDoubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    GTollLane* lane = laneOfRow(index.row());
    if (!lane)
        return;
    // The signal is connected only when the dialog is made; connecting at each double click would
    // refresh the table several times per save.
    if (!laneListEditor()) {
        laneListEditor() = new TollLaneEditor(this);
        connect(laneListEditor(), &TollLaneEditor::saveDone, this, &TollLaneListWin::refreshView);
    }
    laneListEditor()->editTollLane(lane, nullptr, false);
}

bool TollLaneListWin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && mpTable->currentIndex().isValid()) {
        if (GTollLane* lane = laneOfRow(mpTable->currentIndex().row())) {
            // The point items go first, while the lane item that leads to them is still there.
            lane->removeAllPoint();
            if (gpScene)
                gpScene->removeCustomerItem(lane, nullptr, true);
            // The rows are rebuilt only if the station really gave up the record.
            if (TollStations::removeTollLane(lane->record()))
                refreshView();
        }
    }
    spdlog::debug("Pressed key: {}", key->key());
    // Returning false lets the key press, Delete included, go on to the window's normal handling.
    return false;
}

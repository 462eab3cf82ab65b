/*
 * Shows one junction in a modal window and lets the user rename it, remove its links, connectors
 * and turns, and change turn directions. editJunction() fills two tables from the junction;
 * deleting rows changes only the tables and two hashes of pending removals. accept() carries the
 * tables over to the junction, signals that it is to be stored and then applies the pending
 * removals to what depends on them. Cancelling, or closing by the title bar, signals sendCancle
 * instead. A slot may make the window let go of its junction during a signal, so mpJunction is
 * tested again afterwards.
 */
#include "JunctionEditor.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "GConnector.h"
#include "GJunction.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "JunctionFormWidgets.h"
#include "JunctionRealTimeChartWidget.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "JunctionTurnDirectionTable.h"
#include "KOVA_MODEL_Words.h"
#include "KovaButtonBox.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "NetworkChanges.h"

namespace {
// These texts are both shown in the first column and compared later to tell links from connectors,
// so they are not passed through tr().
const QString kLinkType = QStringLiteral("路段");
const QString kConnectorType = QStringLiteral("连接段");

QTableView* editorTable(const char* objectName, QWidget* parent)
{
    QTableView* view = junctionFormTable(objectName, parent);
    // selectedRows() returns only rows selected in full, so the delete buttons depend on this
    // setting.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    return view;
}

// The rows of a view's selection, highest first.
QList<int> selectedRowsDescending(QTableView* view)
{
    QList<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows.append(index.row());
    // Removing a row shifts the rows below it up. With rows 1 and 3 selected, 3 goes first and 1
    // keeps its place; the other way round, 3 would hit the row that had been 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}
} // namespace

JunctionEditor::JunctionEditor(QWidget* parent)
    : QWidget(parent), mpObjectModel(QSharedPointer<QStandardItemModel>::create()),
      mpTurnModel(QSharedPointer<JunctionTurnDirectionTableModel>::create()),
      mpTurnDelegate(new JunctionTurnDirectionDelegate(this), [](JunctionTurnDirectionDelegate*) {
          // a child of the dialog: Qt deletes it
      })
{
    setObjectName(QStringLiteral("JunctionUI"));
    resize(559, 511);
    setWindowTitle(tr("编辑节点"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setAttribute(Qt::WA_ShowModal, true);
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* grid = new QGridLayout(this);
    auto* idLabel = new QLabel(tr("节点编号："), this);
    idLabel->setObjectName(QStringLiteral("label"));
    mpIdEdit = new QLineEdit(this);
    mpIdEdit->setObjectName(QStringLiteral("lineEditId"));
    // The id is for display only: it is the key under which gmJunctions holds the junction.
    mpIdEdit->setEnabled(false);
    mpIdEdit->setReadOnly(true);
    auto* nameLabel = new QLabel(tr("节点名称："), this);
    nameLabel->setObjectName(QStringLiteral("label_2"));
    mpNameEdit = new QLineEdit(this);
    mpNameEdit->setObjectName(QStringLiteral("lineEditName"));
    grid->addWidget(idLabel, 0, 0);
    grid->addWidget(mpIdEdit, 0, 1);
    grid->addWidget(nameLabel, 0, 2);
    grid->addWidget(mpNameEdit, 0, 3);

    mpTabs = new QTabWidget(this);
    mpTabs->setObjectName(QStringLiteral("tabWidget"));
    auto* objectsTab = new QWidget(mpTabs);
    objectsTab->setObjectName(QStringLiteral("tab"));
    auto* objectsRow = new QHBoxLayout(objectsTab);
    mpObjectView = editorTable("tvRoad", objectsTab);
    objectsRow->addWidget(mpObjectView);
    auto* objectButtons = new QGroupBox(objectsTab);
    objectButtons->setObjectName(QStringLiteral("groupBox_2"));
    auto* objectButtonColumn = new QVBoxLayout(objectButtons);
    mpDeleteObjects = junctionFormButton("btnDeleteRoad", tr("删除"), objectButtons);
    objectButtonColumn->addWidget(mpDeleteObjects);
    objectButtonColumn->addStretch();
    objectsRow->addWidget(objectButtons);
    mpTabs->addTab(objectsTab, tr("节点包含对象"));

    auto* turnsTab = new QWidget(mpTabs);
    turnsTab->setObjectName(QStringLiteral("tab_2"));
    auto* turnsRow = new QHBoxLayout(turnsTab);
    mpTurnView = editorTable("tvTurnDirection", turnsTab);
    // A header click asks the model to sort, so a row number does not identify a turn; the code
    // reads the id in column 0. No proxy lies between view and model, so a selected row is also
    // the model's row.
    mpTurnView->setSortingEnabled(true);
    turnsRow->addWidget(mpTurnView);
    auto* turnButtonColumn = new QVBoxLayout();
    mpDeleteTurns = junctionFormButton("btnDeleteTurn", tr("删除"), turnsTab);
    turnButtonColumn->addWidget(mpDeleteTurns);
    turnButtonColumn->addStretch();
    turnsRow->addLayout(turnButtonColumn);
    mpTabs->addTab(turnsTab, tr("定义转向"));
    mpTabs->setCurrentIndex(0);
    grid->addWidget(mpTabs, 1, 0, 1, 4);

    mpButtons = kovaConfirmingBox(junctionOkCancelButtons(this)); // its 确定 is an edit of the network
    mpButtons->setCenterButtons(false);
    grid->addWidget(mpButtons, 2, 0, 1, 4);

    mpObjectModel->setHorizontalHeaderLabels({tr("对象类型"), tr("对象编号"), tr("对象名称")});
    mpObjectView->setModel(mpObjectModel.data());
    for (int column = 0; column < 3; ++column)
        mpObjectView->setColumnWidth(column, 100);
    mpTurnView->setModel(mpTurnModel.data());
    mpTurnView->setItemDelegate(mpTurnDelegate.data());

    // Connected only after setModel(), which gives the view a new selection model; a connection
    // made earlier would not follow it.
    connect(mpObjectView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onObjectRowChanged(current); });
    connect(mpTurnView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onTurnRowChanged(current); });
    connect(mpDeleteObjects, &QPushButton::clicked, this, [this] { deleteObjects(); });
    connect(mpDeleteTurns, &QPushButton::clicked, this, [this] { deleteTurns(); });
    connect(mpButtons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(mpButtons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
}

JunctionEditor::~JunctionEditor() = default;

QStandardItemModel* JunctionEditor::objectModel() const
{
    return mpObjectModel.data();
}

JunctionTurnDirectionTableModel* JunctionEditor::turnModel() const
{
    return mpTurnModel.data();
}

void JunctionEditor::editJunction(GJunction* junction, bool isNew)
{
    if (!junction)
        return;
    // Stays true until accept() or cancel() runs, which tells closeEvent() whether the window was
    // closed without either button.
    mbEditing = true;
    mbNewJunction = isNew;
    // Must be set before the two fill methods, which use it without a test.
    mpJunction = junction;
    mpIdEdit->setText(QString::number(junction->junctionData->id));
    mpNameEdit->setText(junction->junctionData->name);
    fillObjects();
    fillTurns();
    show();
}

void JunctionEditor::fillObjects()
{
    // removeRows() keeps the header labels, which clear() would drop as well.
    mpObjectModel->removeRows(0, mpObjectModel->rowCount());
    const JunctionData& data = *mpJunction->junctionData;
    // The model takes ownership of the items. The last column joins name and id: a link named A
    // with id 12 is shown as "A-12".
    const auto append = [this](const QString& type, long id, const QString& name) {
        mpObjectModel->appendRow({new QStandardItem(type), new QStandardItem(QString::number(id)),
                                  new QStandardItem(name + QLatin1Char('-') + QString::number(id))});
    };
    // An id the scene does not find gets no row. accept() treats a missing row as a removal, so
    // confirming drops that id from the junction.
    for (auto it = data.hLinks.cbegin(); it != data.hLinks.cend(); ++it)
        if (GLink* link = gpScene ? gpScene->findGLinkByLinkID(it.key()) : nullptr)
            append(kLinkType, link->id(), link->name());
    for (auto it = data.hConnectors.cbegin(); it != data.hConnectors.cend(); ++it)
        if (GConnector* connector = gpScene ? gpScene->findGConnectorByConnID(it.key()) : nullptr)
            append(kConnectorType, connector->id(), connector->name());
}

// Runs when the window opens and again from applyRemovals(), when turns have gone along with a
// removed link or connector. The junction must not be null.
void JunctionEditor::fillTurns()
{
    mpTurnDelegate->setJunction(mpJunction);
    mpTurnModel->fillTurns(mpJunction->junctionData->mTurnConnectors);
    const int widths[] = {60, 50, 70, 70, 60, 60};
    for (int column = 0; column < 6; ++column)
        mpTurnView->setColumnWidth(column, widths[column]);
}

void JunctionEditor::repaintJunction()
{
    if (mpJunction)
        mpJunction->update();
    if (gpScene)
        gpScene->update();
}

void JunctionEditor::onObjectRowChanged(const QModelIndex& index)
{
    // Removing the last row leaves no current row, and the signal then carries an invalid index.
    if (!index.isValid() || !mpJunction)
        return;
    // The old highlight goes first, so that at most the object of the current row is marked, and
    // none when the scene does not find it.
    mpJunction->clearHighlight();
    const QString type = mpObjectModel->item(index.row(), 0)->text();
    const long id = mpObjectModel->item(index.row(), 1)->text().toLong();
    if (type == kLinkType) {
        if (GLink* link = gpScene ? gpScene->findGLinkByLinkID(id) : nullptr)
            mpJunction->highlightedLink = link;
    } else if (type == kConnectorType) {
        if (GConnector* connector = gpScene ? gpScene->findGConnectorByConnID(id) : nullptr)
            mpJunction->highlightedConnector = connector;
    }
    repaintJunction();
}

void JunctionEditor::onTurnRowChanged(const QModelIndex& index)
{
    if (!index.isValid() || !mpJunction)
        return;
    mpJunction->clearHighlight();
    // The id comes from column 0 and is checked against the junction, because the table may have
    // been sorted since it was filled.
    const int turnId = mpTurnModel->index(index.row(), 0).data().toInt();
    if (mpJunction->junctionData->mTurnConnectors.contains(turnId))
        mpJunction->highlightedTurnId = turnId;
    repaintJunction();
}

void JunctionEditor::deleteObjects()
{
    // Nothing in the junction changes yet: the rows leave the table and their ids wait in the hash
    // until accept(), or are dropped when the window closes.
    for (int row : selectedRowsDescending(mpObjectView)) {
        // Id and type must be read before the row is removed, since the model deletes its items
        // with it.
        mhRemovedObjects.insert(mpObjectModel->item(row, 1)->text().toInt(), mpObjectModel->item(row, 0)->text());
        mpObjectModel->removeRow(row);
    }
}

void JunctionEditor::deleteTurns()
{
    for (int row : selectedRowsDescending(mpTurnView)) {
        mhRemovedTurns.insert(mpTurnModel->index(row, 0).data().toInt(), row);
        mpTurnModel->removeRow(row);
    }
}

// Takes the tables over into the junction in a fixed order: name, objects, turns, then the signal
// that has it stored, and last the pending removals. A duplicate name ends it before any data of
// the junction is changed.
void JunctionEditor::accept()
{
    if (!mpJunction)
        return;
    mbEditing = false;
    JunctionData& data = *mpJunction->junctionData;
    const QString name = mpNameEdit->text();
    for (GJunction* other : qAsConst(gmJunctions)) {
        // The junction's own id is left out, so that confirming an unchanged name is not refused.
        if (other->junctionData->id != data.id && other->junctionData->name == name) {
            NetworkChanges::ofOpenNetwork().confirmRefused(); // the window stays open, nothing taken
            KovaDialogService::instance()->information(this, gModelWords.mJunction186, tr("交叉口名称不能重复！"));
            return;
        }
    }
    // An empty name is replaced by the id: junction 7 is then called "7".
    data.name = name.isEmpty() ? QString::number(data.id) : name;

    QSet<int> linkIds, connectorIds;
    for (int row = 0; row < mpObjectModel->rowCount(); ++row) {
        const int id = mpObjectModel->item(row, 1)->text().toInt();
        (mpObjectModel->item(row, 0)->text() == kLinkType ? linkIds : connectorIds).insert(id);
    }
    // The window can only take rows away, so equal counts mean equal ids and the loop can be
    // skipped. With links 3, 5 and 8 and the row of 5 deleted, 3 differs from 2 and 5 is removed.
    // keys() returns a copy, so removing does not disturb the loop.
    if (data.hLinks.size() != linkIds.size())
        for (const int id : data.hLinks.keys())
            if (!linkIds.contains(id))
                data.hLinks.remove(id);
    if (data.hConnectors.size() != connectorIds.size())
        for (const int id : data.hConnectors.keys())
            if (!connectorIds.contains(id))
                data.hConnectors.remove(id);

    QSet<int> turnIds;
    for (int row = 0; row < mpTurnModel->rowCount(); ++row) {
        const int id = mpTurnModel->index(row, 0).data().toInt();
        turnIds.insert(id);
        // value() gives a null pointer for an unknown id, hence the test. The direction name is
        // columns 4 and 5 joined without a separator.
        if (const auto turn = data.mTurnConnectors.value(id))
            turn->strDirectionName =
                mpTurnModel->index(row, 4).data().toString() + mpTurnModel->index(row, 5).data().toString();
    }
    if (data.mTurnConnectors.size() != mpTurnModel->rowCount())
        for (const int id : data.mTurnConnectors.keys())
            if (!turnIds.contains(id))
                data.mTurnConnectors.remove(id);

    if (mbNewJunction) {
        // Set before the signal, so that a directly connected slot already sees it.
        mpJunction->insertedByEditor = 1;
        emit sendInsertJunction(); // the area tool may take a junction it could not store back
        addEmptyFlows();
    } else {
        emit sendUpdateJunction();
    }
    // A slot may have called forgetJunction() during the signal, and the junction may be gone.
    // From here on only mpJunction tells; the reference taken above must not be used any more.
    if (mpJunction)
        mpJunction->clearHighlight();
    applyRemovals();
    close();
}

// Gives each turn of a stored new junction an empty flow for every time interval it lacks;
// existing flows stay. With intervals 1 and 2, a turn that has only 1 receives 2. Nothing happens
// when the junction was taken back or no interval exists.
void JunctionEditor::addEmptyFlows()
{
    if (!mpJunction || gmFlowTimeIntervals.isEmpty() || !gmJunctions.contains(mpJunction->junctionData->id))
        return;
    for (const int period : gmFlowTimeIntervals.keys())
        for (const auto& turn : qAsConst(mpJunction->junctionData->mTurnConnectors))
            if (!turn->hTurnFlow.contains(period))
                turn->hTurnFlow.insert(period, QSharedPointer<TurnFlow>::create());
}

// Carries a removed link or connector through to the turns that run over it, then rebuilds what is
// derived from the turns. Both hashes are empty afterwards on every path, also when the junction
// is gone.
void JunctionEditor::applyRemovals()
{
    if (!mpJunction) {
        mhRemovedObjects.clear();
        mhRemovedTurns.clear();
        return;
    }
    JunctionData& data = *mpJunction->junctionData;
    bool removed = false;
    for (auto it = mhRemovedObjects.cbegin(); it != mhRemovedObjects.cend(); ++it) {
        const bool link = it.value() == kLinkType;
        // Loops over a copy of the keys, because turns are removed from the container on the way.
        for (const int turnId : data.mTurnConnectors.keys()) {
            const auto& turn = data.mTurnConnectors.value(turnId);
            const bool uses = link ? std::any_of(turn->vecLinks.cbegin(), turn->vecLinks.cend(),
                                                 [&it](GLink* l) { return l->id() == it.key(); })
                                   : std::any_of(turn->vecConnectors.cbegin(), turn->vecConnectors.cend(),
                                                 [&it](GConnector* c) { return c->id() == it.key(); });
            if (uses) {
                data.mTurnConnectors.remove(turnId);
                removed = true;
            }
        }
        // The removal stands on the left of ||, so it is carried out even when removed is already
        // true; the other order would skip it.
        removed = (link ? data.hLinks.remove(it.key()) : data.hConnectors.remove(it.key())) > 0 || removed;
    }
    for (auto it = mhRemovedTurns.cbegin(); it != mhRemovedTurns.cend(); ++it)
        removed = data.mTurnConnectors.remove(it.key()) > 0 || removed;
    mhRemovedObjects.clear();
    mhRemovedTurns.clear();
    if (removed) {
        // The area tool stored the junction already; the removals change its row once more.
        if (gmJunctions.contains(data.id) && !gpJunctionSqlOperate->updateJunction(mpJunction))
            KovaDialogService::instance()->warning(
                this, gModelWords.mJunction186,
                tr("交叉口 %1 的修改未能保存：%2").arg(data.name, gpJunctionSqlOperate->lastError()));
        // The table is emptied and filled again, so that turns which went along with their link or
        // connector lose their rows too.
        mpTurnModel->clear();
        fillTurns();
        // Emptied before the remaining turns are added again through addTurn(), so that nothing
        // from a removed turn stays behind.
        data.hLaneTurnTypes.clear();
        data.hLinkDirections.clear();
        data.hTurnResults.clear();
        for (const auto& turn : data.mTurnConnectors)
            mpJunction->addTurn(turn->strDirectionName, turn);
        if (gmJunctions.contains(data.id))
            rebuildJunctionLiveCharts(); // its approaches and turns are others now
    }
    mpObjectView->viewport()->update();
    mpTurnView->viewport()->update();
}

void JunctionEditor::cancel()
{
    // Cleared before close(), or closeEvent() would send the cancel signal a second time.
    mbEditing = false;
    // The cancel signal discards a junction drawn just now: its highlight goes before it does.
    if (mpJunction)
        mpJunction->clearHighlight();
    // Let go of before the signal, since its receiver may delete the junction; closeEvent() then
    // finds null and leaves it alone.
    mpJunction = nullptr;
    emit sendCancle(mbNewJunction);
    close();
}

void JunctionEditor::closeEvent(QCloseEvent* event)
{
    // Reached with the flag set when the window is closed by its title bar, which counts as a
    // cancel.
    if (mbEditing) {
        mbEditing = false;
        emit sendCancle(mbNewJunction);
        // After the signal the pointer may refer to a deleted junction, so the block below must
        // not see it.
        mpJunction = nullptr;
    }
    // Pending removals that were not confirmed must not reach the junction edited next.
    mhRemovedObjects.clear();
    mhRemovedTurns.clear();
    // Still set when accept() has run, and the junction stays in use then: its highlight goes and
    // its turns are refreshed.
    if (mpJunction) {
        mpJunction->clearHighlight();
        mpJunction->refreshTurns();
    }
    event->accept();
}

void JunctionEditor::keyPressEvent(QKeyEvent* event)
{
    // Clicks the button instead of calling accept(), so Enter takes the same way as the mouse.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        mpButtons->button(QDialogButtonBox::Ok)->click();
}

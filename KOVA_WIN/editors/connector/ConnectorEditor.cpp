#include "ConnectorEditor.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Connector.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "FileHelper.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaTableRoom.h"
#include "KovaWinGlobals.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "NetworkChanges.h"
#include "OneOper.h"
#include "ScriptObjectsGone.h"

ConnectorEditor* gpConnectorEditor = nullptr;

namespace {

QSlider* newCoefficientSlider(const char* objectName, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(objectName));
    slider->setRange(1, 99);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(10);
    return slider;
}

// A backup record holds copies made without a network: its two links and the lanes its lane
// connectors refer to belong to nobody else, so they go with it.
void freeConnectorBackup(void* data)
{
    auto* backup = static_cast<Connector*>(data);
    if (!backup)
        return;
    QSet<Lane*> lanes;
    for (const LaneConnector* lc : qAsConst(backup->mlLaneConnector)) {
        lanes.insert(lc->mpFromLane);
        lanes.insert(lc->mpToLane);
    }
    lanes.remove(nullptr);
    Link* from = backup->mpFromLink;
    Link* to = backup->mpToLink;
    delete backup;
    qDeleteAll(lanes);
    delete from;
    if (to != from)
        delete to;
}

QPushButton* newButton(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

} // namespace

ConnectorEditor::ConnectorEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormConnectorEditor"));
    auto* layout = new QVBoxLayout(central);
    mpTitle = new QLabel(tr("编辑连接段"), central);
    mpTitle->setObjectName(QStringLiteral("lblTitle"));
    mpTitle->setFont(QFont(QStringLiteral("黑体"), 16));
    mpTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(mpTitle);

    auto* head = new QGridLayout();
    head->addWidget(new QLabel(tr("起始路段编号:"), central), 0, 0);
    mpFromLinkId = new QLabel(central);
    mpFromLinkId->setObjectName(QStringLiteral("lblFromLinkID"));
    head->addWidget(mpFromLinkId, 0, 1);
    head->addWidget(new QLabel(tr("目标路段编号:"), central), 0, 2);
    mpToLinkId = new QLabel(central);
    mpToLinkId->setObjectName(QStringLiteral("lblToLinkID"));
    head->addWidget(mpToLinkId, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("<html><head/><body><p>ID</p></body></html>"), central), 1, 0);
    mpConnId = new QLabel(central);
    mpConnId->setObjectName(QStringLiteral("lblConnId"));
    head->addWidget(mpConnId, 1, 1);
    head->addWidget(new QLabel(tr("连接段名称"), central), 1, 2);
    mpName = new QLineEdit(central);
    mpName->setObjectName(QStringLiteral("leConnName"));
    head->addWidget(mpName, 1, 3);
    layout->addLayout(head);

    auto* curve = new QGroupBox(central);
    curve->setObjectName(QStringLiteral("boxCurvature"));
    auto* curveGrid = new QGridLayout(curve);
    curveGrid->addWidget(new QLabel(tr("插点数量："), curve), 0, 0);
    mpExtSize = new QSpinBox(curve);
    mpExtSize->setObjectName(QStringLiteral("boxExtSize"));
    mpExtSize->setRange(0, 999999999);
    curveGrid->addWidget(mpExtSize, 0, 1);
    curveGrid->addWidget(new QLabel(tr("首部扩展系数："), curve), 1, 0);
    mpExt1 = newCoefficientSlider("sliderExt1", curve);
    curveGrid->addWidget(mpExt1, 1, 1);
    curveGrid->addWidget(new QLabel(tr("尾部扩展系数："), curve), 2, 0);
    mpExt2 = newCoefficientSlider("sliderExt2", curve);
    curveGrid->addWidget(mpExt2, 2, 1);
    auto* speedLabel = new QLabel(tr("期望速度(km/h)："), curve);
    speedLabel->setObjectName(QStringLiteral("labelDesiredSpeed"));
    curveGrid->addWidget(speedLabel, 3, 0);
    mpDesiredSpeed = new QDoubleSpinBox(curve);
    mpDesiredSpeed->setObjectName(QStringLiteral("boxDesiredSpeed"));
    mpDesiredSpeed->setRange(0, 999999);
    curveGrid->addWidget(mpDesiredSpeed, 3, 1);
    mpDefault = newButton(tr("恢复默认"), "btnDefault", curve);
    curveGrid->addWidget(mpDefault, 4, 1);
    mpRecommend = new QLabel(tr("推荐："), curve);
    mpRecommend->setObjectName(QStringLiteral("labelRecommend"));
    curveGrid->addWidget(mpRecommend, 4, 0);
    layout->addWidget(curve);

    auto* pairs = new QHBoxLayout();
    auto* choices = new QGroupBox(tr("备选项"), central);
    auto* choiceGrid = new QGridLayout(choices);
    choiceGrid->addWidget(new QLabel(tr("起始车道编号"), choices), 0, 0);
    choiceGrid->addWidget(new QLabel(tr("目标车道编号"), choices), 0, 1);
    mpFromLanes = new QListWidget(choices);
    mpFromLanes->setObjectName(QStringLiteral("listFromLaneID"));
    mpToLanes = new QListWidget(choices);
    mpToLanes->setObjectName(QStringLiteral("listToLaneID"));
    choiceGrid->addWidget(mpFromLanes, 1, 0);
    choiceGrid->addWidget(mpToLanes, 1, 1);
    pairs->addWidget(choices);
    auto* pairButtons = new QVBoxLayout();
    mpSelect = newButton(tr("选择"), "btnSelect", central);
    mpRemove = newButton(tr("删除"), "btnRemoveSelected", central);
    mpCancelAll = newButton(tr("全删"), "btnCancelSelected", central);
    const int buttonWidth = windowsInOtherLanguage() ? 80 : 40;
    for (QPushButton* button : {mpSelect, mpRemove, mpCancelAll}) {
        button->setMaximumWidth(buttonWidth);
        pairButtons->addWidget(button);
    }
    pairs->addLayout(pairButtons);
    auto* chosen = new QGroupBox(tr("已选项"), central);
    auto* chosenLayout = new QVBoxLayout(chosen);
    mpTable = new QTableWidget(0, 2, chosen);
    mpTable->setObjectName(QStringLiteral("tblAlreadySelect"));
    mpTable->setHorizontalHeaderLabels({tr("起始车道编号"), tr("目标车道编号")});
    mpTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    kovaKeepHeadingsWhole(mpTable); // the window makes room for both headings
    chosenLayout->addWidget(mpTable);
    pairs->addWidget(chosen);
    layout->addLayout(pairs);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpSave = newButton(tr("确定"), "btnSave", central);
    mpClose = newButton(tr("取消"), "btnClose", central);
    buttons->addWidget(EditorButtons::okCancel(central, mpSave, mpClose));
    layout->addLayout(buttons);
    setCentralWidget(central);

    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setAttribute(Qt::WA_ShowModal, true);
    resize(int((windowsInOtherLanguage() ? 800 : 675) / gScreenScaling), int(475 / gScreenScaling));

    createConnection();
    curve->show();
    mpRecommend->hide();
    mpCancelAll->hide();
}

ConnectorEditor::~ConnectorEditor()
{
    freeConnectorBackup(mpBackup);
}

void ConnectorEditor::handBackupTo(ModifiedItem* entry)
{
    entry->setSavedCopy(mpBackup, &freeConnectorBackup);
    mpBackup = nullptr;
}

void ConnectorEditor::createConnection()
{
    connect(mpSave, &QPushButton::clicked, this, &ConnectorEditor::save);
    connect(mpClose, &QPushButton::clicked, this, &ConnectorEditor::closeEditorWindow);
    connect(mpSelect, &QPushButton::clicked, this, &ConnectorEditor::selectOne);
    connect(mpCancelAll, &QPushButton::clicked, this, &ConnectorEditor::cancelSelected);
    connect(mpRemove, &QPushButton::clicked, this, &ConnectorEditor::removeSelected);
    connect(mpExt1, &QSlider::valueChanged, this, [this](int value) { setCoefficient(&Connector::ext1, value); });
    connect(mpExt2, &QSlider::valueChanged, this, [this](int value) { setCoefficient(&Connector::ext2, value); });
    connect(mpDefault, &QPushButton::clicked, this, [this]() {
        if (!mpConnector)
            return;
        mpConnector->connectorRecord()->ext1 = 0.29;
        mpConnector->connectorRecord()->ext2 = 0.29;
        mpExt1->setValue(29);
        mpExt2->setValue(29);
        flashConnector();
    });
    connect(mpTable, &QTableWidget::clicked, this, &ConnectorEditor::doClickTable);
    connect(mpTable, &QTableWidget::cellClicked, this, [this](int, int) { mbCellClicked = true; });
    connect(mpTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem*) {
        if (mpConnector && mbCellClicked)
            reBuildGConnector(mpConnector);
    });
}

void ConnectorEditor::setCoefficient(double Connector::*coefficient, int sliderValue)
{
    if (!mpConnector)
        return;
    mpConnector->connectorRecord()->*coefficient = sliderValue / 100.0;
    mpConnector->connectorRecord()->extSize = mpExtSize->value();
    flashConnector();
}

QList<ConnectorEditor::LanePair> ConnectorEditor::tablePairs() const
{
    QList<LanePair> pairs;
    for (int row = 0; row < mpTable->rowCount(); ++row) {
        const QTableWidgetItem* from = mpTable->item(row, 0);
        const QTableWidgetItem* to = mpTable->item(row, 1);
        pairs.append({from ? from->text().toInt() : 0, to ? to->text().toInt() : 0});
    }
    return pairs;
}

void ConnectorEditor::appendRow(int from, int to)
{
    const QSignalBlocker blocker(mpTable);
    const int row = mpTable->rowCount();
    mpTable->insertRow(row);
    mpTable->setItem(row, 0, new QTableWidgetItem(QString::number(from)));
    mpTable->setItem(row, 1, new QTableWidgetItem(QString::number(to)));
}

void ConnectorEditor::restoreTable()
{
    {
        const QSignalBlocker blocker(mpTable);
        mpTable->setRowCount(0);
    }
    if (!mpConnector)
        return;
    for (const LaneConnector* lc : mpConnector->connectorRecord()->mlLaneConnector)
        appendRow(lc->mpFromLane ? lc->mpFromLane->serialNumber : 0, lc->mpToLane ? lc->mpToLane->serialNumber : 0);
}

void ConnectorEditor::flashConnector()
{
    if (!mpConnector || !gpScene)
        return;
    gpScene->removeItemsByGLaneConnector();
    if (mpFromLink)
        mpConnector->setZValue(mpFromLink->zValue());
    for (GLaneConnector* lc : mpConnector->gLaneConnectors()) {
        lc->adjust();
        lc->update();
    }
    mpConnector->calcPolygon();
    mpConnector->adjust();
    mpConnector->update();
    for (GConnectorArea* area : qAsConst(gpScene->mlGConnectorArea)) {
        if (area->gConnectors().contains(mpConnector)) {
            area->unitGConnectors();
            area->adjust();
            area->update();
        }
    }
    gpScene->update();
    if (GraphicsView* view = gpScene->view()) {
        view->update();
        view->viewport()->update();
    }
}

void ConnectorEditor::selectOne()
{
    mbCellClicked = false;
    QListWidgetItem* from = mpFromLanes->currentItem();
    QListWidgetItem* to = mpToLanes->currentItem();
    if (!from || !to || !from->isSelected() || !to->isSelected())
        return;
    for (int row = 0; row < mpTable->rowCount(); ++row) {
        if (mpTable->item(row, 0) && mpTable->item(row, 1) && mpTable->item(row, 0)->text() == from->text() &&
            mpTable->item(row, 1)->text() == to->text())
            return;
    }
    appendRow(from->text().toInt(), to->text().toInt());
    if (mpConnector)
        reBuildGConnector(mpConnector);
}

void ConnectorEditor::removeSelected()
{
    mbCellClicked = false;
    if (mpTable->rowCount() == 1) {
        EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("至少保留一条车道连接！"));
        return;
    }
    const QList<QTableWidgetItem*> selected = mpTable->selectedItems();
    {
        const QSignalBlocker blocker(mpTable);
        if (selected.isEmpty())
            mpTable->removeRow(mpTable->rowCount() - 1);
        else if (selected.size() == 1)
            mpTable->removeRow(selected.first()->row());
    }
    if (mpConnector)
        reBuildGConnector(mpConnector);
}

void ConnectorEditor::cancelSelected()
{
    mbCellClicked = false;
    const QSignalBlocker blocker(mpTable);
    mpTable->setRowCount(0);
}

void ConnectorEditor::doClickTable(const QModelIndex& index)
{
    if (!gpScene)
        return;
    gpScene->clearSelection();
    GraphicsView* view = gpScene->view();
    if (mpTable->selectedItems().size() == 1 && mpConnector && index.isValid()) {
        const QTableWidgetItem* from = mpTable->item(index.row(), 0);
        const QTableWidgetItem* to = mpTable->item(index.row(), 1);
        const int f = from ? from->text().toInt() : 0;
        const int t = to ? to->text().toInt() : 0;
        for (GLaneConnector* lc : mpConnector->gLaneConnectors()) {
            if (!lc->fromGLane() || !lc->toGLane() || lc->fromGLane()->number() + 1 != f ||
                lc->toGLane()->number() + 1 != t)
                continue;
            lc->setFlag(QGraphicsItem::ItemIsSelectable, true);
            if (view)
                view->setFocus();
            lc->setSelected(true);
            if (view)
                view->mpCurrentItem = lc;
        }
    }
    if (view)
        gpScene->update(view->sceneRect());
    else
        gpScene->update();
}

void ConnectorEditor::emptyUi()
{
    mpName->clear();
    mpFromLanes->clear();
    mpToLanes->clear();
    const QSignalBlocker blocker(mpTable);
    mpTable->setRowCount(0);
}

void ConnectorEditor::showLaneNumbers(bool shown)
{
    if (mpFromLink)
        for (GLane* lane : qAsConst(mpFromLink->mlGLane))
            lane->setShowLaneNumber(false, shown);
    if (mpToLink)
        for (GLane* lane : qAsConst(mpToLink->mlGLane))
            lane->setShowLaneNumber(shown, false);
}

void ConnectorEditor::initUi()
{
    if (!mpFromLink || !mpToLink)
        return;
    mpFromLanes->setSelectionMode(QAbstractItemView::SingleSelection);
    mpToLanes->setSelectionMode(QAbstractItemView::SingleSelection);
    mpFromLinkId->setText(QString::number(mpFromLink->id()));
    mpToLinkId->setText(QString::number(mpToLink->id()));
    if (mpConnector && !mbNewConnector) {
        mpConnId->setText(QString::number(mpConnector->id()));
        mpName->setText(mpConnector->name());
    } else {
        mpConnId->clear();
        mpName->setText(QStringLiteral("%0-%1").arg(mpFromLink->id()).arg(mpToLink->id()));
    }
    const int fromCount = mpFromLink->mpLink ? mpFromLink->mpLink->mlLane.size() : 0;
    const int toCount = mpToLink->mpLink ? mpToLink->mpLink->mlLane.size() : 0;
    for (int i = 1; i <= fromCount; ++i)
        mpFromLanes->addItem(QString::number(i));
    for (int i = 1; i <= toCount; ++i)
        mpToLanes->addItem(QString::number(i));
    mpExtSize->setValue(mStoredExtSize);
    mpDesiredSpeed->setValue(mStoredDesiredSpeed);
    // With an opened connector the slider wiring writes a changed value into it.
    mpExt1->setValue(int(mStoredExt1 * 100));
    mpExt2->setValue(int(mStoredExt2 * 100));
    showLaneNumbers(true);
    if (mbNewConnector) {
        const int pairs = qMin(mpFromLink->laneCount(), mpToLink->laneCount());
        for (int k = 1; k <= pairs; ++k)
            appendRow(k, k);
    } else {
        restoreTable();
    }
}

void ConnectorEditor::openEditorWindow(GLink* from, GLink* to)
{
    if (!from || !to) {
        EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("起始路段及目标路段不能空"));
        return;
    }
    setWindowTitle(tr("新建连接段"));
    mpTitle->setText(windowTitle());
    mbCancelOnClose = true;
    mbNewConnector = true;
    mbCellClicked = false;
    mpConnector = nullptr;
    mpFromLink = from;
    mpToLink = to;
    emptyUi();
    initUi();
    buildGConnector(); // a refused build still opens the window, without a connector
    if (mpConnector)
        mpConnId->setText(QString::number(mpConnector->id())); // the id the new connector got
    show();
}

void ConnectorEditor::openEditorWindow(GConnector* connector)
{
    if (!connector)
        return;
    setWindowTitle(tr("连接段编辑"));
    mpTitle->setText(windowTitle());
    mbCancelOnClose = true;
    mbNewConnector = false;
    mbCellClicked = false;
    mpConnector = connector;
    mpFromLink = connector->fromGLink();
    mpToLink = connector->toGLink();
    Connector* record = connector->connectorRecord();
    if (record->ext1 > 0 || record->ext2 > 0) {
        mStoredExtSize = record->extSize;
        mStoredExt1 = record->ext1;
        mStoredExt2 = record->ext2;
        mStoredDesiredSpeed = record->desiredSpeed;
    }
    emptyUi();
    initUi();
    // A fresh copy at every opening (copying over an older one would strand its lane connectors).
    freeConnectorBackup(mpBackup);
    // Without links of its own the copy makes its two link records whole (their nodes included).
    mpBackup = new Connector(record->connID, nullptr, nullptr);
    Net::copyConnector(record, mpBackup, nullptr);
    show();
}

void ConnectorEditor::save()
{
    mbCancelOnClose = false;
    GConnector* existing = nullptr;
    if (gpScene) {
        for (GConnector* connector : qAsConst(gpScene->mlGConnector)) {
            if (connector->fromGLink() == mpFromLink && connector->toGLink() == mpToLink) {
                existing = connector;
                break;
            }
        }
    }
    const bool built = existing ? reBuildGConnector(existing) : buildGConnector();
    if (!built)
        return;
    // The connector this window made when it opened: what its 确定 takes is part of that creation
    // step, and undoing the step takes it back.
    if (mbNewConnector && existing && existing == mpConnector)
        NetworkChanges::ofOpenNetwork().confirmPartOfStep();
    if (mpConnector) {
        Connector* record = mpConnector->connectorRecord();
        record->extSize = mpExtSize->value();
        record->ext1 = mpExt1->value() / 100.0;
        record->ext2 = mpExt2->value() / 100.0;
        record->desiredSpeed = mpDesiredSpeed->value();
        flashConnector();
    }
    close();
}

void ConnectorEditor::closeEditorWindow()
{
    freeConnectorBackup(mpBackup);
    mpBackup = nullptr;
    mbCancelOnClose = true;
    close();
}

void ConnectorEditor::closeEvent(QCloseEvent* event)
{
    mbCellClicked = false;
    if (mpFromLink)
        for (GLane* lane : qAsConst(mpFromLink->mlGLane))
            lane->setShowLaneNumber(false, false);
    if (mpToLink)
        for (GLane* lane : qAsConst(mpToLink->mlGLane))
            lane->setShowLaneNumber(false, false);
    QMainWindow::closeEvent(event);
    if (!mpConnector || !gpScene)
        return;
    GraphicsView* view = gpScene->view();
    if (view)
        view->setFocus();
    for (GLaneConnector* lc : mpConnector->gLaneConnectors()) {
        lc->setFlag(QGraphicsItem::ItemIsSelectable, false);
        lc->setSelected(false);
    }
    mpConnector->setSelected(true);
    if (view)
        view->mpCurrentItem = mpConnector;
    if (!mbCancelOnClose)
        return;
    if (mbNewConnector) {
        // Cancelled creation: the connector leaves the links, the areas and the scene, parked
        // for the undo step recorded when it was built.
        GConnector* connector = mpConnector;
        mpConnector = nullptr;
        if (mpFromLink)
            mpFromLink->mlToGConnector.removeAll(connector);
        if (mpToLink)
            mpToLink->mlFromGConnector.removeAll(connector);
        for (GConnectorArea* area : qAsConst(gpScene->mlGConnectorArea)) {
            if (area->gConnectors().contains(connector))
                area->removeGConnector(connector); // re-unites the others
        }
        for (GLaneConnector* lc : connector->gLaneConnectors()) {
            lc->setSelected(false);
            gpScene->removeItem(lc);
            gpScene->mlGLaneConnector.removeAll(lc);
            if (!gpScene->mlRemovedGLaneConnector.contains(lc))
                gpScene->mlRemovedGLaneConnector.append(lc);
            script_objects::leftNetwork(lc);
        }
        connector->setSelected(false);
        gpScene->removeItem(connector);
        gpScene->mlGConnector.removeAll(connector);
        gpScene->uncacheGConnector(connector->id());
        if (!gpScene->mlRemovedGConnector.contains(connector))
            gpScene->mlRemovedGConnector.append(connector);
        script_objects::leftNetwork(connector);
        return;
    }
    Connector* record = mpConnector->connectorRecord();
    record->extSize = mStoredExtSize;
    record->ext1 = mStoredExt1;
    record->ext2 = mStoredExt2;
    record->desiredSpeed = mStoredDesiredSpeed;
    flashConnector();
}

void ConnectorEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        save();
    else if (event->key() == Qt::Key_Escape)
        closeEditorWindow();
}

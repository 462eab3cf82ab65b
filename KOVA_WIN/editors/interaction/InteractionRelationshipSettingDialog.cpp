/*
 * Edits conflict priorities, solutions and effective distances on working copies and stores them
 * in the provider only on saving. loadParameters fills mhAll and mhEffectiveDistance for the whole
 * network when the program shows the dialog, and a choice in the area box then shows the part of
 * one area. Table edits of priorities stay in the model until storeAreaCrossPoints merges them
 * into mhAll, while distances go into their hash at once. Along the way the dialog colours the
 * current crossing point on the map by signal and marks the distance of the current entrance link,
 * and it undoes both on closing.
 */
#include "InteractionRelationshipSettingDialog.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

#include "CrossPointHeaderView.h"
#include "DemandUi.h"
#include "EffectiveDistMarkItem.h"
#include "GConnectorArea.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IConnector.h"
#include "IConnectorArea.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "InteractionEditorParts.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

namespace {
// Column numbers of the entrance table; the header labels in the constructor follow this order.
enum EntranceColumn { LinkIdColumn, LinkNameColumn, DistanceColumn, LengthColumn };

NetInterface* relationNetInterface()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

GLink* sceneLink(long id)
{
    return gpScene ? gpScene->findGLinkByLinkID(id) : nullptr;
}
} // namespace

QWidget* DistanceNumericDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const
{
    // A null editor keeps the cell from being edited, so just the distance can be typed.
    if (index.column() != DistanceColumn)
        return nullptr;
    auto* editor = new QLineEdit(parent);
    // Takes numbers from 0 up with two decimals at the most; the upper limit by link length is
    // checked in handleEntrenceItemChanged, which knows the link.
    auto* validator = new QDoubleValidator(0, std::numeric_limits<double>::max(), 2, editor);
    validator->setNotation(QDoubleValidator::StandardNotation);
    editor->setValidator(validator);
    return editor;
}

InteractionRelationshipSettingDialog::InteractionRelationshipSettingDialog(
    QSharedPointer<InteractionModelParameterProvider> provider, QWidget* parent)
    : QDialog(parent), mpProvider(std::move(provider))
{
    setObjectName(QStringLiteral("InteractionRelationshipSettingDialog"));
    setWindowTitle(tr("冲突关系设置"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(DemandUi::scaled(606), DemandUi::scaled(580));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    top->addWidget(new QLabel(tr("面域编号："), this));
    mpAreaComboBox = new QComboBox(this);
    mpAreaComboBox->setObjectName(QStringLiteral("currenAreaIdComboBox"));
    mpAreaComboBox->setMinimumWidth(60);
    top->addWidget(mpAreaComboBox);
    top->addWidget(new QLabel(tr("车道连接器总数："), this));
    mpLaneConnectorCountLabel = new QLabel(this);
    mpLaneConnectorCountLabel->setObjectName(QStringLiteral("laneConnectorNumberLabel"));
    top->addWidget(mpLaneConnectorCountLabel);
    top->addStretch();
    layout->addLayout(top);

    mpTabWidget = new QTabWidget(this);
    mpTabWidget->setObjectName(QStringLiteral("tabWidget"));
    auto* relationTab = new QWidget(mpTabWidget);
    relationTab->setObjectName(QStringLiteral("interactionRelationshipTab"));
    auto* relationLayout = new QHBoxLayout(relationTab);
    auto* listBox = new QGroupBox(tr("交叉点列表"), relationTab);
    auto* listLayout = new QVBoxLayout(listBox);
    mpCrossPointView = new QTableView(listBox);
    mpCrossPointView->setObjectName(QStringLiteral("crossPointTableView"));
    mpCrossPointView->setSelectionMode(QAbstractItemView::SingleSelection);
    mpHeaderView = new CrossPointHeaderView(mpCrossPointView);
    mpCrossPointView->setHorizontalHeader(mpHeaderView);
    mpHeaderView->setStretchLastSection(true);
    listLayout->addWidget(mpCrossPointView);
    relationLayout->addWidget(listBox, 1);
    auto* side = new QVBoxLayout();
    mpCustomizeButton = newInteractionEditorButton(tr("自定义路权"), "customizePushButton", relationTab);
    mpCustomizeButton->setToolTip(tr("初始化参数基础上保留自定义让行关系"));
    side->addWidget(mpCustomizeButton);
    side->addStretch();
    auto* quickBox = new QGroupBox(tr("快速工具"), relationTab);
    auto* quickLayout = new QVBoxLayout(quickBox);
    mpInitialRightButton = newInteractionEditorButton(tr("重置路权"), "initialRightPushButton", quickBox);
    mpInitialRightButton->setToolTip(tr("清空手动设定关系-根据交通规则初始化路权"));
    mpEqualRightButton = newInteractionEditorButton(tr("同等路权"), "equalRightPushButton", quickBox);
    mpEqualRightButton->setToolTip(tr("路权共享-车辆高效通过路口"));
    quickLayout->addWidget(mpInitialRightButton);
    quickLayout->addWidget(mpEqualRightButton);
    side->addWidget(quickBox);
    relationLayout->addLayout(side);
    for (QPushButton* button : {mpCustomizeButton, mpInitialRightButton, mpEqualRightButton})
        button->setFocusPolicy(Qt::NoFocus);
    mpTabWidget->addTab(relationTab, tr("冲突关系"));

    auto* distanceTab = new QWidget(mpTabWidget);
    distanceTab->setObjectName(QStringLiteral("effectiveDistanceTab"));
    auto* distanceLayout = new QVBoxLayout(distanceTab);
    auto* distanceBox = new QGroupBox(distanceTab);
    auto* boxLayout = new QVBoxLayout(distanceBox);
    auto* caption = new QHBoxLayout();
    auto* captionLabel = new QLabel(tr("进口道影响范围"), distanceBox);
    captionLabel->setObjectName(QStringLiteral("entrenceLinkLabel"));
    caption->addWidget(captionLabel);
    mpQuestionButton = newInteractionEditorButton(QString(), "questionButton", distanceBox);
    mpQuestionButton->setFlat(true);
    mpQuestionButton->setIcon(QIcon(QStringLiteral(":/images/resource/images/questionMarker.svg")));
    mpQuestionButton->setIconSize(QSize(16, 16));
    mpQuestionButton->setStyleSheet(QStringLiteral("QPushButton {width:%1px;height:%1px;border:0px}").arg(16));
    // eventFilter shows the explanation while the pointer is over this button.
    mpQuestionButton->installEventFilter(this);
    caption->addWidget(mpQuestionButton);
    caption->addStretch();
    boxLayout->addLayout(caption);
    mpEntranceTable = new QTableWidget(0, 4, distanceBox);
    mpEntranceTable->setObjectName(QStringLiteral("entrenceLinkTableWidget"));
    // Nothing can be selected, but the current cell still moves with a click, and the distance
    // mark follows that.
    mpEntranceTable->setSelectionMode(QAbstractItemView::NoSelection);
    mpEntranceTable->setHorizontalHeaderLabels(
        {tr("进口路段编号"), tr("路段名称"), tr("距停止线距离(m)"), tr("路段长度(m)")});
    mpEntranceTable->horizontalHeader()->setStretchLastSection(true);
    mpEntranceTable->setItemDelegate(new DistanceNumericDelegate(mpEntranceTable));
    boxLayout->addWidget(mpEntranceTable);
    distanceLayout->addWidget(distanceBox);
    mpTabWidget->addTab(distanceTab, tr("影响范围"));
    mpTabWidget->setCurrentIndex(0);
    layout->addWidget(mpTabWidget);

    addSaveCancelRow(layout, this, mpSaveButton, mpCancelButton);

    mpCrossPointModel = new CrossPointInteractionRelationshipTableModel(mpProvider, this);
    mpCrossPointDelegate = new InteractionRelationshipCrossPointsTableItemDelegate(this);
    mpCrossPointView->setModel(mpCrossPointModel);
    mpCrossPointView->setItemDelegate(mpCrossPointDelegate);
    // Made without a scene; it joins one only while a distance is shown, and the destructor
    // deletes it.
    mpDistanceMark = new EffectiveDistMarkItem();

    // accept and reject both emit finished, so dialogFinished cleans up after saving and
    // cancelling alike.
    connect(this, &QDialog::finished, this, &InteractionRelationshipSettingDialog::dialogFinished);
    connect(mpSaveButton, &QPushButton::clicked, this, &InteractionRelationshipSettingDialog::onSaveButtonClicked);
    connect(mpCancelButton, &QPushButton::clicked, this, &InteractionRelationshipSettingDialog::onCancelButtonClicked);
    // Has to follow setModel, which gives the view the selection model this listens to.
    connect(mpCrossPointView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &InteractionRelationshipSettingDialog::crossPointTableChangeCurrent);
    connect(mpEntranceTable, &QTableWidget::currentCellChanged, this,
            &InteractionRelationshipSettingDialog::onEntrenceLinkTableCurrentCellChanged);
    connect(mpAreaComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &InteractionRelationshipSettingDialog::onCurrentAreaComboBoxIndexChanged);
    connect(mpCrossPointModel, &CrossPointInteractionRelationshipTableModel::priorityTypeChanged, this,
            &InteractionRelationshipSettingDialog::onInteractionPriorityTypeChanged);
    // Each bulk change resets the model and so drops the current cell; the colours on the map must
    // go with it.
    connect(mpCrossPointModel, &QAbstractItemModel::modelReset, this,
            &InteractionRelationshipSettingDialog::clearHighlights);
    connect(mpTabWidget, &QTabWidget::currentChanged, this, &InteractionRelationshipSettingDialog::switchTab);
    connect(mpEqualRightButton, &QPushButton::clicked, mpCrossPointModel,
            [this]() { mpCrossPointModel->setAllDontCare(true); });
    // Clearing the flag brings back the priority each row had before equal right of way.
    connect(mpCustomizeButton, &QPushButton::clicked, mpCrossPointModel,
            [this]() { mpCrossPointModel->setAllDontCare(false); });
    connect(mpInitialRightButton, &QPushButton::clicked, mpCrossPointModel,
            &CrossPointInteractionRelationshipTableModel::resetPriorityTypes);
}

InteractionRelationshipSettingDialog::~InteractionRelationshipSettingDialog()
{
    // A scene deletes its items itself, and the guarded pointer is then null. Otherwise the item
    // is taken out first and deleted here.
    if (mpDistanceMark && mpDistanceMark->scene())
        mpDistanceMark->scene()->removeItem(mpDistanceMark);
    delete mpDistanceMark.data();
}

// ---- Loading ----

int InteractionRelationshipSettingDialog::exec()
{
    loadParameters();
    return QDialog::exec();
}

void InteractionRelationshipSettingDialog::showEvent(QShowEvent* event)
{
    // A window shown again by the window system (restored from the task bar) keeps its edits.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.width() / 2 - frameGeometry().width() / 2,
             available.height() / 2 - frameGeometry().height() / 2);
    }
    // Sent before loading, so that a listener such as the map tool has locked the editor when the
    // network is read.
    emit interactionRelationshipSettingDialogShown();
    loadParameters();
    QDialog::showEvent(event);
}

void InteractionRelationshipSettingDialog::loadParameters()
{
    if (!mpProvider)
        return;
    // Comes first, so that the copies below are taken after the check.
    mpProvider->verifyParamValidity();
    mpCrossPointDelegate->setSolutionNames(mpProvider->getInteractionSolutions().keys());
    mhAll = mpProvider->getInteractinRelationshipParam();
    mhEffectiveDistance = mpProvider->getEffectiveDistance();
    // Empties the table before the area box changes. The box's handler stores the shown rows into
    // mhAll, and rows left from an earlier showing, even cancelled ones, would overwrite the
    // values just loaded.
    mpCrossPointModel->setCrossPoints({});

    NetInterface* net = relationNetInterface();
    if (!net)
        return;
    // Emptied before the box: clearing the box runs its handler, which with empty hashes finds no
    // area for any row and leaves both tables empty.
    mhLaneConnectorArea.clear();
    mhEntranceLinkArea.clear();
    mhAreaLaneConnectorCount.clear();
    mpAreaComboBox->clear();
    // Lane connectors that cross another, from the verification just made (the network's own
    // crossing search, once).
    QSet<ILaneConnector*> crossing;
    for (const Online::CrossPoint& record : mpProvider->crossPoints())
        crossing.insert(record.mpMainLaneConnector);
    int smallest = -1;
    for (IConnectorArea* area : net->allConnectorArea()) {
        const int id = static_cast<int>(area->id());
        // A reference into the hash, so that the count is in place when the box's handler asks for
        // it.
        int& count = mhAreaLaneConnectorCount[id];
        count = 0;
        bool hasCrossings = false;
        for (IConnector* connector : area->allConnector()) {
            const QList<ILaneConnector*> laneConnectors = connector->laneConnectors();
            count += laneConnectors.size();
            for (ILaneConnector* laneConnector : laneConnectors) {
                ILane* from = laneConnector->fromLane();
                ILane* to = laneConnector->toLane();
                // A crossing point is traced to its area by the lane ids of its first connector,
                // the key used here.
                if (from && to)
                    mhLaneConnectorArea.insert({from->id(), to->id()}, id);
                hasCrossings = hasCrossings || crossing.contains(laneConnector);
            }
            if (ILink* link = connector->fromLink())
                mhEntranceLinkArea.insert(link->id(), id);
        }
        if (hasCrossings) {
            // The first item added becomes current and runs the handler in the middle of this
            // loop. By then the count, lane connectors and entrance links of that area are
            // entered, so its tables come out complete.
            mpAreaComboBox->addItem(QString::number(id));
            if (smallest < 0 || id < smallest)
                smallest = id;
        }
    }
    // With areas added in the order 7, 3, 5 the box stands on 7 and is moved to 3 here; if no area
    // has crossings, both tables stay empty.
    if (smallest >= 0)
        selectArea(smallest);
}

void InteractionRelationshipSettingDialog::selectArea(int areaId)
{
    const int index = mpAreaComboBox->findText(QString::number(areaId));
    // An area without crossings is not in the box, so a click on it changes nothing.
    if (index < 0 || index == mpAreaComboBox->currentIndex())
        return;
    mpAreaComboBox->setCurrentIndex(index);
}

void InteractionRelationshipSettingDialog::onCurrentAreaComboBoxIndexChanged(int)
{
    const int areaId = mpAreaComboBox->currentText().toInt();
    if (relationNetInterface() && gpView && gpScene) {
        const double scale = gpView->scaleValue();
        // The factor depends on the present scale: 8 at scale 0.5, 0.5 at scale 8.
        if (scale > 0)
            gpView->scaleBy(4 / scale);
        emit gpView->forShowViewScale(gpView->scaleValue());
        if (GConnectorArea* area = gpScene->findGConnectorAreaById(areaId)) {
            gpView->centerOn(area);
            gpView->setCenterPoint(area->centerPoint());
        }
    }
    // The next steps depend on the old rows: the index is valid until setCrossPoints resets the
    // model, and the edits of the area being left must be merged before its rows go.
    highlightCrossPoint(mpCrossPointView->currentIndex(), true);
    hideDistanceMark();
    storeAreaCrossPoints();
    mpLaneConnectorCountLabel->setText(QString::number(mhAreaLaneConnectorCount.value(areaId, 0)));

    CrossPointInteractionRelationshipTableModel::Params shown;
    // Filters by the first connector of the pair; a crossing point whose lanes belong to no known
    // area is not shown, yet stays in mhAll and is saved unchanged.
    for (auto it = mhAll.cbegin(); it != mhAll.cend(); ++it) {
        const auto area = mhLaneConnectorArea.constFind(it.key().firstPair());
        if (area != mhLaneConnectorArea.cend() && *area == areaId)
            shown.insert(it.key(), it.value());
    }
    mpCrossPointModel->setCrossPoints(shown);

    QHash<long, double> distances;
    // -1 stands for a link of no area. It also differs from 0, which the empty text gives while
    // the box is being cleared.
    for (auto it = mhEffectiveDistance.cbegin(); it != mhEffectiveDistance.cend(); ++it)
        if (mhEntranceLinkArea.value(it.key(), -1) == areaId)
            distances.insert(it.key(), it.value());
    fillEntranceLinkTable(distances);
}

void InteractionRelationshipSettingDialog::storeAreaCrossPoints()
{
    // Merges instead of replacing, so points of other areas keep their values.
    const auto shown = mpCrossPointModel->crossPoints();
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        mhAll.insert(it.key(), it.value());
}

void InteractionRelationshipSettingDialog::fillEntranceLinkTable(const QHash<long, double>& distances)
{
    // setItem reports a change for each cell, which would pass the filled-in values to the handler
    // as edits. The signal is connected again at the end of this method and not in the
    // constructor, so the first call has nothing to cut.
    disconnect(mpEntranceTable, &QTableWidget::itemChanged, this,
               &InteractionRelationshipSettingDialog::handleEntrenceItemChanged);
    mpEntranceTable->setRowCount(distances.size());
    int row = 0;
    for (auto it = distances.cbegin(); it != distances.cend(); ++it, ++row) {
        // A link missing from the scene leaves name and length empty but keeps its row.
        GLink* link = sceneLink(it.key());
        const auto readOnly = [](const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled);
            return item;
        };
        mpEntranceTable->setItem(row, LinkIdColumn, readOnly(QString::number(it.key())));
        mpEntranceTable->setItem(row, LinkNameColumn, readOnly(link ? link->name() : QString()));
        // Six significant digits are shown, so 123.4567 reads 123.457; the stored value keeps its
        // digits until the cell is edited.
        auto* distance = new QTableWidgetItem(QString::number(it.value(), 'g', 6));
        distance->setFlags(Qt::ItemIsEditable | Qt::ItemIsEnabled);
        mpEntranceTable->setItem(row, DistanceColumn, distance);
        mpEntranceTable->setItem(row, LengthColumn,
                                 readOnly(link ? QString::number(p2m(link->length()), 'f', 2) : QString()));
    }
    connect(mpEntranceTable, &QTableWidget::itemChanged, this,
            &InteractionRelationshipSettingDialog::handleEntrenceItemChanged);
}

// Reads the id back from the text of the first column; -1 stands for no row or a missing id cell.
long InteractionRelationshipSettingDialog::entranceLinkIdAt(int row) const
{
    const QTableWidgetItem* item = row >= 0 ? mpEntranceTable->item(row, LinkIdColumn) : nullptr;
    return item ? item->text().toLong() : -1;
}

void InteractionRelationshipSettingDialog::handleEntrenceItemChanged(QTableWidgetItem* item)
{
    if (!item || item->column() != DistanceColumn)
        return;
    const long linkId = entranceLinkIdAt(item->row());
    GLink* link = sceneLink(linkId);
    if (!link)
        return;
    const double value = item->text().toDouble();
    const double length = p2m(link->length());
    // Writes back the last accepted distance, still in the hash because a new one is stored after
    // both checks. With 50 stored on a link of 80, entering 90 warns and shows 50 again.
    const auto undo = [this, item, linkId](const QString& text) {
        KovaDialogService::instance()->warning(this, tr("警告"), text);
        // Without the blocker the correction would arrive here as another edit.
        const QSignalBlocker blocker(mpEntranceTable);
        item->setText(QString::number(mhEffectiveDistance.value(linkId), 'g', 6));
    };
    if (value > length) {
        undo(tr("超过link长度！"));
        return;
    }
    if (value < 0) {
        undo(tr("距离设置参数非法！"));
        return;
    }
    // Stored first, since showDistanceMark reads the distance from the hash.
    mhEffectiveDistance.insert(linkId, value);
    hideDistanceMark();
    showDistanceMark(linkId);
}

// ---- Highlights and the distance mark ----

void InteractionRelationshipSettingDialog::repaintLaneConnector(const QPair<long, long>& pair)
{
    NetInterface* net = relationNetInterface();
    if (!net)
        return;
    if (GLaneConnector* item = GLaneConnector::iToGLaneConnector(net->findLaneConnector(pair.first, pair.second)))
        item->update(item->shape().boundingRect());
}

void InteractionRelationshipSettingDialog::highlightCrossPoint(const QModelIndex& index, bool clear)
{
    if (!relationNetInterface() || !index.isValid())
        return;
    const int row = index.row();
    const QModelIndex firstIndex =
        mpCrossPointModel->index(row, CrossPointInteractionRelationshipTableModel::FirstConnector);
    const QModelIndex secondIndex =
        mpCrossPointModel->index(row, CrossPointInteractionRelationshipTableModel::SecondConnector);
    const auto first = firstIndex.data(Qt::EditRole).value<QPair<long, long>>();
    const auto second = secondIndex.data(Qt::EditRole).value<QPair<long, long>>();
    // An empty hash is how clear takes the colours away; otherwise the cells' own background is
    // used, so map and table agree.
    Colors colors;
    if (!clear) {
        colors.insert(first, firstIndex.data(Qt::BackgroundRole).value<QColor>());
        colors.insert(second, secondIndex.data(Qt::BackgroundRole).value<QColor>());
    }
    // The signal goes out before the repaints, so the receiver has the new colours when the items
    // are drawn.
    emit requireLaneConnectorColorChanged(colors);
    repaintLaneConnector(first);
    repaintLaneConnector(second);
}

void InteractionRelationshipSettingDialog::crossPointTableChangeCurrent(const QModelIndex& current,
                                                                        const QModelIndex& previous)
{
    // The previous row comes first: clearing sends an empty hash and would wipe the colours of the
    // current row if it came second.
    highlightCrossPoint(previous, true);
    highlightCrossPoint(current, false);
}

void InteractionRelationshipSettingDialog::onInteractionPriorityTypeChanged(const QModelIndex& index)
{
    highlightCrossPoint(index, false);
}

void InteractionRelationshipSettingDialog::clearHighlights()
{
    // Runs after the reset, so these are the new rows; the lane connectors of each are repainted
    // without colour.
    for (int row = 0; row < mpCrossPointModel->rowCount(); ++row)
        highlightCrossPoint(mpCrossPointModel->index(row, 0), true);
    // An empty table still leaves nothing coloured from the rows it had before.
    emit requireLaneConnectorColorChanged(Colors());
}

void InteractionRelationshipSettingDialog::showDistanceMark(long linkId)
{
    GLink* link = sceneLink(linkId);
    if (!link || !mhEffectiveDistance.contains(linkId))
        return;
    // A scene destroyed with the mark in it has deleted it too; a new one is made then.
    if (!mpDistanceMark)
        mpDistanceMark = new EffectiveDistMarkItem();
    if (!mpDistanceMark->scene() && gpScene)
        gpScene->addItem(mpDistanceMark);
    mpDistanceMark->setLink(link, mhEffectiveDistance.value(linkId));
}

void InteractionRelationshipSettingDialog::hideDistanceMark()
{
    // removeItem gives the item back to this dialog, which keeps it for the next showing.
    if (mpDistanceMark && mpDistanceMark->scene())
        mpDistanceMark->scene()->removeItem(mpDistanceMark);
}

void InteractionRelationshipSettingDialog::onEntrenceLinkTableCurrentCellChanged(int currentRow, int, int previousRow,
                                                                                 int)
{
    if (previousRow != -1 && sceneLink(entranceLinkIdAt(previousRow)))
        hideDistanceMark();
    if (currentRow != -1)
        showDistanceMark(entranceLinkIdAt(currentRow));
}

void InteractionRelationshipSettingDialog::switchTab(int index)
{
    // Each tab has its own sign on the map, coloured lane connectors on the first and the distance
    // mark on the second; the other one is withdrawn.
    if (index == 0) {
        hideDistanceMark();
        highlightCrossPoint(mpCrossPointView->currentIndex(), false);
    } else if (index == 1) {
        highlightCrossPoint(mpCrossPointView->currentIndex(), true);
        if (mpEntranceTable->currentRow() != -1)
            showDistanceMark(entranceLinkIdAt(mpEntranceTable->currentRow()));
    }
}

// ---- Ending ----

void InteractionRelationshipSettingDialog::onSaveButtonClicked()
{
    // The area still shown has not been merged since it was chosen; without this its last edits
    // would be lost.
    storeAreaCrossPoints();
    if (mpProvider) {
        // Both results are taken before the test, so a failure with the priorities does not keep
        // the distances from being stored.
        const bool stored = mpProvider->setInteractinRelationshipParam(mhAll);
        const bool distancesStored = mpProvider->setEffectiveDistance(mhEffectiveDistance);
        if (!stored || !distancesStored)
            KovaDialogService::instance()->warning(
                this, tr("警告"), tr("冲突关系未能保存到路网文件：%1").arg(mpProvider->lastStoreError()));
    }
    accept();
}

void InteractionRelationshipSettingDialog::onCancelButtonClicked()
{
    reject();
}

void InteractionRelationshipSettingDialog::dialogFinished(int)
{
    // Cleared before the signal, since a listener may unlock the editor on it.
    highlightCrossPoint(mpCrossPointView->currentIndex(), true);
    hideDistanceMark();
    emit interactionRelationshipSettingDialogClosed();
}

bool InteractionRelationshipSettingDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mpQuestionButton) {
        if (event->type() == QEvent::Enter) {
            if (!mpExplanationPopup) {
                // The picture is drawn large; the popup shows it at 1/1.3 of its size.
                const QPixmap picture(QStringLiteral(":/Resources/images/images/effectiveDistanceDispaly.png"));
                mpExplanationPopup =
                    newInteractionPicturePopup(picture.scaled(int(picture.width() / 1.3), int(picture.height() / 1.3),
                                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                               this);
            }
            // Placed at the button's lower right corner, worked out each time because the dialog
            // may have moved.
            mpExplanationPopup->move(mpQuestionButton->mapToGlobal(mpQuestionButton->rect().bottomRight()));
            mpExplanationPopup->show();
        } else if (event->type() == QEvent::Leave && mpExplanationPopup) {
            mpExplanationPopup->hide();
        }
    }
    // Enter and Leave are only watched; the button still gets them.
    return QDialog::eventFilter(watched, event);
}

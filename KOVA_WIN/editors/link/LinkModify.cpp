/*
 * Edits an existing link and its lanes and records the result as one undo step. openWindow loads
 * the record into the fields and the lane table and keeps a copy of the record; until save,
 * changes live only in those widgets. save checks the speeds, records what removed lanes take with
 * them, has updateLink write the fields and rows back and rebuild the items, then hands the copy
 * to the undo step. The link is not kept as a pointer: each step finds it again by the id in the
 * read-only id field.
 */
#include "LinkModify.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopWidget>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Configuration.h"
#include "Connector.h"
#include "CustomerNet.h"
#include "DBTools.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "FileHelper.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaWinGlobals.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "LaneItemDelegate.h"
#include "LaneTableModel.h"
#include "Link.h"
#include "LinkColumnsRefresh.h"
#include "LinkEditor.h"
#include "LinkType.h"
#include "Net.h"
#include "NetCallees.h"
#include "NetItemType.h"
#include "NetWords.h"
#include "Node.h"
#include "OneOper.h"
#include "ScriptObjectsGone.h"
#include "SignalLamp.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace {

// A scale of zero or below is treated as missing, because updateLink divides the elevations by
// this value.
double linkWindowScale()
{
    return gNet.config() && gNet.config()->scale > 0 ? gNet.config()->scale : 1.0;
}

// The two-digit row number of row i: the last two digits of i + 101.
QString rowNumber(int row)
{
    // Row 0 gives 101 and so "01", row 98 gives "99". Row 99 would give "00", which is why addLane
    // stops at 99 rows. The leading zero keeps text order equal to number order: "02" sorts before
    // "10".
    return QString::number(row + 101).right(2);
}

// The copy of a connector kept by an undo entry holds copies made without a network: its two
// links and the lanes its lane connectors refer to belong to nobody else, so they go with it.
void freeConnectorCopy(void* data)
{
    auto* copy = static_cast<Connector*>(data);
    if (!copy)
        return;
    // A set, because several lane connectors can share a lane and each lane may be deleted only
    // once.
    QSet<Lane*> lanes;
    for (const LaneConnector* lc : qAsConst(copy->mlLaneConnector)) {
        lanes.insert(lc->mpFromLane);
        lanes.insert(lc->mpToLane);
    }
    lanes.remove(nullptr);
    // The links are read out, like the lanes above, before the copy that points to them is
    // deleted.
    Link* from = copy->mpFromLink;
    Link* to = copy->mpToLink;
    delete copy;
    qDeleteAll(lanes);
    delete from;
    // A connector that leads from a link back to itself holds the same link twice.
    if (to != from)
        delete to;
}

// 0 means "no lane or no record"; recordLaneRemovals takes it out of its set again.
long laneIdOf(const GLane* lane)
{
    return lane && lane->laneRecord() ? lane->laneRecord()->laneID : 0;
}

void setColumnWidths(QTableView* table, const QList<int>& widths)
{
    for (int column = 0; column < widths.size(); ++column)
        table->setColumnWidth(column, widths.at(column));
}

} // namespace

// The form has no fields for lane count and lane width: both follow from the rows of the lane
// table. The field texts given here are placeholders until openWindow runs.
LinkModify::LinkModify(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormLinkModify"));
    auto* layout = new QVBoxLayout(central);
    auto* heading = new QLabel(tr("路 段 编 辑"), central);
    QFont headingFont(QStringLiteral("黑体"), 14);
    headingFont.setWeight(75);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto* grid = new QGridLayout();
    mpLinkId = addField(grid, 0, 0, tr("路段ID"), "lineEditLinkID", QStringLiteral("1"));
    mpLinkName = addField(grid, 0, 2, tr("路段名称"), "lineEditLinkName", QStringLiteral("1"));
    mpMaxSpeed = addField(grid, 1, 0, tr("最大限速(km/h)"), "lineEditMaxSpeed", QStringLiteral("60"));
    mpMinSpeed = addField(grid, 1, 2, tr("最小限速(km/h)"), "lineEditMinSpeed", QStringLiteral("20"));
    auto* line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 2, 0, 1, 4);
    mpLength = addField(grid, 5, 0, tr("路段长度(m)"), "leLength", QStringLiteral("0.00"));
    grid->addWidget(new QLabel(tr("路段类型"), central), 5, 2);
    mpLinkType = new QComboBox(central);
    mpLinkType->setObjectName(QStringLiteral("comboBoxLinkType"));
    grid->addWidget(mpLinkType, 5, 3);
    mpStartZ = addField(grid, 7, 0, tr("起点高程(m)"), "lineEditStartNodeZ", QStringLiteral("0"));
    mpEndZ = addField(grid, 7, 2, tr("终点高程(m)"), "lineEditEndNodeZ", QStringLiteral("0"));
    mpStartX = addField(grid, 8, 0, tr("起点坐标 X"), "lineEditStartNodeX", QStringLiteral("0.00"));
    mpEndX = addField(grid, 8, 2, tr("终点坐标 X"), "lineEditEndNodeX", QStringLiteral("0.00"));
    mpStartY = addField(grid, 9, 0, tr("         Y"), "lineEditStartNodeY", QStringLiteral("0.00"));
    mpEndY = addField(grid, 9, 2, tr("         Y"), "lineEditEndNodeY", QStringLiteral("0.00"));
    layout->addLayout(grid);
    // The creation window's rules: no letters in the speeds and elevations.
    LinkEditor::limitNumberFields(this, nullptr, {mpMaxSpeed, mpMinSpeed}, {mpStartZ, mpEndZ});

    auto* lanes = new QGroupBox(tr("车道"), central);
    auto* laneLayout = new QHBoxLayout(lanes);
    mpLaneTable = new QTableView(lanes);
    mpLaneTable->setObjectName(QStringLiteral("tblViewLane"));
    laneLayout->addWidget(mpLaneTable);
    auto* laneButtons = new QVBoxLayout();
    mpAddLane = new QToolButton(lanes);
    mpAddLane->setObjectName(QStringLiteral("btnAddLane"));
    mpAddLane->setText(tr("添加"));
    mpRemoveLane = new QToolButton(lanes);
    mpRemoveLane->setObjectName(QStringLiteral("btnRemoveLane"));
    mpRemoveLane->setText(tr("删除"));
    laneButtons->addWidget(mpAddLane);
    laneButtons->addWidget(mpRemoveLane);
    laneButtons->addStretch();
    laneLayout->addLayout(laneButtons);
    layout->addWidget(lanes, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpUpdate = new QPushButton(tr("确定"), central);
    mpUpdate->setObjectName(QStringLiteral("btnUpdate"));
    mpClose = new QPushButton(tr("取消"), central);
    mpClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(EditorButtons::okCancel(central, mpUpdate, mpClose));
    layout->addLayout(buttons);
    setCentralWidget(central);

    mpLaneModel = new LaneTableModel(this);
    mpLaneDelegate = new LaneItemDelegate(this);
    mpLaneTable->setModel(mpLaneModel);
    mpLaneTable->setItemDelegate(mpLaneDelegate);
    // Hidden, but not unused: updateLink matches rows to lanes by the id column and reads the
    // direction column back into the lanes.
    mpLaneTable->hideColumn(LaneTableModel::IdColumn);
    mpLaneTable->hideColumn(LaneTableModel::DirectionColumn);
    setColumnWidths(mpLaneTable, {60, 60, 80, 110, 80, 100, 100, 250});

    setWindowTitle(tr("路段编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setAttribute(Qt::WA_ShowModal, true);
    resize(int(800 / gScreenScaling), int(600 / gScreenScaling));
    // A left click beside the cells ends the cell selection and its open editor.
    mpLaneTable->viewport()->installEventFilter(this);
    createConnection();
}

LinkModify::~LinkModify()
{
    // Still set if the window was opened and then closed by other means than save or closeWindow;
    // both of those leave it null.
    delete mpUndoCopy;
}

QLineEdit* LinkModify::addField(QGridLayout* grid, int row, int column, const QString& label, const char* objectName,
                                const QString& text)
{
    grid->addWidget(new QLabel(label), row, column);
    auto* field = new QLineEdit(text);
    field->setObjectName(QLatin1String(objectName));
    grid->addWidget(field, row, column + 1);
    return field;
}

void LinkModify::createConnection()
{
    connect(mpUpdate, &QPushButton::clicked, this, &LinkModify::save);
    connect(mpClose, &QPushButton::clicked, this, &LinkModify::closeWindow);
    connect(mpAddLane, &QToolButton::clicked, this, &LinkModify::addLane);
    connect(mpRemoveLane, &QToolButton::clicked, this, &LinkModify::removeLane);
    connect(mpLinkType, &QComboBox::currentTextChanged, this, &LinkModify::onSelectLinkType);
}

// Takes its names from the same sources in the same order as LinkEditor::linkTypeNames. Change
// both together, or a type given to a new link may be missing from this window's regular list.
QStringList LinkModify::linkTypeNames()
{
    QList<QString> names;
    if (CustomerNet* net = NetCallees::pluginNet(); net && net->linkType(names))
        return names;
    names.clear();
    if (glLinkType.isEmpty()) {
        for (const char* word : {"城市主干道", "城市次干道", "城市支路", "高速路", "城市快速路", "匝道", "公交专用道",
                                 "非机动车道", "机非共享车道", "人行道"})
            names.append(gSpecialWords.getWord(QString::fromUtf8(word)));
        return names;
    }
    for (const LinkType& type : qAsConst(glLinkType))
        names.append(gSpecialWords.getWord(type.typeName));
    return names;
}

GLink* LinkModify::editedLink() const
{
    // Looking the link up afresh means that one removed since the window opened yields null here
    // rather than a stale pointer.
    return gpScene ? gpScene->findGLinkByLinkID(mpLinkId->text().toLong()) : nullptr;
}

void LinkModify::openWindow(GLink* link)
{
    if (!link || !link->mpLink)
        return;
    Link* record = link->mpLink;
    if (windowsInOtherLanguage()) {
        resize(int(1200 / gScreenScaling), int(620 / gScreenScaling));
        setMinimumWidth(700);
        mpAddLane->setMinimumSize(70, 20);
        mpRemoveLane->setMinimumSize(70, 20);
        setColumnWidths(mpLaneTable, {100, 100, 100, 180, 100, 100, 100, 250});
    }

    // A stored type that the list lacks (a plug-in's list, a type since removed) is listed too,
    // so that saving keeps it instead of putting the first name in its place.
    QStringList names = linkTypeNames();
    if (!record->linkType.isEmpty() && !names.contains(record->linkType))
        names.append(record->linkType);
    mpLinkType->clear();
    // Clearing and filling the list fires onSelectLinkType, which overwrites the speeds and the
    // lane type of every row present. The table still holds the rows of the last edited link at
    // this point, so speeds and lanes must be loaded afterwards.
    mpLinkType->addItems(names);
    // Not found can only mean an empty stored type, since any other was appended above if it was
    // missing.
    const int typeIndex = mpLinkType->findText(record->linkType, Qt::MatchExactly | Qt::MatchCaseSensitive);
    mpLinkType->setCurrentIndex(typeIndex < 0 ? 0 : typeIndex);

    const double scale = linkWindowScale();
    // A missing node or vertex is shown as 0 in the elevation and coordinate fields, and
    // updateLink skips it when writing heights.
    const Vertex* start = record->mpStartNode ? record->mpStartNode->mpVertex : nullptr;
    const Vertex* end = record->mpEndNode ? record->mpEndNode->mpVertex : nullptr;
    mpLinkId->setText(QString::number(record->linkID));
    mpLinkName->setText(record->linkName);
    mpMaxSpeed->setText(QString::number(record->limitSpeed, 'g', 6));
    mpMinSpeed->setText(QString::number(record->minSpeed, 'g', 6));
    mpStartZ->setText(QString::number(start ? start->z * scale : 0, 'f', 5));
    mpEndZ->setText(QString::number(end ? end->z * scale : 0, 'f', 5));
    // The coordinates are for display: updateLink reads back the elevations but none of the x and
    // y fields.
    mpStartX->setText(QString::number(start ? start->x * scale : 0, 'f', 5));
    mpEndX->setText(QString::number(end ? end->x * scale : 0, 'f', 5));
    mpStartY->setText(QString::number(start ? start->y * scale * -1 : 0, 'f', 5));
    mpEndY->setText(QString::number(end ? end->y * scale * -1 : 0, 'f', 5));
    mpLinkName->setFocus();
    LinkEditor::showReadOnlyFields(mpLinkId, mpLength, {mpStartX, mpStartY, mpEndX, mpEndY});
    mpLength->setText(QString::number(record->length * scale, 'f', 5));

    // Rows of the link edited before would otherwise stay in front of the new ones.
    mpLaneModel->removeRows(0, mpLaneModel->rowCount());
    mpLaneModel->loadLanes(link);
    // The shown numbers follow the row positions from here on, whatever serial numbers the lanes
    // had.
    renumberRows();

    setWindowTitle(tr("路段编辑"));
    // An independent top-level window, as the other editors of placed objects.
    setParent(QApplication::desktop(), windowFlags());
    delete mpUndoCopy;
    // Taken before any edit and without a network, so the copy belongs to this window until save
    // passes it to the undo step.
    mpUndoCopy = Net::copyLinkTo(record, nullptr);
    // setParent hides a widget, so show has to come after it.
    show();
}

void LinkModify::renumberRows()
{
    // Numbers follow the current row order, closing gaps: after the second of four rows is
    // removed, 01, 03, 04 become 01, 02, 03.
    for (int row = 0; row < mpLaneModel->rowCount(); ++row)
        mpLaneModel->setData(mpLaneModel->index(row, LaneTableModel::NumberColumn), rowNumber(row), Qt::EditRole);
    mpLaneModel->sort(LaneTableModel::NumberColumn, Qt::AscendingOrder);
}

void LinkModify::addLane()
{
    // Held until the method returns, the early returns included, so that the row count read next
    // still fits when the row is appended.
    QMutexLocker locker(&mAddLaneLock);
    const int rows = mpLaneModel->rowCount();
    // A hundredth row would be numbered "00" and sort to the top.
    if (rows >= 99)
        return;
    long laneId = 0;
    // The id is drawn now although the lane itself is only created by updateLink. Cancelling drops
    // the row and hands nothing back to the allocator.
    if (!IdAllocator::current().next(QStringLiteral("Lane"), laneId)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取车道ID时发生错误！"));
        return;
    }
    GLink* link = editedLink();
    // A new lane starts with the link's width; if the link cannot be found, the cell shows 0.
    const double laneWidth = link && link->mpLink ? link->mpLink->laneWidth : 0;
    // The position in this list is the column, so the items must be appended in the column order
    // of LaneTableModel: number, id, width, direction, lane type, then the three limits.
    QList<QStandardItem*> row;
    row << new QStandardItem(rowNumber(rows));
    row << new QStandardItem(QString::number(laneId));
    row << new QStandardItem(QString::number(laneWidth, 'g', 6));
    row << new QStandardItem(gSpecialWords.getWord(QStringLiteral("自由行驶")));
    row << new QStandardItem(gSpecialWords.getWord(QStringLiteral("机动车道")));
    // Empty cells carry no data under LaneDataRole; updateLink reads that as an empty limit list.
    for (int column = LaneTableModel::LimitChangeColumn; column <= LaneTableModel::LimitSpeedColumn; ++column)
        row << new QStandardItem();
    mpLaneModel->appendRow(row);
    mpLaneModel->sort(LaneTableModel::NumberColumn, Qt::AscendingOrder);
}

void LinkModify::removeLane()
{
    QItemSelectionModel* selection = mpLaneTable->selectionModel();
    if (!selection || !selection->hasSelection() || !selection->currentIndex().isValid())
        return;
    // Only the row of the current cell goes, even if more are selected. The lane itself stays in
    // the link until save.
    mpLaneModel->removeRow(selection->currentIndex().row());
    renumberRows();
}

void LinkModify::onSelectLinkType(const QString& text)
{
    // Only types in glLinkType bring speeds. For others the speed fields keep their text, but the
    // lane types below still have to change, hence break and not return.
    for (const LinkType& type : qAsConst(glLinkType)) {
        if (type.typeName == text) {
            mpMaxSpeed->setText(QString::number(type.limitSpeed, 'g', 6));
            mpMinSpeed->setText(QString::number(type.minSpeed, 'g', 6));
            break;
        }
    }
    // One link type decides the lane type of all rows, replacing what single rows had. 人行道 gives
    // 非机动车道, 公交专用道 gives 机非共享, and a type not named below gives 机动车道.
    QString laneType = QStringLiteral("机动车道");
    if (text == tr("人行道") || text == tr("非机动车道"))
        laneType = QStringLiteral("非机动车道");
    else if (text == tr("公交专用道") || text == tr("机非共享车道"))
        laneType = QStringLiteral("机非共享");
    for (int row = 0; row < mpLaneModel->rowCount(); ++row)
        mpLaneModel->setData(mpLaneModel->index(row, LaneTableModel::LaneTypeColumn), laneType, Qt::EditRole);
}

// Applies the same rules as LinkEditor::saveLinkData: both speeds above 0 and the maximum not
// below the minimum, so 60 and 60 passes. It changes nothing and leaves the window open for
// correction.
bool LinkModify::speedsAcceptable()
{
    // An unreadable text reads as 0 and is refused with it.
    const double maxSpeed = mpMaxSpeed->text().toDouble();
    const double minSpeed = mpMinSpeed->text().toDouble();
    if (maxSpeed <= 0 || minSpeed <= 0) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("限速不能小于或等于0！"));
        return false;
    }
    if (maxSpeed < minSpeed) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("最大限速不能小最小限速！"));
        return false;
    }
    return true;
}

void LinkModify::save()
{
    if (QTableWidget* popup = mpLaneDelegate->speedLimitEditor()) {
        // A speed-limit popup still open counts.
        if (mpLaneModel->rowCount() > 0 && mpLaneTable->selectionModel())
            mpLaneTable->selectionModel()->clear();
        // The view answers this signal by letting the delegate write the popup's contents into the
        // model. That must happen before updateLink reads the cells.
        emit mpLaneDelegate->commitData(popup);
    }
    if (!speedsAcceptable())
        return;
    // If the link is gone there is nothing to write to: save ends without a message and the window
    // stays open.
    GLink* link = editedLink();
    if (!link)
        return;

    if (mpLaneModel->rowCount() == 0) {
        // A link cannot live without lanes: the user decides before anything changes. Yes
        // removes the whole link as one undoable step; No leaves link and window as they are.
        const QMessageBox::StandardButton answer = KovaDialogService::instance()->question(
            this, EditorBoxes::noticeTitle(), gNetWords[NetWord::AskRemoveLink],
            QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No), QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        // The model network is told while the item still exists; only then does the scene remove
        // it.
        if (IModelNet* models = NetCallees::modelNet())
            models->removeItemFromScene(link);
        gpScene->removeGLink(link, nullptr, true, false);
        // The link leaves as a whole, so there is no edited state to return from and the copy is
        // not needed.
        delete mpUndoCopy;
        mpUndoCopy = nullptr;
        close();
        return;
    }

    auto* operation = new OneOper(tr("路段编辑"));
    // Must run before updateLink: it finds the lost lanes by comparing the link's present lanes
    // with the rows, and afterwards the two agree.
    recordLaneRemovals(link, operation);
    updateLink();
    // Fetched again by id, because updateLink has changed the scene in the meantime.
    link = editedLink();
    if (link && mpUndoCopy) {
        // Last in the step, so undo takes the link back first and then what stood on its lanes.
        auto* entry = new ModifiedItem(NetItemType::GLinkType, link->id(), ModifiedItem::Modified);
        // Ownership passes to the undo entry. The pointer is cleared right after, or the
        // destructor would delete the copy a second time.
        entry->setSavedCopy(mpUndoCopy);
        mpUndoCopy = nullptr;
        operation->mlModifiedItem.append(entry);
    }
    // Empty only if no entry for the link could be made and no lamp or connector was affected.
    if (operation->mlModifiedItem.isEmpty())
        delete operation;
    else
        gpScene->mlOneOper.append(operation);
    if (link)
        close();
}

void LinkModify::recordLaneRemovals(GLink* link, OneOper* operation)
{
    // The lanes the table no longer lists take lane connectors, whole connectors (with their
    // routes) and signal lamps with them. Those go first, into this step, so that one undo puts
    // them back after the link has its lanes again.
    QSet<long> removed;
    // What remains is the set of lanes without a row. With lanes 11, 12, 13 and rows 11, 13, 27 it
    // is 12; taking out 27, a newly added row, has no effect.
    for (GLane* lane : qAsConst(link->mlGLane))
        removed.insert(laneIdOf(lane));
    for (int row = 0; row < mpLaneModel->rowCount(); ++row)
        removed.remove(mpLaneModel->index(row, LaneTableModel::IdColumn).data().toString().toLong());
    // 0 came from lane items without a record and names no lane.
    removed.remove(0);
    if (removed.isEmpty())
        return;
    // Loops over a copy of the list, because removing a lamp changes the scene's own list.
    for (GSignalLamp* lamp : QList<GSignalLamp*>(gpScene->mlGSignalLamp)) {
        const SignalLamp* record = lamp->signalLamp();
        // A lamp goes if either of its two lanes goes.
        if (record && (removed.contains(record->laneID) || removed.contains(record->toLaneID)))
            gpScene->removeGSignalLamp(lamp, operation, false);
    }
    // Joining the two lists also makes a copy, which stays intact while connectors are removed in
    // the loop.
    const QList<GConnector*> connectors = QList<GConnector*>(link->mlFromGConnector) + link->mlToGConnector;
    for (GConnector* connector : connectors) {
        bool any = false;
        bool all = true;
        // Sorts the connectors into three cases. With lane 12 removed, lane connectors 12-31 and
        // 13-32 give any but not all: the connector stays and its state is saved. 12-31 alone
        // gives all, and the connector goes. Without lane connectors any stays false and it is
        // left alone.
        for (const GLaneConnector* lc : connector->gLaneConnectors()) {
            const bool uses = removed.contains(laneIdOf(lc->fromGLane())) || removed.contains(laneIdOf(lc->toGLane()));
            any = any || uses;
            all = all && uses;
        }
        if (!any)
            continue;
        if (all) {
            gpScene->removeGConnector(connector, operation, false, false);
            continue;
        }
        Connector* record = connector->connectorRecord();
        if (!record)
            continue;
        // Only the present state is saved here; nothing is taken out of the connector yet.
        auto* copy = new Connector(record->connID, nullptr, nullptr);
        Net::copyConnector(record, copy, nullptr);
        auto* entry = new ModifiedItem(NetItemType::GConnectorType, record->connID, ModifiedItem::Modified);
        // The copy was made without a network, so its links and lanes belong to it alone. Deleting
        // just the Connector would leave them behind, hence the special release function.
        entry->setSavedCopy(copy, &freeConnectorCopy);
        operation->mlModifiedItem.append(entry);
    }
}

void LinkModify::updateLink()
{
    GLink* link = editedLink();
    if (!link || !link->mpLink)
        return;
    Link* record = link->mpLink;
    const double scale = linkWindowScale();

    // From metres back to pixels: 6 at scale 0.5 becomes 12.
    const double startZ = mpStartZ->text().toDouble() / scale;
    const double endZ = mpEndZ->text().toDouble() / scale;
    // A link that stores its point columns (a built link) takes its vertex heights from them at
    // every rebuild: new heights drop the columns, which are written anew once it is rebuilt.
    const bool newHeights =
        (record->mpStartNode && record->mpStartNode->mpVertex && record->mpStartNode->mpVertex->z != startZ) ||
        (record->mpEndNode && record->mpEndNode->mpVertex && record->mpEndNode->mpVertex->z != endZ);
    // Noted before drop takes the columns away; the last step needs it to know whether to write
    // them again.
    const bool storedColumns = !record->centerLinePointsJson.isEmpty();
    if (newHeights && storedColumns)
        LinkColumnsRefresh::drop(record);
    if (record->mpStartNode && record->mpStartNode->mpVertex)
        record->mpStartNode->mpVertex->z = startZ;
    // The first and last vertex items are the link's ends. The height doubles as their stacking
    // value, so higher items are drawn over lower ones.
    if (!link->mlGVertex.isEmpty())
        link->mlGVertex.first()->setZValue(startZ);
    if (record->mpEndNode && record->mpEndNode->mpVertex)
        record->mpEndNode->mpVertex->z = endZ;
    if (!link->mlGVertex.isEmpty())
        link->mlGVertex.last()->setZValue(endZ);
    // Connectors in mlToGConnector take the end height; those in mlFromGConnector are not given
    // one here.
    for (GConnector* connector : qAsConst(link->mlToGConnector))
        connector->setZValue(endZ);

    // Neither value feeds the kernel; both are kept as the link windows always wrote them.
    record->linkName = mpLinkName->text();
    record->linkSaturationFlow = 1600;
    record->desiredSpeed = 60;
    record->limitSpeed = mpMaxSpeed->text().toDouble();
    record->minSpeed = mpMinSpeed->text().toDouble();
    record->linkType = mpLinkType->currentText();

    // The id is the only tie between a table row and a lane, since rows can be removed and
    // renumbered.
    auto rowLaneId = [this](int row) {
        return mpLaneModel->index(row, LaneTableModel::IdColumn).data().toString().toLong();
    };
    int removed = 0;
    // First pass: lanes without a row are removed. The loop runs over a copy because mlGLane
    // shrinks inside it.
    for (GLane* lane : QList<GLane*>(link->mlGLane)) {
        const long id = lane->laneRecord() ? lane->laneRecord()->laneID : 0;
        bool kept = false;
        for (int row = 0; row < mpLaneModel->rowCount() && !kept; ++row)
            kept = rowLaneId(row) == id;
        if (kept)
            continue;
        if (IModelNet* models = NetCallees::modelNet())
            models->removeItemFromScene(lane);
        gpScene->removeGLane(lane);
        // The link's own list must lose the lane too: the serial numbers and the second pass below
        // go by this list.
        link->mlGLane.removeAll(lane);
        ++removed;
    }

    int added = 0;
    // Second pass: a row whose id belongs to a lane updates that lane, any other row creates one.
    for (int row = 0; row < mpLaneModel->rowCount(); ++row) {
        const long id = rowLaneId(row);
        auto cell = [this, row](int column) { return mpLaneModel->index(row, column); };
        // Shared by both cases, so that edited and new lanes take the same values from the row.
        auto fill = [&](Lane* lane) {
            lane->width = cell(LaneTableModel::WidthColumn).data().toString().toDouble();
            lane->expectTravelDirection = cell(LaneTableModel::DirectionColumn).data().toString();
            lane->actionType = cell(LaneTableModel::LaneTypeColumn).data().toString();
            // The limit lists are read as typed values under LaneDataRole, not parsed from the
            // cell text. A cell without such data gives an empty list.
            lane->mlLimitChange = cell(LaneTableModel::LimitChangeColumn)
                                      .data(LaneTableModel::LaneDataRole)
                                      .value<QList<_LaneLimitChange>>();
            lane->mlLimitVehicleType =
                cell(LaneTableModel::LimitVehicleColumn).data(LaneTableModel::LaneDataRole).value<QList<VehicleType>>();
            lane->mlLimitSpeed = cell(LaneTableModel::LimitSpeedColumn)
                                     .data(LaneTableModel::LaneDataRole)
                                     .value<QList<LaneLimitSpeed>>();
        };
        GLane* found = nullptr;
        for (GLane* lane : qAsConst(link->mlGLane))
            if (lane->laneRecord() && lane->laneRecord()->laneID == id)
                found = lane;
        if (found) {
            // The existing record is changed in place, so items that refer to this lane keep a
            // valid pointer.
            fill(found->laneRecord());
            continue;
        }
        // Such a row came from addLane. Its lane is created only now, with the id drawn at that
        // time; "07" in the number column gives serial number 7.
        auto* lane = new Lane();
        lane->linkID = record->linkID;
        lane->serialNumber = int(cell(LaneTableModel::NumberColumn).data().toString().toDouble());
        lane->laneID = long(cell(LaneTableModel::IdColumn).data().toString().toDouble());
        fill(lane);
        link->addLane(lane, -1);
        ++added;
    }

    if (link->mlGLane.isEmpty()) {
        // Only reached when the lanes vanished some other way: save asks before a link loses
        // its last lane.
        mpLaneModel->removeRows(0, mpLaneModel->rowCount());
        return;
    }
    record->laneNumber = mpLaneModel->rowCount();
    // The link is stacked at the mean of its end heights: 4 and 10 give 7.
    link->setZValue((endZ + startZ) * 0.5);
    // Serial numbers follow the place in mlGLane from 1 on, so a removed lane leaves no gap: 1 and
    // 3 become 1 and 2.
    for (int i = 0; i < link->mlGLane.size(); ++i)
        if (Lane* lane = link->mlGLane.at(i)->laneRecord())
            lane->serialNumber = i + 1;
    // Lane items are rebuilt only if the set of lanes changed; edited values alone need just the
    // vehicle limits worked out again.
    if (removed > 0 || added > 0)
        link->buildGLanes();
    else
        link->calculateVehicleLimitLane();
    gpScene->removeItemsByGLane();
    gpScene->removeItemsByGLaneConnector();
    link->adjust();

    // Taken after the lanes were removed, and as a copy, because the second loop below can remove
    // connectors.
    const QList<GConnector*> connectors = QList<GConnector*>(link->mlFromGConnector) + link->mlToGConnector;
    for (GConnector* connector : connectors) {
        // Each connector leaves the areas that hold it before it is rebuilt. The area list is
        // copied, as emptied areas are taken out of it in the loop.
        for (GConnectorArea* area : QList<GConnectorArea*>(gpScene->mlGConnectorArea)) {
            if (!area->gConnectors().contains(connector))
                continue;
            area->removeGConnector(connector);
            // An area that still holds another connector stays in the scene.
            if (area->gConnectors().isEmpty()) {
                gpScene->removeItem(area);
                gpScene->mlGConnectorArea.removeAll(area);
                // An emptied area is moved to the list of removed ones, not deleted, and is
                // entered there only once.
                if (!gpScene->mlRemovedGConnectorArea.contains(area))
                    gpScene->mlRemovedGConnectorArea.append(area);
                script_objects::leftNetwork(area);
            }
        }
    }
    for (GConnector* connector : connectors) {
        if (!gpScene->mlGConnector.contains(connector))
            continue; // taken away with a removed lane
        // No undo step is passed here: recordLaneRemovals has already dealt with connectors that
        // lose all their lane connectors through this edit.
        if (connector->gLaneConnectors().isEmpty()) {
            gpScene->removeGConnector(connector, nullptr, false, true);
            continue;
        }
        // The lane connectors are built anew first, since the connector and then the links on both
        // its sides are adjusted to them.
        connector->buildGLaneConnectors();
        connector->adjust();
        if (GLink* from = connector->fromGLink())
            from->adjustToConnectorArea(false);
        if (GLink* to = connector->toGLink())
            to->adjustFromConnectorArea(true);
        if (gpView)
            gpScene->update(gpView->sceneRect());
    }
    // A second round of the cleanup and adjustment above, because connectors and their areas have
    // been rebuilt since the first.
    gpScene->removeItemsByGLane();
    gpScene->removeItemsByGLaneConnector();
    link->adjust();
    // Written last, when the link has its final shape and heights. A link that stored no columns
    // before does not get any here.
    if (newHeights && storedColumns)
        LinkColumnsRefresh::write(link);
}

// Nothing has to be restored, because edits reach the link only through save. Clearing the
// selection ends an open cell editor, and the copy is freed and set to null so that it is not
// deleted twice.
void LinkModify::closeWindow()
{
    if (mpLaneModel->rowCount() > 0 && mpLaneTable->selectionModel())
        mpLaneTable->selectionModel()->clear();
    delete mpUndoCopy;
    mpUndoCopy = nullptr;
    close();
}

bool LinkModify::eventFilter(QObject* watched, QEvent* event)
{
    // Only the table's own surface: a click beside the cells ends the cell selection (and so an
    // open cell editor). Clicks on the buttons and fields keep working whatever the table holds.
    const bool leftClick = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
                           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched == mpLaneTable->viewport() && leftClick) {
        // The event comes from the viewport, so its position is already in the coordinates that
        // indexAt expects.
        if (!mpLaneTable->indexAt(static_cast<QMouseEvent*>(event)->pos()).isValid()) {
            if (mpLaneModel->rowCount() > 0 && mpLaneTable->selectionModel())
                mpLaneTable->selectionModel()->clear();
            // The click is used up here and the table does not see it; all other events go on to
            // the base class.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void LinkModify::keyReleaseEvent(QKeyEvent* event)
{
    // Escape goes through closeWindow and not straight to close, so that the undo copy is
    // released.
    if (event->key() == Qt::Key_Return)
        save();
    else if (event->key() == Qt::Key_Escape)
        closeWindow();
}

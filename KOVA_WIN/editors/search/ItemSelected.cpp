/*
 * Lists the graphics objects it is given, narrows the list by name or by type, shows a clicked
 * object in the view and opens the editor of a double-clicked one. openWindow turns the items into
 * entries owned by mlAll; mlCurrent holds the entries now in the table, in row order, and borrows
 * them. A click centres, zooms and flashes the object through mpFlashedItem and a timer, and
 * records its type code. A double-click runs the click handling first and then picks the editor by
 * that code. Link highlighting lasts from openWindow to closeEvent.
 */
#include "ItemSelected.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStringListModel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "AccidentZoneEditor.h"
#include "FileHelper.h"
#include "GAccidentZone.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GPedestrianPath.h"
#include "GReconstruction.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IGraphicsRegionItem.h"
#include "IVehicle.h"
#include "ItemEditorRegistry.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaWinGlobals.h"
#include "NetDisplayConfig.h"
#include "NetItemType.h"
#include "NetworkSettings.h"
#include "PedestrianItemCast.h"
#include "PedestrianTravelDetector.h"
#include "SignalLampEditor.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "TGraphicsPedestrianTravelDetector.h"
#include "TGraphicsTrafficLightItem.h"
#include "UiStringTable.h"

namespace {

// Fixes the translation context to the class name, so free functions and members get the same
// texts.
QString searchText(const char* text)
{
    return QCoreApplication::translate("ItemSelected", text);
}

// The pedestrian areas the window lists and opens (rectangle to crosswalk; not stairs).
bool isPedestrianAreaType(int type)
{
    // Relies on the area codes being consecutive; entryFor also turns the distance from the first
    // code into a label index.
    return type >= NetItemType::GRectPedestrianAreaType && type <= NetItemType::GCrossWalkPedestrianAreaType;
}

} // namespace

// Passes no parent to QMainWindow, so the main window does not delete this one as a child; mpMain
// is a borrowed pointer.
ItemSelected::ItemSelected(KOVA* main) : QMainWindow(nullptr), mpMain(main)
{
    msBusStationLabel = searchText("公交站点");
    msBusLineLabel = searchText("公交线路");

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormItemSelected"));
    auto* layout = new QVBoxLayout(central);
    auto* headingFrame = new QFrame(central);
    headingFrame->setFrameShape(QFrame::StyledPanel);
    headingFrame->setFrameShadow(QFrame::Raised);
    auto* headingLayout = new QHBoxLayout(headingFrame);
    auto* heading = new QLabel(searchText("选 择 路 网 对 象"), headingFrame);
    QFont headingFont(QStringLiteral("黑体"), 12);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    headingLayout->addStretch();
    headingLayout->addWidget(heading);
    headingLayout->addStretch();
    layout->addWidget(headingFrame);

    auto* search = new QGroupBox(searchText("搜索"), central);
    auto* searchLayout = new QVBoxLayout(search);
    auto* typeRow = new QHBoxLayout();
    typeRow->addWidget(new QLabel(searchText("类型"), search));
    mpItemType = new QComboBox(search);
    mpItemType->setObjectName(QStringLiteral("boxItemType"));
    typeRow->addWidget(mpItemType, 1);
    searchLayout->addLayout(typeRow);
    auto* nameRow = new QHBoxLayout();
    nameRow->addWidget(new QLabel(searchText("名称"), search));
    mpItemSearch = new QLineEdit(search);
    mpItemSearch->setObjectName(QStringLiteral("editItemSearch"));
    nameRow->addWidget(mpItemSearch, 1);
    searchLayout->addLayout(nameRow);
    layout->addWidget(search);

    mpTable = new QTableWidget(0, 3, central);
    mpTable->setObjectName(QStringLiteral("tableWidget"));
    mpTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mpTable->setHorizontalHeaderLabels({searchText("对象类型"), searchText("对象编号"), searchText("对象名称")});
    mpTable->setColumnWidth(0, 80);
    mpTable->setColumnWidth(1, 80);
    mpTable->setColumnWidth(2, 100);
    layout->addWidget(mpTable, 1);

    auto* bottom = new QHBoxLayout();
    mpExplain = new QLabel(central);
    mpExplain->setObjectName(QStringLiteral("lblExplain"));
    bottom->addWidget(mpExplain, 1);
    mpClose = new QPushButton(searchText("退出"), central);
    mpClose->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(mpClose);
    layout->addLayout(bottom);
    setCentralWidget(central);

    setWindowTitle(searchText("选择图型对象"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // A scaling of 1.5 gives 220 by 246 pixels, fractions cut off.
    resize(int(330 / gScreenScaling), int(370 / gScreenScaling));

    mpCompleter = new QCompleter(this);
    mpItemSearch->setCompleter(mpCompleter);
    // The name filter waits for Return, loss of focus or a chosen completion, while the type
    // filter runs on a change of the box. Neither looks at the other's setting.
    connect(mpItemSearch, &QLineEdit::editingFinished, this, &ItemSelected::doItemSearchTextChanged);
    connect(mpItemType, &QComboBox::currentTextChanged, this, &ItemSelected::doItemTypeSearchTextChanged);
    connect(mpTable, &QTableWidget::clicked, this, &ItemSelected::doClickTable);
    connect(mpTable, &QTableWidget::doubleClicked, this, &ItemSelected::doDoubleClicked);
    connect(mpClose, &QPushButton::clicked, this, &ItemSelected::closeWindow);
    connect(mpCompleter, QOverload<const QString&>::of(&QCompleter::activated), this,
            &ItemSelected::completerActivated);
}

ItemSelected::~ItemSelected()
{
    // The timer has no parent, so it is deleted here. mlCurrent shares its pointers with mlAll;
    // deleting through mlAll alone frees each entry once.
    delete mpFlashTimer;
    mlCurrent.clear();
    qDeleteAll(mlAll);
    mpMain = nullptr;
}

bool ItemSelected::isFlashing() const
{
    return mpFlashTimer && mpFlashTimer->isActive();
}

// Gives a new entry that the caller owns, or null for an item that is not to be listed; the
// unique_ptr frees the half-filled entry on those early returns. The entry borrows the graphics
// item.
ItemSelectedEntry* ItemSelected::entryFor(QGraphicsItem* item) const
{
    if (!item)
        return nullptr;
    using T = NetItemType;
    auto entry = std::make_unique<ItemSelectedEntry>();
    entry->typeCode = item->type();
    entry->item = item;
    auto fill = [&entry](const QString& label, long id, const QString& name) {
        entry->typeLabel = label;
        entry->id = int(id);
        entry->name = name;
    };
    if (isPedestrianAreaType(item->type())) {
        // "矩形行人面域" to "人行横道" in the order of the type codes.
        IGraphicsRegionItem* area = dynamic_cast<IGraphicsRegionItem*>(item);
        if (!area)
            return nullptr;
        fill(UiStringTable[UiText::PedestrianRectArea + item->type() - T::GRectPedestrianAreaType], area->getId(),
             area->getName());
        return entry.release();
    }
    switch (item->type()) {
    case T::GLinkType: {
        auto* link = static_cast<GLink*>(item);
        fill(searchText("路段"), link->id(), link->name());
        break;
    }
    case T::GConnectorType: {
        auto* connector = static_cast<GConnector*>(item);
        fill(searchText("连接段"), connector->id(), connector->name());
        break;
    }
    case T::GDecisionType: {
        auto* point = static_cast<GDecisionPoint*>(item);
        fill(searchText("决策点"), point->id(), point->name());
        break;
    }
    case T::GDeparturePointType: {
        auto* point = static_cast<GDeparturePoint*>(item);
        fill(searchText("发车点"), point->id(), point->name());
        break;
    }
    case T::GVehicleType: {
        auto* vehicle = dynamic_cast<IVehicle*>(item);
        if (!vehicle)
            return nullptr;
        // A vehicle has its number as its name, so the name search finds it by number.
        fill(searchText("车辆"), vehicle->id(), QString::number(vehicle->id()));
        break;
    }
    case T::GSignalLampType: {
        auto* lamp = static_cast<GSignalLamp*>(item);
        fill(searchText("信号灯"), lamp->id(), lamp->name());
        break;
    }
    case T::GVehicleDrivInfoCollecterType: {
        auto* collector = static_cast<GVehicleDrivInfoCollector*>(item);
        fill(searchText("采集点"), collector->id(), collector->collName());
        break;
    }
    case T::GVehicleQueueCounterType: {
        auto* counter = static_cast<GVehicleQueueCounter*>(item);
        fill(searchText("排队计数器"), counter->id(), counter->counterName());
        break;
    }
    case T::GVehicleTravelDetectorType: {
        auto* detector = static_cast<GVehicleTravelDetector*>(item);
        fill(searchText("行程时间检测器"), detector->id(), detector->detectorName());
        break;
    }
    case T::GReduceSpeedAreaType: {
        auto* area = static_cast<GReduceSpeedArea*>(item);
        fill(searchText("限速区"), area->id(), area->name());
        break;
    }
    case T::GBusStationType: {
        auto* station = static_cast<GBusStation*>(item);
        fill(msBusStationLabel, station->id(), station->name());
        break;
    }
    case T::GBusLineType: {
        auto* line = static_cast<GBusLine*>(item);
        fill(msBusLineLabel, line->id(), line->name());
        break;
    }
    case T::GRoadWorkZoneType: {
        auto* zone = static_cast<GRoadWorkZone*>(item);
        fill(searchText("施工区"), zone->id(), zone->name());
        break;
    }
    case T::GAccidentZoneType: {
        auto* zone = static_cast<GAccidentZone*>(item);
        fill(searchText("事故区"), zone->id(), zone->name());
        break;
    }
    case T::GLimitedZoneType: {
        auto* zone = static_cast<GLimitedZone*>(item);
        fill(tr("限行区"), zone->id(), zone->name());
        break;
    }
    case T::GReconstructionType: {
        auto* zone = static_cast<GReconstruction*>(item);
        fill(tr("改扩建"), zone->id(), QString::number(zone->id()));
        break;
    }
    case T::GCrossWalkTrafficLightType: {
        TGraphicsTrafficLightItem* light = PedestrianItemCast::trafficLight(item);
        if (!light)
            return nullptr;
        fill(searchText("人行横道红绿灯"), light->id(), light->name());
        break;
    }
    case T::GPedestrianPathPointType:
    case T::GPedestrianPathStartPointType:
    case T::GPedestrianPathEndPointType: {
        // A middle point drawn faded belongs to a hidden path: not listed.
        TGraphicsPedestrianPathPoint* point = TGraphicsPedestrianPathPoint::fromItem(item);
        if (!point || (item->type() == T::GPedestrianPathPointType && item->opacity() != 1.0))
            return nullptr;
        // The label is found by distance from the middle-point code, as for the areas. The name
        // stays empty, so a name search does not reach path points.
        fill(UiStringTable[UiText::PedestrianPathMiddlePoint + item->type() - T::GPedestrianPathPointType],
             point->getId(), QString());
        break;
    }
    case T::GPedestrianPathType: {
        auto* path = static_cast<GPedestrianPath*>(item);
        fill(searchText("行人路径"), path->getId(), QString());
        break;
    }
    case TGraphicsPedestrianTravelDetector::Type: {
        const PedestrianTravelDetector* record =
            static_cast<TGraphicsPedestrianTravelDetector*>(item)->getDetectorData();
        if (!record)
            return nullptr;
        fill(searchText("行人行程时间检测器"), record->pedestrianTravelDetectorId, record->name);
        break;
    }
    default:
        return nullptr;
    }
    // The type filter reads an empty text as all types, so an entry without a label could not be
    // filtered for.
    if (entry->typeLabel.isEmpty())
        return nullptr;
    return entry.release();
}

// Called with true on opening and false on closing; it reaches the links that are in the scene at
// that moment.
void ItemSelected::setHighlight(bool on)
{
    if (!gpScene)
        return;
    // A selected link is drawn yellow while the window lists objects; connectors show their
    // selection by themselves.
    for (GLink* link : qAsConst(gpScene->mlGLink))
        link->mbSelectMode = on;
}

// Keeps the stopped timer; the next click deletes it together with its pending three-second stop.
void ItemSelected::stopFlashing()
{
    if (mpFlashTimer)
        mpFlashTimer->stop();
}

void ItemSelected::applyColumnWidths()
{
    if (!windowsInOtherLanguage())
        return;
    mpTable->setColumnWidth(0, 100);
    mpTable->setColumnWidth(1, 110);
    mpTable->setColumnWidth(2, 100);
}

// Starts a new listing and returns at once, since show() is not modal. What the previous listing
// left is taken down first (routing highlight, flash, search text, entries), then entries,
// completer, type box and table are rebuilt from items.
void ItemSelected::openWindow(QList<QGraphicsItem*>& items, int mode)
{
    if (mpMain)
        mpMain->nullGMapTool();
    if (gpScene) {
        for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
            for (GRouting* routing : qAsConst(point->mlGRouting))
                routing->selectGLinkAndGConnector(false);
    }
    setHighlight(true);

    // Done before the old entries go, so that no tick works on the object of the previous listing.
    stopFlashing();
    mpFlashedItem = nullptr;
    mMode = mode;
    mpItemSearch->clear();
    if (mode == 0)
        mpExplain->setText(searchText("说明：单击选择，双击选择并显示属性"));
    else if (mode == 1)
        mpExplain->setText(searchText("说明：单击选择，双击选择并编辑"));

    // Emptied before the entries are deleted, because it points to the same objects.
    mlCurrent.clear();
    qDeleteAll(mlAll);
    mlAll.clear();
    mlAll.reserve(items.size());
    // Null items and kinds without an entry drop out here, so mlAll can be shorter than items.
    for (QGraphicsItem* item : qAsConst(items))
        if (ItemSelectedEntry* entry = entryFor(item))
            mlAll.append(entry);
    // Groups by type code and sorts numerically by id within a type, so 9 comes before 12. Equal
    // pairs keep the order in which they came in.
    std::stable_sort(mlAll.begin(), mlAll.end(), [](const ItemSelectedEntry* a, const ItemSelectedEntry* b) {
        return a->typeCode != b->typeCode ? a->typeCode < b->typeCode : a->id < b->id;
    });

    QStringList names;
    names.reserve(mlAll.size());
    for (const ItemSelectedEntry* entry : qAsConst(mlAll))
        names.append(entry->name);
    // The completer deletes the model it parented before.
    mpCompleter->setModel(new QStringListModel(names, mpCompleter));

    // Filling the type box runs the type filter; the name search below decides the table.
    {
        // The first addItem makes that item current and would emit currentTextChanged, filling the
        // table an extra time.
        const QSignalBlocker blocker(mpItemType);
        mpItemType->clear();
        mpItemType->addItem(searchText("全部"));
        // Reduces the labels to one each. A QSet has no defined order, so the box can list the
        // types in a different order from the table.
        QSet<QString> labels;
        for (const ItemSelectedEntry* entry : qAsConst(mlAll))
            labels.insert(entry->typeLabel);
        for (const QString& label : qAsConst(labels))
            mpItemType->addItem(label);
    }
    // The search text was cleared above, so this shows the whole list.
    doItemSearchTextChanged();

    if (gpScene)
        gpScene->update(gpView ? gpView->sceneRect() : QRectF());
    show();
    applyColumnWidths();
}

// The one place that puts entries in the table. Row r shows mlCurrent.at(r), which the click
// handlers rely on, so the two must not be changed apart. Repainting is held back until the rows
// are complete.
void ItemSelected::fillTable(const QList<ItemSelectedEntry*>& entries)
{
    mlCurrent = entries;
    mpTable->setUpdatesEnabled(false);
    mpTable->clearContents();
    mpTable->setRowCount(entries.size());
    for (int row = 0; row < entries.size(); ++row) {
        const ItemSelectedEntry* entry = entries.at(row);
        mpTable->setItem(row, 0, new QTableWidgetItem(entry->typeLabel));
        mpTable->setItem(row, 1, new QTableWidgetItem(QString::number(entry->id)));
        mpTable->setItem(row, 2, new QTableWidgetItem(entry->name));
    }
    mpTable->setUpdatesEnabled(true);
}

// Shows the first entry whose name equals the text exactly, case included: if links 4 and 9 are
// both called A, link 4 alone appears. Empty text shows the full list, an unknown name an empty
// table. The search goes through mlAll, whatever the type box says.
void ItemSelected::doItemSearchTextChanged()
{
    const QString text = mpItemSearch->text();
    if (text.isEmpty()) {
        fillTable(mlAll);
        return;
    }
    for (ItemSelectedEntry* entry : qAsConst(mlAll)) {
        if (entry->name == text) {
            fillTable({entry});
            return;
        }
    }
    fillTable({});
}

// Starts from mlAll as well, so choosing a type replaces the result of a name search instead of
// narrowing it.
void ItemSelected::doItemTypeSearchTextChanged()
{
    const QString text = mpItemType->currentText();
    // The box is filled with this same translated text; the comparison needs both to match.
    if (text.isEmpty() || text == searchText("全部")) {
        fillTable(mlAll);
        return;
    }
    QList<ItemSelectedEntry*> shown;
    for (ItemSelectedEntry* entry : qAsConst(mlAll))
        if (entry->typeLabel == text)
            shown.append(entry);
    fillTable(shown);
}

// The search reads the line edit, not the text passed in.
void ItemSelected::completerActivated(QString text)
{
    Q_UNUSED(text);
    doItemSearchTextChanged();
}

// Puts the object of the clicked row in the middle of the view, zoomed to its size, and lets it
// blink for three seconds. With several cells selected, or none, it clears the scene's selection
// and goes no further than a redraw.
void ItemSelected::doClickTable(QModelIndex index)
{
    Q_UNUSED(index);
    // Comes before clearSelection: stopping a flash leaves the old object selected, and the next
    // step then deselects it.
    if (mpFlashTimer && mpFlashTimer->isActive())
        doVisbleTimerTimerStop();
    if (gpScene)
        gpScene->clearSelection();
    const QModelIndex current = mpTable->currentIndex();
    const bool one = mpTable->selectionModel() && mpTable->selectionModel()->selectedIndexes().size() == 1;
    if (one && current.isValid() && current.row() < mlCurrent.size() && gpScene && gpView) {
        const ItemSelectedEntry* entry = mlCurrent.at(current.row());
        QGraphicsItem* item = entry->item;
        // Kept for doDoubleClicked, which chooses the editor by it.
        mClickedType = entry->typeCode;
        switch (entry->typeCode) {
        case NetItemType::GLinkType:
        case NetItemType::GConnectorType:
            // Taken out and put back: drawn again on top with its highlight.
            gpScene->removeItem(item);
            gpScene->addItem(item);
            break;
        case NetItemType::GBusLineType:
            for (GLink* link : qAsConst(gpScene->mlGLink))
                link->withGBusLine();
            for (GConnector* connector : qAsConst(gpScene->mlGConnector))
                connector->withGBusLine();
            break;
        case NetItemType::GDecisionType:
            // The routings of the other points are switched off first and those of the clicked
            // point on last, so no later call undoes its own.
            for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint)) {
                if (point == item)
                    continue;
                for (GRouting* routing : qAsConst(point->mlGRouting))
                    routing->selectGLinkAndGConnector(false);
            }
            for (GRouting* routing : qAsConst(static_cast<GDecisionPoint*>(item)->mlGRouting))
                routing->selectGLinkAndGConnector(true);
            break;
        default:
            break;
        }

        const QRectF bounds = item->boundingRect();
        const QRect viewRect = gpView->rect();
        // The tighter direction decides: a view of 800 by 600 and an object of 100 by 50 give
        // min(8, 12) = 8, and the view is then scaled by 0.3 × 8 = 2.4. With one side zero that
        // division gives infinity and the other side decides.
        const double fit = std::min(viewRect.width() / bounds.width(), viewRect.height() / bounds.height());
        // An item without extent has no fitting zoom: the view keeps its scale.
        const bool zoomable = std::isfinite(fit) && fit > 0;
        if (zoomable) {
            // fit is worked out for an unscaled view, so the transform and the view's own scale
            // value go back to 1 before scaleBy.
            gpView->resetTransform();
            gpView->setScaleValue(1);
        }
        gpView->setFocus(Qt::OtherFocusReason);
        gpView->mpCurrentItem = item;
        gpView->centerOn(item);
        item->setSelected(true);
        mpFlashedItem = item;
        if (zoomable) {
            gpView->scaleBy(0.3 * fit);
            if (mpMain)
                mpMain->showViewScale(QString::number(0.8 * fit, 'g', 6));
        }

        // A fresh timer for each click; the object starts selected and toggles every half second
        // until the stop.
        delete mpFlashTimer;
        mpFlashTimer = new QTimer();
        connect(mpFlashTimer, &QTimer::timeout, this, &ItemSelected::doVisbleTimerTimer);
        mpFlashTimer->start(500);
        // Bound to the timer: deleting it by the next click cancels this too.
        QTimer::singleShot(3000, mpFlashTimer, [this] { doVisbleTimerTimerStop(); });
    }
    if (gpScene)
        gpScene->update(gpView ? gpView->sceneRect() : QRectF());
}

// Runs the click handling again, which sets mClickedType and shows the object, then repeats its
// checks because that call returns no result.
void ItemSelected::doDoubleClicked(QModelIndex index)
{
    doClickTable(index);
    const QModelIndex current = mpTable->currentIndex();
    const bool one = mpTable->selectionModel() && mpTable->selectionModel()->selectedIndexes().size() == 1;
    if (!one || !current.isValid() || current.row() >= mlCurrent.size() || !gpScene || !gpView)
        return;
    // The view's editing lock holds here too: during a run the object is only found and shown.
    if (NetworkSettings::ofOpenNetwork().display.simuRunning)
        return;
    ItemSelectedEntry* entry = mlCurrent.at(current.row());
    entry->item->setSelected(true);
    // Undoes the current item set by the click, so it stays null for kinds that set none and for
    // an id that the scene does not find.
    gpView->mpCurrentItem = nullptr;
    // Taken from the id column. The scene lookups below search by it, and one that finds nothing
    // opens nothing.
    const long id = mpTable->item(current.row(), 1)->text().toLong(nullptr, 10);
    using T = NetItemType;
    // The editor the window registered for the item's kind.
    auto edit = [this](QGraphicsItem* item) { mpMain->itemEditors().open(ItemEditorRegistry::Purpose::Editor, item); };
    // Makes the object the view's current item before the editor opens; a null lookup leaves both
    // undone.
    auto open = [](QGraphicsItem* found, auto&& opener) {
        if (!found)
            return;
        gpView->mpCurrentItem = found;
        opener();
    };
    // The pedestrian kinds set no current item.
    if (isPedestrianAreaType(mClickedType)) {
        if (IGraphicsRegionItem* area = gpScene->findPedestrianAreaById(id))
            edit(area->graphicsItem());
        return;
    }
    switch (mClickedType) {
    case T::GLinkType: {
        GLink* link = gpScene->findGLinkByLinkID(id);
        open(link, [&] { edit(link); });
        break;
    }
    case T::GConnectorType: {
        GConnector* connector = gpScene->findGConnectorByConnID(id);
        open(connector, [&] { edit(connector); });
        break;
    }
    case T::GDecisionType: {
        GDecisionPoint* point = gpScene->findGDecisionPointByID(id);
        open(point, [&] { edit(point); });
        break;
    }
    case T::GDeparturePointType: {
        GDeparturePoint* point = gpScene->findGDeparturePointByID(id);
        open(point, [&] { edit(point); });
        break;
    }
    case T::GSignalLampType: {
        GSignalLamp* lamp = gpScene->findGSignalLampById(id);
        open(lamp, [&] { edit(lamp); });
        break;
    }
    case T::GVehicleDrivInfoCollecterType: {
        GVehicleDrivInfoCollector* collector = gpScene->findGVehicleDrivInfoCollectorByID(id);
        open(collector, [&] { edit(collector); });
        break;
    }
    case T::GVehicleQueueCounterType: {
        GVehicleQueueCounter* counter = gpScene->findGVehicleQueueCounterByID(id);
        open(counter, [&] { edit(counter); });
        break;
    }
    case T::GVehicleTravelDetectorType: {
        // The lookup can give several detector items for one id; the editor opens on the first.
        const QList<GVehicleTravelDetector*> detectors = gpScene->findGVehicleTravelDetectorById(id);
        GVehicleTravelDetector* detector = detectors.isEmpty() ? nullptr : detectors.first();
        open(detector, [&] { edit(detector); });
        break;
    }
    case T::GReduceSpeedAreaType: {
        GReduceSpeedArea* area = gpScene->findGReduceSpeedAreaByID(id);
        open(area, [&] { edit(area); });
        break;
    }
    case T::GBusStationType: {
        GBusStation* station = gpScene->findGBusStationByID(id);
        open(station, [&] { edit(station); });
        break;
    }
    case T::GBusLineType: {
        GBusLine* line = gpScene->findGBusLineByID(id);
        open(line, [&] { edit(line); });
        break;
    }
    case T::GRoadWorkZoneType:
        // No editor: the zone only becomes the view's current item.
        gpView->mpCurrentItem = gpScene->findGRoadWorkZoneById(id);
        break;
    case T::GAccidentZoneType: {
        // The accident zone editor for an existing zone, made here when its map tool has not
        // made it yet.
        GAccidentZone* zone = gpScene->findGAccidentZoneById(id);
        open(zone, [&] {
            // The editor is made once and kept in the global pointer, so later openings use the
            // same one.
            if (!gpAccidentZoneEditor)
                gpAccidentZoneEditor = new AccidentZoneEditor(nullptr);
            gpAccidentZoneEditor->openWindow(zone, false);
        });
        break;
    }
    case T::GCrossWalkTrafficLightType:
        // The entry's own item; the lamp editor is shown as it is, and no current item is set.
        if (TGraphicsTrafficLightItem* light = PedestrianItemCast::trafficLight(entry->item))
            mpMain->signalLampEditorMade()->openWindow(light);
        break;
    case T::GPedestrianPathStartPointType:
        // The type is tested along with the id, so another kind of point with that id in the list
        // is passed over. The inner break leaves the loop, not the switch.
        for (TGraphicsPedestrianPathStartPoint* point : qAsConst(gpScene->mlPathStartPoint))
            if (point->getId() == id && point->type() == T::GPedestrianPathStartPointType) {
                edit(point);
                break;
            }
        break;
    case TGraphicsPedestrianTravelDetector::Type:
        // The entry's own item; no current item is set.
        if (entry->item && entry->item->type() == TGraphicsPedestrianTravelDetector::Type)
            edit(entry->item);
        break;
    default:
        // Vehicles, limited zones and reconstructions open nothing.
        break;
    }
}

// Compares the stored address with the scene's items without dereferencing it, since the object
// may be gone. A miss clears the pointer, so following calls end at the first test.
QGraphicsItem* ItemSelected::liveFlashedItem()
{
    // The network may have been closed or reopened since the click: only an item still drawn
    // in the scene is touched.
    if (mpFlashedItem && gpScene && gpScene->scene() && gpScene->scene()->items().contains(mpFlashedItem))
        return mpFlashedItem;
    mpFlashedItem = nullptr;
    return nullptr;
}

// Flips the selection on a tick, which makes the object blink. Once the object has left the scene
// the timer is stopped from here.
void ItemSelected::doVisbleTimerTimer()
{
    if (QGraphicsItem* item = liveFlashedItem())
        item->setSelected(!item->isSelected());
    else
        stopFlashing();
}

// Ends the flash with the object selected, whichever half of the blink it was in. Reached from the
// three-second shot and from a new click.
void ItemSelected::doVisbleTimerTimerStop()
{
    stopFlashing();
    if (QGraphicsItem* item = liveFlashedItem())
        item->setSelected(true);
}

// close() goes on to closeEvent, where the link highlight is taken off; closing by the title bar
// gets there too but skips the call to the main window.
void ItemSelected::closeWindow()
{
    if (mpMain)
        mpMain->setActionTriggered(nullptr);
    close();
}

// The entries stay in memory until the next openWindow or the destructor. A flash still running
// goes on until its stop.
void ItemSelected::closeEvent(QCloseEvent* event)
{
    setHighlight(false);
    event->accept();
}

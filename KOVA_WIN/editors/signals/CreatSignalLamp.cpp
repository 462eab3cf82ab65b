/*
 * Fills the lamp form from a clicked lane object or an existing lamp and turns it back into signal
 * lamps on confirmation. Each openWindow sets the mode that saveData later reads: a set mpLamp
 * means editing, mbCreateSingle means new lamps on lane connectors, and neither means new lamps on
 * lanes. So an openWindow call has to come before saveData, which combines the mode with the form
 * texts, the checked table rows and the chosen phase. The chosen controller is looked up by the
 * combo's name and the phase by its stored id, afresh at each use. Geometry, new ids and entry in
 * the scene are left to SignalLampPlacing.
 */
#include "CreatSignalLamp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "DBTools.h"
#include "EditorButtons.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ISection.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "Lane.h"
#include "LaneSignalLampItemDelegate.h"
#include "LaneSignalLampTableModel.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "OneOper.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalLampPlacing.h"
#include "SignalPhase.h"
#include "SignalPlan.h"

namespace {

// The lamp record's phases and its id in the lamp-id texts of every phase of the controller.
void dropLampFromController(GSignalLamp* lamp, SignalController* controller)
{
    // Whole ids are compared, not substrings: removing lamp 5 from "15,5,7" leaves "15,7".
    // Repeated entries all go, and an empty text stays empty.
    const QString ownId = QString::number(lamp->id());
    for (SignalPlan* plan : controller->plans()) {
        for (SignalPhase* phase : plan->getPhases()) {
            QStringList ids = phase->lsignalLampsId.split(QLatin1Char(','));
            ids.removeAll(ownId);
            phase->lsignalLampsId = ids.join(QLatin1Char(','));
        }
    }
}

} // namespace

// Builds the form once; the openWindow calls only refill it. The combos are filled before their
// signals are connected, so this first filling triggers no slot.
CreatSignalLamp::CreatSignalLamp(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CreatSignalLampClass"));
    setWindowTitle(tr("新建信号灯"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_21.gif")));
    // While the form is open the application's other windows take no input. That matters because
    // the lane object, link and connector are held as plain pointers, which are not cleared when
    // their object goes.
    setWindowModality(Qt::ApplicationModal);
    resize(470, 429);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* fields = new QGroupBox(central);
    fields->setObjectName(QStringLiteral("groupBox_2"));
    auto* grid = new QGridLayout(fields);
    // A field takes two grid columns, label then edit, so field column 1 lands in grid columns 2
    // and 3. The combos are placed by hand to fit the same grid, the phase combo spanning columns
    // 1 to 3.
    const auto addField = [fields, grid](int row, int column, const QString& label, const char* name) {
        auto* edit = new QLineEdit(fields);
        edit->setObjectName(QLatin1String(name));
        grid->addWidget(new QLabel(label, fields), row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
        return edit;
    };
    mpId = addField(0, 0, tr("ID"), "lineEdit");
    mpName = addField(0, 1, tr("名称"), "lineEdit_3");
    mpLinkId = addField(1, 0, tr("路段/连接段ID"), "lineEdit_2");
    mpLane = addField(1, 1, tr("车道"), "lineEdit_4");
    mpController = new QComboBox(fields);
    mpController->setObjectName(QStringLiteral("comboBox"));
    grid->addWidget(new QLabel(tr("所属信号机"), fields), 2, 0);
    grid->addWidget(mpController, 2, 1);
    mpDist = addField(2, 1, tr("距终点距离(m)"), "lineEdit_5");
    mpPhase = new QComboBox(fields);
    mpPhase->setObjectName(QStringLiteral("comboPhase"));
    grid->addWidget(new QLabel(tr("所属相位"), fields), 3, 0);
    grid->addWidget(mpPhase, 3, 1, 1, 3);
    // These three describe the clicked object or the loaded lamp. saveData reads the id text back
    // as a number, so it must stay as openWindow wrote it.
    for (QLineEdit* readOnly : {mpId, mpLinkId, mpLane})
        readOnly->setReadOnly(true);
    layout->addWidget(fields);

    auto* copyBox = new QGroupBox(tr("批量复制到其他车道"), central);
    copyBox->setObjectName(QStringLiteral("groupBox"));
    auto* copyLayout = new QVBoxLayout(copyBox);
    mpLaneView = new QTableView(copyBox);
    mpLaneView->setObjectName(QStringLiteral("tableView"));
    // A table view does not own its model or delegate, so the window is made the parent of both.
    mpLaneModel = new LaneSignalLampTableModel(this);
    mpLaneDelegate = new LaneSignalLampItemDelegate(this);
    mpLaneView->setModel(mpLaneModel);
    mpLaneView->setItemDelegate(mpLaneDelegate);
    mpLaneView->verticalHeader()->hide();
    copyLayout->addWidget(mpLaneView);
    mpSelectAll = new QPushButton(tr("全选"), copyBox);
    mpSelectAll->setObjectName(QStringLiteral("pushButton_3"));
    copyLayout->addWidget(mpSelectAll);
    layout->addWidget(copyBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(tr("确定"), central);
    ok->setObjectName(QStringLiteral("pushButton"));
    auto* cancel = new QPushButton(tr("取消"), central);
    cancel->setObjectName(QStringLiteral("pushButton_2"));
    buttons->addWidget(EditorButtons::okCancel(central, ok, cancel));
    layout->addLayout(buttons);
    setCentralWidget(central);

    fillControllers(QString(), false);
    fillPhases(-1);
    // Another controller offers its own phases.
    connect(mpController, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { fillPhases(-1); });
    connect(ok, &QPushButton::clicked, this, &CreatSignalLamp::saveData);
    connect(cancel, &QPushButton::clicked, this, &CreatSignalLamp::closeWindow);
    connect(mpSelectAll, &QPushButton::clicked, this, &CreatSignalLamp::signalLaneSelectionChanged);
    // textEdited fires for typing only, not for setText. The slot can therefore correct the field
    // itself, and openWindow can fill it, without setting the slot off again.
    connect(mpDist, &QLineEdit::textEdited, this, &CreatSignalLamp::doDistEdited_);
}

// Refills the combo and selects the controller named keepName. When names repeat, lastMatch picks
// the last one, otherwise the first: for A, B, A and keepName A the index is 2 or 0. Without a
// match the combo stays on its first entry, because adding to an empty combo makes that entry
// current. Once the constructor has connected the combo, a changing index also resets the phase
// list.
void CreatSignalLamp::fillControllers(const QString& keepName, bool lastMatch)
{
    mpController->clear();
    if (!gpScene)
        return;
    int chosen = -1;
    for (int i = 0; i < gpScene->mlTrafficLight.size(); ++i) {
        const QString name = gpScene->mlTrafficLight.at(i)->mName;
        mpController->addItem(name);
        if (name == keepName && (lastMatch || chosen < 0))
            chosen = i;
    }
    if (chosen >= 0)
        mpController->setCurrentIndex(chosen);
}

void CreatSignalLamp::fillPhases(long phaseId)
{
    mpPhase->clear();
    // The id -1 marks "no phase". As the first entry it becomes current by itself and stays so
    // when phaseId is not among the controller's phases.
    mpPhase->addItem(tr("无"), QVariant::fromValue(-1L));
    SignalController* controller = gpScene ? gpScene->findTrafficLightByName(mpController->currentText()) : nullptr;
    if (!controller)
        return;
    for (SignalPlan* plan : controller->plans())
        for (SignalPhase* phase : plan->getPhases()) {
            mpPhase->addItem(QStringLiteral("%1 / %2").arg(plan->name(), phase->name),
                             QVariant::fromValue(phase->id()));
            if (phase->id() == phaseId)
                mpPhase->setCurrentIndex(mpPhase->count() - 1);
        }
}

// Searches the live plans by id instead of keeping a phase pointer in the combo, so a phase
// deleted in the meantime gives null, just as "无" does.
SignalPhase* CreatSignalLamp::chosenPhase() const
{
    const long id = mpPhase->currentData().toLongLong();
    SignalController* controller = gpScene ? gpScene->findTrafficLightByName(mpController->currentText()) : nullptr;
    if (!controller || id < 0)
        return nullptr;
    for (SignalPlan* plan : controller->plans())
        for (SignalPhase* phase : plan->getPhases())
            if (phase->id() == id)
                return phase;
    return nullptr;
}

// The "全选" button follows the same flag as the rows, so it cannot check rows that the user may not
// check.
void CreatSignalLamp::fillLaneTable(GLink* link, long checkedLaneId, bool selectable)
{
    QList<LaneSignalLamp> rows = SignalLampPlacing::laneRows(link, checkedLaneId);
    mpLaneModel->setAllItemsSelectable(selectable);
    mpLaneModel->load(rows);
    mpSelectAll->setEnabled(selectable);
}

void CreatSignalLamp::openWindow(ILaneObject* laneObject, QPointF point, int segmentIndex)
{
    if (!laneObject || !gpScene)
        return;
    // With no lamp set, saveData creates instead of editing. mbCreateSingle starts as true and is
    // turned off below for a lane, whose lamps come from the lane loop of saveData.
    mpLamp = nullptr;
    mpLaneObject = laneObject;
    mLampPoint = point;
    miSegmentIndex = segmentIndex;
    mbCreateSingle = true;
    mpLaneLink = nullptr;
    mpLaneConnectorOwner = nullptr;

    mrSegmentRatio = SignalLampPlacing::segmentRatio(laneObject, segmentIndex, point);
    // Six significant digits, so 1234.567 m is shown as 1234.57.
    const QString dist = QString::number(SignalLampPlacing::metresToEnd(laneObject, point), 'g', 6);
    auto* lane = laneObject->gtype() == NetItemType::GLaneType ? dynamic_cast<GLane*>(laneObject) : nullptr;
    auto* laneConnector = dynamic_cast<GLaneConnector*>(laneObject);
    if (lane) {
        mpLane->setText(QString::number(lane->id()));
        mpLinkId->setText(lane->gLink() ? QString::number(lane->gLink()->id()) : QString());
        mbCreateSingle = false;
    } else if (laneConnector) {
        // Lane numbers as the lane table shows them, counting from 1 (number() counts from 0).
        mpLane->setText(SignalLampPlacing::laneConnectorLabel(laneConnector));
        mpLinkId->setText(laneConnector->gConnector() ? QString::number(laneConnector->gConnector()->id()) : QString());
    }
    mpDist->setText(dist);

    long id = 0;
    if (!SignalLampPlacing::newLampId(id))
        return;
    mpId->setText(QStringLiteral("%1").arg(id));
    mpName->setText(QStringLiteral("%1").arg(id));

    if (lane) {
        // Only one of mpLaneLink and mpLaneConnectorOwner is set per opening, since both were
        // cleared above; saveData looks up the checked rows through them.
        mpLaneLink = lane->gLink();
        fillLaneTable(mpLaneLink, lane->id(), true);
    } else {
        // The other lane connectors of the connector, to copy the lamp to.
        mpLaneConnectorOwner = laneConnector ? laneConnector->gConnector() : nullptr;
        QList<LaneSignalLamp> rows = SignalLampPlacing::laneConnectorRows(mpLaneConnectorOwner, laneConnector);
        mpLaneModel->setAllItemsSelectable(!rows.isEmpty());
        mpLaneModel->load(rows);
        mpSelectAll->setEnabled(!rows.isEmpty());
    }
    // The controller and phase chosen last time stay chosen.
    const long lastPhase = mpPhase->currentData().toLongLong();
    // The last phase has to be read before this call: refilling the controllers changes the
    // combo's index, and the connected slot then resets the phase list to "无".
    fillControllers(mpController->currentText(), true);
    if (mpController->currentIndex() < 0 && mpController->count() > 0)
        mpController->setCurrentIndex(0);
    // Must come after the controllers are settled, as it lists the phases of the controller now
    // current. If that controller no longer has the phase, "无" is chosen.
    fillPhases(lastPhase);
    show();
}

// Loads the form from the lamp's record. The lane table only shows the lanes here and cannot be
// changed; for a lamp on a lane connector it is loaded without a link.
void CreatSignalLamp::openWindow(GSignalLamp* lamp)
{
    if (!lamp || !lamp->signalLamp() || !gpScene)
        return;
    mbCreateSingle = false;
    mpLamp = lamp;
    mpLaneObject = lamp->laneObject();
    SignalLamp* record = lamp->signalLamp();
    mpId->setText(QStringLiteral("%1").arg(record->signalLampID));
    mpName->setText(QStringLiteral("%1").arg(record->name));
    const QPointF position(record->x, record->y);
    // Four significant digits here: 123.456 m is shown as 123.5.
    mpDist->setText(QString::number(SignalLampPlacing::metresToEnd(mpLaneObject, position), 'g', 4));
    mpLaneLink = nullptr;
    GLane* lane = mpLaneObject && mpLaneObject->gtype() == NetItemType::GLaneType
                      ? gpScene->findGLaneByLaneID(mpLaneObject->id())
                      : nullptr;
    if (lane) {
        mpLane->setText(QString::number(lane->id()));
        mpLinkId->setText(lane->gLink() ? QString::number(lane->gLink()->id()) : QString());
    } else if (mpLaneObject) {
        mpLane->setText(QStringLiteral("%1-%2").arg(record->fromLaneNumber).arg(record->toLaneNumber));
        // The lane connector is looked up by the ids of the lanes at its two ends, to reach the
        // connector whose id the form shows.
        ILaneObject* from = mpLaneObject->fromLaneObject(0);
        ILaneObject* to = mpLaneObject->toLaneObject(0);
        GLaneConnector* connector = (from && to) ? gpScene->findGLaneConnectorByID(from->id(), to->id()) : nullptr;
        mpLinkId->setText(connector && connector->gConnector() ? QString::number(connector->gConnector()->id())
                                                               : QString());
    }
    SignalController* controller = gpScene->findTrafficLightById(record->TrafficLightId);
    // A lamp of a controller that is gone shows no controller (the first name would be a guess).
    fillControllers(controller ? controller->mName : QString(), false);
    // Filling the combo has made its first entry current, so the selection is taken away
    // explicitly. saveData then refuses to save until a controller is chosen.
    if (!controller)
        mpController->setCurrentIndex(-1);
    // Comes after the controller is set, because each index change puts the phase list back to
    // "无".
    fillPhases(record->signalPhase ? record->signalPhase->id() : -1);
    if (lane) {
        mpLaneLink = lane->gLink();
        fillLaneTable(mpLaneLink, lane->id(), false);
    } else {
        fillLaneTable(nullptr, 0, false);
    }
    show();
}

void CreatSignalLamp::closeWindow()
{
    mpLaneLink = nullptr;
    mpLaneConnectorOwner = nullptr;
    close();
}

// Runs on a click on "全选" and checks the rows; it does not toggle, so a second click unchecks
// nothing.
void CreatSignalLamp::signalLaneSelectionChanged()
{
    mpLaneModel->setAllChecked(true);
}

// The fallback mRememberedPos is set by saveData to the edited lamp's position just before it asks
// for the new point.
QPointF CreatSignalLamp::pointBeforeEnd(ILaneObject* laneObject, double distToEnd) const
{
    return SignalLampPlacing::pointBeforeEnd(laneObject, distToEnd, mRememberedPos);
}

// Keeps mLampPoint in step with the typed distance; saveData uses that point for the clicked lane
// connector.
void CreatSignalLamp::doDistEdited_(const QString& text)
{
    double metres = text.toDouble();
    // Text that is not a number converts to 0, so an emptied field, like zero or a negative value,
    // is replaced at once by 0.001 m. This keeps the distance above zero.
    if (metres <= 0) {
        mpDist->setText(QString::number(0.001, 'g', 6));
        metres = 0.001;
    }
    mLampPoint = pointBeforeEnd(mpLaneObject, NetUnits::metresToPixels(metres));
}

// Passes on both the target lane object and the one originally clicked with its segment and ratio,
// since a copied lamp's target differs from the clicked object. Uses gpScene unchecked, so the
// caller must have tested it.
void CreatSignalLamp::addLamp(ILaneObject* laneObject, SignalLamp* record, QPointF position)
{
    SignalLampPlacing::addLamp(laneObject, record, position,
                               SignalLampPlacing::LampClick{mpLaneObject, miSegmentIndex, mrSegmentRatio},
                               gpScene->findTrafficLightByName(mpController->currentText()));
}

// Applies the form in one of the three modes, then closes the window. Lane rows are handled after
// the mode branches, for new lamps and edited ones alike.
void CreatSignalLamp::saveData()
{
    if (!gpScene)
        return;
    // Nothing has been changed yet at this point, and the window stays open so that a controller
    // can be picked.
    if (mpController->currentIndex() < 0) {
        KovaDialogService::instance()->warning(nullptr, tr("提示信息"),
                                               tr("请选择信号机。还没有信号机时，先在菜单“信控 → 信号机”中新建一个。"));
        return;
    }
    const double distToEnd = NetUnits::metresToPixels(mpDist->text().toDouble());

    if (mpLamp) {
        SignalLamp* record = mpLamp->signalLamp();
        // The undo entry needs the record as it was, so the copy is made before the first field
        // changes.
        auto* entry = new ModifiedItem(NetItemType::GSignalLampType, record->signalLampID, ModifiedItem::Modified);
        entry->setSavedCopy(new SignalLamp(*record));
        gpScene->mlOneOper.append(new OneOper(tr("编辑信号灯"), entry));
        mRememberedPos = mpLamp->pos();
        const QPointF position = pointBeforeEnd(mpLaneObject, distToEnd);
        // The record and the scene item each hold the position, so both are moved together.
        record->x = position.x();
        record->y = position.y();
        mpLamp->locate(position, position);
        // A moved or re-assigned lamp shows no phase until one is given to it again.
        record->phases.clear();
        record->signalPhase = nullptr;
        // The record still names the old controller here. Its phases must drop the lamp before
        // TrafficLightId is overwritten, or the old controller could no longer be found through
        // the record.
        if (SignalController* current = gpScene->findTrafficLightById(record->TrafficLightId)) {
            dropLampFromController(mpLamp, current);
            if (SignalController* chosen = gpScene->findTrafficLightByName(mpController->currentText())) {
                record->TrafficLightId = int(chosen->mId);
                mpLamp->setGroupId(int(chosen->mId));
            }
            record->name = mpName->text();
        }
        // Joining comes last because the steps above clear the record's phases and take the lamp's
        // id out of every phase of the old controller, which may also be the chosen one.
        SignalLampPlacing::joinPhase(record, chosenPhase());
    } else if (mbCreateSingle) {
        // The checked lane connectors of the connector: the clicked one at the clicked point, the
        // others at the same distance before their end; the first with the id shown.
        const QList<GLaneConnector*> chosen =
            SignalLampPlacing::checkedLaneConnectors(mpLaneConnectorOwner, mpLaneModel->rows());
        for (int i = 0; i < chosen.size(); ++i) {
            GLaneConnector* laneConnector = chosen.at(i);
            // With id 7 shown and three rows checked, the first lamp gets 7 and the other two draw
            // new ids. The id goes by place in the list, not by which one was clicked; the lane
            // loop below does the same.
            long id = mpId->text().toLong();
            if (i > 0 && !SignalLampPlacing::newLampId(id))
                return;
            // The clicked one takes mLampPoint directly, which avoids the rounding of the distance
            // text; doDistEdited_ has already moved that point if the distance was typed.
            const bool clicked = laneConnector == dynamic_cast<GLaneConnector*>(mpLaneObject);
            const QPointF position = clicked ? mLampPoint : pointBeforeEnd(laneConnector, distToEnd);
            auto* record = new SignalLamp;
            record->signalLampID = id;
            record->name = mpName->text();
            // The label has the from-to form, so "2-3" gives from lane 2 and to lane 3. split
            // returns at least one part, so first and last always exist.
            const QStringList numbers = SignalLampPlacing::laneConnectorLabel(laneConnector).split(QLatin1Char('-'));
            record->fromLaneNumber = numbers.first().toInt();
            record->toLaneNumber = numbers.last().toInt();
            // An id of 0 stands for an end without a lane.
            record->laneID = laneConnector->fromLane() ? laneConnector->fromLane()->id() : 0;
            record->toLaneID = laneConnector->toLane() ? laneConnector->toLane()->id() : 0;
            record->x = position.x();
            record->y = position.y();
            SignalLampPlacing::joinPhase(record, chosenPhase());
            addLamp(laneConnector, record, position);
        }
    }

    const QList<GLane*> lanes = SignalLampPlacing::checkedLanes(mpLaneLink, mpLaneModel->rows());
    for (int i = 0; i < lanes.size(); ++i) {
        GLane* lane = lanes.at(i);
        if (mpLamp) {
            // The edited lamp's own lane gets no second lamp.
            bool onLane = false;
            // Looks for any lamp on the lane, not just the edited one, so while editing every lane
            // that already carries a lamp is skipped. New lamps do not go through this test, and a
            // lane can carry several.
            for (GSignalLamp* other : gpScene->mlGSignalLamp)
                onLane = onLane || other->laneObject() == lane;
            if (onLane)
                continue;
        }
        // Each lane is measured back from its own end, so copies keep the same distance to the end
        // even where lane lengths differ.
        const QPointF position = pointBeforeEnd(lane, distToEnd);
        long id = mpId->text().toLong();
        if (i > 0 && !SignalLampPlacing::newLampId(id))
            return;
        auto* record = new SignalLamp;
        record->signalLampID = id;
        record->name = mpName->text();
        record->laneID = lane->id();
        record->x = position.x();
        record->y = position.y();
        SignalLampPlacing::joinPhase(record, chosenPhase());
        addLamp(lane, record, position);
    }
    if (gpView)
        gpScene->update(gpView->sceneRect());
    // The window is kept and reused, so it lets go of the lamp, link and connector before it
    // closes.
    mpLamp = nullptr;
    mpLaneLink = nullptr;
    mpLaneConnectorOwner = nullptr;
    close();
}

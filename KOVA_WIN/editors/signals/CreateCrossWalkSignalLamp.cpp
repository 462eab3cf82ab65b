/*
 * Edits the lights of one crosswalk in a modal dialog. Both openWindow overloads note the
 * crosswalk, refill the widgets through loadData and block in exec. Confirming turns the checked
 * sides into records, hands them to the crosswalk in one call and then looks at its lights to
 * report a new one that was not placed. Accepting and rejecting both end in done, which removes
 * the arrow and may note a controller for the next opening. The two Side structs run through the
 * same code, told apart by a positive flag.
 */
#include "CreateCrossWalkSignalLamp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPen>
#include <QPushButton>
#include <QVBoxLayout>

#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "DemandUi.h"
#include "EditorButtons.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "NetUnits.h"
#include "SignalController.h"
#include "SignalLampPlacing.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsTrafficLightItem.h"

CreateCrossWalkSignalLamp::CreateCrossWalkSignalLamp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CreateCrossWalkSignalLamp"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(tr("人行横道信号灯编辑"));
    resize(DemandUi::scaled(460), DemandUi::scaled(240));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("人行横道ID")));
    mpCrossWalkId = new QLabel(QStringLiteral("0"));
    mpCrossWalkId->setObjectName(QStringLiteral("crossWalkIdLabel"));
    top->addWidget(mpCrossWalkId);
    top->addStretch();

    auto* box = new QGroupBox(tr("应用方向"));
    auto* grid = new QGridLayout(box);
    // Builds one row of the grid and fills the Side with its widgets. The prefix becomes the start
    // of the object names: "positive" gives "positiveCheckBox", "positiveIdLabel" and so on.
    auto makeSide = [&](Side& side, const char* prefix, const QString& title, int row) {
        const QString p = QLatin1String(prefix);
        side.check = new QCheckBox(title);
        side.check->setObjectName(p + QStringLiteral("CheckBox"));
        side.id = new QLabel;
        side.id->setObjectName(p + QStringLiteral("IdLabel"));
        side.name = new QLineEdit;
        side.name->setObjectName(p + QStringLiteral("NameLineEdit"));
        side.controller = new QComboBox;
        side.controller->setObjectName(p + QStringLiteral("SignalMachineComboBox"));
        grid->addWidget(side.check, row, 0);
        grid->addWidget(new QLabel(QStringLiteral("ID")), row, 1);
        grid->addWidget(side.id, row, 2);
        grid->addWidget(new QLabel(tr("名称")), row, 3);
        grid->addWidget(side.name, row, 4);
        grid->addWidget(new QLabel(tr("所属信号机")), row, 5);
        grid->addWidget(side.controller, row, 6);
    };
    makeSide(mPositive, "positive", tr("正向"), 0);
    makeSide(mNegative, "negative", tr("反向"), 1);

    auto* ok = new QPushButton(tr("确定"));
    ok->setObjectName(QStringLiteral("okPushButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("取消"));
    cancel->setObjectName(QStringLiteral("cancelPushButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(EditorButtons::okCancel(this, ok, cancel));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(box);
    layout->addLayout(buttons);

    // Pressing a box shows its direction before the box toggles.
    connect(mPositive.check, &QCheckBox::pressed, this, [this] { drawDirectionArrow(true); });
    connect(mNegative.check, &QCheckBox::pressed, this, [this] { drawDirectionArrow(false); });
    // Wires on_okPushButton_clicked and on_cancelPushButton_clicked by object name. It has to
    // follow the layout set-up, which makes the buttons descendants of the dialog; renaming a
    // button or its slot breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

CreateCrossWalkSignalLamp::~CreateCrossWalkSignalLamp()
{
    // The arrow is a graphics item without a QObject parent, so it must be deleted by hand. done
    // normally did this already; this covers an arrow drawn without the dialog being closed
    // afterwards.
    if (mpArrow) {
        if (mpArrow->scene())
            mpArrow->scene()->removeItem(mpArrow);
        delete mpArrow;
    }
}

void CreateCrossWalkSignalLamp::openWindow(TGraphicsCrossWalkItem* crosswalk, QPointF point)
{
    if (!crosswalk)
        return;
    // No existing light is being edited, so done leaves the remembered controller as recordOf set
    // it.
    mpEditedLight = nullptr;
    mpCrossWalk = crosswalk;
    mClickPoint = point;
    loadData();
    exec();
}

void CreateCrossWalkSignalLamp::openWindow(TGraphicsTrafficLightItem* light)
{
    // loadData and the arrow both work on the crosswalk, so a light without one cannot be opened.
    if (!light || !light->getCrossWalk())
        return;
    mpEditedLight = light;
    mpCrossWalk = light->getCrossWalk();
    loadData();
    const bool positive = light->isPositiveDirection();
    drawDirectionArrow(positive);
    (positive ? mPositive : mNegative).name->setFocus();
    exec();
}

// Gives a side without a light a fresh id, which is also its default name: id 12 gives the name
// "12". The box stays unchecked, so no light results unless the user checks it.
bool CreateCrossWalkSignalLamp::offerNewLight(Side& side)
{
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("SignalLamp"), id)) {
        KovaDialogService::instance()->critical(this, tr("错误信息"), tr("在获取信号灯ID时发生错误！"));
        return false;
    }
    side.id->setText(QString::number(id));
    side.name->setText(QString::number(id));
    // -1 means that no controller was remembered. If the remembered one is no longer in the list,
    // findData returns -1 and the first controller, chosen by loadData, stays selected.
    if (miRememberedController != -1) {
        const int index = side.controller->findData(miRememberedController);
        if (index >= 0)
            side.controller->setCurrentIndex(index);
    }
    return true;
}

// Resets both sides, overwrites them with the lights the crosswalk has, and offers new ids to the
// sides still unchecked. The order matters: the check marks set from the lights decide which sides
// need an id.
void CreateCrossWalkSignalLamp::loadData()
{
    if (!mpCrossWalk)
        return;
    mpCrossWalkId->setText(QString::number(mpCrossWalk->IGraphicsRegionItem::getId()));
    for (Side* side : {&mPositive, &mNegative}) {
        side->controller->clear();
        side->check->setChecked(false);
        side->id->clear();
        side->name->clear();
        // The controller list is rebuilt at each load. Its item data is the id as an int, which
        // findData searches for and recordOf reads back.
        if (gpScene)
            for (SignalController* controller : std::as_const(gpScene->mlTrafficLight))
                if (controller)
                    side->controller->addItem(controller->name(), int(controller->id()));
        // Without controllers the index stays -1, which recordOf refuses.
        if (side->controller->count() > 0)
            side->controller->setCurrentIndex(0);
    }
    for (TGraphicsTrafficLightItem* light : mpCrossWalk->getTrafficLightItems()) {
        Side& side = light->isPositiveDirection() ? mPositive : mNegative;
        side.check->setChecked(true);
        side.id->setText(QString::number(light->id()));
        side.name->setText(light->name());
        // A light without a record searches for -1; when nothing matches, the default selection
        // stays.
        const int controller = light->lampRecord() ? light->lampRecord()->trafficLightId : -1;
        const int index = side.controller->findData(controller);
        if (index >= 0)
            side.controller->setCurrentIndex(index);
    }
    // A failed allocation on the first side ends the load, so the user does not get a second error
    // box for the other side.
    if (!mPositive.check->isChecked() && !offerNewLight(mPositive))
        return;
    if (!mNegative.check->isChecked())
        offerNewLight(mNegative);
}

// Makes the arrow at the first call and afterwards only replaces its path, so one arrow at a time
// is shown. It lies one z step above the crosswalk to stay visible over it.
void CreateCrossWalkSignalLamp::drawDirectionArrow(bool positive)
{
    if (!mpCrossWalk || !mpCrossWalk->scene())
        return;
    if (!mpArrow) {
        mpArrow = new QGraphicsPathItem;
        mpArrow->setPen(QPen(Qt::red, NetUnits::metresToPixels(0.5)));
        mpArrow->setZValue(mpCrossWalk->zValue() + 1);
        mpCrossWalk->scene()->addItem(mpArrow);
    }
    mpArrow->setPath(SignalLampPlacing::directionArrow(mpCrossWalk, positive));
}

// accept and reject both arrive here, so the arrow leaves the scene however the dialog ends.
void CreateCrossWalkSignalLamp::done(int result)
{
    if (mpArrow) {
        if (mpArrow->scene())
            mpArrow->scene()->removeItem(mpArrow);
        delete mpArrow;
        mpArrow = nullptr;
    }
    // Confirming may have removed the edited light. contains compares pointers without touching
    // the object, so it must stand before lampRecord. The edited light's controller replaces the
    // one recordOf remembered: with 3 on the edited light and 5 on the other side, 3 is kept.
    if (mpEditedLight && mpCrossWalk && mpCrossWalk->getTrafficLightItems().contains(mpEditedLight) &&
        mpEditedLight->lampRecord())
        miRememberedController = mpEditedLight->lampRecord()->trafficLightId;
    mpEditedLight = nullptr;
    QDialog::done(result);
}

// Builds a record from the widgets of one side. The caller owns it until it is handed to the
// crosswalk; refused tells the caller to give up the whole confirmation.
CrossWalkSignalLamp* CreateCrossWalkSignalLamp::recordOf(const Side& side, bool positive, bool* refused)
{
    if (side.controller->currentIndex() < 0) {
        KovaDialogService::instance()->warning(this, tr("提示信息"),
                                               tr("请选择信号机。还没有信号机时，先在菜单“信控 → 信号机”中新建一个。"));
        *refused = true;
        return nullptr;
    }
    CrossWalkSignalLamp* record = SignalLampPlacing::newLightRecord(
        mpCrossWalk, side.id->text().toLong(), side.name->text(), side.controller->currentData().toInt(), positive);
    // The positive side is handled first, so with both sides checked the negative side's
    // controller is the one left here.
    miRememberedController = record->trafficLightId;
    return record;
}

// Builds the records for both sides before the crosswalk is touched, so a refusal leaves it
// unchanged and the dialog open.
void CreateCrossWalkSignalLamp::on_okPushButton_clicked()
{
    if (!mpCrossWalk)
        return;
    QList<CrossWalkSignalLamp*> records;
    bool refused = false;
    for (const auto& [side, positive] : {std::pair<Side*, bool>{&mPositive, true}, {&mNegative, false}}) {
        if (!side->check->isChecked())
            continue;
        if (CrossWalkSignalLamp* record = recordOf(*side, positive, &refused))
            records.append(record);
        // A record already built for the first side has not been handed over yet and is freed
        // here.
        if (refused) {
            qDeleteAll(records);
            return;
        }
    }
    // The directions whose light is new: the crosswalk may refuse them (their direction is
    // taken, or the point lies too near its end), and the user hears which one was not placed.
    QList<QPair<long, QString>> offered;
    // Has to run before addTrafficLight: afterwards a newly placed light would count as existing
    // and drop out of the report.
    for (CrossWalkSignalLamp* record : std::as_const(records)) {
        bool existing = false;
        for (TGraphicsTrafficLightItem* light : mpCrossWalk->getTrafficLightItems())
            existing = existing || light->id() == record->id;
        // The record's direction is compared with the crosswalk's start-to-end direction. Only the
        // sign counts: along it gives a positive product, against it a negative one.
        const bool positive =
            QVector2D::dotProduct(record->direction, mpCrossWalk->getLocalUnitDirectionFromStartToEnd()) > 0;
        if (!existing)
            offered.append({record->id, positive ? mPositive.check->text() : mNegative.check->text()});
    }
    // An unchecked side has no record in the list, and with both sides unchecked the list is
    // empty; the call is made all the same.
    mpCrossWalk->addTrafficLight(records, mClickPoint);
    QStringList missing;
    // Ids offered but not found among the lights were refused. With 12 and 13 offered and only 12
    // present, the direction of 13 is reported.
    for (const auto& [id, direction] : std::as_const(offered)) {
        bool placed = false;
        for (TGraphicsTrafficLightItem* light : mpCrossWalk->getTrafficLightItems())
            placed = placed || light->id() == id;
        if (!placed)
            missing << direction;
    }
    // The warning does not stop the confirmation: lights that were placed stay and the dialog
    // closes.
    if (!missing.isEmpty())
        KovaDialogService::instance()->warning(this, tr("提示信息"), SignalLampPlacing::refusedDirectionsText(missing));
    accept();
}

void CreateCrossWalkSignalLamp::on_cancelPushButton_clicked()
{
    // Nothing reaches the crosswalk. The ids drawn by loadData are not given back.
    reject();
}

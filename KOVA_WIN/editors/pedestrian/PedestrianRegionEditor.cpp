/*
 * Builds and runs a modal form for one pedestrian area, with rows that depend on whether it is a
 * crosswalk, a side walk or another kind. openWindow() copies the area into the fields and keeps
 * the original colour, obstacle flag, width and angle, and the change handlers then write straight
 * to the area while the dialog is open. The OK slot stores the rest of the form, whereas reject()
 * and closeEvent() go through restorePreview(). Two flags steer this: mbFilling silences the
 * preview handlers during loading, and mbConfirmed tells whether the originals still have to go
 * back.
 */
#include "PedestrianRegionEditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "EditorButtons.h"
#include "IGraphicsRegionItem.h"
#include "KovaDialogService.h"
#include "LayerManager.h"
#include "RegionMessager.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsSideWalkItem.h"

namespace pes = PedestrianEditorSupport;

namespace {

// Grid rows that are shown or hidden by kind of area.
enum RegionEditorRow { BoardingRow = 3, ObstacleRow = 4, WidthRow = 5, RedLightRow = 6 };

} // namespace

// The rows for all kinds of area are built once, and openWindow() hides those that do not apply.
// Object names are functional here: connectSlotsByName() and the findChild() calls in openWindow()
// look widgets up by them, so renaming a widget means changing its slot or lookup too.
PedestrianRegionEditor::PedestrianRegionEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PedestrianRegionEditor"));
    auto* column = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* titleRow = new QHBoxLayout(frame);
    mpTitleLabel = new QLabel(frame);
    mpTitleLabel->setObjectName(QStringLiteral("title_label"));
    mpTitleLabel->setAlignment(Qt::AlignCenter);
    titleRow->addWidget(mpTitleLabel);
    column->addWidget(frame);

    auto* frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("frame_2"));
    frame2->setFrameShape(QFrame::StyledPanel);
    frame2->setFrameShadow(QFrame::Raised);
    mpGrid = new QGridLayout(frame2);
    mpGrid->setObjectName(QStringLiteral("gridLayout_3"));
    // The grid holds two fields per row: captions in columns 0 and 4, fields in 1 and 5, units in
    // 3 and 6. The label is returned so that captions whose text depends on the kind of area can
    // be kept.
    const auto label = [&](const char* name, const QString& caption, int row, int col) {
        auto* l = new QLabel(caption, frame2);
        l->setObjectName(QLatin1String(name));
        mpGrid->addWidget(l, row, col);
        return l;
    };
    const auto check = [&](const char* name, int row, int col) {
        auto* box = new QCheckBox(frame2);
        box->setObjectName(QLatin1String(name));
        mpGrid->addWidget(box, row, col);
        return box;
    };
    mpIdCaption = label("regionIdName_label", pes::text(pes::RegionIdCaption), 0, 0);
    mpIdLabel = label("regionId_label", QStringLiteral("TextLabel"), 0, 1);
    mpNameCaption = label("regionNameName_label", pes::text(pes::RegionNameCaption), 0, 4);
    mpNameEdit = new QLineEdit(frame2);
    mpNameEdit->setObjectName(QStringLiteral("regionName_lineEdit"));
    mpGrid->addWidget(mpNameEdit, 0, 5);
    label("color_label", tr("颜色"), 1, 0);
    mpColorButton = new QPushButton(frame2);
    mpColorButton->setObjectName(QStringLiteral("color_pushButton"));
    mpColorButton->setFlat(true);
    // Without this, Enter pressed in another field could trigger the colour button, since push
    // buttons in a dialog are auto-default.
    mpColorButton->setAutoDefault(false);
    mpGrid->addWidget(mpColorButton, 1, 1);
    label("label", tr("层级"), 1, 4);
    mpLayerBox = new QComboBox(frame2);
    mpLayerBox->setObjectName(QStringLiteral("layer_comboBox"));
    mpGrid->addWidget(mpLayerBox, 1, 5);
    label("expectSpeed_label", tr("期望速度系数"), 2, 0);
    mpExpectSpeedBox = new QSpinBox(frame2);
    mpExpectSpeedBox->setObjectName(QStringLiteral("expectSpeed_spinBox"));
    // Whole percent: 1 to 200 corresponds to stored factors of 0.01 to 2.0, because openWindow()
    // shows the factor with a scale of 100.
    mpExpectSpeedBox->setRange(1, 200);
    mpExpectSpeedBox->setValue(100);
    mpGrid->addWidget(mpExpectSpeedBox, 2, 1);
    label("label_5", QStringLiteral("%"), 2, 3);
    label("elevation_label", tr("高程"), 2, 4);
    mpElevationBox = new QDoubleSpinBox(frame2);
    mpElevationBox->setObjectName(QStringLiteral("elevation_doubleSpinBox"));
    mpElevationBox->setRange(-1000, 1000);
    mpGrid->addWidget(mpElevationBox, 2, 5);
    label("label_7", QStringLiteral("m"), 2, 6);
    label("boarding_label", tr("上客面域"), BoardingRow, 0);
    mpBoardingBox = check("boarding_checkBox", BoardingRow, 1);
    label("alighting_label", tr("下客面域"), BoardingRow, 4);
    mpAlightingBox = check("alighting_checkBox", BoardingRow, 5);
    label("isObstacle_label", tr("障碍物"), ObstacleRow, 0);
    mpObstacleBox = check("isObstacle_checkBox", ObstacleRow, 1);
    mpWidthCaption = label("width_label", pes::text(pes::SideWalkWidthCaption), WidthRow, 0);
    mpWidthBox = new QDoubleSpinBox(frame2);
    mpWidthBox->setObjectName(QStringLiteral("width_doubleSpinBox"));
    mpWidthBox->setMinimum(1);
    mpGrid->addWidget(mpWidthBox, WidthRow, 1);
    label("widthUnit_label", QStringLiteral("m"), WidthRow, 3);
    label("crossWalkAngle_label", tr("人行横道角度"), WidthRow, 4);
    mpAngleBox = new QDoubleSpinBox(frame2);
    mpAngleBox->setObjectName(QStringLiteral("angle_doubleSpinBox"));
    mpAngleBox->setRange(-45, 45);
    mpGrid->addWidget(mpAngleBox, WidthRow, 5);
    label("crossWalkAngleUnit_label", QStringLiteral("<html><head/><body><p>°</p></body></html>"), WidthRow, 6)
        ->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label("redLightSpeedFactor_label", tr("红灯清尾速度系数"), RedLightRow, 0);
    mpRedLightBox = new QSpinBox(frame2);
    mpRedLightBox->setObjectName(QStringLiteral("redLightSpeedFactor_spinBox"));
    mpRedLightBox->setRange(1, 200);
    mpRedLightBox->setValue(120);
    mpGrid->addWidget(mpRedLightBox, RedLightRow, 1);
    label("redLightSpeedFactorUnit_label", QStringLiteral("%"), RedLightRow, 3);
    // The empty row below the last field takes the spare height, so the visible rows stay together
    // at the top when others are hidden.
    mpGrid->setRowStretch(7, 1);
    column->addWidget(frame2, 1);

    auto* buttonBar = new QWidget(this);
    buttonBar->setObjectName(QStringLiteral("widget_3"));
    auto* buttons = new QHBoxLayout(buttonBar);
    buttons->addStretch();
    auto* ok = new QPushButton(pes::text(pes::Ok), buttonBar);
    ok->setObjectName(QStringLiteral("ok_pushButton"));
    auto* cancel = new QPushButton(pes::text(pes::Cancel), buttonBar);
    cancel->setObjectName(QStringLiteral("cancel_pushButton"));
    buttons->addWidget(EditorButtons::okCancel(buttonBar, ok, cancel));
    column->addWidget(buttonBar);
    // Binds the on_<object name>_<signal> slots, so it has to come after the widgets exist, carry
    // their names and are descendants of the dialog.
    QMetaObject::connectSlotsByName(this);
    // These two handlers do not follow the naming pattern and need explicit connections. QOverload
    // picks the double version of valueChanged.
    connect(mpWidthBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &PedestrianRegionEditor::onWidthChanged);
    connect(mpAngleBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &PedestrianRegionEditor::onAngleChanged);

    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("Dialog"));
    resize(464, 313);
}

PedestrianRegionEditor::~PedestrianRegionEditor() = default;

// The crosswalk is tested first, in the same order as the cast chains in the other methods. Keep
// the orders alike, or the visible rows and the written attributes could disagree for an item that
// matches both types.
PedestrianRegionEditor::Kind PedestrianRegionEditor::kindOf(IGraphicsRegionItem* item) const
{
    if (dynamic_cast<TGraphicsCrossWalkItem*>(item))
        return CrossWalk;
    if (dynamic_cast<TGraphicsSideWalkItem*>(item))
        return SideWalk;
    return OtherArea;
}

// Hides or shows whatever widgets occupy the row. Cells without an item give null and are skipped,
// so rows with one or two fields work alike. Fields in a hidden row keep their values, and OK
// still reads the boarding and alighting boxes from there.
void PedestrianRegionEditor::showRow(int row, bool visible)
{
    for (int col = 0; col < mpGrid->columnCount(); ++col)
        if (QLayoutItem* cell = mpGrid->itemAtPosition(row, col))
            if (QWidget* widget = cell->widget())
                widget->setVisible(visible);
}

// QColor::name() gives #RRGGBB, so transparency does not appear on the button; mOriginalColor
// keeps the full colour for putting back.
void PedestrianRegionEditor::showColour(const QColor& colour)
{
    mpColorButton->setStyleSheet(QStringLiteral("background-color: %1; border: none;").arg(colour.name()));
}

// Remembers the area, loads the fields with the handlers silenced, picks the rows for its kind and
// then blocks in exec(). mpRegion is not cleared on closing, so region() goes on returning this
// area until another one is opened or this one announces its destruction.
void PedestrianRegionEditor::openWindow(IGraphicsRegionItem* item)
{
    if (!item || item->isLocked())
        return;
    mpRegion = item;
    mKind = kindOf(item);
    // The dialog object is reused, and the previous session left this flag true; without the
    // reset, leaving would not put the preview back.
    mbConfirmed = false;
    // insert() replaces the earlier entry of the same item type, so the hash keeps one area per
    // type.
    if (item->getItem())
        mhLastEditedRegions.insert(item->getItem()->type(), item);
    // The same area may be opened many times; the unique connection keeps the slot from being
    // connected once more at each opening.
    if (RegionMessager* messager = item->getRegionMessager())
        connect(messager, &RegionMessager::sigRegionToBeDestroyed, this, &PedestrianRegionEditor::onRegionToBeDestroyed,
                Qt::UniqueConnection);

    // Setting the boxes emits the same change signals as user input. Without the flag, loading
    // would write rounded or clamped numbers back to the area.
    mbFilling = true;
    mpIdLabel->setText(QString::number(item->getId()));
    mpNameEdit->setText(item->getName());
    mExpectSpeed.show(mpExpectSpeedBox, item->getExpectSpeedFactor(), 100.0);
    mOriginalColor = item->getRegionColor();
    showColour(mOriginalColor);
    mpColorButton->setToolTip(pes::text(pes::ClickToChangeColour));
    mbOriginalObstacle = item->isObstacle();
    mpObstacleBox->setChecked(mbOriginalObstacle);
    mpAlightingBox->setChecked(item->isAlightingArea());
    mpBoardingBox->setChecked(item->isBoardingArea());
    mElevation.show(mpElevationBox, item->getElevation());
    // Refilled at each opening, as the layers may have changed since the last one; without clear()
    // the entries would pile up.
    mpLayerBox->clear();
    if (gpLayerManager)
        for (const LayerInfo& layer : gpLayerManager->getLayersInfo())
            mpLayerBox->addItem(QIcon(), layer.name, qlonglong(layer.id));
    // The ids are searched as qlonglong because they were added as qlonglong, so both variants
    // have the same type.
    const int layer = mpLayerBox->findData(qlonglong(item->getLayerId()));
    if (layer >= 0)
        mpLayerBox->setCurrentIndex(layer);

    const QString title = pes::text(mKind == CrossWalk  ? pes::CrossWalkEditTitle
                                    : mKind == SideWalk ? pes::SideWalkEditTitle
                                                        : pes::RegionEditTitle);
    setWindowTitle(title);
    mpTitleLabel->setText(title);
    mpIdCaption->setText(pes::text(mKind == CrossWalk  ? pes::CrossWalkIdCaption
                                   : mKind == SideWalk ? pes::SideWalkIdCaption
                                                       : pes::RegionIdCaption));
    mpNameCaption->setText(pes::text(mKind == CrossWalk  ? pes::CrossWalkNameCaption
                                     : mKind == SideWalk ? pes::SideWalkNameCaption
                                                         : pes::RegionNameCaption));
    mpWidthCaption->setText(pes::text(mKind == CrossWalk ? pes::CrossWalkWidthCaption : pes::SideWalkWidthCaption));
    // This shows the whole row, including the angle cells that share it, so the loop below must
    // run afterwards to hide them again for a side walk.
    showRow(WidthRow, mKind != OtherArea);
    showRow(RedLightRow, mKind == CrossWalk);
    // Looked up by name because the two labels are not kept as members.
    for (const char* name : {"crossWalkAngle_label", "angle_doubleSpinBox", "crossWalkAngleUnit_label"})
        if (QWidget* widget = findChild<QWidget*>(QLatin1String(name)))
            widget->setVisible(mKind == CrossWalk);
    showRow(ObstacleRow, mKind == OtherArea);
    showRow(BoardingRow, mKind == OtherArea);
    // The originals are taken from the item rather than from the boxes, so restorePreview() puts
    // back the exact numbers and not the displayed ones.
    if (auto* crossWalk = dynamic_cast<TGraphicsCrossWalkItem*>(item)) {
        mrOriginalWidth = crossWalk->getWidth();
        mrOriginalAngle = crossWalk->getAngle();
        mWidth.show(mpWidthBox, mrOriginalWidth);
        mRedLightSpeed.show(mpRedLightBox, crossWalk->getRedLightSpeedFactor(), 100.0);
        mAngle.show(mpAngleBox, mrOriginalAngle);
    } else if (auto* sideWalk = dynamic_cast<TGraphicsSideWalkItem*>(item)) {
        mrOriginalWidth = sideWalk->getWidth();
        mWidth.show(mpWidthBox, mrOriginalWidth);
    }
    mbFilling = false;
    exec();
}

// Compares addresses without touching the area. erase() returns the next valid iterator, which
// lets entries be removed while walking the hash. Clearing mpRegion turns the handlers, OK and
// restorePreview() into no-ops for the area if it goes while the dialog is open.
void PedestrianRegionEditor::onRegionToBeDestroyed(IGraphicsRegionItem* region)
{
    for (auto it = mhLastEditedRegions.begin(); it != mhLastEditedRegions.end();)
        it = it.value() == region ? mhLastEditedRegions.erase(it) : std::next(it);
    if (mpRegion == region)
        mpRegion = nullptr;
}

// Writes each change directly to the area, so typing or stepping is visible at once. Other kinds
// of area match neither cast and are left alone.
void PedestrianRegionEditor::onWidthChanged(double width)
{
    if (mbFilling || !mpRegion)
        return;
    if (auto* crossWalk = dynamic_cast<TGraphicsCrossWalkItem*>(mpRegion))
        crossWalk->setWidth(width);
    else if (auto* sideWalk = dynamic_cast<TGraphicsSideWalkItem*>(mpRegion))
        sideWalk->setWidth(width);
}

void PedestrianRegionEditor::onAngleChanged(double angle)
{
    if (mbFilling || !mpRegion)
        return;
    if (auto* crossWalk = dynamic_cast<TGraphicsCrossWalkItem*>(mpRegion))
        crossWalk->setAngle(angle);
}

// Also fires from setChecked() in openWindow(), where mbFilling stops it. The explicit update()
// requests a repaint with the new state.
void PedestrianRegionEditor::on_isObstacle_checkBox_stateChanged(int state)
{
    if (mbFilling || !mpRegion)
        return;
    mpRegion->setObstacle(state == Qt::Checked);
    if (mpRegion->getItem())
        mpRegion->getItem()->update();
}

// A cancelled colour dialog gives an invalid colour, and nothing changes then. A chosen one goes
// to the area at once, which is why the OK slot does not store it again.
void PedestrianRegionEditor::on_color_pushButton_clicked()
{
    const QColor colour = KovaDialogService::instance()->getColor(nullptr, QColor(), pes::text(pes::ChangeColour));
    if (!colour.isValid())
        return;
    showColour(colour);
    if (mpRegion)
        mpRegion->setRegionColor(colour);
}

void PedestrianRegionEditor::on_ok_pushButton_clicked()
{
    // mbConfirmed is still false at this point, so reject() puts the preview back.
    if (pes::refusedDuringRun(this)) {
        reject();
        return;
    }
    // Set before accept(), so that a close event or reject() arriving while the dialog closes does
    // not undo the confirmed preview.
    mbConfirmed = true;
    accept();
    IGraphicsRegionItem* area = mpRegion;
    if (!area)
        return;
    area->setName(mpNameEdit->text());
    area->setElevation(mElevation.value());
    area->setLayerId(mpLayerBox->currentData().toInt());
    area->setIsBoardingArea(mpBoardingBox->isChecked());
    area->setIsAlightingArea(mpAlightingBox->isChecked());
    const double expect = mExpectSpeed.value();
    // Zero and negative factors are not stored; the area then keeps its present one.
    if (expect > 0)
        area->setExpectSpeedFactor(expect);
    if (auto* crossWalk = dynamic_cast<TGraphicsCrossWalkItem*>(area)) {
        const double width = mWidth.value();
        if (width >= 1)
            crossWalk->setWidth(width);
        const double factor = mRedLightSpeed.value();
        if (factor > 0)
            crossWalk->setRedLightSpeedFactor(factor);
        crossWalk->setAngle(mAngle.value());
    } else if (auto* sideWalk = dynamic_cast<TGraphicsSideWalkItem*>(area)) {
        sideWalk->setWidth(mWidth.value());
    }
    if (gpLayerManager) {
        // The new layer id has to be set before this, as the z value is looked up from it. The
        // offset lifts the area just above its layer: a layer at 3 puts it at 3.01.
        if (area->getItem())
            area->getItem()->setZValue(gpLayerManager->getZValueByLayerId(area->getLayerId()) + 0.01);
        gpLayerManager->onRegionLayerInfoUpdated(area);
    }
}

// Writes the originals to the area, not to the fields, which openWindow() refills anyway. It does
// nothing once mbConfirmed is set, be it by OK or by an earlier restore.
void PedestrianRegionEditor::restorePreview()
{
    if (!mpRegion || mbConfirmed)
        return;
    mpRegion->setRegionColor(mOriginalColor);
    mpRegion->setObstacle(mbOriginalObstacle);
    if (auto* crossWalk = dynamic_cast<TGraphicsCrossWalkItem*>(mpRegion)) {
        crossWalk->setWidth(mrOriginalWidth);
        crossWalk->setAngle(mrOriginalAngle);
    } else if (auto* sideWalk = dynamic_cast<TGraphicsSideWalkItem*>(mpRegion)) {
        sideWalk->setWidth(mrOriginalWidth);
    }
}

void PedestrianRegionEditor::on_cancel_pushButton_clicked()
{
    reject();
}

void PedestrianRegionEditor::reject()
{
    // Cancel, Escape and a refused OK: the previewed attributes go back.
    restorePreview();
    mbConfirmed = true; // put back once
    QDialog::reject();
}

// Closing by the title bar comes here first. QDialog::closeEvent() calls reject() on a visible
// dialog, and the flag set beforehand keeps that from restoring a second time.
void PedestrianRegionEditor::closeEvent(QCloseEvent* event)
{
    restorePreview();
    mbConfirmed = true;
    QDialog::closeEvent(event);
}

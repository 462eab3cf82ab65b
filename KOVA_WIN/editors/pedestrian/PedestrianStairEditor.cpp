/*
 * Builds and runs a modal form for one stair, escalator or conveyer of the pedestrian map.
 * openWindow() loads the item into the fields and remembers its type and colour, the two
 * attributes that change on the item at once. The other fields reach it in
 * on_buttonBox_accepted(), which runs when the dialog has already been accepted; reject() puts
 * type and colour back. mpCurrentStairRegion links these steps and becomes null when the item is
 * destroyed, so each handler checks it before writing.
 */
#include "PedestrianStairEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "KovaButtonBox.h"
#include "KovaDialogService.h"
#include "LayerManager.h"
#include "RegionMessager.h"
#include "TGraphicsQueueRegionItem.h"

namespace pes = PedestrianEditorSupport;

namespace {

// Staircases are two-way, and any other type number, known or not, is reported as one-way.
QString stairDirection(int type)
{
    return type == int(StairType::staircase) ? QStringLiteral("双向") : QStringLiteral("单向");
}

} // namespace

PedestrianStairEditor::PedestrianStairEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PedestrianStairEditor"));
    auto* column = new QVBoxLayout(this);
    auto* banner = new QLabel(tr("行人扶梯编辑"), this);
    banner->setAlignment(Qt::AlignCenter);
    column->addWidget(banner);
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one line to the form and moves on to the next row. It also sets the object name, which
    // connectSlotsByName() needs later, and column 2 stays empty for fields without a unit.
    const auto add = [&](const QString& caption, QWidget* field, const char* name, const QString& unit = QString()) {
        field->setObjectName(QLatin1String(name));
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(field, row, 1);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit, this), row, 2);
        ++row;
    };
    mpIdLabel = new QLabel(this);
    add(tr("编号"), mpIdLabel, "idLabel");
    mpNameEdit = new QLineEdit(this);
    add(tr("名称"), mpNameEdit, "nameLineEdit");
    mpTypeBox = new QComboBox(this);
    // Each entry carries its StairType number as data. The rest of the code goes by that data and
    // not by the position, so entries can be reordered.
    mpTypeBox->addItem(tr("扶梯"), int(StairType::escalator));
    mpTypeBox->addItem(tr("楼梯"), int(StairType::staircase));
    mpTypeBox->addItem(tr("传送带"), int(StairType::conveyer));
    add(tr("类型"), mpTypeBox, "typeComboBox");
    mpDirectionLabel = new QLabel(this);
    add(tr("行走方向"), mpDirectionLabel, "directionLabel");
    mpTransmissionSpeedBox = new QDoubleSpinBox(this);
    add(tr("传送速度"), mpTransmissionSpeedBox, "transmissionSpeedDoubleSpinBox", QStringLiteral("m/s"));
    mpClearWidthBox = new QDoubleSpinBox(this);
    add(tr("净宽"), mpClearWidthBox, "clearWidthDoubleSpinBox", QStringLiteral("m"));
    mpHeadroomBox = new QDoubleSpinBox(this);
    add(tr("楼梯净空"), mpHeadroomBox, "headroomDoubleSpinBox", QStringLiteral("m"));
    mpStartLayerBox = new QComboBox(this);
    add(tr("起始层"), mpStartLayerBox, "startLayerComboBox");
    mpEndLayerBox = new QComboBox(this);
    add(tr("终止层"), mpEndLayerBox, "endLayerComboBox");
    mpColorButton = new QPushButton(this);
    mpColorButton->setFlat(true);
    mpColorButton->setAutoDefault(false);
    add(tr("颜色"), mpColorButton, "colorPushButton");
    mpShowOnTopBox = new QCheckBox(this);
    add(tr("置顶显示"), mpShowOnTopBox, "showOnTopCheckBox");
    column->addLayout(grid, 1);
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->button(QDialogButtonBox::Ok)->setText(pes::text(pes::Ok));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(pes::text(pes::Cancel));
    column->addWidget(kovaConfirmingBox(buttonBox));
    // accept() before the slot bound by name, as the form's own connections come first.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Bound to this class's reject(), which restores the item before closing;
    // on_buttonBox_rejected() therefore has nothing left to do.
    connect(buttonBox, &QDialogButtonBox::rejected, this, &PedestrianStairEditor::reject);
    // Must follow the accepted connection above, since Qt calls slots in the order they were
    // connected.
    QMetaObject::connectSlotsByName(this);
    // Connected after the entries were added, because adding the first one already changes the
    // current index from -1 to 0.
    connect(mpTypeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PedestrianStairEditor::onTypeChanged);

    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    setWindowTitle(pes::text(pes::StairTitle));
    resize(482, 271);
}

PedestrianStairEditor::~PedestrianStairEditor() = default;

void PedestrianStairEditor::showColour(const QColor& colour)
{
    mpColorButton->setStyleSheet(QStringLiteral("background-color: %1; border: none;").arg(colour.name()));
}

// A null or locked item opens nothing. Otherwise the fields are loaded with mbFilling set, and
// exec() blocks until the user leaves.
void PedestrianStairEditor::openWindow(TGraphicsQueueRegionItem* item)
{
    if (!item || item->isLocked())
        return;
    mpCurrentStairRegion = mpStairRegion = item;
    // The dialog is reused, so the unique connection avoids a further one each time the same item
    // is opened.
    if (RegionMessager* messager = item->getRegionMessager())
        connect(messager, &RegionMessager::sigRegionToBeDestroyed, this, &PedestrianStairEditor::onRegionToBeDestroyed,
                Qt::UniqueConnection);
    // Selecting the type below can fire onTypeChanged(); the flag stops it from writing to the
    // item during loading.
    mbFilling = true;
    // The qualified calls name the region base explicitly, so its id, name and colour are used
    // whatever the derived class declares under these names.
    mpIdLabel->setText(QString::number(item->IGraphicsRegionItem::getId()));
    mpNameEdit->setText(item->IGraphicsRegionItem::getName());
    mOriginalStairType = int(item->getStairType());
    const int type = mpTypeBox->findData(mOriginalStairType);
    mpTypeBox->setCurrentIndex(type >= 0 ? type : 0);
    // Set directly, because the combo box emits nothing when its index stays the same as at the
    // last opening.
    mpDirectionLabel->setText(stairDirection(mOriginalStairType));
    mpStartLayerBox->clear();
    mpEndLayerBox->clear();
    if (gpLayerManager)
        for (const LayerInfo& layer : gpLayerManager->getLayersInfo()) {
            mpStartLayerBox->addItem(layer.name, qlonglong(layer.id));
            mpEndLayerBox->addItem(layer.name, qlonglong(layer.id));
        }
    const int start = mpStartLayerBox->findData(qlonglong(item->getStartLayerId()));
    if (start >= 0)
        mpStartLayerBox->setCurrentIndex(start);
    const int end = mpEndLayerBox->findData(qlonglong(item->getEndLayerId()));
    if (end >= 0)
        mpEndLayerBox->setCurrentIndex(end);
    mTransmissionSpeed.show(mpTransmissionSpeedBox, item->getTransmissionSpeed());
    mHeadroom.show(mpHeadroomBox, item->getHeadroom());
    mClearWidth.show(mpClearWidthBox, item->getClearWidth());
    mOriginalColor = item->IGraphicsRegionItem::getRegionColor();
    showColour(mOriginalColor);
    mpShowOnTopBox->setChecked(item->isShowOnTop());
    mbFilling = false;
    exec();
}

// The signal carries the address of the region base, which may differ from that of the derived
// object, so the pointer is converted before comparing.
void PedestrianStairEditor::onRegionToBeDestroyed(IGraphicsRegionItem* region)
{
    if (mpCurrentStairRegion && static_cast<IGraphicsRegionItem*>(mpCurrentStairRegion) == region)
        mpCurrentStairRegion = nullptr;
}

// Applies the picked type to the item at once, as a preview. The direction text is updated during
// loading too. The range check covers the index -1 that a box without a selection reports.
void PedestrianStairEditor::onTypeChanged(int index)
{
    if (index < 0 || index >= mpTypeBox->count())
        return;
    const int type = mpTypeBox->itemData(index).toInt();
    if (mpCurrentStairRegion && !mbFilling)
        mpCurrentStairRegion->setStairType(StairType(type));
    mpDirectionLabel->setText(stairDirection(type));
}

// An invalid colour means the choice was cancelled. Otherwise the item changes colour immediately,
// and mOriginalColor stays untouched for a later restore.
void PedestrianStairEditor::on_colorPushButton_clicked()
{
    const QColor colour = KovaDialogService::instance()->getColor(this, QColor(), pes::text(pes::ChangeColour));
    if (!colour.isValid())
        return;
    showColour(colour);
    if (mpCurrentStairRegion)
        mpCurrentStairRegion->IGraphicsRegionItem::setRegionColor(colour);
}

void PedestrianStairEditor::on_buttonBox_accepted()
{
    TGraphicsQueueRegionItem* stair = mpCurrentStairRegion;
    if (!stair)
        return;
    // The dialog is already hidden by accept() here, so calling reject() would restore nothing: it
    // does so only while the dialog is visible. That is why the two attributes are put back by
    // hand.
    if (pes::refusedDuringRun(this)) {
        // Accepted already: the live type and colour go back as on a rejection.
        stair->IGraphicsRegionItem::setRegionColor(mOriginalColor);
        stair->setStairType(StairType(mOriginalStairType));
        return;
    }
    stair->IGraphicsRegionItem::setName(mpNameEdit->text());
    stair->setStairType(StairType(mpTypeBox->currentData().toInt()));
    const long startLayer = mpStartLayerBox->currentData().toLongLong();
    const long endLayer = mpEndLayerBox->currentData().toLongLong();
    stair->setStartLayerId(startLayer);
    stair->setEndLayerId(endLayer);
    stair->setTransmissionSpeed(mTransmissionSpeed.value());
    stair->setHeadroom(mHeadroom.value());
    stair->setClearWidth(mClearWidth.value());
    // Has to come before the z value is worked out, which reads this flag back from the item.
    stair->setShowOnTop(mpShowOnTopBox->isChecked());
    if (gpLayerManager) {
        const double zStart = gpLayerManager->getZValueByLayerId(startLayer);
        const double zEnd = gpLayerManager->getZValueByLayerId(endLayer);
        // An item shown on top takes the higher of its two layers, any other its start layer, plus
        // a small lift. With layers at 1 and 4 that gives 4.01 on top and 1.01 otherwise.
        stair->setZValue((stair->isShowOnTop() ? std::max(zStart, zEnd) : zStart) + 0.01);
        gpLayerManager->onRegionLayerInfoUpdated(stair);
    }
}

void PedestrianStairEditor::on_buttonBox_rejected() {}

// Reached by Cancel, by Escape and, through QDialog::closeEvent(), by the title bar. The
// visibility check limits the restore to an open dialog, so a call after OK does not undo the
// stored type and colour. QDialog::reject() hides the dialog and must come last.
void PedestrianStairEditor::reject()
{
    if (mpCurrentStairRegion && isVisible()) {
        mpCurrentStairRegion->IGraphicsRegionItem::setRegionColor(mOriginalColor);
        mpCurrentStairRegion->setStairType(StairType(mOriginalStairType));
    }
    QDialog::reject();
}

/*
 * Edits a travel-time detector, which is made of two scene items with the same detectorId.
 * openWindow() fills the form and, for a new detector, takes the times from a template; save()
 * writes the form into the record, links the items of a new detector as partners and records the
 * change. closeEvent() ends both saving and cancelling: it removes a detector still marked as
 * created and drops the item and the saved copy. save() must therefore hand over the copy and
 * clear mbCreated before it closes.
 */
#include "VehicleTravelDetectorEditor.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "DetectorWindows.h"
#include "EditorButtons.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaWinGlobals.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "VehicleTravelDetector.h"

using namespace DetectorWindows;

VehicleTravelDetectorEditor::VehicleTravelDetectorEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormVehicleTravelDetector"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    mForm.build(form, column);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnSave = new QPushButton(tr("确定"), form);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    auto* btnCancel = new QPushButton(tr("取消"), form);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(EditorButtons::okCancel(form, btnSave, btnCancel));
    column->addLayout(buttons);

    const bool wide = otherLanguage();
    setUpWindow(this, tr("行程时间检测器编辑"), QStringLiteral(":/Resources/images/images/KOVA-icons_24.gif"),
                wide ? 600 : 510, 290, true);
    if (wide)
        setMinimumWidth(int(600 / gScreenScaling));
    connect(btnSave, &QPushButton::clicked, this, &VehicleTravelDetectorEditor::save);
    connect(btnCancel, &QPushButton::clicked, this, &VehicleTravelDetectorEditor::closeWindow);
}

VehicleTravelDetectorEditor::~VehicleTravelDetectorEditor()
{
    delete mpSavedCopy;
}

void VehicleTravelDetectorEditor::emptyUi()
{
    mForm.empty();
}

// Picks the detector whose times a new one starts with: the view's mpCopyItem if it is a travel
// detector, otherwise the one with the highest id apart from the detector being placed. Returns
// null when there is neither.
GVehicleTravelDetector* VehicleTravelDetectorEditor::createdRecently(GVehicleTravelDetector* item)
{
    if (gpView && gpView->mpCopyItem && gpView->mpCopyItem->type() == NetItemType::GVehicleTravelDetectorType) {
        auto* copied = static_cast<GVehicleTravelDetector*>(gpView->mpCopyItem);
        gpView->mpCopyItem = nullptr;
        return copied;
    }
    if (!gpScene)
        return nullptr;
    // The two items of the detector being placed are no template.
    const long ownId = item && item->record() ? item->record()->detectorId : 0;
    GVehicleTravelDetector* best = nullptr;
    // While 7 is being placed, a list of 4, 6 and 7 gives 6.
    for (GVehicleTravelDetector* other : qAsConst(gpScene->mlGVehicleTravelDetector)) {
        if (!other || !other->record() || other->record()->detectorId == ownId)
            continue;
        if (!best || other->record()->detectorId > best->record()->detectorId)
            best = other;
    }
    return best;
}

void VehicleTravelDetectorEditor::openWindow(GVehicleTravelDetector* item, bool created)
{
    mpItem = item;
    mbCreated = created;
    emptyUi();
    if (!item || !item->record())
        return;
    fillUi(item->record());
    if (created) {
        // Replaces the times that fillUi() has just shown from the new record; they reach the
        // record only at save(). Without a template the record's own times stay in the form.
        if (GVehicleTravelDetector* model = createdRecently(item)) {
            mForm.leStartTime->setText(QString::number(model->record()->startTime));
            mForm.leEndTime->setText(QString::number(model->record()->endTime));
            mForm.leDataInterval->setText(QString::number(model->record()->dataInterval));
        }
    } else {
        // The copy keeps the values from before the edit, so it has to be taken before save()
        // writes into the record.
        if (!mpSavedCopy)
            mpSavedCopy = new VehicleTravelDetector();
        *mpSavedCopy = *item->record();
    }
    item->adjust();
    reparentToDesktop(this);
    show();
}

void VehicleTravelDetectorEditor::save()
{
    if (!mpItem || !mpItem->record() || !gpScene)
        return;
    VehicleTravelDetector* record = mpItem->record();
    fillObject(record);
    mpItem->adjust();
    if (mbCreated) {
        // The other item of the detector is found by its equal detectorId, and the two are linked
        // in both directions so that either can reach the other.
        for (GVehicleTravelDetector* other : qAsConst(gpScene->mlGVehicleTravelDetector)) {
            if (other && other != mpItem && other->record() && other->record()->detectorId == record->detectorId) {
                mpItem->setPartner(other);
                other->setPartner(mpItem);
                break;
            }
        }
        mpItem->setFlag(QGraphicsItem::ItemIsMovable, true);
        if (!gpScene->mlGVehicleTravelDetector.contains(mpItem))
            gpScene->mlGVehicleTravelDetector.append(mpItem);
        gpScene->mlOneOper.append(
            new OneOper(tr("行程时间检测器编辑"), new ModifiedItem(NetItemType::GVehicleTravelDetectorType,
                                                                   record->detectorId, ModifiedItem::Added)));
    } else {
        auto* entry =
            new ModifiedItem(NetItemType::GVehicleTravelDetectorType, record->detectorId, ModifiedItem::Modified);
        entry->setSavedCopy(mpSavedCopy);
        // closeEvent() deletes whatever this still points to, so it must be null before close(),
        // or the undo entry would be left with a deleted copy.
        mpSavedCopy = nullptr;
        gpScene->mlOneOper.append(new OneOper(tr("行程时间检测器编辑"), entry));
    }
    // Both ends' distances come from the form: the other item follows its own.
    if (GVehicleTravelDetector* partner = mpItem->partner())
        partner->adjust();
    // Otherwise closeEvent() would remove the detector just saved, as mpItem is still set at this
    // point.
    mbCreated = false;
    close();
}

void VehicleTravelDetectorEditor::closeEvent(QCloseEvent* event)
{
    // A detector placed just now and not saved goes again, both its items (the scene records it).
    if (mbCreated && mpItem && gpScene)
        gpScene->removeGTravelDetector(mpItem, nullptr, true);
    mbCreated = false;
    mpItem = nullptr;
    delete mpSavedCopy;
    mpSavedCopy = nullptr;
    QMainWindow::closeEvent(event);
}

// Drops the copy and leaves the rest to closeEvent(), including the removal of an unsaved new
// detector.
void VehicleTravelDetectorEditor::closeWindow()
{
    delete mpSavedCopy;
    mpSavedCopy = nullptr;
    close();
}

void VehicleTravelDetectorEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        save();
    else if (event->key() == Qt::Key_Escape)
        closeWindow();
}

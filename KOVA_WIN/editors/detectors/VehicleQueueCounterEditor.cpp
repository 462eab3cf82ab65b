/*
 * Edits a counter that already has its record: openWindow() fills the form, save() writes the form
 * back into the same record, and closeEvent() settles what remains. mpItem and mbCreated carry the
 * state between them. While both are set, closing the window means that a new counter was
 * abandoned, and it is removed from the scene; save() therefore clears mpItem before it closes.
 */
#include "VehicleQueueCounterEditor.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "DetectorWindows.h"
#include "EditorButtons.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsScene.h"
#include "KovaWinGlobals.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "VehicleQueueCounter.h"

using namespace DetectorWindows;

VehicleQueueCounterEditor::VehicleQueueCounterEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormVehicleQueueCounterEditor"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    mForm.build(form, column, tr("距离起点(m)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnSave = new QPushButton(tr("确定"), form);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    auto* btnCancel = new QPushButton(tr("取消"), form);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(EditorButtons::okCancel(form, btnSave, btnCancel));
    column->addLayout(buttons);

    const bool wide = otherLanguage();
    setUpWindow(this, tr("编辑排队计数器"), QStringLiteral(":/Resources/images/images/KOVA-icons_23.gif"),
                wide ? 600 : 430, 280, true);
    if (wide)
        setMinimumWidth(int(600 / gScreenScaling));
    connect(btnSave, &QPushButton::clicked, this, &VehicleQueueCounterEditor::save);
    connect(btnCancel, &QPushButton::clicked, this, &VehicleQueueCounterEditor::closeWindow);
}

VehicleQueueCounterEditor::~VehicleQueueCounterEditor()
{
    delete mpSavedCopy;
}

void VehicleQueueCounterEditor::emptyUi()
{
    mForm.empty();
}

void VehicleQueueCounterEditor::openWindow(GVehicleQueueCounter* item, bool created)
{
    emptyUi();
    mpItem = item;
    mbCreated = created;
    if (!item || !item->record())
        return;
    fillUi(item->record());
    reparentToDesktop(this);
    // A new counter has no earlier state to go back to, so only an existing one is copied, before
    // save() overwrites its record.
    if (!created) {
        if (!mpSavedCopy)
            mpSavedCopy = new VehicleQueueCounter();
        *mpSavedCopy = *item->record();
    }
    show();
}

void VehicleQueueCounterEditor::save()
{
    if (!mpItem || !mpItem->record() || !gpScene)
        return;
    VehicleQueueCounter* record = mpItem->record();
    fillObject(record);
    mpItem->adjust();
    if (mbCreated) {
        mpItem->setFlag(QGraphicsItem::ItemIsMovable, true);
        // Guards against a second entry when the scene already lists the item.
        if (!gpScene->mlGVehicleQueueCounter.contains(mpItem))
            gpScene->mlGVehicleQueueCounter.append(mpItem);
    }
    const long id = record->queueCounterID;
    // Must come before close(): closeEvent() would otherwise take a new counter that was just
    // saved for an abandoned one and remove it.
    mpItem = nullptr;
    if (mbCreated) {
        gpScene->mlOneOper.append(new OneOper(
            tr("新建排队计数器"), new ModifiedItem(NetItemType::GVehicleQueueCounterType, id, ModifiedItem::Added)));
    } else {
        auto* entry = new ModifiedItem(NetItemType::GVehicleQueueCounterType, id, ModifiedItem::Modified);
        entry->setSavedCopy(mpSavedCopy);
        // The entry has the copy now; a pointer kept here would be deleted by the destructor or by
        // closeWindow().
        mpSavedCopy = nullptr;
        gpScene->mlOneOper.append(new OneOper(tr("更新排队计数器"), entry));
    }
    close();
}

void VehicleQueueCounterEditor::closeEvent(QCloseEvent* event)
{
    // A counter the map tool has just made and that was not saved leaves the scene again (the
    // scene records the removal).
    if (mbCreated && mpItem && gpScene)
        gpScene->removeGQueueCounter(mpItem, nullptr, true);
    mpItem = nullptr;
    QMainWindow::closeEvent(event);
}

// The removal of an unsaved new counter is left to closeEvent(), so it also happens when the
// window is closed from its title bar.
void VehicleQueueCounterEditor::closeWindow()
{
    delete mpSavedCopy;
    mpSavedCopy = nullptr;
    close();
}

void VehicleQueueCounterEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        save();
    else if (event->key() == Qt::Key_Escape)
        closeWindow();
}

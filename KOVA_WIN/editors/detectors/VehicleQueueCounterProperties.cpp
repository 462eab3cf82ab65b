/*
 * Fills a read-only form from the record of one queue counter when opened, and offers nothing but
 * a button to close it.
 */
#include "VehicleQueueCounterProperties.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "DetectorWindows.h"
#include "GVehicleQueueCounter.h"
#include "VehicleQueueCounter.h"

using namespace DetectorWindows;

VehicleQueueCounterProperties::VehicleQueueCounterProperties(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormVehicleQueueCounterProperties"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    mForm.build(form, column, tr("距离(米)"));
    mForm.setReadOnly(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnCancel = new QPushButton(tr("退出"), form);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    setUpWindow(this, tr("排除计数器属性"), QStringLiteral(":/Resources/images/images/KOVA-icons_23.gif"), 430, 280,
                false);
    connect(btnCancel, &QPushButton::clicked, this, &VehicleQueueCounterProperties::closeWindow);
}

void VehicleQueueCounterProperties::openWindow(GVehicleQueueCounter* item)
{
    setWindowTitle(tr("排除计数器属性"));
    // The window is reused, so the values of the counter shown before are cleared first. With a
    // null item nothing is filled in and the window still opens.
    emptyUi();
    if (item)
        fillUi(item->record());
    reparentToDesktop(this);
    show();
}

void VehicleQueueCounterProperties::closeWindow()
{
    close();
}

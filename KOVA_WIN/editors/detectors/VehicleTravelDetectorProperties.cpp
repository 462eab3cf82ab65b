/*
 * Lays the shared detector form over a single exit button and shows it for whichever item is
 * passed in. Each opening goes through the same steps: empty the form, fill it from the item's
 * record, re-parent the window, show it.
 */
#include "VehicleTravelDetectorProperties.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "DetectorWindows.h"
#include "GVehicleTravelDetector.h"
#include "KovaWinGlobals.h"
#include "VehicleTravelDetector.h"

using namespace DetectorWindows;

VehicleTravelDetectorProperties::VehicleTravelDetectorProperties(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormVehicleTravelDetectorProperties"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    mForm.build(form, column);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnCancel = new QPushButton(tr("退出"), form);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    const bool wide = otherLanguage();
    setUpWindow(this, tr("行程时间检测器属性"), QStringLiteral(":/Resources/images/images/KOVA-icons_24.gif"),
                wide ? 600 : 390, wide ? 290 : 250, false);
    // The minimum shrinks with the scaling: at 1.5 it is 400.
    if (wide)
        setMinimumWidth(int(600 / gScreenScaling));
    connect(btnCancel, &QPushButton::clicked, this, &VehicleTravelDetectorProperties::closeWindow);
}

void VehicleTravelDetectorProperties::openWindow(GVehicleTravelDetector* item)
{
    setWindowTitle(tr("行程时间检测器属性"));
    // Emptied first, so a null item shows a blank form, not the values of the detector opened
    // before.
    emptyUi();
    if (item)
        fillUi(item->record());
    reparentToDesktop(this);
    show();
}

void VehicleTravelDetectorProperties::closeWindow()
{
    close();
}

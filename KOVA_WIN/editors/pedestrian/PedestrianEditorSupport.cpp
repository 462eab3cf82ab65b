/*
 * Supplies the pedestrian dialogs with texts looked up by index, a common refusal while a
 * simulation runs, id drawing, ready-made widgets and number conversion. The free functions keep
 * no state of their own. ShownValue does: show() records the stored number, the scale and what the
 * box then displays, and value() later compares the box with that record, so show() has to run
 * first.
 */
#include "PedestrianEditorSupport.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <cmath>

#include "DBTools.h"
#include "EditorBoxes.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetworkChanges.h"
#include "SimuInterface.h"
#include "UiStringTable.h"

namespace PedestrianEditorSupport {

// SelfIntersecting (750) is the highest enumerator, so this one check covers the lower indexes
// too.
static_assert(SelfIntersecting < kUiStringTableSize,
              "a pedestrian text index lies past the end of the UI string table");

QString text(Text index)
{
    return UiStringTable[int(index)];
}

void warn(QWidget* parent, const QString& message)
{
    KovaDialogService::instance()->warning(parent, text(Warning), message, QMessageBox::Ok, QMessageBox::Ok);
}

bool refusedDuringRun(QWidget* parent)
{
    // A missing interface or simulation object counts as not running, so the change is let
    // through.
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (!simu || !(simu->isRunning() || simu->isPausing()))
        return false;
    // The confirm that asked changes nothing: the network document does not count it.
    NetworkChanges::ofOpenNetwork().confirmRefused();
    warn(parent, text(RunningNoChange));
    return true;
}

bool drawId(const QString& table, long& id)
{
    // A failed draw and a negative id end alike: the caller gets false and an id of -1.
    if (IdAllocator::current().next(table, id) && id >= 0)
        return true;
    id = -1;
    EditorBoxes::showMessage(EditorBoxes::errorTitle(), QStringLiteral("获取%1编号时发生错误！").arg(table));
    return false;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    // Qt makes push buttons in a dialog auto-default, so Enter in a field could otherwise press
    // this one.
    made->setAutoDefault(false);
    return made;
}

QTableWidget* table(QWidget* parent, const char* name, const QStringList& headers, int selectionMode)
{
    auto* made = new QTableWidget(parent);
    made->setObjectName(QLatin1String(name));
    made->setColumnCount(headers.size());
    made->setHorizontalHeaderLabels(headers);
    made->setSelectionMode(QAbstractItemView::SelectionMode(selectionMode));
    return made;
}

QFrame* titleBar(QWidget* parent, const QString& title)
{
    auto* bar = new QFrame(parent);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(bar);
    row->addStretch();
    row->addWidget(new QLabel(title, bar));
    row->addStretch();
    return bar;
}

int secondsToMs(const QString& seconds)
{
    // 1.0006 s gives 1000.6 and so 1001 ms; text that is no number gives 0.
    return int(std::llround(seconds.toDouble() * 1000.0));
}

void ShownValue::show(QDoubleSpinBox* box, double stored, double scale)
{
    mpBox = box;
    mrStored = stored;
    mrScale = scale;
    box->setValue(stored * scale); // the box rounds to its decimals and clamps to its range
    mrShown = box->value();
}

void ShownValue::show(QSpinBox* box, double stored, double scale)
{
    mpBox = box;
    mrStored = stored;
    mrScale = scale;
    box->setValue(int(std::lround(stored * scale)));
    mrShown = box->value();
}

double ShownValue::value() const
{
    double now = mrShown;
    if (auto* d = qobject_cast<QDoubleSpinBox*>(mpBox))
        now = d->value();
    else if (auto* i = qobject_cast<QSpinBox*>(mpBox))
        now = i->value();
    // With one decimal and scale 100, a stored 0.2567 shows as 25.7. Left at 25.7 it answers
    // 0.2567; changed to 30 it answers 0.3.
    if (!mpBox || now == mrShown)
        return mrStored;
    return now / mrScale;
}

} // namespace PedestrianEditorSupport

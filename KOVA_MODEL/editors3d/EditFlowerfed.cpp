/*
 * Edits one bound gflowerbed through a form with several tabs. setFlowerbed copies the object into
 * every tab, turning stored scene values into shown ones, and opens the tab that matches its line
 * type. Each confirm button reaches save with its own tab index, which converts the values back,
 * rebuilds the object where needed and closes the window. The net supplies one of the conversion
 * factors, so it has to be set before the object is bound and stay the same until saving.
 */
#include "EditFlowerfed.h"

#include <QColor>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "EditorFrame3D.h"
#include "FlowerbedTabs.h"
#include "VynNet.h"
#include "gflowerbed.h"

namespace {
const char* const kEditContext = "FlowerfedEdtor_Class";

// The 3D size factor; it does not depend on the instance, so an editor without a net converts
// with the value a net would give.
double editSizeFactor(const VynNet* net)
{
    // The null case is handled here because worldFactor would answer 1 for it, not the net's usual
    // factor.
    if (net)
        return EditorFrame3D::worldFactor(net);
    return VynNet::KovaPtr();
}
} // namespace

EditFlowerfed::EditFlowerfed(QWidget* parent) : QMainWindow(parent)
{
    // Has to run before the tabs are built: it creates the central widget and the layout they are
    // placed in.
    QVBoxLayout* layout = EditorFrame3D::setUpMainWindow(this, QLatin1String(kEditContext),
                                                         QStringLiteral("三维队列对象编辑"), true, true);
    resize(716, 482);
    mpTabs = std::make_unique<FlowerbedTabs>(layout, centralWidget(), FlowerbedTabs::Kind::Edit,
                                             QLatin1String(kEditContext));

    FlowerbedTabs& f = *mpTabs;
    // Qt calls slots in the order they were connected, so handlers an opener adds to a confirm
    // button later run after the object has been written and the window closed.
    connect(f.model.confirm, &QPushButton::clicked, this, &EditFlowerfed::saveFlowerfedData_);
    connect(f.solid.confirm, &QPushButton::clicked, this, &EditFlowerfed::saveFlowerfedData_2);
    connect(f.dashed.confirm, &QPushButton::clicked, this, &EditFlowerfed::saveFlowerfedData_3);
    for (FlowerbedTabs::Tab* tab : f.tabs())
        connect(tab->cancel, &QPushButton::clicked, this, &EditFlowerfed::closeFlowerfedEditor_);
    connect(f.browse, &QPushButton::clicked, this, &EditFlowerfed::loadModelDataslot_);
}

// Defined here because the header only forward-declares FlowerbedTabs, and unique_ptr needs the
// complete type to delete it.
EditFlowerfed::~EditFlowerfed() = default;

void EditFlowerfed::setFlowerbed(gflowerbed* bed)
{
    // Null is stored too: the window is then not shown, the form keeps its contents, and a later
    // save just closes.
    mpBed = bed;
    if (!bed)
        return;
    FlowerbedTabs& f = *mpTabs;
    const double s = EditorFrame3D::sceneScale();
    const double k = editSizeFactor(mpNet);
    for (FlowerbedTabs::Tab* tab : f.tabs())
        tab->id->setText(QString::number(bed->objectId()));
    // Sizes are multiplied by both factors and save divides by both. With s = 0.5 and k = 3 a
    // stored 4 is shown as 6, and 6 / 0.5 / 3 gives 4 again. Point coordinates use s alone;
    // length, width and spacing are taken unscaled.
    f.modelLength->setValue(double(bed->modelLength) * s * k);
    f.modelHight->setValue(double(bed->modelHeight) * s * k);
    f.modelWidth->setValue(double(bed->modelWidth) * s * k);
    f.angleX->setValue(bed->angleX);
    f.angleY->setValue(bed->angleY);
    f.angleZ->setValue(bed->angleZ);
    f.modelPath->setText(bed->modelPath);
    for (FlowerbedTabs::Tab* tab : f.tabs()) {
        tab->length->setValue(bed->length());
        tab->width->setValue(bed->width());
    }
    f.dashed.dashLength->setValue(bed->dashLength);
    f.showPoints(bed->startPoint.x() * s, bed->startPoint.y() * s, bed->endPoint.x() * s, bed->endPoint.y() * s);
    for (FlowerbedTabs::Tab* tab : f.tabs()) {
        tab->spacing->setValue(bed->modelSpacing);
        tab->startZ->setValue(bed->startPoint.z() * s);
        tab->endZ->setValue(bed->endPoint.z() * s);
    }
    // Colour channels are stored as 0 to 1 and cut to whole steps of 255, so 0.5 becomes 127.
    f.showColour(QColor(int(bed->colorR * 255), int(bed->colorG * 255), int(bed->colorB * 255), 255));
    // Line type 1 has an outer tab of its own. The other types share the second outer tab, where
    // type 0 selects the first inner tab and any other value the second.
    if (bed->lineType == 1) {
        f.tabWidget->setCurrentIndex(0);
    } else {
        f.tabWidget->setCurrentIndex(1);
        f.tabWidget_2->setCurrentIndex(bed->lineType == 0 ? 0 : 1);
    }
    show();
}

void EditFlowerfed::saveFlowerfedData_()
{
    save(0);
}

void EditFlowerfed::saveFlowerfedData_2()
{
    save(1);
}

void EditFlowerfed::saveFlowerfedData_3()
{
    save(2);
}

// tabIndex is a position in f.tabs(). The confirmed tab supplies only the kind, the colour and the
// dash length; the shared values come from f.model and the common model fields, whichever tab was
// confirmed.
void EditFlowerfed::save(int tabIndex)
{
    gflowerbed* bed = mpBed;
    if (!bed) {
        close();
        return;
    }
    FlowerbedTabs& f = *mpTabs;
    const FlowerbedTabs::Tab& tab = *f.tabs().at(tabIndex);
    const double s = EditorFrame3D::sceneScale();
    const double k = editSizeFactor(mpNet);
    bed->modelLength = float(FlowerbedTabs::shown(f.modelLength) / s / k);
    bed->modelWidth = float(FlowerbedTabs::shown(f.modelWidth) / s / k);
    bed->modelHeight = float(FlowerbedTabs::shown(f.modelHight) / s / k);
    bed->angleX = float(FlowerbedTabs::shown(f.angleX));
    bed->angleY = float(FlowerbedTabs::shown(f.angleY));
    bed->angleZ = float(FlowerbedTabs::shown(f.angleZ));
    bed->modelPath = f.modelPath->text();
    bed->startPoint.setZ(float(FlowerbedTabs::shown(f.model.startZ) / s));
    bed->endPoint.setZ(float(FlowerbedTabs::shown(f.model.endZ) / s));
    bed->setWidth(FlowerbedTabs::shown(f.model.width));
    // Length and spacing are compared by whole metres, as the rows were made.
    const float length = float(FlowerbedTabs::shown(f.model.length));
    const float spacing = float(FlowerbedTabs::shown(f.model.spacing));
    // The casts cut off the fraction: 12.2 to 12.8 is no change and keeps the old length, 12.8 to
    // 13.1 is one. Spacing is stored before the rebuild, so the test below finds it equal and does
    // not rebuild a second time.
    if (int(bed->length()) != int(length)) {
        bed->setLength(length);
        bed->applyLength();
        bed->modelSpacing = spacing;
        bed->rebuildVertices();
    }
    if (int(bed->modelSpacing) != int(spacing)) {
        bed->modelSpacing = spacing;
        bed->rebuildVertices();
    }
    bed->lineType = f.kindOf(tab);
    // Tabs without a colour or dash field have null pointers here, and the object then keeps its
    // earlier value.
    if (tab.colour)
        FlowerbedTabs::applyColour(tab.colour->text(), bed);
    if (tab.dashLength)
        bed->dashLength = float(FlowerbedTabs::shown(tab.dashLength));
    // Uses the Z values written above, already in scene units, so it must stay behind them.
    bed->setHeightRange(bed->startPoint.z(), bed->endPoint.z());
    bed->adjust();
    close();
}

void EditFlowerfed::closeFlowerfedEditor_()
{
    close();
}

void EditFlowerfed::loadModelDataslot_()
{
    // Changes just the path field; the object gets the path when a tab is confirmed.
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::modelFilter(), mpTabs->modelPath);
}

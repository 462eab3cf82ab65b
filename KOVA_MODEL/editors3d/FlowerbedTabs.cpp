/*
 * Builds the three field pages in one loop and keeps them consistent afterwards. Pass 0 makes the
 * model page, passes 1 and 2 the solid and dashed pages, and what differs between them comes from
 * tables indexed by the pass number: object names, ranges and labels. Five values exist as three
 * separate boxes each; when one box finishes editing, its value is copied into the other two. The
 * chosen colour is kept as text in the colour fields, written by showColour and parsed again by
 * applyColour when it goes into an object.
 */
#include "FlowerbedTabs.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "EditorFrame3D.h"
#include "KovaDialogService.h"
#include "gflowerbed.h"

namespace {

// Limits of one spin box, filled by position as minimum, maximum, step. A list of three values
// keeps the two decimals set here; the angle boxes pass a fourth to choose their own.
struct Range
{
    double min, max, step;
    int decimals = 2;
};

QDoubleSpinBox* spinBox(QWidget* parent, const char* name, const Range& range)
{
    return EditorFrame3D::doubleSpinBox(parent, QLatin1String(name), range.min, range.max, range.step, range.decimals);
}

QLineEdit* lineEdit(QWidget* parent, const char* name, bool readOnly)
{
    return EditorFrame3D::lineEdit(parent, QLatin1String(name), readOnly);
}

// The object names of one tab's widgets.
struct TabNames
{
    // Filled by position with sixteen entries of one type, so an entry in the wrong place still
    // compiles and merely gives a widget another one's name. Keep the order here and in the three
    // tables below identical.
    const char *id, *length, *width, *spacing, *startZ, *endZ, *startX, *startY, *endX, *endY;
    const char *colour, *chooseColour, *dashLength, *confirm, *remove, *cancel;
};

// The three nulls are colour, chooseColour and dashLength. The constructor reads those entries in
// the branches for the marking tabs, so this table's nulls are not turned into object names.
const TabNames kModelNames = {"GreenbeltIdlineEdit",
                              "GreenbeltLengthlineEdit",
                              "GreenbeltWidthlineEdit",
                              "lineModel_space",
                              "Frist_ZlineEdit",
                              "Second_ZlineEdit",
                              "Frist_XlineEdit",
                              "Frist_YlineEdit",
                              "Second_XlineEdit",
                              "Second_YlineEdit",
                              nullptr,
                              nullptr,
                              nullptr,
                              "pushButton",
                              "pushButton_del",
                              "pushButton_2"};
// The number suffixes do not follow the tab: the spacing box here ends in _4 while its neighbours
// end in _2. Look names up in this table instead of deriving them. The one null is dashLength.
const TabNames kSolidNames = {"GreenbeltIdlineEdit_2",
                              "GreenbeltLengthlineEdit_2",
                              "GreenbeltWidthlineEdit_2",
                              "lineModel_space_4",
                              "Frist_ZlineEdit_2",
                              "Second_ZlineEdit_2",
                              "Frist_XlineEdit_2",
                              "Frist_YlineEdit_2",
                              "Second_XlineEdit_2",
                              "Second_YlineEdit_2",
                              "lineEdit",
                              "pushButton_7",
                              nullptr,
                              "pushButton_3",
                              "pushButton_del_2",
                              "pushButton_4"};
// Here lineModel_Length_2 is the painted length of a dash, whereas lineModel_Length without a
// suffix is the model length on the first tab.
const TabNames kDashedNames = {"GreenbeltIdlineEdit_3",
                               "GreenbeltLengthlineEdit_3",
                               "GreenbeltWidthlineEdit_3",
                               "lineModel_space_3",
                               "Frist_ZlineEdit_3",
                               "Second_ZlineEdit_3",
                               "Frist_XlineEdit_3",
                               "Frist_YlineEdit_3",
                               "Second_XlineEdit_3",
                               "Second_YlineEdit_3",
                               "lineEdit_2",
                               "pushButton_8",
                               "lineModel_Length_2",
                               "pushButton_5",
                               "pushButton_del_3",
                               "pushButton_6"};

} // namespace

FlowerbedTabs::FlowerbedTabs(QVBoxLayout* layout, QWidget* central, Kind kind, const QString& formName)
{
    const bool edit = kind == Kind::Edit;
    // Holds its own copy of the form name and translates at the moment of the call, which lets the
    // label tables below stay plain character pointers.
    const auto tr = [formName](const char* text) { return EditorFrame3D::formText(formName, text); };
    EditorFrame3D::addTitle(layout, central, edit ? tr("三维队列对象编辑") : tr("快速创建三维队列对象"));

    tabWidget = new QTabWidget(central);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    layout->addWidget(tabWidget);
    auto* markings = new QWidget(tabWidget);
    tabWidget_2 = new QTabWidget(markings);
    tabWidget_2->setObjectName(QStringLiteral("tabWidget_2"));
    (new QVBoxLayout(markings))->addWidget(tabWidget_2);

    // The ranges of the two windows differ: the edit window stops lengths at 997 and takes
    // elevations to 999.
    const Range widthRange{0.1, 99.99, 0.1};
    const Range spacingRange{0.5, 999, 0.1};
    const Range startZRange = edit ? Range{-999, 999.99, 0.1} : Range{-99.9, 99.99, 0.1};
    const Range endZRange = edit ? Range{-999, 999, 0.1} : Range{-99.9, 99.99, 0.1};
    // Index 0 is the model tab, 1 solid and 2 dashed, the order tabs() returns. Every array below
    // that is indexed by t relies on the same order.
    const Range lengthRanges[3] = {edit ? Range{1, 997, 0.1} : Range{1, 9999, 0.1},
                                   edit ? Range{1, 997, 0.1} : Range{0.1, 9999, 0.1},
                                   edit ? Range{1, 997, 0.1} : Range{1, 99999, 0.1}};
    // The two windows' labels differ in their padding as well as in a few words.
    const char* const idLabels[3] = {"三维队列ID   ", "标线ID   ", "虚线ID   "};
    const char* const lengthLabels[3] = {edit ? "三维队列长度 " : "三维队列长度", "标线长度", "虚线长度"};
    const char* const widthLabels[3] = {edit ? "三维队列宽度" : "三维队列宽度  ", edit ? "标线宽度" : "标线宽度  ",
                                        edit ? "虚线宽度" : "虚线宽度  "};
    const char* const spacingLabels[3] = {edit ? "个体模型间距" : "个体模型间距   ",
                                          edit ? "模型断点间距" : "标线断点间距  ", "标线间距"};
    const char* const endZLabel = edit ? "终点高程  " : "终点高程";
    const char* const pointYLabel = edit ? "        Y" : "    Y";
    const TabNames* const names[3] = {&kModelNames, &kSolidNames, &kDashedNames};
    // These texts are translated already, unlike the label tables, so the loop puts them into
    // their labels without another tr.
    const QString spacingUnits[3] = {tr("m （模型间距也表示模型位置，二维界面可以移动，右键可添加)"), tr("m"),
                                     edit ? tr("m  （二维可拖曳虚线单元断点，右键可添加断点）")
                                          : tr("m（二维可拖曳虚线单元断点，右键可添加断点）")};

    for (int t = 0; t < 3; ++t) {
        // tabs() returns a temporary list, but its pointers lead to the members model, solid and
        // dashed, so the reference stays valid and the widgets created below are stored in the
        // object.
        Tab& tab = *tabs().at(t);
        const TabNames& n = *names[t];
        // Created without a parent; addTab at the end of the pass hands it to the tab widget.
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        auto* panel = new QFrame(page);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Raised);
        pageLayout->addWidget(panel);
        auto* grid = new QGridLayout(panel);
        // Current grid line. The last widget of a line passes row++, which places it in the
        // current line and then moves on; a widget added after that call lands one line lower.
        int row = 0;
        const auto label = [&](const QString& text, int r, int c) { grid->addWidget(new QLabel(text, panel), r, c); };
        const auto unit = [&](int r, int c) { grid->addWidget(new QLabel(tr("m  "), panel), r, c); };

        label(tr(idLabels[t]), row, 0);
        tab.id = lineEdit(panel, n.id, true);
        grid->addWidget(tab.id, row++, 1);

        label(tr(lengthLabels[t]), row, 0);
        tab.length = spinBox(panel, n.length, lengthRanges[t]);
        grid->addWidget(tab.length, row, 1);
        unit(row, 2);
        label(tr(widthLabels[t]), row, 3);
        tab.width = spinBox(panel, n.width, widthRange);
        grid->addWidget(tab.width, row, 4);
        unit(row++, 5);

        if (t == 0) {
            const Range sizeRange = edit ? Range{1, 999, 0.1} : Range{0, 999, 0.1};
            label(tr("个体模型长度"), row, 0);
            modelLength = spinBox(panel, "lineModel_Length", sizeRange);
            grid->addWidget(modelLength, row, 1);
            label(edit ? tr("宽度") : tr("   宽度"), row, 3);
            modelHight = spinBox(panel, "lineModel_hight", sizeRange);
            grid->addWidget(modelHight, row, 4);
            label(edit ? tr("高度") : tr("  高度"), row, 6);
            modelWidth = spinBox(panel, "lineModel_width", edit ? Range{1, 99.99, 0.1} : sizeRange);
            grid->addWidget(modelWidth, row++, 7);

            // The fourth value is the number of decimals: 12.34 stays 12.34 in the edit window and
            // becomes 12.3 in the creation window.
            const Range angleRange{-360, 360, 1, edit ? 2 : 1};
            label(tr("个体模型角度X"), row, 0);
            angleX = spinBox(panel, "lineModel_ErangleX", angleRange);
            grid->addWidget(angleX, row, 1);
            label(tr("    Y"), row, 3);
            angleY = spinBox(panel, "lineModel_ErangleY", angleRange);
            grid->addWidget(angleY, row, 4);
            label(tr("    Z"), row, 6);
            angleZ = spinBox(panel, "lineModel_ErangleZ", angleRange);
            grid->addWidget(angleZ, row++, 7);
        }
        // The dash length has no counterpart on the other tabs and is left out of sharedRows, so
        // its start value of 10 or 6 and later edits stay on this page.
        if (t == 2) {
            label(tr("实线长度"), row, 0);
            tab.dashLength = spinBox(panel, n.dashLength, edit ? Range{0.5, 999, 0.1} : Range{0, 999, 0.1});
            tab.dashLength->setValue(edit ? 10 : 6);
            grid->addWidget(tab.dashLength, row, 1);
            unit(row++, 2);
        }

        label(tr(spacingLabels[t]), row, 0);
        tab.spacing = spinBox(panel, n.spacing, spacingRange);
        grid->addWidget(tab.spacing, row, 1);
        // Spans columns 2 to 7, the full width the model rows use, because the hint on the first
        // tab is a whole sentence.
        grid->addWidget(new QLabel(spacingUnits[t], panel), row++, 2, 1, 6);

        label(tr("起点高程   "), row, 0);
        tab.startZ = spinBox(panel, n.startZ, startZRange);
        grid->addWidget(tab.startZ, row, 1);
        unit(row, 2);
        label(tr(endZLabel), row, 3);
        tab.endZ = spinBox(panel, n.endZ, endZRange);
        grid->addWidget(tab.endZ, row, 4);
        unit(row++, 5);

        // A read-only point row: X and Y in metres.
        const auto pointRow = [&](const char* text, QLineEdit*& x, const char* xName, QLineEdit*& y,
                                  const char* yName) {
            label(tr(text), row, 0);
            // x and y are references to the pointers in the Tab, so this assignment is what fills
            // tab.startX, tab.endX and their Y partners.
            x = lineEdit(panel, xName, true);
            grid->addWidget(x, row, 1);
            label(tr(pointYLabel), row, 3);
            y = lineEdit(panel, yName, true);
            grid->addWidget(y, row++, 4);
        };
        pointRow("起点坐标  X", tab.startX, n.startX, tab.startY, n.startY);
        pointRow("终点坐标  X", tab.endX, n.endX, tab.endY, n.endY);

        // The last line depends on the tab: a model path with a browse button, or a colour with
        // its chooser. Both text fields can be typed into, so their readers must cope with free
        // text.
        if (t == 0) {
            label(edit ? tr("基准线模型") : tr("队列个体模型"), row, 0);
            modelPath = lineEdit(panel, "ModelPath", false);
            grid->addWidget(modelPath, row, 1, 1, 6);
            browse = EditorFrame3D::browseButton(panel, QStringLiteral("pushButton_Browse"));
            grid->addWidget(browse, row++, 7);
        } else {
            label(tr("标线颜色"), row, 0);
            tab.colour = lineEdit(panel, n.colour, false);
            grid->addWidget(tab.colour, row, 1, 1, 3);
            tab.chooseColour = new QPushButton(tr("选择颜色"), panel); // the plain look
            tab.chooseColour->setObjectName(QLatin1String(n.chooseColour));
            grid->addWidget(tab.chooseColour, row++, 4);
        }

        tab.confirm = EditorFrame3D::actionButton(page, QLatin1String(n.confirm), tr("确认"));
        tab.cancel = EditorFrame3D::actionButton(page, QLatin1String(n.cancel), tr("取消"));
        // In the creation window remove stays null, which confirmCancelRow takes as a row without
        // a middle button. Code using remove has to allow for that.
        if (edit) {
            tab.remove = EditorFrame3D::actionButton(page, QLatin1String(n.remove), tr("删除"));
        }
        pageLayout->addLayout(EditorFrame3D::confirmCancelRow(page, tab.confirm, tab.cancel, tab.remove));

        if (t == 0)
            tabWidget->addTab(page, tr("模型"));
        else
            tabWidget_2->addTab(page, t == 1 ? tr("实线") : tr("虚线"));
    }
    // Added after the loop because addTab appends: the model page got index 0 in the first pass
    // and the markings become index 1.
    tabWidget->addTab(markings, tr("标线"));
    // Stored because the translation helper ends with the constructor, while chooseColour needs
    // the title later. The connections below capture this, so the object must stay at its address
    // for as long as the central widget can deliver signals.
    mTitle = tr("选择颜色");

    // The tabs live as long as their window's central widget: it carries the connections.
    for (QPushButton* button : {solid.chooseColour, dashed.chooseColour})
        QObject::connect(button, &QPushButton::clicked, central, [this, central] { chooseColour(central->window()); });
    // editingFinished comes with Enter or the loss of focus, not with each keystroke, so a
    // half-typed number is not spread to the other tabs. The rows must be read after the loop has
    // created all boxes.
    for (const QList<QDoubleSpinBox*>& row : sharedRows())
        for (QDoubleSpinBox* box : row)
            QObject::connect(box, &QDoubleSpinBox::editingFinished, central, [this, box] { syncSharedField(box); });
    tabWidget->setCurrentIndex(0);
    tabWidget_2->setCurrentIndex(0);
}

// Compares addresses, so tab must be this object's own member; a copy of a Tab would fall through
// to the last return and count as dashed. The number itself comes from gflowerbed, which keeps the
// form in line with the item's own classification.
int FlowerbedTabs::kindOf(const Tab& tab) const
{
    if (&tab == &model)
        return gflowerbed::fileKind(QStringLiteral("*.obj"));
    if (&tab == &solid)
        return gflowerbed::fileKind(QString());
    return gflowerbed::fileKind(QStringLiteral("*.jpg"));
}

// Built anew from the member pointers at each call, with null entries until the constructor has
// filled them. A further shared value needs just a row here to be connected and copied.
QList<QList<QDoubleSpinBox*>> FlowerbedTabs::sharedRows() const
{
    return {{model.length, solid.length, dashed.length},
            {model.width, solid.width, dashed.width},
            {model.spacing, solid.spacing, dashed.spacing},
            {model.startZ, solid.startZ, dashed.startZ},
            {model.endZ, solid.endZ, dashed.endZ}};
}

void FlowerbedTabs::syncSharedField(QDoubleSpinBox* finished)
{
    for (const QList<QDoubleSpinBox*>& row : sharedRows()) {
        if (!row.contains(finished))
            continue;
        // Each copy fits the value into its own range. In the creation window a length of 0.5
        // finished on the solid tab shows as 1 on the other two, whose minimum is 1.
        for (QDoubleSpinBox* copy : row)
            if (copy != finished)
                copy->setValue(finished->value()); // setValue does not finish editing: no cascade
        // A box belongs to one row, so the search can end here. A box found in no row changes
        // nothing.
        return;
    }
}

// The text is what colourOf reads back, so the two must change together: the prefix has to keep
// exactly one colon. Red 255, green 128, blue 0 gives "Selected Color: #ff8000".
void FlowerbedTabs::showColour(const QColor& colour)
{
    for (QLineEdit* field : {solid.colour, dashed.colour}) {
        field->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
        field->setText(QStringLiteral("Selected Color: ") + colour.name());
    }
}

void FlowerbedTabs::chooseColour(QWidget* parent)
{
    const QColor colour =
        KovaDialogService::instance()->getColor(parent, Qt::white, mTitle, QColorDialog::DontUseNativeDialog);
    if (colour.isValid())
        showColour(colour);
}

// "Selected Color: #ff8000" splits into "Selected Color" and " #ff8000", and trimming the second
// part leaves a name QColor accepts. An empty field or a bare "#ff8000" has one part and gives an
// invalid colour.
QColor FlowerbedTabs::colourOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return QColor();
    return QColor(parts.at(1).trimmed());
}

// bed must not be null once the text names a valid colour, since it is written without a test.
void FlowerbedTabs::applyColour(const QString& text, gflowerbed* bed)
{
    const QColor colour = colourOf(text);
    if (!colour.isValid())
        return; // the object keeps its colour
    // Scales the 0 to 255 channels to 0 to 1, for example 128 to about 0.502. The alpha channel is
    // not carried over.
    bed->colorR = float(colour.red()) / 255.0f;
    bed->colorG = float(colour.green()) / 255.0f;
    bed->colorB = float(colour.blue()) / 255.0f;
}

// With six significant digits 12345.678 reads "12345.7", so the text is for display and too coarse
// to recover the exact point.
QString FlowerbedTabs::coordinateText(double value)
{
    return EditorFrame3D::formatNumber(value);
}

// The point fields are no part of sharedRows; they agree because this one call writes all three
// tabs. The caller converts scene positions to metres first.
void FlowerbedTabs::showPoints(double startX, double startY, double endX, double endY)
{
    for (Tab* tab : tabs()) {
        tab->startX->setText(coordinateText(startX));
        tab->startY->setText(coordinateText(startY));
        tab->endX->setText(coordinateText(endX));
        tab->endY->setText(coordinateText(endY));
    }
}

// The number passes through a float before it is widened: a box showing 0.10 returns about
// 0.1000000015, so compare the result with a tolerance.
double FlowerbedTabs::shown(const QDoubleSpinBox* box)
{
    return EditorFrame3D::readSpinBox(box);
}

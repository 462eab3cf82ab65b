/*
 * Builds the adjustment window's whole widget tree in the constructor and leaves the controls
 * unconnected. Small lambdas make the labels, sliders, spin boxes and range edits, and tables pair
 * each row's texts and object names with the addresses of the member pointers to fill. The loops
 * over those tables create the widgets and store them, so the public members are usable once the
 * constructor returns. Qt's parent-child ownership deletes the widgets along with the window.
 */
#include "setModel.h"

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
#include <QSlider>
#include <QVBoxLayout>

#include "DialogTitle3D.h"
#include "EditorFrame3D.h"

namespace {

// The context and the text together form the lookup key, so changing either one loses an existing
// translation. Without a translation the Chinese text itself is shown.
QString trModel(const char* text)
{
    return QCoreApplication::translate("setModelClass", text);
}

// Returns the widget it was given, with its own type, so that a widget can be created, named and
// stored in one expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

setModel::setModel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("setModelClass"));
    resize(517, 554);
    // A style sheet without a selector also reaches the child widgets, so the white background
    // covers the panel and its controls too.
    setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));

    auto* outer = new QGridLayout(this);
    auto* column = new QVBoxLayout;
    // The column's stretch factors are 2 for the title, 80 for the panel, 1 for the gap and 2 for
    // the buttons, so the panel takes nearly all the spare height.
    column->addWidget(makeDialogTitle3D(this, trModel("模型编辑"), QStringLiteral("label_10")), 2);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    // The factories capture the panel pointer by value and make the panel the parent of what they
    // create.
    const auto label = [panel](const char* name, const QString& text) { return named(new QLabel(text, panel), name); };
    const auto slider = [panel](const char* name) { return named(new QSlider(Qt::Horizontal, panel), name); };
    const auto spin = [panel](const char* name) {
        auto* box = named(new QDoubleSpinBox(panel), name);
        // Two decimals round values to hundredths, so 0.01 is the smallest step above zero that a
        // box can hold.
        box->setDecimals(2);
        return box;
    };
    const auto rangeEdit = [panel](const char* name) {
        auto* edit = named(new QLineEdit(panel), name);
        // Read-only stops typing but not setText, so code can still show the current limits here.
        edit->setReadOnly(true);
        QFont font = edit->font();
        font.setPointSize(7);
        edit->setFont(font);
        return edit;
    };
    // One row: widgets with their stretch factors, left to right.
    const auto row = [grid](int r, std::initializer_list<std::pair<QWidget*, int>> widgets) {
        // The grid has a single column; each row is a nested horizontal layout in it, which the
        // grid owns after addLayout.
        auto* line = new QHBoxLayout;
        for (const auto& w : widgets)
            line->addWidget(w.first, w.second);
        grid->addLayout(line, r, 0);
    };

    // Of the labels, this one alone is kept in a member; the others can be found only by object
    // name.
    label_7 = label("label_7", trModel("缩放(0.01-2000)"));
    grid->addWidget(label_7, 0, 0);
    horizontalSlider_7 = slider("horizontalSlider_7");
    doubleSpinBox_7 = spin("doubleSpinBox_7");
    // Without this, Qt's default maximum of 99.99 would clamp larger scales.
    doubleSpinBox_7->setMaximum(99999);
    row(1, {{horizontalSlider_7, 10}, {doubleSpinBox_7, 1}});

    grid->addWidget(label("label_8", trModel("旋转：")), 2, 0);
    // The rows hold addresses of members, so the loop can assign them. The numbering runs against
    // the axes: x uses doubleSpinBox_6, y doubleSpinBox_5 and z doubleSpinBox_4, so check the
    // table before binding a control.
    const struct
    {
        const char *label, *text, *slider, *spin;
        QSlider** sliderOut;
        QDoubleSpinBox** spinOut;
    } rotations[] = {
        {"label_4", "X轴(-180°-180°)", "horizontalSlider_4", "doubleSpinBox_6", &horizontalSlider_4, &doubleSpinBox_6},
        {"label_5", "y轴(-180°-180°)", "horizontalSlider_5", "doubleSpinBox_5", &horizontalSlider_5, &doubleSpinBox_5},
        {"label_6", "z轴(-180°-180°)", "horizontalSlider_6", "doubleSpinBox_4", &horizontalSlider_6, &doubleSpinBox_4},
    };
    int r = 3;
    for (const auto& rotation : rotations) {
        *rotation.sliderOut = slider(rotation.slider);
        *rotation.spinOut = spin(rotation.spin);
        (*rotation.spinOut)->setRange(-180, 180);
        (*rotation.spinOut)->setSingleStep(0.1);
        row(r++,
            {{label(rotation.label, trModel(rotation.text)), 1}, {*rotation.sliderOut, 10}, {*rotation.spinOut, 1}});
    }

    grid->addWidget(label("label_13", trModel("移动：")), 6, 0);
    // Here too the suffixes do not follow the axes: x has lineEdit_5, lineEdit_6 and
    // doubleSpinBox_3, y has lineEdit_3, lineEdit_4 and doubleSpinBox, z has lineEdit, lineEdit_2
    // and doubleSpinBox_2.
    const struct
    {
        const char *label, *text, *low, *slider, *high, *spin;
        QLineEdit **lowOut, **highOut;
        QSlider** sliderOut;
        QDoubleSpinBox** spinOut;
    } moves[] = {
        {"label", "X轴移动", "lineEdit_5", "horizontalSlider", "lineEdit_6", "doubleSpinBox_3", &lineEdit_5,
         &lineEdit_6, &horizontalSlider, &doubleSpinBox_3},
        {"label_2", "y轴移动", "lineEdit_3", "horizontalSlider_2", "lineEdit_4", "doubleSpinBox", &lineEdit_3,
         &lineEdit_4, &horizontalSlider_2, &doubleSpinBox},
        {"label_3", "z轴移动", "lineEdit", "horizontalSlider_3", "lineEdit_2", "doubleSpinBox_2", &lineEdit,
         &lineEdit_2, &horizontalSlider_3, &doubleSpinBox_2},
    };
    for (const auto& move : moves) {
        *move.lowOut = rangeEdit(move.low);
        *move.sliderOut = slider(move.slider);
        *move.highOut = rangeEdit(move.high);
        *move.spinOut = spin(move.spin);
        (*move.spinOut)->setRange(-999, 999);
        (*move.spinOut)->setSingleStep(0.1);
        // The slider sits between its low and high edits and takes 10 of the row's 14 stretch
        // parts.
        row(r++, {{label(move.label, trModel(move.text)), 1},
                  {*move.lowOut, 1},
                  {*move.sliderOut, 10},
                  {*move.highOut, 1},
                  {*move.spinOut, 1}});
    }

    grid->addWidget(label("label_11", trModel("模型长宽高：")), 10, 0);
    const struct
    {
        const char *label, *text, *slider, *spin;
        QSlider** sliderOut;
        QDoubleSpinBox** spinOut;
    } sizes[] = {
        {"label_12", "长度(1-999m)", "horizontalSlider_8", "model_Length", &horizontalSlider_8, &model_Length},
        {"label_14", "宽度(1-999m)", "horizontalSlider_9", "model_Width", &horizontalSlider_9, &model_Width},
        {"label_15", "高度(1-999m)", "horizontalSlider_10", "model_Height", &horizontalSlider_10, &model_Height},
    };
    // Set outright rather than carried on, which puts the three size rows at 11 to 13, under their
    // heading in row 10.
    r = 11;
    for (const auto& size : sizes) {
        *size.sliderOut = slider(size.slider);
        *size.spinOut = spin(size.spin);
        row(r++, {{label(size.label, trModel(size.text)), 1}, {*size.sliderOut, 10}, {*size.spinOut, 1}});
    }
    column->addWidget(panel, 80);
    column->addStretch(1);

    pushButton_ok = named(new QPushButton(trModel("确认"), this), "pushButton_ok");
    // Despite its name, pushButton_clone is the delete button, and the plain pushButton is cancel.
    // The call below takes them as confirm, cancel, delete, not in the order they are created.
    pushButton_clone = named(new QPushButton(trModel("删除模型"), this), "pushButton_clone");
    pushButton = named(new QPushButton(trModel("取消"), this), "pushButton");
    column->addLayout(EditorFrame3D::confirmCancelRow(this, pushButton_ok, pushButton, pushButton_clone), 2);
    outer->addLayout(column, 0, 0);
    outer->addWidget(named(new QLabel(this), "label_9"), 0, 1);

    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // Adds to the existing flags instead of replacing them. Changing flags hides a widget that is
    // already visible, so this belongs before the window is first shown.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowTitle(trModel("模型调整"));
}

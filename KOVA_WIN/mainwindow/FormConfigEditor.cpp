/*
 * Builds the configuration form in code and leaves pointers to its controls in the public fields.
 * Small helpers make the edits, buttons and yes/no pairs, and setupUi places them in a grid above
 * a row of buttons. No signals are connected here, and the fields are null until setupUi has run.
 */
#include "FormConfigEditor.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLineEdit* configLineEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(parent);
    // The object name is what findChild matches, so renaming one breaks lookups without a compile
    // error.
    edit->setObjectName(QLatin1String(name));
    edit->setText(text);
    edit->setMinimumWidth(60);
    return edit;
}

QPushButton* configButton(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// A "是"/"否" pair in a group box without title; "否" checked.
QGroupBox* yesNoPair(QWidget* parent, const char* yesName, const char* noName, QRadioButton*& yes, QRadioButton*& no)
{
    // Radio buttons with the same parent exclude each other. A box for each pair keeps the
    // background choice independent of the grid choice.
    auto* box = new QGroupBox(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 0, 4, 0);
    yes = new QRadioButton(FormConfigEditor::tr("是"), box);
    yes->setObjectName(QLatin1String(yesName));
    no = new QRadioButton(FormConfigEditor::tr("否"), box);
    no->setObjectName(QLatin1String(noName));
    no->setChecked(true);
    row->addWidget(yes);
    row->addWidget(no);
    return box;
}

} // namespace

// The class has no Q_OBJECT, so the tr inherited from QObject would look texts up under the wrong
// context; this one hides it and names the context itself.
QString FormConfigEditor::tr(const char* text)
{
    return QCoreApplication::translate("FormConfigEditor", text);
}

// Meant to run once per widget, since a Qt widget accepts only one top-level layout.
void FormConfigEditor::setupUi(QWidget* widget)
{
    widget->setObjectName(QStringLiteral("FormConfigEditor"));
    widget->setWindowTitle(tr("参数配置"));
    // Compact enough for the 280 x 300 window of the languages other than Chinese.
    auto* outer = new QVBoxLayout(widget);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    // Made without a parent; addLayout below puts it under the outer layout, which then owns it.
    auto* grid = new QGridLayout();
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(4);
    outer->addLayout(grid);

    // The sizes carry no input mask: a mask of five whole digits could not show the default
    // scene size (100000) and would hand back a truncated number. The text is checked on save.
    lineEditSceneWidth = configLineEdit(widget, "lineEditSceneWidth", QStringLiteral("2500."));
    lineEditSceneHeight = configLineEdit(widget, "lineEditSceneHeight", QStringLiteral("2000."));
    grid->addWidget(new QLabel(tr("场景宽度（m）"), widget), 0, 0);
    grid->addWidget(lineEditSceneWidth, 0, 1);
    grid->addWidget(new QLabel(tr("场景高度（m）"), widget), 1, 0);
    grid->addWidget(lineEditSceneHeight, 1, 1);

    auto* pictureFrame = new QFrame(widget);
    auto* pictureRow = new QHBoxLayout(pictureFrame);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    btnSelectFile = configButton(pictureFrame, tr("选择背景图"), "btnSelectFile");
    btnRemoveBackgroup = configButton(pictureFrame, tr("清除背景图"), "btnRemoveBackgroup");
    pictureRow->addWidget(btnSelectFile);
    pictureRow->addWidget(btnRemoveBackgroup);
    // Row 2 of the grid is left unused: the rows run 0, 1, then 3 to 7.
    grid->addWidget(new QLabel(tr("背景图"), widget), 3, 0);
    grid->addWidget(pictureFrame, 3, 1);

    // Starts empty, unlike the other edits, so code reading it must cope with blank text until a
    // value is filled in.
    leEditBackGroundPixmapScale = configLineEdit(widget, "leEditBackGroundPixmapScale", QString());
    grid->addWidget(new QLabel(tr("背景图缩放比"), widget), 4, 0);
    grid->addWidget(leEditBackGroundPixmapScale, 4, 1);

    lineEditScale = configLineEdit(widget, "lineEditScale", QStringLiteral("0.75"));
    // Disabling only stops the user from typing; setText from code still changes the value shown.
    lineEditScale->setEnabled(false);
    grid->addWidget(new QLabel(tr("比例尺(m/pixel)"), widget), 5, 0);
    grid->addWidget(lineEditScale, 5, 1);

    grid->addWidget(new QLabel(tr("是否显示背景图"), widget), 6, 0);
    // The helper takes the two fields by reference and fills them, while the box it returns goes
    // straight into the grid.
    grid->addWidget(yesNoPair(widget, "rbtnShowBackTrue", "rbtnShowBackFalse", rbtnShowBackTrue, rbtnShowBackFalse), 6,
                    1);
    grid->addWidget(new QLabel(tr("是否显示网格线"), widget), 7, 0);
    grid->addWidget(yesNoPair(widget, "rbtnShowGridTrue", "rbtnShowGridFalse", rbtnShowGridTrue, rbtnShowGridFalse), 7,
                    1);

    auto* buttons = new QHBoxLayout();
    // The stretch comes first and takes up the spare width, which pushes both buttons to the end
    // of the row.
    buttons->addStretch();
    btnSave = configButton(widget, tr("保存"), "btnSave");
    btnExit = configButton(widget, tr("退出"), "btnExit");
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    outer->addLayout(buttons);
}

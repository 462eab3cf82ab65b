// Small makers of the junction windows' form widgets, named as the forms name them.
#pragma once
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

// The windows' "buttonBox" of OK "确定" and Cancel "取消".
inline QDialogButtonBox* junctionOkCancelButtons(QWidget* parent)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, parent);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->button(QDialogButtonBox::Ok)->setText(QObject::tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QObject::tr("取消"));
    return buttons;
}

inline QPushButton* junctionFormButton(const char* objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

// A table whose header sections fit their contents.
inline QTableView* junctionFormTable(const char* objectName, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(objectName));
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return view;
}

// The window settings every junction window shares: its form name and size, title, the
// application icon, and no quitting when it closes.
inline void junctionFormWindow(QWidget* window, const char* objectName, int width, int height, const QString& title)
{
    window->setObjectName(QLatin1String(objectName));
    window->resize(width, height);
    window->setWindowTitle(title);
    window->setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

// The centred 13-point heading of a junction window.
inline QLabel* junctionFormHeading(const char* objectName, const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    heading->setObjectName(QLatin1String(objectName));
    QFont font = heading->font();
    font.setPointSize(13);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    return heading;
}

// The chart windows' raised title bar with its centred title in 12-point 黑体.
inline QFrame* junctionChartTitleFrame(const QString& text, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMaximumHeight(29);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(6);
    row->setContentsMargins(11, 5, 11, 2);
    row->addStretch();
    auto* title = new QLabel(text, frame);
    title->setObjectName(QStringLiteral("label"));
    title->setFont(QFont(QStringLiteral("黑体"), 12));
    row->addWidget(title);
    row->addStretch();
    return frame;
}

// The chart windows' group "图表区" and the grid its chart views go into.
inline QGroupBox* junctionChartGroup(QWidget* parent, QGridLayout*& grid)
{
    auto* group = new QGroupBox(QObject::tr("图表区"), parent);
    group->setObjectName(QStringLiteral("groupBoxChart"));
    grid = new QGridLayout(group);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    return group;
}

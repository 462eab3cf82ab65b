// The title of the 3D view's windows: the text in "黑体" 16 pt, centred in a raised panel; and the
// style of their push buttons.
#pragma once
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

// A new title panel, child of parent; the label gets the object name when one is given.
inline QFrame* makeDialogTitle3D(QWidget* parent, const QString& text, const QString& labelName = QString())
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* layout = new QHBoxLayout(frame);
    auto* title = new QLabel(text, frame);
    if (!labelName.isEmpty())
        title->setObjectName(labelName);
    title->setFont(QFont(QStringLiteral("黑体"), 16));
    layout->addStretch();
    layout->addWidget(title);
    layout->addStretch();
    return frame;
}

// Thin black border, rounded corners, transparent; blue when hovered, grey when pressed.
inline const char* dialogButtonStyle3D()
{
    return "QPushButton{border:0.5px solid black;border-radius:5px;background:transparent;padding:5px;color:black;}"
           "QPushButton:hover{background-color:rgba(60,127,177,0.5);}"
           "QPushButton:pressed{background-color:rgba(160,160,160,0.5);}"
           "QPushButton:disabled{background-color:#f0f0f0;color:#b0b0b0;border:1px solid #b0b0b0;}";
}

// The title of the 3D view's windows: the text in "黑体" 16 pt, centred in a raised panel.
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

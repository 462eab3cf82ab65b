/*
 * Lays out the progress form as three framed rows under one vertical layout, for a title, a
 * message and a bar. setupUi creates the widgets and stores them in the public members, then sets
 * the initial texts; the members are null before that, so it must run before anyone reports
 * progress.
 */
#include "FormProgress.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Returns the frame and hands its new layout back through row, so the caller can add the content;
// the form owns both through the parent chain.
QFrame* framedRow(QWidget* form, QVBoxLayout* column, const char* name, QFrame::Shape shape, const char* layoutName,
                  QHBoxLayout*& row)
{
    auto* frame = new QFrame(form);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Raised);
    row = new QHBoxLayout(frame);
    row->setObjectName(QString::fromLatin1(layoutName));
    column->addWidget(frame);
    return frame;
}

} // namespace

void FormProgress::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("FormProgress"));
    form->setWindowModality(Qt::ApplicationModal);
    form->resize(430, 125);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setSpacing(0);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    frame = framedRow(form, verticalLayout, "frame", QFrame::Panel, "horizontalLayout_2", horizontalLayout_2);
    lblTitle = new QLabel(frame);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont font;
    font.setFamily(QStringLiteral("黑体"));
    font.setPointSize(10);
    font.setWeight(9);
    lblTitle->setFont(font);
    // A font in a style sheet takes precedence over setFont, so changing the QFont above does not
    // alter the title's look.
    lblTitle->setStyleSheet(QStringLiteral("font: 75 10pt \"黑体\";"));
    horizontalLayout_2->addWidget(lblTitle);

    frame_2 = framedRow(form, verticalLayout, "frame_2", QFrame::StyledPanel, "horizontalLayout_3", horizontalLayout_3);
    lblMessage = new QLabel(frame_2);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    horizontalLayout_3->addWidget(lblMessage);

    frame_3 = framedRow(form, verticalLayout, "frame_3", QFrame::Box, "horizontalLayout", horizontalLayout);
    progressBar = new QProgressBar(frame_3);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // An initial value: with the bar's default range of 0 to 100 it shows 24% until progress is
    // reported.
    progressBar->setValue(24);
    horizontalLayout->addWidget(progressBar);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void FormProgress::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("FormProgress", "读路网"));
    lblTitle->setText(QCoreApplication::translate("FormProgress", "标题"));
    lblMessage->setText(QString());
}

/*
 * Passes the progress of a network read or write straight to the form's widgets and its notices to
 * message boxes. The form is held by reference and used unchecked, so it must outlive the observer
 * and be set up first.
 */
#include "FormProgressObserver.h"

#include <QLabel>
#include <QProgressBar>

#include "NoticeBoxes.h"

FormProgressObserver::FormProgressObserver(FormProgress& form, QWidget* mainWindow)
    : mProgressForm(form), mpNoticeParent(mainWindow)
{}

void FormProgressObserver::progressTitle(const QString& title)
{
    mProgressForm.lblTitle->setText(title);
}

void FormProgressObserver::progressMessage(const QString& text)
{
    if (text.isEmpty())
        mProgressForm.lblMessage->clear();
    else
        mProgressForm.lblMessage->setText(text);
}

void FormProgressObserver::progressRange(int minimum, int maximum)
{
    // Set the range before its values: the bar ignores values outside the current one.
    mProgressForm.progressBar->setRange(minimum, maximum);
}

void FormProgressObserver::progressValue(int value)
{
    mProgressForm.progressBar->setValue(value);
}

void FormProgressObserver::notice(const NetworkNotice& notice)
{
    NoticeBoxes::show(mpNoticeParent, notice);
}

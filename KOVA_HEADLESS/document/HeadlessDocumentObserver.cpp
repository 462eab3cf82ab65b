/*
 * Splits what a network read or write reports three ways: progress is dropped in empty bodies,
 * notices become dialog boxes, and unread rows are stored.
 */
#include "HeadlessDocumentObserver.h"

#include "KovaDialogService.h"

void HeadlessDocumentObserver::progressTitle(const QString&) {}

void HeadlessDocumentObserver::progressMessage(const QString&) {}

void HeadlessDocumentObserver::progressRange(int, int) {}

void HeadlessDocumentObserver::progressValue(int) {}

void HeadlessDocumentObserver::notice(const NetworkNotice& notice)
{
    showNotice(notice, nullptr);
}

void HeadlessDocumentObserver::unreadRows(const QStringList& rows)
{
    // Replaces the list instead of appending, so an empty one wipes the rows of an earlier read.
    mUnreadRows = rows;
}

void HeadlessDocumentObserver::showNotice(const NetworkNotice& notice, QWidget* parent)
{
    KovaDialogService* dialogs = KovaDialogService::instance();
    // There is no default case: a kind outside these three shows nothing.
    switch (notice.kind) {
    case NetworkNotice::Critical:
        dialogs->critical(parent, notice.title, notice.text, notice.buttons);
        break;
    case NetworkNotice::Warning:
        dialogs->warning(parent, notice.title, notice.text, notice.buttons);
        break;
    case NetworkNotice::Information:
        dialogs->information(parent, notice.title, notice.text, notice.buttons);
        break;
    }
}

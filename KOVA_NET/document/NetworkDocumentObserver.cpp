#include "NetworkDocumentObserver.h"

NetworkDocumentObserver::~NetworkDocumentObserver() = default;

void NetworkDocumentObserver::unreadRows(const QStringList&) {}

void NetworkDocumentObserver::progressTurn(bool) {}

void NetworkDocumentObserver::tell(NetworkDocumentObserver* observer, NetworkNotice::Kind kind, const QString& title,
                                   const QString& text, QMessageBox::StandardButtons buttons, bool overMainWindow)
{
    if (!observer)
        return;
    NetworkNotice notice;
    notice.kind = kind;
    notice.title = title;
    notice.text = text;
    notice.buttons = buttons;
    notice.overMainWindow = overMainWindow;
    observer->notice(notice);
}

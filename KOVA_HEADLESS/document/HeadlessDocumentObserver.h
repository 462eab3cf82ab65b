// What a network read or write shows without a window: no progress, each notice through the
// dialog service (with no parent), the rows the last read did not make items of kept for the
// caller. The window's progress views show notices the same way (showNotice). Owned by the
// read's or write's caller; GUI thread.
#pragma once
#include <QStringList>

#include "KovaHeadlessGlobal.h"
#include "NetworkDocumentObserver.h"

class QWidget;

class KOVA_HEADLESS_EXPORT HeadlessDocumentObserver : public NetworkDocumentObserver
{
public:
    void progressTitle(const QString& title) override;
    void progressMessage(const QString& text) override;
    void progressRange(int minimum, int maximum) override;
    void progressValue(int value) override;
    void notice(const NetworkNotice& notice) override;
    void unreadRows(const QStringList& rows) override;

    // The rows the last read named as not read (cleared as a read begins).
    QStringList lastUnreadRows() const { return mUnreadRows; }

    // The notice as a box of its kind through the dialog service, over parent.
    static void showNotice(const NetworkNotice& notice, QWidget* parent);

private:
    QStringList mUnreadRows;
};

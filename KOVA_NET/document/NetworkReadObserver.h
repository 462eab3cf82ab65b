// What a network read tells whoever shows it: the title of the step under way, a line of text,
// the range and value of its progress, and the notices the user must read (a refused open, rows
// left out, an upgrade). The reader never shows a box itself; a window (the open's progress
// view) or a headless program implements this and decides. Owned by the reader's caller, which
// outlives the read; called on the GUI thread, in the order of the read.
#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "KovaNetGlobal.h"

struct KOVA_NET_EXPORT NetworkReadNotice
{
    enum Kind { Critical, Warning, Information };
    Kind kind = Critical;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Shown over the main window (the read's own notices), else without a parent (the entry's).
    bool overMainWindow = true;
};

class KOVA_NET_EXPORT NetworkReadObserver
{
public:
    virtual ~NetworkReadObserver();
    virtual void readTitle(const QString& title) = 0;
    // The line under the title; an empty text clears it.
    virtual void readMessage(const QString& text) = 0;
    virtual void readRange(int minimum, int maximum) = 0;
    virtual void readValue(int value) = 0;
    virtual void readNotice(const NetworkReadNotice& notice) = 0;
    // The rows the read did not make items of (one text each): cleared as a read begins, named
    // before the notice that lists them.
    virtual void readUnreadRows(const QStringList& rows);
};

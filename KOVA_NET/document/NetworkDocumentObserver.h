// What a network read or write tells whoever shows it: the title of the step under way, a line
// of text, the range and value of its progress, and the notices the user must read (a refused
// open, rows left out, an upgrade, a failed save). The reader and the writer never show a box
// themselves; a window (the open's and the save's progress views) or a headless program
// implements this and decides. Owned by the caller, which outlives the read or write; called on
// the GUI thread, in the order of the work.
#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "KovaNetGlobal.h"

struct KOVA_NET_EXPORT NetworkNotice
{
    enum Kind { Critical, Warning, Information };
    Kind kind = Critical;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Shown over the main window, else without a parent (as each notice always was).
    bool overMainWindow = true;
};

class KOVA_NET_EXPORT NetworkDocumentObserver
{
public:
    virtual ~NetworkDocumentObserver();
    virtual void progressTitle(const QString& title) = 0;
    // The line under the title; an empty text clears it.
    virtual void progressMessage(const QString& text) = 0;
    virtual void progressRange(int minimum, int maximum) = 0;
    virtual void progressValue(int value) = 0;
    virtual void notice(const NetworkNotice& notice) = 0;
    // A write lets a view paint now and then (force: at once); a write does not return to the
    // event loop until it ends.
    virtual void progressTurn(bool force);

    // Hands the notice to observer (nothing without one).
    static void tell(NetworkDocumentObserver* observer, NetworkNotice::Kind kind, const QString& title,
                     const QString& text, QMessageBox::StandardButtons buttons, bool overMainWindow);
    // The rows the read did not make items of (one text each): cleared as a read begins, named
    // before the notice that lists them.
    virtual void unreadRows(const QStringList& rows);
};

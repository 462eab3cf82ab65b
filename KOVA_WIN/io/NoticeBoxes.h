// The notices of a network read or write as message boxes through the dialog service, over the
// main window where a notice asks for it (else without a parent, as each notice always was); the
// progress is shown nowhere. The observer of the reads and writes nobody watches (the read of the
// file a Save As wrote, the write of an upgraded first-generation network); the progress views
// show their notices the same way (FormProgressObserver). Owned by its caller; GUI thread.
#pragma once
#include "KovaWinGlobal.h"
#include "NetworkDocumentObserver.h"

class QWidget;

class KOVA_WIN_EXPORT NoticeBoxes : public NetworkDocumentObserver
{
public:
    explicit NoticeBoxes(QWidget* mainWindow);

    // Shows the notice as a box (over mainWindow when the notice asks for it).
    static void show(QWidget* mainWindow, const NetworkNotice& notice);

    void progressTitle(const QString&) override {}
    void progressMessage(const QString&) override {}
    void progressRange(int, int) override {}
    void progressValue(int) override {}
    void notice(const NetworkNotice& notice) override;

private:
    QWidget* mpMainWindow = nullptr;
};

// What the open's and the save's progress windows share as observers of a network read or
// write: the progress shown on their FormProgress, the notices shown as message boxes through the
// dialog service (over the main window where the notice asks for it, see NoticeBoxes). Part of
// its window, which owns the form; GUI thread only.
#pragma once
#include "FormProgress.h"
#include "KovaWinGlobal.h"
#include "NetworkDocumentObserver.h"

class QWidget;

class KOVA_WIN_EXPORT FormProgressObserver : public NetworkDocumentObserver
{
public:
    void progressTitle(const QString& title) override;
    void progressMessage(const QString& text) override;
    void progressRange(int minimum, int maximum) override;
    void progressValue(int value) override;
    void notice(const NetworkNotice& notice) override;

protected:
    FormProgressObserver(FormProgress& form, QWidget* mainWindow);

    FormProgress& mProgressForm;
    QWidget* mpNoticeParent = nullptr;
};

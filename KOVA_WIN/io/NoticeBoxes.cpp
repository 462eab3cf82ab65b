#include "NoticeBoxes.h"

#include "KovaDialogService.h"

NoticeBoxes::NoticeBoxes(QWidget* mainWindow) : mpMainWindow(mainWindow) {}

void NoticeBoxes::show(QWidget* mainWindow, const NetworkNotice& notice)
{
    QWidget* parent = notice.overMainWindow ? mainWindow : nullptr;
    KovaDialogService* dialogs = KovaDialogService::instance();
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

void NoticeBoxes::notice(const NetworkNotice& notice)
{
    show(mpMainWindow, notice);
}

/*
 * Both ways of showing a notice end in one static function, which picks the box's parent: main
 * window or none.
 */
#include "NoticeBoxes.h"

#include "HeadlessDocumentObserver.h"

NoticeBoxes::NoticeBoxes(QWidget* mainWindow) : mpMainWindow(mainWindow) {}

void NoticeBoxes::show(QWidget* mainWindow, const NetworkNotice& notice)
{
    HeadlessDocumentObserver::showNotice(notice, notice.overMainWindow ? mainWindow : nullptr);
}

void NoticeBoxes::notice(const NetworkNotice& notice)
{
    show(mpMainWindow, notice);
}

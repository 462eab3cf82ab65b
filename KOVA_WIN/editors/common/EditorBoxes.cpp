/*
 * Supplies the editors' shared box titles and passes their messages to the dialog service, each
 * with a null parent and a single button.
 */
#include "EditorBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "KovaDialogService.h"

namespace EditorBoxes {

QString errorTitle()
{
    // Translated on each call, so the title follows the translator installed then.
    return QCoreApplication::translate("EditorBoxes", "错误信息");
}

QString noticeTitle()
{
    return QCoreApplication::translate("EditorBoxes", "提示信息");
}

void showMessage(const QString& title, const QString& text)
{
    KovaDialogService::instance()->information(nullptr, title, text, QMessageBox::Yes, QMessageBox::Yes);
}

void showWarning(const QString& title, const QString& text)
{
    KovaDialogService::instance()->warning(nullptr, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace EditorBoxes

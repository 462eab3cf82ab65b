// The message box of the window library: the given standard buttons with the texts "是", "否",
// "取消" and "确定", the application icon, application-modal. It is shown only through the dialog
// service: ask() hands the question to KovaDialogService (so tests and scripted hosts answer it),
// and CustomMessageBoxService, installed by the application, shows every message box of the
// service as a CustomMessageBox. GUI thread only.
#pragma once
#include <QMessageBox>
#include <QString>

#include "KovaDialogService.h"
#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT CustomMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    CustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons, QWidget* parent = nullptr);

    // Asks the question through the dialog service; the button answered.
    static QMessageBox::StandardButton ask(const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons, QWidget* parent = nullptr,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
};

// The dialog service that shows message boxes as CustomMessageBox; file dialogs as the built-in
// service does.
class KOVA_WIN_EXPORT CustomMessageBoxService : public KovaDialogService
{
protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override;
};

/*
 * Gives message boxes their own button texts and routes them through the dialog service. ask()
 * only passes the question to the current service; when that is CustomMessageBoxService, its
 * exec() builds a CustomMessageBox from the request, runs it and returns the button pressed. Other
 * requests go on to the base service.
 */
#include "CustomMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>

#include "UiStringTable.h"

CustomMessageBox::CustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons, QWidget* parent)
    : QMessageBox(parent)
{
    setWindowTitle(title);
    setText(text);
    setStandardButtons(buttons);
    const struct
    {
        QMessageBox::StandardButton button;
        UiText::Index index;
    } texts[] = {{QMessageBox::Yes, UiText::Yes},
                 {QMessageBox::No, UiText::No},
                 {QMessageBox::Cancel, UiText::Cancel},
                 {QMessageBox::Ok, UiText::Ok}};
    // button() returns null for buttons that were not requested, so only those present get a text.
    // They exist only once setStandardButtons has run.
    for (const auto& entry : texts) {
        if (QAbstractButton* b = button(entry.button))
            b->setText(UiStringTable[entry.index]);
    }
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setAttribute(Qt::WA_ShowModal, true);
}

QMessageBox::StandardButton CustomMessageBox::ask(const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons, QWidget* parent,
                                                  QMessageBox::StandardButton defaultButton)
{
    return KovaDialogService::instance()->question(parent, title, text, buttons, defaultButton);
}

KovaDialogAnswer CustomMessageBoxService::exec(const KovaDialogRequest& request)
{
    // Widgets need a QApplication; under a plain QCoreApplication even message boxes are left to
    // the base service.
    if (!request.isMessageBox() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return KovaDialogService::exec(request);
    CustomMessageBox box(request.title, request.text, request.buttons, request.parent);
    switch (request.kind) {
    case KovaDialogRequest::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case KovaDialogRequest::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case KovaDialogRequest::Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::Question);
        break;
    }
    // These texts replace the ones the constructor has just set, so a request can rename single
    // buttons and keep the usual words on the rest.
    for (auto it = request.buttonTexts.cbegin(); it != request.buttonTexts.cend(); ++it)
        if (QAbstractButton* button = box.button(it.key()))
            button->setText(it.value());
    // With NoButton the choice of default is left to QMessageBox.
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    KovaDialogAnswer answer;
    answer.button = static_cast<QMessageBox::StandardButton>(box.exec());
    return answer;
}

// A window's confirm and cancel buttons as its user meets them once the window is shown: their
// texts, in one QDialogButtonBox with the accept and reject roles, confirm left of cancel, both
// enabled, and no button made the default in a window that is no dialog (a plain box makes its
// confirm button the default when shown; a dialog picks its default as it always did).
#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QWidget>

namespace kovatest {

// The checks above for ok and cancel inside the shown window; the box holding them (null, with a
// failure, when they are not in one box).
inline QDialogButtonBox* expectConfirmCancelBox(QWidget* window, QPushButton* ok, QPushButton* cancel,
                                                const QString& okText, const QString& cancelText)
{
    if (!window || !ok || !cancel) {
        ADD_FAILURE() << "no window, confirm or cancel button";
        return nullptr;
    }
    EXPECT_EQ(ok->text(), okText);
    EXPECT_EQ(cancel->text(), cancelText);
    auto* box = qobject_cast<QDialogButtonBox*>(ok->parentWidget());
    if (!box) {
        ADD_FAILURE() << "confirm is in no button box";
        return nullptr;
    }
    EXPECT_EQ(cancel->parentWidget(), box) << "cancel is in the same box";
    EXPECT_EQ(box->buttonRole(ok), QDialogButtonBox::AcceptRole);
    EXPECT_EQ(box->buttonRole(cancel), QDialogButtonBox::RejectRole);
    EXPECT_TRUE(ok->isVisibleTo(window) && cancel->isVisibleTo(window));
    EXPECT_LT(ok->mapTo(window, QPoint()).x(), cancel->mapTo(window, QPoint()).x()) << "confirm stays left of cancel";
    const bool inDialog = qobject_cast<QDialog*>(window) != nullptr;
    if (!inDialog)
        EXPECT_FALSE(ok->isDefault()) << "showing the box made no button the default";
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_EQ(ok->autoDefault(), inDialog);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    return box;
}

// The same for the buttons named ok and cancel in the shown window, then a click on cancel, which
// closes the window.
inline void expectConfirmCancelBoxAndCancelCloses(QWidget* window, const char* ok, const QString& okText,
                                                  const char* cancel, const QString& cancelText)
{
    ASSERT_TRUE(window && window->isVisible());
    auto* confirmButton = window->findChild<QPushButton*>(QLatin1String(ok));
    auto* cancelButton = window->findChild<QPushButton*>(QLatin1String(cancel));
    expectConfirmCancelBox(window, confirmButton, cancelButton, okText, cancelText);
    ASSERT_TRUE(cancelButton);
    cancelButton->click();
    EXPECT_FALSE(window->isVisible()) << "cancel closes the window";
}

} // namespace kovatest

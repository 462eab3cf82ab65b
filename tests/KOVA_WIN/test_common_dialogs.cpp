// The common dialogs: the two input dialogs, the message box with its translated buttons (asked
// through the dialog service, and shown by the service that uses it), and the central tab widget
// publishing its page size to the QML page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQmlContext>
#include <QQmlEngine>
#include <QResizeEvent>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "CustomInputDialog.h"
#include "CustomMessageBox.h"
#include "CustomTabWidget.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"

namespace {

// Checks the dialogs in two ways: by reading and clicking their widgets without showing them, and
// by running them modally. For a modal run, a zero timer is started first and fires inside the
// nested event loop, where it presses the buttons that let the blocking call return. The input
// dialogs come from shared instances that carry state from one use to the next, so the tests set
// the prompt and value they rely on. The dialog service is swapped for a scripted or a real one
// where a question is asked through it.
class CommonDialogsTest : public kovatest::Test
{};

TEST_F(CommonDialogsTest, NumberDialogClampsAndStepsByHundredths)
{
    CustomInputDialog* dialog = CustomInputDialog::numberInstance();
    ASSERT_EQ(dialog, CustomInputDialog::numberInstance());
    ASSERT_NE(dialog->spinBox(), nullptr);
    // The accessor for the other kind's field gives null, which a later test uses to tell the two
    // dialogs apart.
    EXPECT_EQ(dialog->lineEdit(), nullptr);
    EXPECT_DOUBLE_EQ(dialog->spinBox()->singleStep(), 0.01);
    EXPECT_DOUBLE_EQ(dialog->spinBox()->maximum(), 99999999999.0);

    // 0.001 lies below the smallest value the field takes and comes back as 0.01; one step of 0.01
    // then gives 0.02. A value within the range, such as 250.5, is left alone.
    dialog->setPromptAndValue(QStringLiteral("实际距离（m）："), 0.001);
    EXPECT_EQ(dialog->promptLabel()->text(), QStringLiteral("实际距离（m）："));
    EXPECT_DOUBLE_EQ(dialog->value(), 0.01);
    dialog->spinBox()->stepUp();
    EXPECT_DOUBLE_EQ(dialog->value(), 0.02);
    dialog->setPromptAndValue(QStringLiteral("p"), 250.5);
    EXPECT_DOUBLE_EQ(dialog->value(), 250.5);
}

TEST_F(CommonDialogsTest, TextDialogIsOneInstanceThatKeepsItsLastTextAndAnswersItsButtons)
{
    CustomInputDialog* dialog = CustomInputDialog::instance();
    dialog->setPromptAndText(QStringLiteral("名称："), QStringLiteral("路网一"));
    // Fetched again without setting anything, so the prompt and text must have stayed in the
    // shared object.
    CustomInputDialog* again = CustomInputDialog::instance();
    ASSERT_EQ(again, dialog);
    EXPECT_EQ(again->promptLabel()->text(), QStringLiteral("名称："));
    EXPECT_EQ(again->text(), QStringLiteral("路网一"));
    EXPECT_TRUE(again->testAttribute(Qt::WA_ShowModal));
    EXPECT_FALSE(again->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(again->okButton()->text(), QStringLiteral("确定"));
    EXPECT_EQ(again->cancelButton()->text(), QStringLiteral("取消"));

    // The dialog isn't shown here; a click still sets result(), which is enough to see which
    // answer each button stands for.
    again->okButton()->click();
    EXPECT_EQ(again->result(), QDialog::Accepted);
    again->cancelButton()->click();
    EXPECT_EQ(again->result(), QDialog::Rejected);
}

// Return in the field confirms, whatever the last showing ended with: the dialog is shared, and a
// Cancel reached by the keyboard once (an auto-default button that takes the focus becomes the
// default) must not turn the next Return into a cancel, nor keep the typing away from the field.
TEST_F(CommonDialogsTest, ReturnInTheFieldConfirmsAfterAnEarlierCancelWithTheMouse)
{
    for (CustomInputDialog* dialog : {CustomInputDialog::instance(), CustomInputDialog::numberInstance()}) {
        SCOPED_TRACE(dialog->lineEdit() ? "text" : "number");
        // The cast is needed because the two branches have unrelated pointer types, and the
        // conditional operator finds no common one by itself.
        QWidget* field = dialog->lineEdit() ? static_cast<QWidget*>(dialog->lineEdit()) : dialog->spinBox();
        // Queued before exec(), which blocks; the timer fires once the dialog's own event loop is
        // running.
        QTimer::singleShot(0, dialog, [dialog] {
            // Tab to Cancel (the focus as the display server hands it over), then a click on it.
            QFocusEvent tabbed(QEvent::FocusIn, Qt::TabFocusReason);
            // Sent straight to the button, so the test doesn't depend on the window being
            // activated by the platform.
            QApplication::sendEvent(dialog->cancelButton(), &tabbed);
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        EXPECT_EQ(dialog->exec(), QDialog::Rejected);

        // Both setters are called on both dialogs, though each has only one of the fields, so the
        // setter for the absent field has to be harmless.
        dialog->setPromptAndText(QStringLiteral("名称："), QStringLiteral("旧"));
        dialog->setPromptAndValue(QStringLiteral("距离："), 5);
        QWidget* focused = nullptr;
        QTimer::singleShot(0, dialog, [dialog, &focused] {
            // Asks the dialog for its focus child, which is known even when the window isn't the
            // active one.
            focused = dialog->focusWidget();
            if (dialog->lineEdit())
                dialog->lineEdit()->setText(QStringLiteral("新"));
            QTest::keyClick(focused ? focused : dialog, Qt::Key_Return);
            // If Return closed nothing, exec() would never come back and the test would hang. -1
            // is neither Accepted (1) nor Rejected (0), so the expectation after exec() fails
            // instead.
            if (dialog->isVisible())
                dialog->done(-1); // neither answer: the test fails below
        });
        EXPECT_EQ(dialog->exec(), QDialog::Accepted);
        // A spin box holds an inner line edit that can have the focus in its place, so a direct
        // child of the field counts as well.
        EXPECT_TRUE(focused == field || (focused && focused->parentWidget() == field))
            << (focused ? focused->metaObject()->className() : "no focus");
        if (dialog->lineEdit())
            EXPECT_EQ(dialog->text(), QStringLiteral("新"));
    }
}

TEST_F(CommonDialogsTest, OtherKindHasOnlyThePromptAndTheButtons)
{
    // A kind other than the two shared ones, made locally; text() has to cope with the missing
    // field and return an empty string.
    CustomInputDialog dialog(7);
    EXPECT_EQ(dialog.lineEdit(), nullptr);
    EXPECT_EQ(dialog.spinBox(), nullptr);
    EXPECT_EQ(dialog.promptLabel()->text(), QStringLiteral("请输入："));
    EXPECT_TRUE(dialog.text().isEmpty());
}

// Standard buttons and the texts the box gives them.
struct BoxButtonCase
{
    QMessageBox::StandardButton button;
    // UTF-8 bytes, hence the fromUtf8() where it is compared.
    const char* text;
};

TEST_F(CommonDialogsTest, MessageBoxTranslatesItsButtonsAndReturnsTheClickedOne)
{
    const BoxButtonCase cases[] = {
        {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Ok, "确定"}};
    CustomMessageBox box(QStringLiteral("提示信息"), QStringLiteral("是否保存？"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("提示信息"));
    EXPECT_EQ(box.text(), QStringLiteral("是否保存？"));
    EXPECT_TRUE(box.testAttribute(Qt::WA_ShowModal));
    for (const BoxButtonCase& c : cases) {
        // Stops the test before a missing button is dereferenced on the next line.
        ASSERT_NE(box.button(c.button), nullptr);
        EXPECT_EQ(box.button(c.button)->text(), QString::fromUtf8(c.text));
    }

    CustomMessageBox question(QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Yes | QMessageBox::No);
    // A button that wasn't asked for is absent, not merely hidden.
    EXPECT_EQ(question.button(QMessageBox::Ok), nullptr);
    // exec() blocks, so the click is queued beforehand and arrives while the box is open.
    QTimer::singleShot(0, &question, [&question]() { question.button(QMessageBox::No)->click(); });
    EXPECT_EQ(question.exec(), QMessageBox::No);
}

TEST_F(CommonDialogsTest, QuestionsGoThroughTheDialogService)
{
    KovaScriptedDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);
    // The answer is queued before the question; ask() then returns it without a box on the screen,
    // and the request is kept for the checks that follow.
    dialogs.pushButton(QMessageBox::Yes);
    EXPECT_EQ(CustomMessageBox::ask(QStringLiteral("提示信息"), QStringLiteral("是否退出？"),
                                    QMessageBox::Yes | QMessageBox::No),
              QMessageBox::Yes);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().kind, KovaDialogRequest::Question);
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("提示信息"));
    EXPECT_EQ(dialogs.asked().first().text, QStringLiteral("是否退出？"));
    EXPECT_EQ(dialogs.asked().first().buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST_F(CommonDialogsTest, ServiceShowsItsMessageBoxesAsCustomMessageBoxes)
{
    CustomMessageBoxService service;
    KovaDialogService::setInstance(&service);
    QString shownClass;
    QString noText;
    // The locals captured by reference stay alive, because the timer fires inside question(),
    // which doesn't return until the box is answered.
    QTimer::singleShot(0, [&]() {
        CustomMessageBox* box = nullptr;
        // question() hands out no pointer to its box, so the visible one is searched for among the
        // top-level windows.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<CustomMessageBox*>(widget); shown && shown->isVisible())
                box = shown;
        }
        // The strings then stay empty and the comparisons at the end fail.
        if (!box)
            return;
        shownClass = QString::fromLatin1(box->metaObject()->className());
        // Read before the click, since the box may be gone once it has been answered.
        noText = box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    const QMessageBox::StandardButton answer =
        KovaDialogService::instance()->question(nullptr, QStringLiteral("提示信息"), QStringLiteral("q"));
    // The service is a local object, so it is taken out of use before it goes out of scope.
    KovaDialogService::setInstance(nullptr);
    EXPECT_EQ(shownClass, QStringLiteral("CustomMessageBox"));
    EXPECT_EQ(noText, QStringLiteral("否"));
    EXPECT_EQ(answer, QMessageBox::No);
}

TEST_F(CommonDialogsTest, TabWidgetGivesPagesTheAreaBelowTheTabBarAndTellsTheQmlPage)
{
    // Declared before the tab widget, so that the context handed to it outlives it.
    QQmlEngine engine;
    QQmlContext* context = engine.rootContext();
    auto* mapPage = new QWidget(); // the tab widget owns its pages once added
    auto* modellingPage = new QWidget();
    CustomTabWidget tabs(modellingPage, context);
    EXPECT_EQ(tabs.parent(), nullptr);
    EXPECT_TRUE(tabs.styleSheet().startsWith(QStringLiteral("QTabWidget::pane { border: 1px solid #C0C0C0; }")));
    tabs.addTab(mapPage, QStringLiteral("在线地图"));
    tabs.addTab(modellingPage, QStringLiteral("建模界面"));
    // A fixed height makes the result independent of the style: 600 - 25 leaves 575 for the pages.
    tabs.tabBar()->resize(tabs.tabBar()->width(), 25);

    tabs.resize(800, 600);
    // A hidden widget gets no resize event from resize() until it is shown, so one is delivered by
    // hand. sendEvent() handles it at once and takes no ownership, so it can live on the stack.
    QResizeEvent event(QSize(800, 600), QSize(640, 480));
    QApplication::sendEvent(&tabs, &event);
    EXPECT_EQ(mapPage->size(), QSize(800, 575));
    // Both pages are sized, not only the current one.
    EXPECT_EQ(modellingPage->size(), QSize(800, 575));
    EXPECT_EQ(context->contextProperty(QStringLiteral("osmOnlinePageWidth")).toInt(), 800);
    EXPECT_EQ(context->contextProperty(QStringLiteral("osmOnlinePageHeight")).toInt(), 575);

    // Declared before the child, so the child is destroyed first and the parent doesn't delete it
    // a second time.
    QWidget parent;
    CustomTabWidget child(nullptr, nullptr, &parent);
    EXPECT_EQ(child.parent(), &parent);
    auto* page = new QWidget();
    child.addTab(page, QStringLiteral("p"));
    // No modelling page and no QML context: only the pages follow.
    QResizeEvent small(QSize(300, 200), QSize(0, 0));
    child.resize(300, 200);
    QApplication::sendEvent(&child, &small);
    // The bar keeps its natural height here, so the expected value is worked out from it rather
    // than written as a number.
    EXPECT_EQ(page->size(), QSize(300, 200 - child.tabBar()->height()));
}

} // namespace

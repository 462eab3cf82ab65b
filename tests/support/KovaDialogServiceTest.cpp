// The dialog service: scripted answers, default answers, and calls from worker threads
// with the GUI thread serving its event loop or blocked waiting for the worker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "KovaDialogService.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"

namespace {

// Records the thread each answer was produced on.
class ThreadRecordingDialogs : public KovaScriptedDialogs
{
public:
    std::atomic<QThread*> lastThread{nullptr};

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        lastThread = QThread::currentThread();
        return KovaScriptedDialogs::exec(request);
    }
};

// Hands the first modal message box the event loop shows to `act`, looking on every turn of the
// loop. When none shows within a bounded number of turns, every open box is closed so that the
// question returns; handled() then says false.
class ModalBoxWatch
{
public:
    explicit ModalBoxWatch(std::function<void(QMessageBox*)> act) : mAct(std::move(act))
    {
        mPoll.setInterval(0);
        QObject::connect(&mPoll, &QTimer::timeout, [this]() { look(); });
        mPoll.start();
    }
    bool handled() const { return mHandled; }

private:
    void look()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            mPoll.stop();
            mHandled = true;
            mAct(box);
            return;
        }
        if (++mTurns <= 100000)
            return;
        mPoll.stop();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* open = qobject_cast<QMessageBox*>(widget); open && open->isVisible())
                open->reject();
    }

    std::function<void(QMessageBox*)> mAct;
    QTimer mPoll;
    int mTurns = 0;
    bool mHandled = false;
};

class KovaDialogServiceTest : public kovatest::Test
{
protected:
    void SetUp() override { KovaDialogService::setInstance(&mDialogs); }

    // Serves the GUI event loop until the future is ready.
    template <typename T> T serveUntilReady(std::future<T>& future)
    {
        while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return future.get();
    }

    ThreadRecordingDialogs mDialogs;
};

TEST_F(KovaDialogServiceTest, ScriptedAnswersOnTheGuiThreadAreRecorded)
{
    KovaDialogService* service = KovaDialogService::instance();
    ASSERT_EQ(service, &mDialogs);
    mDialogs.pushButton(QMessageBox::Yes);
    mDialogs.pushPath(QStringLiteral("/data/net1.kova"), QStringLiteral("Kova (*.kova)"));
    mDialogs.pushPaths({QStringLiteral("/a.csv"), QStringLiteral("/b.csv")});
    mDialogs.pushPath(QString());
    mDialogs.pushPath(QStringLiteral("/out"));

    EXPECT_EQ(service->question(nullptr, QStringLiteral("提示"), QStringLiteral("保存路网?")), QMessageBox::Yes);
    QString filter = QStringLiteral("All (*)");
    EXPECT_EQ(service->getOpenFileName(nullptr, QStringLiteral("打开"), QStringLiteral("/data"),
                                       QStringLiteral("Kova (*.kova);;All (*)"), &filter),
              QStringLiteral("/data/net1.kova"));
    EXPECT_EQ(filter, QStringLiteral("Kova (*.kova)"));
    EXPECT_EQ(service->getOpenFileNames(), (QStringList{QStringLiteral("/a.csv"), QStringLiteral("/b.csv")}));
    EXPECT_TRUE(service->getSaveFileName().isEmpty());
    EXPECT_EQ(service->getExistingDirectory(), QStringLiteral("/out"));
    // Queue empty: the default answer.
    EXPECT_EQ(service->warning(nullptr, QStringLiteral("t"), QStringLiteral("x")), QMessageBox::Ok);

    const QList<KovaDialogRequest> asked = mDialogs.asked();
    ASSERT_EQ(asked.size(), 6);
    EXPECT_EQ(asked[0].kind, KovaDialogRequest::Question);
    EXPECT_EQ(asked[0].title, QStringLiteral("提示"));
    EXPECT_EQ(asked[0].text, QStringLiteral("保存路网?"));
    EXPECT_EQ(asked[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    EXPECT_EQ(asked[1].kind, KovaDialogRequest::OpenFile);
    EXPECT_EQ(asked[1].dir, QStringLiteral("/data"));
    EXPECT_EQ(asked[1].filter, QStringLiteral("Kova (*.kova);;All (*)"));
    EXPECT_EQ(asked[1].selectedFilter, QStringLiteral("All (*)"));
    EXPECT_EQ(asked[2].kind, KovaDialogRequest::OpenFiles);
    EXPECT_EQ(asked[3].kind, KovaDialogRequest::SaveFile);
    EXPECT_EQ(asked[4].kind, KovaDialogRequest::ExistingDirectory);
    EXPECT_TRUE(asked[4].options.testFlag(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(asked[5].kind, KovaDialogRequest::Warning);
    EXPECT_EQ(mDialogs.lastThread.load(), QThread::currentThread());
}

TEST_F(KovaDialogServiceTest, ColourChoicesAreScriptedAndACancelGivesAnInvalidColour)
{
    KovaDialogService* service = KovaDialogService::instance();
    mDialogs.pushColor(QColor(10, 20, 30));
    mDialogs.pushColor(QColor());
    EXPECT_EQ(service->getColor(nullptr, Qt::red, QStringLiteral("颜色"), QColorDialog::ShowAlphaChannel),
              QColor(10, 20, 30));
    EXPECT_FALSE(service->getColor(nullptr, Qt::blue).isValid());
    EXPECT_FALSE(service->getColor(nullptr, Qt::green).isValid()); // queue empty: the default answer

    const QList<KovaDialogRequest> asked = mDialogs.asked();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].kind, KovaDialogRequest::ColorChoice);
    EXPECT_FALSE(asked[0].isMessageBox());
    EXPECT_EQ(asked[0].color, QColor(Qt::red));
    EXPECT_EQ(asked[0].title, QStringLiteral("颜色"));
    EXPECT_TRUE(asked[0].colorOptions.testFlag(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(asked[1].color, QColor(Qt::blue));
}

TEST_F(KovaDialogServiceTest, WorkerRequestIsAnsweredOnTheGuiThread)
{
    mDialogs.pushButton(QMessageBox::No);
    mDialogs.pushPath(QStringLiteral("/tmp/result.csv"));
    std::future<std::pair<QMessageBox::StandardButton, QString>> result = std::async(std::launch::async, []() {
        KovaDialogService* service = KovaDialogService::instance();
        const auto button = service->question(nullptr, QStringLiteral("q"), QStringLiteral("continue?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        const QString path = service->getSaveFileName(nullptr, QStringLiteral("save"));
        return std::make_pair(button, path);
    });
    const auto answer = serveUntilReady(result);
    EXPECT_EQ(answer.first, QMessageBox::No); // the scripted answer, not the default
    EXPECT_EQ(answer.second, QStringLiteral("/tmp/result.csv"));
    EXPECT_EQ(mDialogs.lastThread.load(), QCoreApplication::instance()->thread());
    EXPECT_EQ(mDialogs.asked().size(), 2);
}

TEST_F(KovaDialogServiceTest, WorkerGetsDefaultsWhileTheGuiThreadWaitsForIt)
{
    mDialogs.pushButton(QMessageBox::No);
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QString path = QStringLiteral("unchanged");
    {
        // The GUI thread joins the worker without serving events: no deadlock.
        KovaDialogService::GuiWaitGuard waiting;
        std::thread worker([&]() {
            KovaDialogService* service = KovaDialogService::instance();
            button = service->question(nullptr, QStringLiteral("q"), QStringLiteral("t"),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            path = service->getOpenFileName(nullptr, QStringLiteral("open"));
        });
        worker.join();
    }
    EXPECT_EQ(button, QMessageBox::Yes); // the question's default button
    EXPECT_TRUE(path.isEmpty());
    // The scripted service was never consulted and its answer is still queued.
    EXPECT_TRUE(mDialogs.asked().isEmpty());
    EXPECT_EQ(mDialogs.pendingAnswers(), 1);
}

TEST_F(KovaDialogServiceTest, RequestAlreadyWaitingIsReleasedWhenTheGuiThreadStartsWaiting)
{
    mDialogs.pushButton(QMessageBox::Yes);
    std::atomic<bool> started{false};
    std::promise<QMessageBox::StandardButton> answer;
    std::future<QMessageBox::StandardButton> future = answer.get_future();
    std::thread worker([&]() {
        started = true;
        answer.set_value(KovaDialogService::instance()->question(nullptr, QStringLiteral("q"), QStringLiteral("t"),
                                                                 QMessageBox::Yes | QMessageBox::No));
    });
    while (!started)
        std::this_thread::yield();
    // The GUI thread does not serve events here: whether the request is already queued or
    // comes after the guard, the worker gets the default answer and the join returns.
    {
        KovaDialogService::GuiWaitGuard waiting;
        worker.join();
    }
    // Without a default button, a Yes/No question answers No.
    EXPECT_EQ(future.get(), QMessageBox::No);
    // The queued request is dropped later without consulting the service.
    QCoreApplication::processEvents();
    EXPECT_TRUE(mDialogs.asked().isEmpty());
}

// A scripting runtime's lock: released when a guard is made, taken back with what the release
// answered when it goes; a guard inside another finds the lock already let go (null state).
namespace scriptlock {
std::vector<std::string> gCalls;
bool gHeld = true;
int gToken = 0;

void* release()
{
    gCalls.push_back(gHeld ? "release" : "release (not held)");
    if (!gHeld)
        return nullptr;
    gHeld = false;
    return &gToken;
}

void retake(void* state)
{
    gCalls.push_back(state == &gToken ? "retake" : "retake (unknown state)");
    gHeld = true;
}
} // namespace scriptlock

TEST_F(KovaDialogServiceTest, GuardLetsGoOfTheScriptLockForItsLife)
{
    KovaDialogService::GuiWaitGuard::setScriptLockHooks(&scriptlock::release, &scriptlock::retake);
    scriptlock::gCalls.clear();
    {
        KovaDialogService::GuiWaitGuard outer;
        EXPECT_FALSE(scriptlock::gHeld);
        KovaDialogService::GuiWaitGuard inner(KovaDialogService::GuiWaitGuard::EventLoop);
    }
    // Off the GUI thread too: a worker waiting for other threads must not keep the lock either.
    std::thread([]() { KovaDialogService::GuiWaitGuard waiting; }).join();
    KovaDialogService::GuiWaitGuard::setScriptLockHooks(nullptr, nullptr);
    {
        KovaDialogService::GuiWaitGuard unhooked;
    }
    EXPECT_EQ(scriptlock::gCalls,
              (std::vector<std::string>{"release", "release (not held)", "retake", "release", "retake"}));
    EXPECT_TRUE(scriptlock::gHeld);
}

TEST_F(KovaDialogServiceTest, EventLoopGuardKeepsServingWorkerDialogs)
{
    // A wait for a whole run runs an event loop: its workers' questions are asked as usual.
    mDialogs.pushButton(QMessageBox::No);
    KovaDialogService::GuiWaitGuard waiting(KovaDialogService::GuiWaitGuard::EventLoop);
    std::future<QMessageBox::StandardButton> result = std::async(std::launch::async, []() {
        return KovaDialogService::instance()->question(nullptr, QStringLiteral("q"), QStringLiteral("t"),
                                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    });
    EXPECT_EQ(serveUntilReady(result), QMessageBox::No);
    EXPECT_EQ(mDialogs.asked().size(), 1);
}

// While a worker's dialog is open, code running in the dialog's event loop starts
// waiting for that worker: the worker is released with the default answer.
class GuardTakingDialogs : public KovaScriptedDialogs
{
protected:
    KovaDialogAnswer exec(const KovaDialogRequest&) override
    {
        KovaDialogService::GuiWaitGuard waiting;
        if (worker)
            worker->join();
        KovaDialogAnswer answer;
        answer.button = QMessageBox::Yes;
        return answer;
    }

public:
    std::thread* worker = nullptr;
};

TEST(KovaDialogServiceNested, OpenDialogWhoseLoopWaitsForTheWorker)
{
    GuardTakingDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);
    std::atomic<int> answer{-1};
    std::thread worker([&answer]() {
        answer = KovaDialogService::instance()->question(nullptr, QStringLiteral("q"), QStringLiteral("t"),
                                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    });
    dialogs.worker = &worker;
    while (worker.joinable())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(answer.load(), int(QMessageBox::No));
    KovaDialogService::setInstance(nullptr);
}

TEST_F(KovaDialogServiceTest, ManyWorkersAreServedInTurn)
{
    const int kWorkers = 6;
    for (int i = 0; i < kWorkers; ++i)
        mDialogs.pushPath(QStringLiteral("/p%1").arg(i));
    std::vector<std::future<QString>> results;
    for (int i = 0; i < kWorkers; ++i)
        results.push_back(
            std::async(std::launch::async, []() { return KovaDialogService::instance()->getExistingDirectory(); }));
    QSet<QString> seen;
    for (auto& r : results)
        seen.insert(serveUntilReady(r));
    EXPECT_EQ(seen.size(), kWorkers);
    EXPECT_EQ(mDialogs.pendingAnswers(), 0);
}

TEST(KovaDialogServiceDefaults, DefaultAnswerTable)
{
    struct Case
    {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton expected;
    };
    const Case cases[] = {
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes},
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, QMessageBox::No},
        {QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Ok},
        {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, QMessageBox::Cancel},
        {QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save, QMessageBox::Save},
        {QMessageBox::Save | QMessageBox::Discard, QMessageBox::NoButton, QMessageBox::Save},
        {QMessageBox::Retry | QMessageBox::Abort, QMessageBox::NoButton, QMessageBox::Abort},
    };
    for (const Case& c : cases) {
        KovaDialogRequest request;
        request.kind = KovaDialogRequest::Question;
        request.buttons = c.buttons;
        request.defaultButton = c.defaultButton;
        EXPECT_EQ(KovaDialogService::defaultAnswer(request).button, c.expected) << int(c.buttons);
    }
    // A hidden escape button is not what an unattended box answers: a headless run goes on.
    KovaDialogRequest escaping;
    escaping.kind = KovaDialogRequest::Question;
    escaping.buttons = QMessageBox::Yes | QMessageBox::No;
    escaping.escapeButton = QMessageBox::Cancel;
    EXPECT_EQ(KovaDialogService::defaultAnswer(escaping).button, QMessageBox::No);
    // A shown 取消 that a user may press is not what an unattended box answers when the caller
    // names the answer: the save question goes on with 否.
    KovaDialogRequest cancellable = escaping;
    cancellable.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    EXPECT_EQ(KovaDialogService::defaultAnswer(cancellable).button, QMessageBox::Cancel);
    cancellable.unattendedButton = QMessageBox::No;
    EXPECT_EQ(KovaDialogService::defaultAnswer(cancellable).button, QMessageBox::No);
    KovaDialogRequest file;
    file.kind = KovaDialogRequest::OpenFiles;
    EXPECT_TRUE(KovaDialogService::defaultAnswer(file).paths.isEmpty());
}

TEST(KovaDialogServiceInstance, InstallingAndUninstalling)
{
    KovaDialogService* builtIn = KovaDialogService::instance();
    ASSERT_NE(builtIn, nullptr);
    {
        KovaScriptedDialogs first;
        EXPECT_EQ(KovaDialogService::setInstance(&first), nullptr);
        EXPECT_EQ(KovaDialogService::instance(), &first);
        KovaScriptedDialogs second;
        EXPECT_EQ(KovaDialogService::setInstance(&second), &first);
        EXPECT_EQ(KovaDialogService::instance(), &second);
    }
    // A destroyed service uninstalls itself.
    EXPECT_EQ(KovaDialogService::instance(), builtIn);
}

TEST(KovaDialogServiceBuiltIn, ShowsARealMessageBoxOnTheGuiThread)
{
    // The built-in service opens a real modal box; close it through its default button.
    // The box is looked for on every turn of the event loop until it is modal, so a turn
    // that comes before the box costs nothing. A box that never becomes modal within a
    // bounded number of turns fails the test and is closed instead of waiting for ever.
    QString seenText;
    int turns = 0;
    bool gaveUp = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            poll.stop();
            seenText = box->text();
            box->defaultButton() ? box->defaultButton()->click() : box->reject();
            return;
        }
        if (++turns < 100000)
            return;
        // From here on every box that shows up is closed until the question returns.
        gaveUp = true;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* open = qobject_cast<QMessageBox*>(widget); open && open->isVisible())
                open->reject();
        }
    });
    poll.start();
    const auto button = KovaDialogService::instance()->question(
        nullptr, QStringLiteral("t"), QStringLiteral("是否继续?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    poll.stop();
    EXPECT_FALSE(gaveUp) << "the message box never became modal";
    EXPECT_EQ(seenText, QStringLiteral("是否继续?"));
    EXPECT_EQ(button, QMessageBox::No);
}

// A Yes/No question whose Escape cancels: the box shows 是 and 否 only; Escape, the title bar's
// close and a click on a shown button answer as the user meant.
TEST(KovaDialogServiceBuiltIn, EscapeAndCloseCancelAYesNoQuestionThatAsksForIt)
{
    enum Act { PressEscape, CloseBox, ClickNo };
    struct Case
    {
        const char* what;
        Act act;
        QMessageBox::StandardButton expected;
    };
    const Case cases[] = {
        {"Escape", PressEscape, QMessageBox::Cancel},
        {"close", CloseBox, QMessageBox::Cancel},
        {"No", ClickNo, QMessageBox::No},
    };
    for (const Case& c : cases) {
        QStringList shown;
        ModalBoxWatch watch([&](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons())
                if (button->isVisibleTo(box))
                    shown << QString::number(int(box->standardButton(button)), 16);
            if (c.act == PressEscape) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &escape);
            }
            else if (c.act == CloseBox)
                box->close();
            else
                box->button(QMessageBox::No)->click();
        });
        KovaDialogRequest request;
        request.kind = KovaDialogRequest::Question;
        request.title = QStringLiteral("提示信息");
        request.text = QStringLiteral("是否保存数据");
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.escapeButton = QMessageBox::Cancel;
        const QMessageBox::StandardButton answer = KovaDialogService::instance()->ask(request).button;
        ASSERT_TRUE(watch.handled()) << c.what << ": the box never became modal";
        EXPECT_EQ(answer, c.expected) << c.what;
        QStringList expected{QString::number(int(QMessageBox::Yes), 16), QString::number(int(QMessageBox::No), 16)};
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected) << c.what;
    }
}

// A box with labelled buttons shows the kind's icon and the labels, and answers the standard
// button behind the label clicked; closing it answers as a closed box of those buttons would.
TEST(KovaDialogServiceBuiltIn, LabelledButtonsShowTheirTextsAndAnswerTheirButtons)
{
    struct Case
    {
        const char* what;
        KovaDialogRequest::Kind kind;
        QMessageBox::Icon icon;
        const char* click; // the label clicked; null closes the box
        QMessageBox::StandardButton expected;
    };
    const Case cases[] = {
        {"继续", KovaDialogRequest::Information, QMessageBox::Information, "继续", QMessageBox::Yes},
        {"取消", KovaDialogRequest::Information, QMessageBox::Information, "取消", QMessageBox::No},
        {"closed", KovaDialogRequest::Warning, QMessageBox::Warning, nullptr, QMessageBox::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList labels;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalBoxWatch watch([&](QMessageBox* box) {
            icon = box->icon();
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                labels << button->text();
                if (c.click && button->text() == QString::fromUtf8(c.click))
                    chosen = button;
            }
            chosen ? chosen->click() : (void)box->close();
        });
        const QMessageBox::StandardButton answer = KovaDialogService::instance()->labelled(
            c.kind, nullptr, QStringLiteral("警告"), QStringLiteral("原有路径流量分配将被覆盖"),
            {{QMessageBox::Yes, QStringLiteral("继续")}, {QMessageBox::No, QStringLiteral("取消")}});
        ASSERT_TRUE(watch.handled()) << "the box never became modal";
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(icon, c.icon);
        labels.sort();
        EXPECT_EQ(labels, (QStringList{QStringLiteral("取消"), QStringLiteral("继续")}));
    }
}

} // namespace

/*
 * Turns a request for a message box, a file dialog or a colour choice into an answer, whichever
 * thread asks. The convenience calls at the end fill in a request and pass it to ask, which runs
 * exec directly on the GUI thread; from a worker it posts the request to the GUI thread's event
 * loop and blocks until it is answered. The waiting requests live in one process-wide state under
 * a mutex. A GuiWaitGuard is made before the GUI thread itself blocks on workers: it gives their
 * requests the default answer, so neither side waits for the other.
 */
#include "KovaDialogService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A worker's request waiting for the GUI thread.
struct KovaPendingDialog
{
    explicit KovaPendingDialog(const KovaDialogRequest& r) : request(r) {}
    KovaDialogRequest request;
    KovaDialogAnswer answer;
    // Set together with answer under the state's mutex. Whoever sets it first decides the answer,
    // and the worker's wait tests it.
    bool done = false;
};

// Shared by every service instance: installing another service does not strand a
// request already on its way.
struct KovaDialogState
{
    // Guards guiWaiting, the outstanding list and the answer and done of each request in it. The
    // installed pointer is atomic and is read without it.
    std::mutex mutex;
    // Shared by all waiting workers, hence notify_all: each wakes and checks the done of its own
    // request.
    std::condition_variable answered;
    // A count rather than a flag, so that nested guards work: workers are turned away until the
    // outermost one is gone.
    int guiWaiting = 0;
    // Each entry is shared with the worker and the posted call, so clearing the list does not
    // destroy a request they still use.
    std::vector<std::shared_ptr<KovaPendingDialog>> outstanding;
    // Null while the built-in service of instance() is in use.
    std::atomic<KovaDialogService*> installed{nullptr};

    static KovaDialogState& get()
    {
        static KovaDialogState state;
        return state;
    }

    // Gives every outstanding request its default answer. Caller holds the mutex.
    void releaseOutstanding()
    {
        for (const auto& pending : outstanding) {
            if (!pending->done) {
                pending->answer = KovaDialogService::defaultAnswer(pending->request);
                pending->done = true;
            }
        }
        // Posted calls still in the event queue keep their own reference; they find done set and
        // return without showing a dialog.
        outstanding.clear();
        answered.notify_all();
    }
};

// Without an application object there is no GUI thread to post to, so the caller counts as being
// on it; exec then gives the default answer.
bool kovaDialogOnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || app->thread() == QThread::currentThread();
}

} // namespace

KovaDialogService::KovaDialogService() = default;

KovaDialogService::~KovaDialogService()
{
    // A failed compare_exchange_strong writes the current value into its first argument, so it
    // needs a modifiable copy of this.
    KovaDialogService* self = this;
    // Uninstalls this service only if it is still the installed one: when B has replaced A,
    // destroying A fails the comparison and leaves B in place.
    KovaDialogState::get().installed.compare_exchange_strong(self, nullptr);
}

KovaDialogService* KovaDialogService::instance()
{
    if (KovaDialogService* service = KovaDialogState::get().installed.load())
        return service;
    // Never stored in the installed pointer, so setInstance returns null as the previous service
    // while this one was in use.
    static KovaDialogService builtIn;
    return &builtIn;
}

// Only the pointer is stored, so the service must outlive its use here, including workers waiting
// in its ask. Null brings the built-in service back.
KovaDialogService* KovaDialogService::setInstance(KovaDialogService* service)
{
    return KovaDialogState::get().installed.exchange(service);
}

namespace {
std::atomic<KovaDialogService::GuiWaitGuard::ReleaseHook> gScriptLockRelease{nullptr};
std::atomic<KovaDialogService::GuiWaitGuard::RetakeHook> gScriptLockRetake{nullptr};
} // namespace

void KovaDialogService::GuiWaitGuard::setScriptLockHooks(ReleaseHook release, RetakeHook retake)
{
    // The release stores pair with the acquire loads in the guard: a guard that sees a hook also
    // sees what was written before it was installed.
    gScriptLockRelease.store(release, std::memory_order_release);
    gScriptLockRetake.store(retake, std::memory_order_release);
}

// The script lock is released whatever the kind and the thread. Only a Blocking guard made on the
// GUI thread of a running application becomes active and turns workers away.
KovaDialogService::GuiWaitGuard::GuiWaitGuard(Kind kind)
    : mActive(kind == Blocking && QCoreApplication::instance() && kovaDialogOnGuiThread())
{
    // The threads waited for may need the script lock this thread holds (a callback into a script).
    if (ReleaseHook release = gScriptLockRelease.load(std::memory_order_acquire))
        mScriptState = release();
    if (!mActive)
        return;
    KovaDialogState& state = KovaDialogState::get();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Counting and releasing happen under one lock, which leaves no gap: a worker has either
    // listed its request already and is answered here, or takes the mutex later and finds the
    // count above 0. A worker slipping in between would wait for a GUI thread that may be waiting
    // for it.
    ++state.guiWaiting;
    state.releaseOutstanding();
}

KovaDialogService::GuiWaitGuard::~GuiWaitGuard()
{
    if (mActive) {
        KovaDialogState& state = KovaDialogState::get();
        std::lock_guard<std::mutex> lock(state.mutex);
        --state.guiWaiting;
    }
    // The mutex is already free at this point. Retaking the script lock may block, and the thread
    // that holds it may need the mutex in ask, so holding both could deadlock.
    if (mScriptState)
        if (RetakeHook retake = gScriptLockRetake.load(std::memory_order_acquire))
            retake(mScriptState);
}

KovaDialogAnswer KovaDialogService::ask(const KovaDialogRequest& request)
{
    // The GUI thread must not post to itself: waiting below would stop the very event loop that
    // has to serve the posted call.
    if (kovaDialogOnGuiThread())
        return exec(request);

    QCoreApplication* app = QCoreApplication::instance();
    // A call posted now would no longer be served, and the worker would wait for ever.
    if (QCoreApplication::closingDown())
        return defaultAnswer(request);

    KovaDialogState& state = KovaDialogState::get();
    // Holds a copy of the request, so the posted call can still read it after the worker has left
    // with a default answer.
    auto pending = std::make_shared<KovaPendingDialog>(request);
    // The request is posted with the lock held: the GUI thread's handler takes the lock
    // before it touches the request, so it sees the request whole. (Qt's event queue
    // orders the two threads too, but with locks ThreadSanitizer cannot see.)
    std::unique_lock<std::mutex> lock(state.mutex);
    // The GUI thread is blocked, perhaps on this very worker, and could not show the dialog.
    if (state.guiWaiting > 0)
        return defaultAnswer(request);
    state.outstanding.push_back(pending);

    // Served from the GUI thread's event loop. The service stays alive while the worker
    // waits; once the request has been answered by default it is not touched again.
    const bool posted = QMetaObject::invokeMethod(
        app,
        [this, pending]() {
            KovaDialogState& s = KovaDialogState::get();
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                if (pending->done)
                    return; // answered by default while queued
            }
            // Runs without the mutex: the dialog stays open as long as the user takes, and
            // meanwhile other workers need the mutex, as does a guard made on this same thread
            // from the dialog's event loop.
            const KovaDialogAnswer answer = exec(pending->request);
            std::lock_guard<std::mutex> lock(s.mutex);
            // A guard made while the dialog was open may have answered already and the worker may
            // have moved on; the user's late choice is then dropped.
            if (!pending->done) {
                pending->answer = answer;
                pending->done = true;
            }
            // Removes nothing if releaseOutstanding has emptied the list in the meantime.
            s.outstanding.erase(std::remove(s.outstanding.begin(), s.outstanding.end(), pending), s.outstanding.end());
            s.answered.notify_all();
        },
        Qt::QueuedConnection);

    if (!posted) {
        state.outstanding.erase(std::remove(state.outstanding.begin(), state.outstanding.end(), pending),
                                state.outstanding.end());
        return defaultAnswer(request);
    }
    // Waiting gives up the mutex, which lets the posted call take it. The predicate covers
    // spurious wake-ups and notifications meant for other workers; the answer is then read with
    // the mutex held again.
    state.answered.wait(lock, [&pending]() { return pending->done; });
    return pending->answer;
}

// The answer when no dialog can be shown. A message box takes the first of these that applies: the
// unattended button, the default button, a closing button, Ok, the lowest remaining button. No
// mutex is taken here, as releaseOutstanding calls it with the mutex held.
KovaDialogAnswer KovaDialogService::defaultAnswer(const KovaDialogRequest& request)
{
    KovaDialogAnswer answer;
    // File and colour requests have no button to choose: no path is given, as after a cancel, and
    // the filter comes back as it was asked.
    if (!request.isMessageBox()) {
        answer.selectedFilter = request.selectedFilter;
        return answer;
    }
    if (request.unattendedButton != QMessageBox::NoButton) {
        answer.button = request.unattendedButton;
        return answer;
    }
    if (request.defaultButton != QMessageBox::NoButton) {
        answer.button = request.defaultButton;
        return answer;
    }
    // In order of preference, not of value: Yes and No without a default give No, and Abort, Retry
    // and Ignore give Abort.
    static const QMessageBox::StandardButton closing[] = {QMessageBox::Cancel,  QMessageBox::No,
                                                          QMessageBox::Abort,   QMessageBox::Close,
                                                          QMessageBox::NoToAll, QMessageBox::Ignore};
    for (QMessageBox::StandardButton b : closing) {
        if (request.buttons.testFlag(b)) {
            answer.button = b;
            return answer;
        }
    }
    if (request.buttons.testFlag(QMessageBox::Ok)) {
        answer.button = QMessageBox::Ok;
        return answer;
    }
    // Tries the single-bit button values upwards from Ok (0x400). Save and Discard hold neither a
    // closing button nor Ok, so Save (0x800) is met before Discard (0x800000). The test of bit
    // itself ends the loop should the shift run out of bits.
    for (uint bit = QMessageBox::FirstButton; bit && bit <= QMessageBox::LastButton; bit <<= 1) {
        if (request.buttons.testFlag(QMessageBox::StandardButton(bit))) {
            answer.button = QMessageBox::StandardButton(bit);
            break;
        }
    }
    return answer;
}

namespace {
// A dialog asked for without a parent opens over the window the user works in (the active
// one, else the visible main window), centred and kept above it, not at the screen's corner.
QWidget* dialogParent(QWidget* asked)
{
    if (asked)
        return asked;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // No window of this application is active, for instance while the user works in another
    // program. The first match in Qt's list is taken; main windows that belong to another widget
    // are passed over.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QMainWindow*>(window) && !window->parentWidget())
            return window;
    }
    return nullptr;
}
QMessageBox::Icon iconOf(KovaDialogRequest::Kind kind)
{
    switch (kind) {
    case KovaDialogRequest::Information:
        return QMessageBox::Information;
    case KovaDialogRequest::Warning:
        return QMessageBox::Warning;
    case KovaDialogRequest::Critical:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Question;
    }
}

// A message box whose buttons carry the request's labels.
QMessageBox::StandardButton execLabelled(QWidget* parent, const KovaDialogRequest& request)
{
    QMessageBox box(iconOf(request.kind), request.title, request.text, request.buttons, parent);
    // box.button gives null for a label whose button is not in request.buttons; such a label is
    // skipped.
    for (auto it = request.buttonTexts.cbegin(); it != request.buttonTexts.cend(); ++it)
        if (QAbstractButton* button = box.button(it.key()))
            button->setText(it.value());
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    // An escape button missing from the box is ignored here, whereas execWithEscape adds it
    // hidden.
    if (request.escapeButton != QMessageBox::NoButton)
        if (QAbstractButton* escape = box.button(request.escapeButton))
            box.setEscapeButton(escape);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // With no button clicked the answer follows defaultAnswer, where the unattended button comes
    // before the default one.
    return clicked ? box.standardButton(clicked) : KovaDialogService::defaultAnswer(request).button;
}

// A question whose Escape and close answer request.escapeButton, shown or not: a hidden
// escape button still takes Escape and the title bar's close.
QMessageBox::StandardButton execWithEscape(QWidget* parent, const KovaDialogRequest& request)
{
    QMessageBox box(QMessageBox::Question, request.title, request.text, request.buttons, parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    QAbstractButton* escape = box.button(request.escapeButton);
    // Example: with Yes and No requested and Cancel as escape button, the user sees two buttons,
    // and Escape answers Cancel, which the caller can tell from a deliberate No.
    if (!escape) {
        escape = box.addButton(request.escapeButton);
        escape->hide();
    }
    box.setEscapeButton(escape);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : request.escapeButton;
}

} // namespace

// Shows the dialog and returns when it is closed. Must run on the GUI thread, which ask ensures; a
// nested event loop runs meanwhile, so queued calls, including other workers' requests, can be
// served inside it.
KovaDialogAnswer KovaDialogService::exec(const KovaDialogRequest& request)
{
    // Widgets need a QApplication. Under a plain QCoreApplication, or with no application at all,
    // callers get the default answer instead of a dialog.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return defaultAnswer(request);

    KovaDialogAnswer answer;
    // Passed by pointer to the file dialogs, which preselect this filter and write the user's
    // choice back into it.
    QString selected = request.selectedFilter;
    QWidget* parent = dialogParent(request.parent);
    // Labelled boxes branch off first because the static QMessageBox calls below cannot set button
    // texts; execLabelled handles the escape button as well.
    if (request.isMessageBox() && !request.buttonTexts.isEmpty()) {
        answer.button = execLabelled(parent, request);
        return answer;
    }
    switch (request.kind) {
    case KovaDialogRequest::Information:
        answer.button =
            QMessageBox::information(parent, request.title, request.text, request.buttons, request.defaultButton);
        break;
    case KovaDialogRequest::Warning:
        answer.button =
            QMessageBox::warning(parent, request.title, request.text, request.buttons, request.defaultButton);
        break;
    case KovaDialogRequest::Critical:
        answer.button =
            QMessageBox::critical(parent, request.title, request.text, request.buttons, request.defaultButton);
        break;
    case KovaDialogRequest::Question:
        // QMessageBox::question has no parameter for the escape button, so such a request needs a
        // box built by hand.
        if (request.escapeButton != QMessageBox::NoButton) {
            answer.button = execWithEscape(parent, request);
            break;
        }
        answer.button =
            QMessageBox::question(parent, request.title, request.text, request.buttons, request.defaultButton);
        break;
    case KovaDialogRequest::OpenFile: {
        const QString path = QFileDialog::getOpenFileName(parent, request.title, request.dir, request.filter, &selected,
                                                          request.options);
        // A cancelled dialog returns an empty string. It is kept out of the list, so that empty
        // paths mean no choice here just as they do for OpenFiles.
        if (!path.isEmpty())
            answer.paths << path;
        break;
    }
    case KovaDialogRequest::OpenFiles:
        answer.paths = QFileDialog::getOpenFileNames(parent, request.title, request.dir, request.filter, &selected,
                                                     request.options);
        break;
    case KovaDialogRequest::SaveFile: {
        const QString path = QFileDialog::getSaveFileName(parent, request.title, request.dir, request.filter, &selected,
                                                          request.options);
        if (!path.isEmpty())
            answer.paths << path;
        break;
    }
    case KovaDialogRequest::ExistingDirectory: {
        const QString path = QFileDialog::getExistingDirectory(parent, request.title, request.dir, request.options);
        if (!path.isEmpty())
            answer.paths << path;
        break;
    }
    case KovaDialogRequest::ColorChoice:
        // A cancelled colour dialog gives an invalid QColor, not the initial colour.
        answer.color = QColorDialog::getColor(request.color, parent, request.title, request.colorOptions);
        break;
    }
    answer.selectedFilter = selected;
    return answer;
}

namespace {
// Leaves the escape button, the unattended button and the button texts as the request initializes
// them; a caller that needs them sets them afterwards, as labelled does.
KovaDialogRequest kovaMessageRequest(KovaDialogRequest::Kind kind, QWidget* parent, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    KovaDialogRequest r;
    r.kind = kind;
    r.parent = parent;
    r.title = title;
    r.text = text;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return r;
}

KovaDialogRequest kovaFileRequest(KovaDialogRequest::Kind kind, QWidget* parent, const QString& caption,
                                  const QString& dir, const QString& filter, const QString* selectedFilter,
                                  QFileDialog::Options options)
{
    KovaDialogRequest r;
    r.kind = kind;
    r.parent = parent;
    r.title = caption;
    r.dir = dir;
    r.filter = filter;
    // Copies the text instead of keeping the pointer, so the GUI thread never touches the caller's
    // string; kovaStoreFilter writes the result back on the calling thread. Null becomes an empty
    // filter.
    r.selectedFilter = selectedFilter ? *selectedFilter : QString();
    r.options = options;
    return r;
}

// Changes the caller's filter only when a file was chosen, so a cancelled or default answer leaves
// it alone. The pointer may be null.
void kovaStoreFilter(const KovaDialogAnswer& answer, QString* selectedFilter)
{
    if (selectedFilter && !answer.paths.isEmpty() && !answer.selectedFilter.isEmpty())
        *selectedFilter = answer.selectedFilter;
}
} // namespace

// Callers should test the result with isValid(), since a cancelled dialog does not return the
// initial colour.
QColor KovaDialogService::getColor(QWidget* parent, const QColor& initial, const QString& title,
                                   QColorDialog::ColorDialogOptions options)
{
    KovaDialogRequest r;
    r.kind = KovaDialogRequest::ColorChoice;
    r.parent = parent;
    r.title = title;
    r.color = initial;
    r.colorOptions = options;
    return ask(r).color;
}

// Like the other convenience calls, blocks a worker until the answer is there, and may return a
// default answer that no user gave.
QMessageBox::StandardButton KovaDialogService::information(QWidget* parent, const QString& title, const QString& text,
                                                           QMessageBox::StandardButtons buttons,
                                                           QMessageBox::StandardButton defaultButton)
{
    return ask(kovaMessageRequest(KovaDialogRequest::Information, parent, title, text, buttons, defaultButton)).button;
}

QMessageBox::StandardButton KovaDialogService::warning(QWidget* parent, const QString& title, const QString& text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
    return ask(kovaMessageRequest(KovaDialogRequest::Warning, parent, title, text, buttons, defaultButton)).button;
}

QMessageBox::StandardButton KovaDialogService::critical(QWidget* parent, const QString& title, const QString& text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return ask(kovaMessageRequest(KovaDialogRequest::Critical, parent, title, text, buttons, defaultButton)).button;
}

QMessageBox::StandardButton KovaDialogService::question(QWidget* parent, const QString& title, const QString& text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return ask(kovaMessageRequest(KovaDialogRequest::Question, parent, title, text, buttons, defaultButton)).button;
}

// The buttons come from the keys of the map, so each one shown has a label: keys Yes and No give
// Yes|No. Their order on screen is the box's layout, not the map's order. An empty map leaves
// buttonTexts empty, and exec then takes the unlabelled path.
QMessageBox::StandardButton KovaDialogService::labelled(KovaDialogRequest::Kind kind, QWidget* parent,
                                                        const QString& title, const QString& text,
                                                        const QMap<QMessageBox::StandardButton, QString>& buttonTexts,
                                                        QMessageBox::StandardButton defaultButton)
{
    QMessageBox::StandardButtons buttons;
    for (auto it = buttonTexts.cbegin(); it != buttonTexts.cend(); ++it)
        buttons |= it.key();
    KovaDialogRequest request = kovaMessageRequest(kind, parent, title, text, buttons, defaultButton);
    request.buttonTexts = buttonTexts;
    return ask(request).button;
}

QString KovaDialogService::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                           const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    const KovaDialogAnswer answer =
        ask(kovaFileRequest(KovaDialogRequest::OpenFile, parent, caption, dir, filter, selectedFilter, options));
    kovaStoreFilter(answer, selectedFilter);
    return answer.path();
}

// An empty list means that nothing was chosen; the caller's filter is then unchanged too.
QStringList KovaDialogService::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                                const QString& filter, QString* selectedFilter,
                                                QFileDialog::Options options)
{
    const KovaDialogAnswer answer =
        ask(kovaFileRequest(KovaDialogRequest::OpenFiles, parent, caption, dir, filter, selectedFilter, options));
    kovaStoreFilter(answer, selectedFilter);
    return answer.paths;
}

QString KovaDialogService::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                           const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    const KovaDialogAnswer answer =
        ask(kovaFileRequest(KovaDialogRequest::SaveFile, parent, caption, dir, filter, selectedFilter, options));
    kovaStoreFilter(answer, selectedFilter);
    return answer.path();
}

QString KovaDialogService::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                                QFileDialog::Options options)
{
    // A folder dialog has no name filter, so none is passed and there is nothing for
    // kovaStoreFilter to write back.
    return ask(kovaFileRequest(KovaDialogRequest::ExistingDirectory, parent, caption, dir, QString(), nullptr, options))
        .path();
}

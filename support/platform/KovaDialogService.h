// The one service through which every message box, question and file dialog of every
// library passes, so that tests and scripted hosts can answer them. One process-wide
// instance (replaceable with setInstance). Callable from any thread: a call from a worker
// is carried to the GUI thread and waits for the answer there, unless the GUI thread is
// itself waiting (see GuiWaitGuard), in which case the worker gets the default answer at
// once. Dialogs themselves always run on the GUI thread.
#pragma once
#include <QColor>
#include <QColorDialog>
#include <QFileDialog>
#include <QMap>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "KovaSupportGlobal.h"

class QWidget;

// What a caller asks for.
struct KOVA_SUPPORT_EXPORT KovaDialogRequest
{
    enum Kind { Information, Warning, Critical, Question, OpenFile, OpenFiles, SaveFile, ExistingDirectory, ColorChoice };

    Kind kind = Information;
    QWidget* parent = nullptr;
    QString title;  // window title of a message box, caption of a file dialog
    QString text;   // message text (message boxes)
    QString dir;    // start folder (file dialogs)
    QString filter; // name filter (file dialogs)
    QString selectedFilter;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The answer of Escape and of closing the box (NoButton: Qt's choice among buttons). A button
    // not in buttons is not shown: a Yes/No question whose Escape cancels. An unattended box
    // (defaultAnswer) still answers among the shown buttons, so that headless runs go on.
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    // What an unattended box answers (NoButton: defaultAnswer's choice among the buttons): a
    // question a user may cancel, which a headless run must get past all the same.
    QMessageBox::StandardButton unattendedButton = QMessageBox::NoButton;
    // Labels shown on some of the buttons in place of their standard texts ("继续" on Yes, for
    // instance); the answer is still the standard button.
    QMap<QMessageBox::StandardButton, QString> buttonTexts;
    QFileDialog::Options options;
    QColor color;                                  // colour choice: the colour offered first
    QColorDialog::ColorDialogOptions colorOptions; // colour choice

    bool isMessageBox() const { return kind <= Question; }
};

// What the dialog answered.
struct KOVA_SUPPORT_EXPORT KovaDialogAnswer
{
    QMessageBox::StandardButton button = QMessageBox::NoButton; // message boxes
    QStringList paths;                                          // file dialogs: chosen paths, empty on cancel
    QString selectedFilter;                                     // file dialogs: filter chosen
    QColor color;                                               // colour choice: invalid when cancelled

    QString path() const { return paths.isEmpty() ? QString() : paths.first(); }
};

class KOVA_SUPPORT_EXPORT KovaDialogService
{
public:
    KovaDialogService();
    virtual ~KovaDialogService();

    // The installed service, or the built-in one that shows real Qt dialogs. Never null.
    static KovaDialogService* instance();
    // Installs a service (not owned; null restores the built-in one); returns the previous
    // installed service (null when the built-in one was active).
    static KovaDialogService* setInstance(KovaDialogService* service);

    // Held by the GUI thread while it blocks waiting for worker threads (joining them,
    // waiting on a condition). While one is held, and for requests already waiting when it
    // is taken, a worker's dialog request gets its default answer instead of waiting for a
    // GUI thread that cannot serve it. Taken on another thread it has no effect on dialogs.
    // On every thread it lets go of a script lock the thread holds for the guard's life (the
    // threads waited for may need it), so it is taken at every wait for other threads.
    class KOVA_SUPPORT_EXPORT GuiWaitGuard
    {
    public:
        // Blocking: the thread cannot serve dialog requests meanwhile. EventLoop: the wait runs an
        // event loop that serves them as usual (a wait for a whole run); only the script lock goes.
        enum Kind { Blocking, EventLoop };

        explicit GuiWaitGuard(Kind kind = Blocking);
        ~GuiWaitGuard();
        GuiWaitGuard(const GuiWaitGuard&) = delete;
        GuiWaitGuard& operator=(const GuiWaitGuard&) = delete;

        // A scripting runtime whose lock the waiting thread may hold sets these: release is called
        // when a guard is made and answers what retake needs to take the lock back when the guard
        // goes (null: nothing was released). Either may be null; set before the waits they serve.
        using ReleaseHook = void* (*)();
        using RetakeHook = void (*)(void* state);
        static void setScriptLockHooks(ReleaseHook release, RetakeHook retake);

    private:
        bool mActive;
        void* mScriptState = nullptr;
    };

    // Message boxes, with the arguments of the QMessageBox functions of the same names.
    QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton
    question(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // A message box of the kind's icon whose buttons are the keys of buttonTexts, each labelled
    // with its text; the standard button answered.
    QMessageBox::StandardButton labelled(KovaDialogRequest::Kind kind, QWidget* parent, const QString& title,
                                         const QString& text,
                                         const QMap<QMessageBox::StandardButton, QString>& buttonTexts,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // File dialogs, with the arguments of the QFileDialog functions of the same names.
    // A cancelled dialog gives an empty path (list).
    QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                            const QString& dir = QString(), const QString& filter = QString(),
                            QString* selectedFilter = nullptr, QFileDialog::Options options = QFileDialog::Options());
    QStringList getOpenFileNames(QWidget* parent = nullptr, const QString& caption = QString(),
                                 const QString& dir = QString(), const QString& filter = QString(),
                                 QString* selectedFilter = nullptr,
                                 QFileDialog::Options options = QFileDialog::Options());
    QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                            const QString& dir = QString(), const QString& filter = QString(),
                            QString* selectedFilter = nullptr, QFileDialog::Options options = QFileDialog::Options());
    QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
                                 const QString& dir = QString(),
                                 QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    // Colour choice, with the arguments of QColorDialog::getColor; an invalid colour when cancelled.
    QColor getColor(QWidget* parent, const QColor& initial, const QString& title = QString(),
                    QColorDialog::ColorDialogOptions options = QColorDialog::ColorDialogOptions());

    // Any request: answered here on the GUI thread, carried there from a worker.
    KovaDialogAnswer ask(const KovaDialogRequest& request);

    // The answer a request gets when no dialog can be shown: for a message box its default
    // button when one is given, else the button a user closing the box would give (Cancel,
    // No, Abort, Close, NoToAll or Ignore, the first present; else Ok, else the lowest
    // button given); for a file dialog no path; for a colour choice an invalid colour.
    static KovaDialogAnswer defaultAnswer(const KovaDialogRequest& request);

protected:
    // Shows the dialog and returns its answer. Always called on the GUI thread (or on the
    // only thread when there is no application object). The built-in service shows the
    // real Qt dialog; without a QApplication it gives the default answer.
    virtual KovaDialogAnswer exec(const KovaDialogRequest& request);

private:
    KovaDialogService(const KovaDialogService&) = delete;
    KovaDialogService& operator=(const KovaDialogService&) = delete;
};

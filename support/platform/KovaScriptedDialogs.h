// A dialog service for tests and scripted hosts: answers come from a queue filled
// beforehand, and every request is recorded. Install it with
// KovaDialogService::setInstance(&dialogs); it uninstalls itself when destroyed.
// Answers are served on the GUI thread like real dialogs; the queue and the record are
// guarded, so a test may fill and read them from any thread.
#pragma once
#include <QList>

#include <deque>
#include <mutex>

#include "KovaDialogService.h"

class KOVA_SUPPORT_EXPORT KovaScriptedDialogs : public KovaDialogService
{
public:
    KovaScriptedDialogs();
    ~KovaScriptedDialogs() override;

    // Queues the answer of the next message box.
    void pushButton(QMessageBox::StandardButton button);
    // Queues the answer of the next file dialog (an empty path is a cancelled dialog).
    void pushPath(const QString& path, const QString& selectedFilter = QString());
    void pushPaths(const QStringList& paths, const QString& selectedFilter = QString());
    // Queues the answer of the next colour choice (an invalid colour is a cancelled dialog).
    void pushColor(const QColor& color);
    // Queues any answer.
    void pushAnswer(const KovaDialogAnswer& answer);

    // Every request answered so far, oldest first.
    QList<KovaDialogRequest> asked() const;
    // Answers still queued.
    int pendingAnswers() const;
    void clear();

protected:
    // The next queued answer; with an empty queue the default answer of the request.
    KovaDialogAnswer exec(const KovaDialogRequest& request) override;

private:
    mutable std::mutex mMutex;
    std::deque<KovaDialogAnswer> mAnswers;
    QList<KovaDialogRequest> mAsked;
};
